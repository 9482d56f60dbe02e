#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace quor {

struct DebugLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec4 color{1.0f};
};

// Lines for developers, drawn for one frame over the world by the cameras that draw the default
// layer to the screen, and then dropped. Headless nothing is drawn, but the frame's lines are
// still kept, so tests can read what was asked for.
class DebugLines {
 public:
  // More than this in one frame is dropped: a debug loop left running cannot eat the memory.
  static constexpr size_t MaxPerFrame = 65536;

  static void Add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
  // The lines asked for since the last frame's end.
  static const std::vector<DebugLine>& Frame();
  static void Clear();
};

}  // namespace quor
