#pragma once
// A small JSON writer for dumps: values are appended in order; the writer adds commas.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view k);
  JsonWriter& String(std::string_view s);
  JsonWriter& Int(int64_t v);
  JsonWriter& Number(double v);
  JsonWriter& Bool(bool b);
  JsonWriter& Null();
  const std::string& str() const { return out_; }
  static std::string Escape(std::string_view s);

 private:
  void Comma();
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written yet
  bool afterKey_ = false;
};

}  // namespace eng
