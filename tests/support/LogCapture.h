/*
 * Adds a sink to the log when constructed and removes it when destroyed, copying each line it is
 * handed into a list. The queries take the same mutex as the sink.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/app/Log.h"

namespace quor::testing {

// Collects every log line while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() {
    // The sink keeps a pointer to this object, which the destructor takes out of the log again.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text, bool) {
      std::lock_guard lock(mutex_);
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { Log::RemoveSink(id_); }

  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_) {
      if (l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  int Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
  }
  // Locks once for each level, so a line may arrive between the two counts.
  int Errors() const { return Count(LogLevel::Error) + Count(LogLevel::Exception); }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int id_;
};

}  // namespace quor::testing
