/*
 * Builds JSON text by appending to one string. Value and key methods first call Comma, which uses
 * a stack of flags, one per open container, to decide whether a separator is due. Nesting is not
 * checked: callers must pair each Begin with its End and write a Key before each value in an
 * object.
 */
#include "platform/app/Json.h"

#include <cmath>
#include <cstdio>

namespace eng {

// A value right after a key takes no comma, because Key has already dealt with it: {"a":1,"b":2}
// gets its comma when "b" is written.
void JsonWriter::Comma() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() { Comma(); out_ += '{'; first_.push_back(true); return *this; }
JsonWriter& JsonWriter::EndObject() { out_ += '}'; first_.pop_back(); return *this; }
JsonWriter& JsonWriter::BeginArray() { Comma(); out_ += '['; first_.push_back(true); return *this; }
JsonWriter& JsonWriter::EndArray() { out_ += ']'; first_.pop_back(); return *this; }
JsonWriter& JsonWriter::Key(std::string_view k) {
  Comma();
  out_ += Escape(k);
  out_ += ':';
  afterKey_ = true;
  return *this;
}
JsonWriter& JsonWriter::String(std::string_view s) { Comma(); out_ += Escape(s); return *this; }
JsonWriter& JsonWriter::Int(int64_t v) { Comma(); out_ += std::to_string(v); return *this; }
JsonWriter& JsonWriter::Number(double v) {
  Comma();
  if (!std::isfinite(v)) {
    out_ += "null";
    return *this;
  }
  char buf[40];
  // Six significant digits: 1234567 becomes 1.23457e+06, so exact whole numbers need Int.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out_ += buf;
  return *this;
}
JsonWriter& JsonWriter::Bool(bool b) { Comma(); out_ += b ? "true" : "false"; return *this; }
JsonWriter& JsonWriter::Null() { Comma(); out_ += "null"; return *this; }

std::string JsonWriter::Escape(std::string_view s) {
  std::string o = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up do not count as control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"': o += "\\\""; break;
      case '\\': o += "\\\\"; break;
      case '\n': o += "\\n"; break;
      case '\r': o += "\\r"; break;
      case '\t': o += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += static_cast<char>(c);
        }
    }
  }
  return o + "\"";
}

}  // namespace eng
