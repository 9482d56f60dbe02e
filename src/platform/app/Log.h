#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine log. Every line goes to every sink; sinks may be called from any thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel level, std::string_view text, bool mainThread)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // The standard error sink is on by default; tests may quiet it.
  static void SetConsoleEnabled(bool enabled);
  // Lines below this level are not written to the console (sinks still see them).
  static void SetConsoleLevel(LogLevel level);

  // Lines written on the calling thread go into `held` instead, until called with nullptr:
  // work done ahead on a thread reports when its result is taken, as if done then.
  static void HoldOnThisThread(std::vector<LogLine>* held);

  // Marks the calling thread as the one that runs the frame.
  static void SetMainThread();
  static bool OnMainThread();
};

}  // namespace quor
