#include "platform/storage/Preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/app/RunState.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Files.h"
#include "platform/text/Utf.h"

namespace quor {
namespace {

using Json = nlohmann::json;

// The file holds one object of values: anything nested deeper is no value the store writes,
// and is dropped while parsing so that no hand-made nesting can exhaust the stack.
constexpr int MaxDepth = 2;

constexpr const char* CorruptTag = ".corrupt-";
// A readable file that this game would change on writing (a newer version, dropped values).
constexpr const char* KeptTag = ".kept-";

struct Store {
  bool loaded = false;
  std::string path;
  Json values = Json::object();
  // Why the file must not be written over this run.
  std::string refusal;
  // The text as read, to be kept aside before the first write changes it.
  std::string keepBeforeWrite;
};

Store& S() { return RunState::Get<Store>(); }

// The data folder held by this run; the end of the run lets go of it.
struct Claim {
  std::string folder;
  int lockFd = -1;
  std::string problem;

  Claim() = default;
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim() { Release(); }
  void Release() {
    // Whatever is still being written goes to disk while the folder is held.
    if (lockFd >= 0) FileWriter::Wait();
    if (lockFd >= 0) ::close(lockFd);
    folder.clear();
    lockFd = -1;
    problem.clear();
  }
};

Claim& C() { return RunState::Get<Claim>(); }

std::string Stamp() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

std::string CopyName(const std::string& path, const char* tag) {
  const std::string stamp = Stamp();
  std::string name = path + tag + stamp;
  for (int i = 2; Files::Exists(name); ++i) name = path + tag + stamp + "-" + std::to_string(i);
  return name;
}

// Keeps the newest copies of one kind, by the date in their names.
void DropOldCopies(const std::string& path, const char* tag) {
  const std::string folder = Files::Parent(path);
  const std::string prefix = path.substr(folder.size() + 1) + tag;
  std::vector<std::string> copies;
  for (const std::string& name : Files::List(folder)) {
    if (name.rfind(prefix, 0) == 0) copies.push_back(name);
  }
  // Names are the date, then "-2", "-3"... for more copies in the same second.
  auto order = [&](const std::string& name) {
    const std::string stamp = name.substr(prefix.size(), 15);
    const std::string more = name.size() > prefix.size() + 16 ? name.substr(prefix.size() + 16) : "1";
    return std::make_pair(stamp, std::atoi(more.c_str()));
  };
  std::sort(copies.begin(), copies.end(),
            [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
  for (size_t i = 0; i + Preferences::KeptCopies < copies.size(); ++i) Files::Delete(folder + "/" + copies[i]);
}

void Refuse(Store& s, std::string why) {
  Log::Error(why + "; nothing is saved until the game is restarted");
  s.refusal = std::move(why);
}

void Load(Store& s) {
  std::string whyNot;
  const auto text = Files::ReadText(s.path, whyNot);
  if (!text) {
    if (!whyNot.empty()) Refuse(s, "The preferences file " + s.path + " cannot be read (" + whyNot + ")");
    return;
  }
  bool tooDeep = false;
  Json doc = Json::parse(
      *text,
      [&](int depth, Json::parse_event_t, Json&) {
        if (depth <= MaxDepth) return true;
        tooDeep = true;
        return false;
      },
      false);
  if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    // Keep the unreadable file for whoever wants to look at it, and start empty.
    const std::string backup = CopyName(s.path, CorruptTag);
    if (!Files::Rename(s.path, backup, whyNot)) {
      Refuse(s, "The preferences file " + s.path + " could not be read, and keeping it as " + backup +
                    " failed (" + whyNot + ")");
      return;
    }
    Log::Error("The preferences file " + s.path + " could not be read; it was kept as " + backup +
               " and the preferences start empty");
    DropOldCopies(s.path, CorruptTag);
    return;
  }
  bool changed = tooDeep;
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || *version < 1) {
    Log::Warning("The preferences file " + s.path + " has no version this game knows (" +
                 (version == doc.end() ? std::string("none") : version->dump()) + "); it is read as far as it can be");
    changed = true;
  } else if (*version > Preferences::FileVersion) {
    Log::Warning("The preferences file " + s.path + " was written by a newer game (version " + version->dump() +
                 "); it is read as far as it can be, and kept aside before this game writes it");
    changed = true;
  }
  Json& values = doc["values"];
  for (auto it = values.begin(); it != values.end();) {
    if (it->is_string() || it->is_number()) {
      ++it;
      continue;
    }
    Log::Warning("The preferences value \"" + it.key() + "\" is neither a text nor a number; it is left out");
    it = values.erase(it);
    changed = true;
  }
  s.values = std::move(values);
  if (changed) s.keepBeforeWrite = *text;
}

Json& Values() {
  Store& s = S();
  const std::string path = Preferences::FilePath();
  if (s.loaded && s.path == path) return s.values;
  s = Store{};
  s.loaded = true;
  s.path = path;
  Load(s);
  return s.values;
}

// Keys and texts as the file will hold them, so what is set is what reads back.
std::string Key(const std::string& key) { return Utf::Valid(key); }

}  // namespace

std::string Preferences::FilePath() { return Paths::PersistentData() + "/prefs.json"; }

bool Preferences::HasKey(const std::string& key) { return Values().contains(Key(key)); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  Json& v = Values();
  auto it = v.find(Key(key));
  return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Values()[Key(key)] = Utf::Valid(value);
}

int Preferences::GetInt(const std::string& key, int fallback) {
  Json& v = Values();
  auto it = v.find(Key(key));
  return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Preferences::SetInt(const std::string& key, int value) { Values()[Key(key)] = value; }

float Preferences::GetFloat(const std::string& key, float fallback) {
  Json& v = Values();
  auto it = v.find(Key(key));
  return it != v.end() && it->is_number_float() ? it->get<float>() : fallback;
}

void Preferences::SetFloat(const std::string& key, float value) { Values()[Key(key)] = static_cast<double>(value); }

std::string Preferences::GetOtherAsText(const std::string& key) {
  Json& v = Values();
  auto it = v.find(Key(key));
  return it == v.end() || it->is_string() ? std::string() : it->dump();
}

void Preferences::DeleteKey(const std::string& key) { Values().erase(Key(key)); }
void Preferences::DeleteAll() { Values() = Json::object(); }

namespace {

// Keeps the text of a file this game would change aside before the first write; false
// (logged) when it could not.
bool KeepBeforeWrite(Store& s, const std::string& path) {
  if (s.keepBeforeWrite.empty()) return true;
  const std::string copy = CopyName(path, KeptTag);
  if (!Files::WriteAtomic(copy, s.keepBeforeWrite, 0600)) {
    Log::Error("The preferences file " + path + " is not written over: keeping its text as " + copy + " failed");
    return false;
  }
  Log::Info("The preferences file as it was read is kept as " + copy);
  s.keepBeforeWrite.clear();
  DropOldCopies(path, KeptTag);
  return true;
}

std::string FileText(const Json& values) {
  const Json doc = {{"version", Preferences::FileVersion}, {"values", values}};
  return doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

bool Preferences::Save() {
  Json& values = Values();
  Store& s = S();
  if (!Problem().empty()) return false;  // told once, when it was found
  const std::string path = FilePath();
  Files::CreateDirectories(Files::Parent(path));
  if (!KeepBeforeWrite(s, path)) return false;
  if (!Files::WriteAtomic(path, FileText(values), 0600)) {
    Log::Error("The preferences could not be saved to " + path);
    return false;
  }
  return true;
}

void Preferences::SaveInBackground() {
  Json& values = Values();
  Store& s = S();
  if (!Problem().empty()) return;
  // Rare (the first write over a file of another version): done here, in order.
  if (!s.keepBeforeWrite.empty()) {
    Save();
    return;
  }
  const std::string path = FilePath();
  FileWriter::Write(path, FileText(values), 0600, "The preferences could not be saved to " + path);
}

void Preferences::WaitForWrites() { FileWriter::Wait(); }

bool Preferences::ClaimFolder() {
  Claim& c = C();
  const std::string folder = Paths::PersistentData();
  if (c.lockFd >= 0 && c.folder == folder) return c.problem.empty();
  c.Release();
  c.folder = folder;
  auto fail = [&](std::string why) {
    c.problem = "the data folder " + folder + " " + why + "; the game runs without saving";
    Log::Error("Nothing will be saved: " + c.problem);
    return false;
  };
  if (!Files::CreateDirectories(folder)) return fail("cannot be created");
  const std::string lock = folder + "/lock";
  c.lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (c.lockFd < 0) return fail(std::string("cannot be written (") + std::strerror(errno) + ")");
  if (::flock(c.lockFd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return fail("is in use by another game");
    return fail(std::string("cannot be locked (") + std::strerror(errno) + ")");
  }
  // The lock file may be left from an earlier run: try a new file as well.
  std::string probe = folder + "/.probe-XXXXXX";
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot be written (") + std::strerror(errno) + ")");
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string Preferences::Problem() { return C().problem.empty() ? S().refusal : C().problem; }

void Preferences::Forget() {
  FileWriter::Wait();
  S() = Store{};
  // A restart lets go of the folder too.
  C().Release();
}

}  // namespace quor
