/*
 * Holds one process-wide callback: setting it replaces the one before, and notifying with none set
 * does nothing.
 */
#include "platform/storage/SaveListener.h"

#include <utility>

namespace eng {
namespace {

std::function<void()>& Listener() {
  static std::function<void()> listener;
  return listener;
}

}  // namespace

void SetSaveListener(std::function<void()> listener) { Listener() = std::move(listener); }

void NotifySaved() {
  if (Listener()) Listener()();
}

}  // namespace eng
