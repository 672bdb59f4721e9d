#include "platform/appinfo/FileHandoff.h"

#include <utility>

namespace eng {
namespace {

// Set once by the backend at start, as the vibration motor is: a property of the device.
struct Handlers {
  FileHandoff::Offer offer;
  FileHandoff::Pick pick;
};

Handlers& TheHandlers() {
  static auto* handlers = new Handlers;
  return *handlers;
}

}  // namespace

bool FileHandoff::Available() { return TheHandlers().offer && TheHandlers().pick; }

void FileHandoff::OfferDownload(const std::string& name, const std::string& bytes) {
  if (TheHandlers().offer) TheHandlers().offer(name, bytes);
}

void FileHandoff::PickFile(size_t maxBytes, std::function<void(const Picked&)> done) {
  if (!TheHandlers().pick) {
    Picked none;
    none.error = "this device has no file picker";
    if (done) done(none);
    return;
  }
  TheHandlers().pick(maxBytes, std::move(done));
}

void FileHandoff::Install(Offer offer, Pick pick) {
  TheHandlers().offer = std::move(offer);
  TheHandlers().pick = std::move(pick);
}

}  // namespace eng
