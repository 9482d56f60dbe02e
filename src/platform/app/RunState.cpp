#include "platform/app/RunState.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace quor {
namespace {

RunState* innermost = nullptr;
// Serves code that runs outside any run; never outlives the start or the end of one.
std::unique_ptr<RunState> loose;

}  // namespace

RunState::RunState() {
  loose.reset();
  outer_ = innermost;
  innermost = this;
}

RunState::~RunState() {
  // Later values may use earlier ones, so they go first; a value that asks for another while
  // it goes makes it again, and that one goes too.
  while (!made_.empty()) Release(made_.back());
  innermost = outer_;
}

RunState& RunState::Current() {
  if (innermost) return *innermost;
  loose = std::make_unique<RunState>();
  return *loose;
}

size_t RunState::NextSlot() {
  static std::atomic<size_t> next{0};
  const size_t slot = next++;
  if (slot >= Capacity) {
    std::fprintf(stderr, "quor: more kinds of run state than the %zu there is room for\n", Capacity);
    std::abort();
  }
  return slot;
}

RunState::Entry& RunState::Adopt(size_t slot, std::unique_ptr<Entry> entry) {
  // Making the value may have made it already, through another that asked for it.
  if (entries_[slot]) return *entries_[slot];
  entries_[slot] = std::move(entry);
  made_.push_back(slot);
  return *entries_[slot];
}

void RunState::Release(size_t slot) {
  if (!entries_[slot]) return;
  std::unique_ptr<Entry> gone = std::move(entries_[slot]);
  std::erase(made_, slot);
  gone.reset();
}

}  // namespace quor
