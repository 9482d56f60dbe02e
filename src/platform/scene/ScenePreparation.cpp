#include "platform/scene/ScenePreparation.h"

#include <chrono>
#include <deque>

#include "platform/scene/Templates.h"
#include "platform/storage/Content.h"

namespace quor {
namespace {

// Only plain names can name a template; anything else is not looked up.
bool MayName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// Every text value in a document that may be a name: the templates it builds on are among them.
void CollectNames(const Json& value, std::set<std::string>& out) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (MayName(s)) out.insert(s);
  } else if (value.is_structured()) {
    for (const auto& child : value) CollectNames(child, out);
  }
}

}  // namespace

ScenePreparation::ScenePreparation(const std::string& name, std::set<std::string> known) {
  auto size = std::make_shared<std::promise<size_t>>();
  size_ = size->get_future().share();
  result_ = std::async(std::launch::async, [name, known = std::move(known), size]() mutable {
    return Read(name, std::move(known), size.get());
  });
}

ScenePreparation::~ScenePreparation() {
  if (result_.valid()) result_.wait();
}

size_t ScenePreparation::Size() { return size_.get(); }

bool ScenePreparation::WaitFor(double seconds) {
  if (!result_.valid()) return true;
  return result_.wait_for(std::chrono::duration<double>(std::max(seconds, 0.0))) == std::future_status::ready;
}

ScenePreparation::Result ScenePreparation::Take() { return result_.get(); }

ScenePreparation::Result ScenePreparation::ReadNow(const std::string& name, const std::set<std::string>& known) {
  return Read(name, known, nullptr);
}

ScenePreparation::Result ScenePreparation::Read(const std::string& name, std::set<std::string> known,
                                                std::promise<size_t>* size) {
  Result result;
  size_t bytes = 0;
  const auto tell = [&] {
    if (size) size->set_value(bytes);
    size = nullptr;
  };
  try {
    const std::string file = "scenes/" + name + ".json";
    auto text = Content::Read(file);
    if (!text) {
      result.error = "Scene '" + name + "' could not be loaded: no file " + file;
      tell();
      return result;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      result.error = "Scene '" + name + "' could not be loaded: " + file + " is not valid JSON";
      tell();
      return result;
    }
    bytes = text->size();

    // Templates breadth first: those the scene names are read before its size is told.
    std::set<std::string> names;
    CollectNames(doc, names);
    std::deque<std::pair<std::string, std::string>> toParse;
    const auto readTemplates = [&](const std::set<std::string>& candidates) {
      for (const std::string& candidate : candidates) {
        if (known.count(candidate) || !Content::Exists(Templates::PathOf(candidate))) continue;
        known.insert(candidate);
        if (auto t = Content::Read(Templates::PathOf(candidate))) toParse.emplace_back(candidate, std::move(*t));
      }
    };
    readTemplates(names);
    for (const auto& [n, t] : toParse) bytes += t.size();
    tell();
    while (!toParse.empty()) {
      auto [templateName, templateText] = std::move(toParse.front());
      toParse.pop_front();
      Json templateDoc = Json::parse(templateText, nullptr, false);
      if (templateDoc.is_discarded()) continue;
      std::set<std::string> more;
      CollectNames(templateDoc, more);
      std::set<std::string> fresh;
      for (const std::string& m : more) {
        if (names.insert(m).second) fresh.insert(m);
      }
      readTemplates(fresh);
      result.templates.emplace_back(std::move(templateName), std::move(templateDoc));
    }
    result.scene = std::move(doc);
  } catch (const std::exception& e) {
    // Templates that could not be read are read again on the main thread, which reports what
    // is wrong with them.
    if (!result.scene && result.error.empty()) result.error = "Scene '" + name + "' could not be loaded: " + e.what();
  }
  tell();
  return result;
}

}  // namespace quor
