/*
 * Builds template documents into prototype objects and keeps one per name until cleared. A request
 * is met from loaded_ first; otherwise TakeDoc supplies the document, offered or read from file,
 * and a SceneBuilder makes the object to store. A name stays in loading_ while Get builds it,
 * which catches a template that leads back to itself.
 */
#include "platform/scene/Templates.h"

#include "platform/app/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/storage/Content.h"

namespace quor {

Templates::Templates() = default;
Templates::~Templates() = default;

Object* Templates::Get(const std::string& name, std::string& error) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  const std::string file = PathOf(name);
  if (loading_.count(name)) {
    error = file + ": the template refers to itself";
    return nullptr;
  }
  Json doc;
  if (!TakeDoc(name, doc, error)) return nullptr;
  // Marked only once the document is in hand; both ways out of the try unmark it, or later calls
  // would report a self-reference.
  loading_.insert(name);
  try {
    SceneBuilder builder(file);
    auto proto = builder.BuildTemplate(doc);
    loading_.erase(name);
    Object* raw = proto.get();
    loaded_[name] = std::move(proto);
    return raw;
  } catch (const std::exception& e) {
    loading_.erase(name);
    error = e.what();
    return nullptr;
  }
}

bool Templates::TakeDoc(const std::string& name, Json& doc, std::string& error) {
  if (auto it = offered_.find(name); it != offered_.end()) {
    // Handed over once: if the build then fails, the next Get reads the file.
    doc = std::move(it->second);
    offered_.erase(it);
    return true;
  }
  const std::string file = PathOf(name);
  auto text = Content::Read(file);
  if (!text) {
    error = "No template named '" + name + "' (" + file + ")";
    return false;
  }
  doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    error = file + ": not valid JSON";
    return false;
  }
  return true;
}

void Templates::Adopt(const std::string& name, std::unique_ptr<Object> proto) {
  // Replacing a built prototype would destroy the object that earlier Get calls returned pointers
  // to.
  if (proto && !loaded_.count(name)) loaded_[name] = std::move(proto);
}

Object* Templates::Get(const std::string& name) {
  std::string error;
  Object* proto = Get(name, error);
  if (!proto) Log::Error(error);
  return proto;
}

void Templates::Clear() {
  // Pointers returned by Get dangle from here on.
  loaded_.clear();
  offered_.clear();
}

void Templates::Offer(const std::string& name, Json doc) {
  if (!loaded_.count(name)) offered_[name] = std::move(doc);
}

std::set<std::string> Templates::Known() const {
  std::set<std::string> names;
  for (const auto& [name, proto] : loaded_) names.insert(name);
  for (const auto& [name, doc] : offered_) names.insert(name);
  return names;
}

}  // namespace quor
