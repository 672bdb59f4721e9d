#pragma once
// Whole numbers as the command line and scripts write them.
#include <cerrno>
#include <cstdlib>
#include <string>

namespace eng {

// The longest run a command line or a script can ask for (about 19 days at 60 frames a
// second): frame numbers past it are refused when they are read.
constexpr long kMaxFrames = 100000000;

// A decimal whole number and nothing else (no blanks, no trailing text); false when it is not
// one or does not fit.
inline bool ParseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace eng
