#include "platform/scene/ScenePreparation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/scene/Templates.h"
#include "platform/storage/Content.h"

namespace quor {
namespace {

// A scene's templates are most of what it reads; a few threads parse them well inside the
// frames its reading is given.
constexpr size_t ParsingThreads = 6;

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

// Parses each text on one of a few threads; a text that is not JSON comes back discarded.
std::vector<Json> ParseAll(const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<Json> parsed(texts.size());
  std::atomic<size_t> next = 0;
  const auto work = [&] {
    for (size_t i = next++; i < texts.size(); i = next++) {
      try {
        parsed[i] = Json::parse(texts[i].second, nullptr, false);
      } catch (const std::exception&) {
        parsed[i] = Json(Json::value_t::discarded);  // read again, and reported, on the main thread
      }
    }
  };
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < std::min(texts.size(), ParsingThreads); ++i) helpers.emplace_back(work);
  work();
  for (auto& helper : helpers) helper.join();
  return parsed;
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
    // Most names are not templates: one listing of the folder answers them all.
    const std::vector<std::string> listed = Content::List(Templates::Folder);
    const std::set<std::string> files(listed.begin(), listed.end());
    std::vector<std::pair<std::string, std::string>> toParse;
    const auto readTemplates = [&](const std::set<std::string>& candidates) {
      for (const std::string& candidate : candidates) {
        if (known.count(candidate) || !files.count(Templates::PathOf(candidate))) continue;
        known.insert(candidate);
        if (auto t = Content::Read(Templates::PathOf(candidate))) toParse.emplace_back(candidate, std::move(*t));
      }
    };
    readTemplates(names);
    for (const auto& [n, t] : toParse) bytes += t.size();
    tell();
    // A level at a time, breadth first; the templates of one level are parsed side by side.
    while (!toParse.empty()) {
      auto level = std::move(toParse);
      toParse.clear();
      std::vector<Json> parsed = ParseAll(level);
      for (size_t i = 0; i < level.size(); ++i) {
        if (parsed[i].is_discarded()) continue;
        std::set<std::string> more;
        CollectNames(parsed[i], more);
        std::set<std::string> fresh;
        for (const std::string& m : more) {
          if (names.insert(m).second) fresh.insert(m);
        }
        readTemplates(fresh);
        result.templates.emplace_back(std::move(level[i].first), std::move(parsed[i]));
      }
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
