#pragma once

#include <algorithm>
#include <vector>

namespace quor {

// The enabled components of one type across the loaded scenes, in the order they were
// enabled: each adds itself in OnEnable and leaves in OnDisable.
template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& All() { return List(); }
  static void Add(T* component) { List().push_back(component); }
  static void Remove(T* component) { std::erase(List(), component); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace quor
