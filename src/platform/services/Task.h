#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/MainThread.h"

namespace quor {

// The end of something a service does later: completed with a result, faulted or
// cancelled, or not yet. Continuations run on the main thread once it has ended.
template <class T>
class Task {
 public:
  struct State {
    bool ended = false;
    bool faulted = false;
    bool canceled = false;
    T result{};
    std::vector<std::function<void(const Task&)>> next;
  };

  Task() : state_(std::make_shared<State>()) {}

  // Ended in any way, as the services' own tasks count it.
  bool IsCompleted() const { return state_->ended; }
  bool IsFaulted() const { return state_->faulted; }
  bool IsCanceled() const { return state_->canceled; }
  bool IsCompletedSuccessfully() const { return state_->ended && !state_->faulted && !state_->canceled; }
  const T& Result() const { return state_->result; }

  // Runs fn on the main thread when the task ends (at the next drain if it has ended).
  void ContinueWithOnMainThread(std::function<void(const Task&)> fn) const {
    if (!state_->ended) {
      state_->next.push_back(std::move(fn));
      return;
    }
    Task self = *this;
    MainThread::Post([self, fn = std::move(fn)] { fn(self); });
  }

  // The service's side; called on the main thread.
  void SetResult(T result) {
    if (state_->ended) return;
    state_->result = std::move(result);
    End();
  }
  void SetFaulted() {
    if (state_->ended) return;
    state_->faulted = true;
    End();
  }
  void SetCanceled() {
    if (state_->ended) return;
    state_->canceled = true;
    End();
  }

 private:
  void End() {
    state_->ended = true;
    auto next = std::move(state_->next);
    for (auto& fn : next) fn(*this);
  }

  std::shared_ptr<State> state_;
};

struct Unit {};

}  // namespace quor
