/*
 * Builds the table of scales on the first call and hands out the same list afterwards. Each scale
 * is a thousand times the one before: entry 0 is 1e6, entry 1 is 1e9 and entry 19 is 1e63.
 */
#include "core/NumberScale.h"

const std::vector<NumberScale>& NumberScale::List() {
  static const std::vector<NumberScale> list = {
      {"Million", 1e6},         {"Billion", 1e9},         {"Trillion", 1e12},
      {"Quadrillion", 1e15},    {"Quintillion", 1e18},    {"Sextillion", 1e21},
      {"Septillion", 1e24},     {"Octillion", 1e27},      {"Nonillion", 1e30},
      {"Decillion", 1e33},      {"Undecillion", 1e36},    {"Duodecillion", 1e39},
      {"Tredecillion", 1e42},   {"Quattuordecillion", 1e45}, {"Quindecillion", 1e48},
      {"Sexdecillion", 1e51},   {"Septendecillion", 1e54}, {"Octodecillion", 1e57},
      {"Novemdecillion", 1e60}, {"Vigintillion", 1e63},
  };
  return list;
}
