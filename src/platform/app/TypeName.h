#pragma once

#include <string>
#include <typeinfo>

namespace quor {

// "Achievements::AchievementManager" -> "Achievements.AchievementManager"; a type with
// no namespace keeps its bare name.
std::string DemangledTypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeName() {
  static const std::string name = DemangledTypeName(typeid(T));
  return name;
}

}  // namespace quor
