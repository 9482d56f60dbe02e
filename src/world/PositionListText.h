#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// The compact text form of an authored position list, made by the list tool beside the
// list's JSON and read by the game in its place: the JSON takes tens of milliseconds to
// parse, this a few hundred microseconds. One position a line:
//
//   positions 3
//   5 2.75 0
//   15.125 3.0625 0
//   25.5 -1 0
//   end
//
// Every position is enabled. The count and the closing line make a file cut short
// detectable.
class PositionListText {
 public:
  static std::string Format(const std::vector<glm::vec3>& points);
  // The positions, or nothing with the reason in `error`, which names `path` and the line.
  static std::optional<std::vector<glm::vec3>> Parse(std::string_view text, const std::string& path,
                                                     std::string& error);
  // A coordinate as the tool writes it in both forms: at most four decimals, no trailing zeros.
  static std::string Number(float value);
};
