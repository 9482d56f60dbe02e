#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace quor {

// A multicast event. Handlers added or removed while it is raised take effect
// from the next raise; a removed handler is not called again in the current one.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler handler) {
    const int id = nextId_++;
    handlers_.push_back({id, std::move(handler), true});
    return id;
  }

  void Unsubscribe(int id) {
    for (auto& h : handlers_) {
      if (h.id == id) h.live = false;
    }
    if (raising_ == 0) Compact();
  }

  void Clear() {
    for (auto& h : handlers_) h.live = false;
    if (raising_ == 0) handlers_.clear();
  }

  void operator()(Args... args) { Raise(args...); }

  void Raise(Args... args) {
    ++raising_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!handlers_[i].live) continue;
      auto handler = handlers_[i].handler;  // the vector may grow while it runs
      handler(args...);
    }
    if (--raising_ == 0) Compact();
  }

  bool Empty() const {
    for (auto& h : handlers_) {
      if (h.live) return false;
    }
    return true;
  }

 private:
  struct Entry {
    int id;
    Handler handler;
    bool live;
  };

  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.live; });
  }

  std::vector<Entry> handlers_;
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace quor
