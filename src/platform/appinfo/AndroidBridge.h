#pragma once
// Calls into the Android Java side (sharing, store links). On other platforms a stand-in
// records every call and returns empty values, so the game's sharing steps can be tested.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class AndroidJavaObject;

// One argument of a Java call: its Java kind and a printable form for the record.
struct JavaArg {
  enum class Kind { Bool, Int, Long, Double, String, Object, Null };
  JavaArg(bool v);
  JavaArg(int v);
  JavaArg(long long v);
  // Other integer types (size_t, int64_t, ...) travel as a Java long.
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                              !std::is_same_v<T, int> && !std::is_same_v<T, long long>>>
  JavaArg(T v) : JavaArg(static_cast<long long>(v)) {}
  JavaArg(double v);
  JavaArg(const char* v);
  JavaArg(std::string v);
  JavaArg(const AndroidJavaObject& v);
  Kind kind;
  std::string text;     // "true", "42", "text", "@android.content.Intent#1", "null"
  uint64_t object = 0;  // the object's id for Kind::Object
};

// One recorded operation. op: "new", "call", "get", "set", "class", "callStatic",
// "getStatic", "setStatic", "currentActivity". target: "@Class#id" for instance operations.
struct JavaCallRecord {
  std::string op;
  std::string className;
  std::string member;  // method or field; "<init>" for "new"
  std::vector<std::string> args;
  std::string target;
};

// What a call returns before it is turned into the caller's type.
struct JavaValue {
  bool flag = false;
  long long integer = 0;
  double real = 0;
  std::string text;
  uint64_t object = 0;
  std::string objectClass;
};

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;  // the null object
  template <class... A>
  explicit AndroidJavaObject(const std::string& className, A&&... args)
      : AndroidJavaObject(Construct(className, {JavaArg(std::forward<A>(args))...})) {}

  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const {
    return As<R>(Invoke("call", method, {JavaArg(std::forward<A>(args))...}));
  }
  template <class R>
  R Get(const std::string& field) const {
    return As<R>(Invoke("get", field, {}));
  }
  void Set(const std::string& field, JavaArg value) const { Invoke("set", field, {std::move(value)}); }

  bool isNull() const { return id_ == 0; }
  uint64_t id() const { return id_; }
  const std::string& className() const { return className_; }

 protected:
  friend class AndroidBridge;
  static AndroidJavaObject Construct(const std::string& className, std::vector<JavaArg> args);
  JavaValue Invoke(const char* op, const std::string& member, std::vector<JavaArg> args) const;
  template <class R>
  static R As(const JavaValue& v);
  AndroidJavaObject(uint64_t id, std::string className) : id_(id), className_(std::move(className)) {}
  uint64_t id_ = 0;
  std::string className_;
};

// A Java class: its static fields and methods.
class AndroidJavaClass : public AndroidJavaObject {
 public:
  explicit AndroidJavaClass(const std::string& className);
  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return As<R>(InvokeStatic("callStatic", method, {JavaArg(std::forward<A>(args))...}));
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    return As<R>(InvokeStatic("getStatic", field, {}));
  }
  void SetStatic(const std::string& field, JavaArg value) const {
    InvokeStatic("setStatic", field, {std::move(value)});
  }

 private:
  JavaValue InvokeStatic(const char* op, const std::string& member, std::vector<JavaArg> args) const;
};

class AndroidBridge {
 public:
  // The activity the game runs in (on the desktop a recorded stand-in object).
  static AndroidJavaObject currentActivity();
  static const std::vector<JavaCallRecord>& Recorded();
  static void ClearRecorded();
  // Record entries as one line each ("call @android.content.Intent#1 putExtra(a, b)"): tests.
  static std::string Describe(const JavaCallRecord& r);
};

template <class R>
R AndroidJavaObject::As(const JavaValue& v) {
  if constexpr (std::is_void_v<R>) {
    (void)v;
  } else if constexpr (std::is_same_v<R, bool>) {
    return v.flag;
  } else if constexpr (std::is_integral_v<R>) {
    return static_cast<R>(v.integer);
  } else if constexpr (std::is_floating_point_v<R>) {
    return static_cast<R>(v.real);
  } else if constexpr (std::is_same_v<R, std::string>) {
    return v.text;
  } else {
    static_assert(std::is_same_v<R, AndroidJavaObject>, "unsupported Java return type");
    return AndroidJavaObject(v.object, v.objectClass);
  }
}

}  // namespace eng
