#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/app/RunState.h"

// A seam: where a part calls a subsystem that is not built yet.
//
// A slot lives only until its owner exists. The issue that builds the owner removes it,
// and the caller then calls the owner directly (its Instance(), answering as the slot did
// when the owner is absent), or the owner subscribes to a quor::Event on the emitter.
//
// Until then every seam is written the same way, so that each is deleted by the same steps:
//  - a class named after the caller's side ("CameraView"), holding `static Slot<...>` members,
//    one per question (several questions put to one kind of object share a static struct of
//    slots), each with a comment naming the owner that will answer it;
//  - the owner, once built, assigns its answer (`CameraView::Stretch = ...`); tests may stand
//    in for it the same way;
//  - callers call the slot as a function. Empty, it does nothing and answers a
//    value-initialised result: no view, false, none, zero; it never reports a success.
//
// What a slot holds belongs to the run (see quor::RunState): a new engine starts with every
// slot empty, so nobody clears one by hand.
template <class Signature>
class Slot;

template <class R, class... Args>
class Slot<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  Slot& operator=(Function answer) {
    Table& table = quor::RunState::Get<Table>();
    if (answer) table.answers[this] = std::make_shared<Function>(std::move(answer));
    else table.answers.erase(this);
    return *this;
  }
  Slot& operator=(std::nullptr_t) { return *this = Function{}; }

  explicit operator bool() const { return Find() != nullptr; }

  R operator()(Args... args) const {
    // Held by count, so that an answer that refills its own slot finishes first.
    const std::shared_ptr<Function> answer = Find();
    if (!answer) return R();
    return (*answer)(std::forward<Args>(args)...);
  }

 private:
  struct Table {
    std::unordered_map<const Slot*, std::shared_ptr<Function>> answers;
  };

  std::shared_ptr<Function> Find() const {
    const auto& answers = quor::RunState::Get<Table>().answers;
    auto it = answers.find(this);
    return it == answers.end() ? nullptr : it->second;
  }
};
