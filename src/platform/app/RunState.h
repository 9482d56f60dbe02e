#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace quor {

// The owner of everything that lasts one run of the game: the loaded save, the caches read
// from data, tables filled on the way. Each kind is made on first use and dropped with its
// run, so a new engine starts clean and nothing is ever reset by hand.
//
// The engine holds one for its whole life. Code that runs with no engine (a test of a value
// type) may hold one of its own for as long as it needs; with neither, a loose one is used,
// and it is dropped as soon as a run begins or ends.
class RunState {
 public:
  RunState();
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // This run's T, made by T() on first use.
  template <class T>
  static T& Get() {
    const size_t slot = SlotOf<T>();
    if (Entry* e = Current().Find(slot)) return static_cast<Held<T>&>(*e).value;
    return static_cast<Held<T>&>(Current().Adopt(slot, std::make_unique<Held<T>>())).value;
  }
  // Drops this run's T; the next Get makes it again.
  template <class T>
  static void Drop() {
    Current().Release(SlotOf<T>());
  }

 private:
  struct Entry {
    virtual ~Entry() = default;
  };
  template <class T>
  struct Held final : Entry {
    T value{};
  };

  static RunState& Current();
  static size_t NextSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }

  Entry* Find(size_t slot) const { return entries_[slot].get(); }
  Entry& Adopt(size_t slot, std::unique_ptr<Entry> entry);
  void Release(size_t slot);

  // Room for every kind the program holds; fixed, so that a value once made stays put while
  // other threads read it.
  static constexpr size_t Capacity = 512;
  std::array<std::unique_ptr<Entry>, Capacity> entries_;
  std::vector<size_t> made_;  // slots in the order their values were made
  RunState* outer_ = nullptr;
};

}  // namespace quor
