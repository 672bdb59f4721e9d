#pragma once
// The state dump (--dump): JSON with the frame, the scene, the time scale, the log and the
// scene's objects, plus sections that game systems add under their own names.
#include <functional>
#include <string>

#include "platform/app/Json.h"

namespace eng {

class Dump {
 public:
  using Section = std::function<void(JsonWriter&)>;  // writes one value
  static void AddSection(const std::string& key, Section fn);
  static void RemoveSection(const std::string& key);
  static std::string Build();
  static bool Write(const std::string& path, std::string& error);
};

}  // namespace eng
