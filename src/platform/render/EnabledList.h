#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quor {

// The enabled components of one type across the loaded scenes, in the order they were
// enabled: each adds itself in OnEnable and leaves in OnDisable. A menu hides hundreds at
// once, so leaving only marks the place, and the list closes up when it is next read.
template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& All() {
    Store& s = S();
    if (s.holes > 0) {
      size_t kept = 0;
      for (T* component : s.list) {
        if (!component) continue;
        s.at[component] = kept;
        s.list[kept++] = component;
      }
      s.list.resize(kept);
      s.holes = 0;
    }
    return s.list;
  }
  static void Add(T* component) {
    Store& s = S();
    if (!s.at.emplace(component, s.list.size()).second) return;
    s.list.push_back(component);
    ++revision_;
  }
  static void Remove(T* component) {
    Store& s = S();
    auto it = s.at.find(component);
    if (it == s.at.end()) return;
    s.list[it->second] = nullptr;
    s.at.erase(it);
    ++s.holes;
    ++revision_;
  }
  // Grows with every change of the list, so that what is derived from it can tell.
  static uint64_t Revision() { return revision_; }

 private:
  struct Store {
    std::vector<T*> list;                 // with holes where components left
    std::unordered_map<T*, size_t> at;    // where each one stands in the list
    size_t holes = 0;
  };
  inline static uint64_t revision_ = 0;

  static Store& S() {
    static Store store;
    return store;
  }
};

}  // namespace quor
