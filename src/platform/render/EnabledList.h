#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quor {

// The enabled components of one type across the loaded scenes, in the order they were
// enabled: each adds itself in OnEnable and leaves in OnDisable.
template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& All() { return List(); }
  static void Add(T* component) {
    List().push_back(component);
    ++revision_;
  }
  static void Remove(T* component) {
    std::erase(List(), component);
    ++revision_;
  }
  // Grows with every change of the list, so that what is derived from it can tell.
  static uint64_t Revision() { return revision_; }

 private:
  inline static uint64_t revision_ = 0;

  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace quor
