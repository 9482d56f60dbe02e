#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/Services.h"

// Calls into the device's side of the game by class and method name, as the game's own
// device classes expect them; here every class is a stand-in defined in AndroidBridge.
namespace quor::android {

class JObject;
class JProxy;

using JValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, std::shared_ptr<JObject>,
                            std::shared_ptr<JProxy>>;

// A failing call on the device's side: an unknown class, method or field, a wrong argument.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object of the device's side.
class JObject {
 public:
  virtual ~JObject() = default;
  virtual JValue Call(const std::string& method, std::vector<JValue> args) = 0;
};

// An object of ours that implements an interface of the device's side, called by method name.
class JProxy {
 public:
  explicit JProxy(std::string interfaceName) : interface_(std::move(interfaceName)) {}
  virtual ~JProxy() = default;
  const std::string& InterfaceName() const { return interface_; }
  virtual JValue Invoke(const std::string& method, std::vector<JValue> args) = 0;

 private:
  std::string interface_;
};

// A class of the device's side, by its full name; an error when it does not exist.
class JClass {
 public:
  explicit JClass(std::string name);
  JValue GetStatic(const std::string& field) const;
  JValue CallStatic(const std::string& method, std::vector<JValue> args) const;

 private:
  std::string name_;
};

// The value as a T; an error when it holds something else.
template <class T>
T As(const JValue& value, const std::string& what) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw JavaException(what + " answered a value of another type");
}

// A value as text, for call records.
std::string Describe(const JValue& value);

}  // namespace quor::android

namespace quor {

// The stand-in classes of the device's side, and a record of every call made on them.
class AndroidBridge {
 public:
  struct ClassDef {
    std::map<std::string, android::JValue> fields;
    std::function<android::JValue(const std::string& method, std::vector<android::JValue>& args)> statics;
  };

  AndroidBridge();

  // The engine's player class, whose static field "currentActivity" is the running activity.
  static constexpr const char* PlayerClass = "quor.engine.GamePlayer";

  void Define(const std::string& name, ClassDef def);
  void Remove(const std::string& name);
  const ClassDef* Find(const std::string& name) const;

  CallJournal calls;

 private:
  std::map<std::string, ClassDef> classes_;
};

}  // namespace quor
