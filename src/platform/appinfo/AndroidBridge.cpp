/*
 * Records Java operations instead of performing them. Objects are just a number and a class name;
 * constructing one takes the next number from the shared state, and each operation appends a
 * record with its arguments already turned into text. Calls and field reads return an empty
 * JavaValue, which the header's As turns into false, zero, an empty string or the null object.
 * Tests read the records back through Recorded and Describe.
 */
#include "platform/appinfo/AndroidBridge.h"

#include <sstream>

namespace eng {
namespace {

// The desktop stand-in: every operation is written down; objects are numbered as made.
struct BridgeState {
  std::vector<JavaCallRecord> recorded;
  // Starts at 1 because id 0 marks the null object. ClearRecorded does not reset it, so ids are
  // not reused.
  uint64_t nextObject = 1;
};

BridgeState& B() {
  static BridgeState* s = new BridgeState;
  return *s;
}

std::vector<std::string> Texts(const std::vector<JavaArg>& args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (auto& a : args) out.push_back(a.text);
  return out;
}

std::string ObjectText(uint64_t id, const std::string& cls) {
  return id ? "@" + cls + "#" + std::to_string(id) : "null";
}

}  // namespace

JavaArg::JavaArg(bool v) : kind(Kind::Bool), text(v ? "true" : "false") {}
JavaArg::JavaArg(int v) : kind(Kind::Int), text(std::to_string(v)) {}
JavaArg::JavaArg(long long v) : kind(Kind::Long), text(std::to_string(v)) {}
JavaArg::JavaArg(double v) : kind(Kind::Double) {
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  std::ostringstream s;
  s << v;
  text = s.str();
}
// A null pointer becomes Java null rather than a string; both tests are needed, as std::string
// cannot be built from null.
JavaArg::JavaArg(const char* v) : kind(v ? Kind::String : Kind::Null), text(v ? v : "null") {}
JavaArg::JavaArg(std::string v) : kind(Kind::String), text(std::move(v)) {}
JavaArg::JavaArg(const AndroidJavaObject& v)
    : kind(v.isNull() ? Kind::Null : Kind::Object), text(ObjectText(v.id(), v.className())), object(v.id()) {}

AndroidJavaObject AndroidJavaObject::Construct(const std::string& className, std::vector<JavaArg> args) {
  BridgeState& b = B();
  // The target stays empty because the object has no id yet; Describe then prints the class name
  // instead.
  b.recorded.push_back(JavaCallRecord{"new", className, "<init>", Texts(args), {}});
  return AndroidJavaObject(b.nextObject++, className);
}

JavaValue AndroidJavaObject::Invoke(const char* op, const std::string& member, std::vector<JavaArg> args) const {
  B().recorded.push_back(JavaCallRecord{op, className_, member, Texts(args), ObjectText(id_, className_)});
  return {};
}

// Id 0 means there is no instance, so isNull() is true for a class even though its static calls
// work.
AndroidJavaClass::AndroidJavaClass(const std::string& className) : AndroidJavaObject(0, className) {
  B().recorded.push_back(JavaCallRecord{"class", className, {}, {}, {}});
}

JavaValue AndroidJavaClass::InvokeStatic(const char* op, const std::string& member, std::vector<JavaArg> args) const {
  B().recorded.push_back(JavaCallRecord{op, className_, member, Texts(args), {}});
  return {};
}

AndroidJavaObject AndroidBridge::currentActivity() {
  BridgeState& b = B();
  b.recorded.push_back(JavaCallRecord{"currentActivity", "android.app.Activity", {}, {}, {}});
  // The same activity every time, as on the device.
  static const uint64_t activityId = b.nextObject++;
  return AndroidJavaObject(activityId, "android.app.Activity");
}

const std::vector<JavaCallRecord>& AndroidBridge::Recorded() { return B().recorded; }
void AndroidBridge::ClearRecorded() { B().recorded.clear(); }

std::string AndroidBridge::Describe(const JavaCallRecord& r) {
  std::string s = r.op + " " + (r.target.empty() ? r.className : r.target);
  if (!r.member.empty()) s += " " + r.member;
  // Reads and lookups print without parentheses; a call without arguments still ends in "()".
  if (r.op != "get" && r.op != "getStatic" && r.op != "class" && r.op != "currentActivity") {
    s += "(";
    for (size_t i = 0; i < r.args.size(); ++i) s += (i ? ", " : "") + r.args[i];
    s += ")";
  }
  return s;
}

}  // namespace eng
