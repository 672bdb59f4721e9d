#pragma once
// Handing a file to the player and taking one from them, where the data folder is out of their
// reach: the browser keeps it inside its own database, so there the page offers a download and
// opens the device's file picker. A desktop window and the headless backend have neither (the
// player can open the data folder), and the game names the file's path instead.
#include <functional>
#include <string>

namespace eng {

class FileHandoff {
 public:
  // What a picked file gave: its bytes, or why there are none (`cancelled` when the player
  // closed the picker without choosing, which needs no message).
  struct Picked {
    bool ok = false;
    bool cancelled = false;
    std::string name;
    std::string bytes;
    std::string error;
  };
  using Offer = std::function<void(const std::string& name, const std::string& bytes)>;
  using Pick = std::function<void(size_t maxBytes, std::function<void(const Picked&)> done)>;

  static bool Available();
  // Nothing without a backend that can.
  static void OfferDownload(const std::string& name, const std::string& bytes);
  // `done` runs later (the picker waits for the player), or at once with an error.
  static void PickFile(size_t maxBytes, std::function<void(const Picked&)> done);
  // The backend's (empty ones: none).
  static void Install(Offer offer, Pick pick);
};

}  // namespace eng
