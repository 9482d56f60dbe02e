#pragma once

#include <string>
#include <vector>

// A named scale of big numbers, from a million up; its three localisation terms name it.
struct NumberScale {
  std::string Name;
  double Multiple = 0.0;

  std::string ShortNameKey() const { return "Scale" + Name + "Short"; }
  std::string SingularNameKey() const { return "Scale" + Name + "Singular"; }
  std::string PluralNameKey() const { return "Scale" + Name + "Plural"; }

  // Every scale, in ascending order.
  static const std::vector<NumberScale>& List();
};
