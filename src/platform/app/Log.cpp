/*
 * Routes a log line either into a buffer the calling thread has set up, or to standard error and
 * then to the registered sinks. The four level helpers funnel into Write, which picks the route.
 * All threads share one state: its mutex guards the sink list and the id counter, while the
 * console settings are atomics read without it.
 */
#include "platform/app/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace quor {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  std::atomic<bool> console{true};
  std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
  std::thread::id mainThread = std::this_thread::get_id();
};

// Per thread, so holding lines on one thread leaves the others logging directly. Not owned: the
// vector must outlive the hold.
thread_local std::vector<LogLine>* held = nullptr;

// Built on the first call, so the thread that makes that call counts as the main one until
// SetMainThread names another.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
  }
  return "Info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (held) {
    held->push_back({level, std::string(text)});
    return;
  }
  LogState& s = State();
  const bool main = OnMainThread();
  // Levels compare by enum order: with the level at Warning (1), Info (0) is skipped here yet
  // still reaches the sinks.
  if (s.console && static_cast<int>(level) >= s.consoleLevel) {
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Copy the sinks so a sink may log or remove itself without deadlocking.
  std::vector<SinkEntry> sinks;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
  }
  for (auto& entry : sinks) entry.sink(level, text, main);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::HoldOnThisThread(std::vector<LogLine>* lines) { held = lines; }

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = static_cast<int>(level); }
void Log::SetMainThread() { State().mainThread = std::this_thread::get_id(); }
bool Log::OnMainThread() { return std::this_thread::get_id() == State().mainThread; }

}  // namespace quor
