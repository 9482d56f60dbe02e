/*
 * Collects debug lines in a FrameLines that RunState holds and that Add, Frame and Clear share;
 * once it is full, Add ignores further lines until Clear.
 */
#include "platform/render/DebugLines.h"

#include "platform/app/RunState.h"

namespace quor {

namespace {
struct FrameLines {
  std::vector<DebugLine> lines;
};
}  // namespace

void DebugLines::Add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
  auto& lines = RunState::Get<FrameLines>().lines;
  if (lines.size() < MaxPerFrame) lines.push_back({from, to, color});
}

const std::vector<DebugLine>& DebugLines::Frame() { return RunState::Get<FrameLines>().lines; }

void DebugLines::Clear() { RunState::Get<FrameLines>().lines.clear(); }

}  // namespace quor
