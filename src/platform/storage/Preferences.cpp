#include "platform/storage/Preferences.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

using Json = nlohmann::json;

struct Store {
  bool loaded = false;
  std::string path;
  Json values = Json::object();
};

Store& S() {
  static Store s;
  return s;
}

std::string BackupName(const std::string& path) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string name = path + ".corrupt-" + stamp;
  for (int i = 2; Files::Exists(name); ++i) name = path + ".corrupt-" + stamp + "-" + std::to_string(i);
  return name;
}

Json& Values() {
  Store& s = S();
  const std::string path = Preferences::FilePath();
  if (s.loaded && s.path == path) return s.values;
  s = Store{true, path, Json::object()};
  auto text = Files::ReadText(path);
  if (!text) return s.values;
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_object() && doc.contains("values") && doc["values"].is_object()) {
    s.values = doc["values"];
    return s.values;
  }
  // Keep the unreadable file for whoever wants to look at it, and start empty.
  const std::string backup = BackupName(path);
  Files::Rename(path, backup);
  Log::Error("The preferences file " + path + " could not be read; it was kept as " + backup +
             " and the preferences start empty");
  return s.values;
}

}  // namespace

std::string Preferences::FilePath() { return Paths::PersistentData() + "/prefs.json"; }

bool Preferences::HasKey(const std::string& key) { return Values().contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  Json& v = Values();
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }

int Preferences::GetInt(const std::string& key, int fallback) {
  Json& v = Values();
  auto it = v.find(key);
  return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Preferences::SetInt(const std::string& key, int value) { Values()[key] = value; }

float Preferences::GetFloat(const std::string& key, float fallback) {
  Json& v = Values();
  auto it = v.find(key);
  return it != v.end() && it->is_number_float() ? it->get<float>() : fallback;
}

void Preferences::SetFloat(const std::string& key, float value) { Values()[key] = static_cast<double>(value); }

void Preferences::DeleteKey(const std::string& key) { Values().erase(key); }
void Preferences::DeleteAll() { Values() = Json::object(); }

bool Preferences::Save() {
  Json doc = {{"version", 1}, {"values", Values()}};
  const std::string path = FilePath();
  Files::CreateDirectories(Files::Parent(path));
  if (!Files::WriteAtomic(path, doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n", 0600)) {
    Log::Error("The preferences could not be saved to " + path);
    return false;
  }
  return true;
}

void Preferences::Forget() { S() = Store{}; }

}  // namespace quor
