#include "platform/storage/FileWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/app/Log.h"
#include "platform/app/MainThread.h"
#include "platform/app/RunState.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

// What writes on the writer's thread could not do, told on the main thread (where the log's
// listeners expect errors), once each.
struct Failures {
  std::mutex mutex;
  std::vector<std::string> lines;

  void Add(std::vector<std::string> more) {
    std::lock_guard lock(mutex);
    for (auto& line : more) lines.push_back(std::move(line));
  }
  void Tell() {
    std::vector<std::string> told;
    {
      std::lock_guard lock(mutex);
      told.swap(lines);
    }
    for (const std::string& line : told) Log::Error(line);
  }
};

bool SameFiles(const std::vector<FileWriter::File>& a, const std::vector<FileWriter::File>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const FileWriter::File& x, const FileWriter::File& y) { return x.path == y.path; });
}

// The run's writer: its thread starts with the first write and ends with the run, after
// every write asked for.
class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() {
    Flush();
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    failures_->Tell();
  }

  void Put(std::vector<FileWriter::File> files, unsigned mode, std::string failure) {
    {
      std::lock_guard lock(mutex_);
      std::erase_if(waiting_, [&](const Pending& p) { return SameFiles(p.files, files); });
      waiting_.push_back({std::move(files), mode, std::move(failure)});
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
  }

  // The newest text asked for `path` and not on disk yet.
  std::optional<std::string> Newest(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto p = waiting_.rbegin(); p != waiting_.rend(); ++p) {
      for (const FileWriter::File& f : p->files) {
        if (f.path == path) return f.data;
      }
    }
    for (const FileWriter::File& f : current_) {
      if (f.path == path) return f.data;
    }
    return std::nullopt;
  }

  // Whether a write asked for and not done yet is to `path` or, `path` being a folder, into it.
  bool Touches(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto within = [&](const std::vector<FileWriter::File>& files) {
      return std::any_of(files.begin(), files.end(), [&](const FileWriter::File& f) {
        if (f.path.size() < path.size() || f.path.compare(0, path.size(), path) != 0) return false;
        return f.path.size() == path.size() || path.back() == '/' || f.path[path.size()] == '/';
      });
    };
    if (within(current_)) return true;
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Pending& p) { return within(p.files); });
  }

  void Flush() {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !busy_ && waiting_.empty(); });
    }
    failures_->Tell();
  }

 private:
  struct Pending {
    std::vector<FileWriter::File> files;
    unsigned mode;
    std::string failure;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Pending write = std::move(waiting_.front());
      waiting_.pop_front();
      busy_ = true;
      current_ = write.files;
      lock.unlock();
      for (const FileWriter::File& file : write.files) {
        std::string whyNot;
        if (Files::WriteAtomic(file.path, file.data, write.mode, whyNot)) continue;
        std::vector<std::string> lines;
        if (!whyNot.empty()) lines.push_back(whyNot);
        if (!write.failure.empty()) lines.push_back(write.failure);
        if (!lines.empty()) {
          failures_->Add(std::move(lines));
          MainThread::Post([failures = failures_] { failures->Tell(); });
        }
        break;
      }
      lock.lock();
      busy_ = false;
      current_.clear();
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Pending> waiting_;
  // The files of the write in flight (paths only matter: the data is not read).
  std::vector<FileWriter::File> current_;
  bool busy_ = false;
  bool stop_ = false;
  // Shared with the work posted to the main thread, which may outlive the writer.
  std::shared_ptr<Failures> failures_ = std::make_shared<Failures>();
  std::thread thread_;
};

Writer& W() { return RunState::Get<Writer>(); }

}  // namespace

void FileWriter::Write(std::vector<File> files, unsigned mode, std::string failure) {
  W().Put(std::move(files), mode, std::move(failure));
}

void FileWriter::Write(std::string path, std::string data, unsigned mode, std::string failure) {
  std::vector<File> files;
  files.push_back({std::move(path), std::move(data)});
  Write(std::move(files), mode, std::move(failure));
}

void FileWriter::Wait() { W().Flush(); }

std::optional<std::string> FileWriter::Newest(const std::string& path) {
  if (!Log::OnMainThread()) return std::nullopt;
  return W().Newest(path);
}

void FileWriter::Settle(const std::string& path) {
  if (!Log::OnMainThread()) return;
  Writer& w = W();
  if (w.Touches(path)) w.Flush();
}

}  // namespace quor
