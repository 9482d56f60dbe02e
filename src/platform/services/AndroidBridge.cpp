/*
 * Holds class definitions by name and answers static field reads and static calls on them. A
 * JClass carries just the name and looks its definition up in the running hub on each use, so a
 * class removed later fails at the next use. Failures found here are thrown as JavaException.
 */
#include "platform/services/AndroidBridge.h"

namespace quor {
namespace {

// The activity: an object that takes no calls of ours.
class Activity : public android::JObject {
 public:
  android::JValue Call(const std::string& method, std::vector<android::JValue>) override {
    throw android::JavaException("NoSuchMethodError: android.app.Activity." + method);
  }
};

// A missing hub is reported like an unknown class. The reference points into the bridge's map, so
// it must not be used after that class is removed.
const AndroidBridge::ClassDef& ClassNamed(const std::string& name) {
  Services* hub = Services::Find();
  const AndroidBridge::ClassDef* def = hub ? hub->Android().Find(name) : nullptr;
  if (!def) throw android::JavaException("ClassNotFoundException: " + name);
  return *def;
}

}  // namespace

AndroidBridge::AndroidBridge() {
  ClassDef player;
  player.fields["currentActivity"] = std::shared_ptr<android::JObject>(std::make_shared<Activity>());
  Define(PlayerClass, std::move(player));
}

void AndroidBridge::Define(const std::string& name, ClassDef def) { classes_[name] = std::move(def); }

void AndroidBridge::Remove(const std::string& name) { classes_.erase(name); }

const AndroidBridge::ClassDef* AndroidBridge::Find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

}  // namespace quor

namespace quor::android {

// The lookup is made for its exception alone: an unknown class fails at construction, not at the
// first call.
JClass::JClass(std::string name) : name_(std::move(name)) { ClassNamed(name_); }

JValue JClass::GetStatic(const std::string& field) const {
  const auto& def = ClassNamed(name_);
  // Recorded before the field is looked up, so a read of an unknown field still leaves its entry;
  // an unknown class has already thrown.
  Services::Get().Android().calls.Record(name_ + "." + field);
  auto it = def.fields.find(field);
  if (it == def.fields.end()) throw JavaException("NoSuchFieldError: " + name_ + "." + field);
  return it->second;
}

JValue JClass::CallStatic(const std::string& method, std::vector<JValue> args) const {
  const auto& def = ClassNamed(name_);
  std::string described;
  // Arguments true and 5 give "Boolean true, Integer 5". This is done before the handler runs,
  // because it receives args by mutable reference and may change them.
  for (auto& a : args) described += (described.empty() ? "" : ", ") + Describe(a);
  Services::Get().Android().calls.Record(method, described);
  // Calling an empty std::function would throw std::bad_function_call, which callers catching
  // JavaException would miss.
  if (!def.statics) throw JavaException("NoSuchMethodError: " + name_ + "." + method);
  return def.statics(method, args);
}

std::string Describe(const JValue& value) {
  struct {
    std::string operator()(std::monostate) const { return "void"; }
    std::string operator()(bool b) const { return std::string("Boolean ") + (b ? "true" : "false"); }
    std::string operator()(int32_t i) const { return "Integer " + std::to_string(i); }
    std::string operator()(int64_t i) const { return "Long " + std::to_string(i); }
    std::string operator()(double d) const { return "Double " + std::to_string(d); }
    std::string operator()(const std::string& s) const { return "String " + s; }
    std::string operator()(const std::shared_ptr<JObject>&) const { return "object"; }
    std::string operator()(const std::shared_ptr<JProxy>& p) const { return "proxy " + (p ? p->InterfaceName() : ""); }
  } describe;
  return std::visit(describe, value);
}

}  // namespace quor::android
