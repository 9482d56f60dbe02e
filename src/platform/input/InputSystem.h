#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputFrameBuilder.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/SdlEventPump.h"

namespace quor {

// The input facility: at the start of every frame it takes the window's events and the
// injected ones, in that order after each other, and builds the frame's snapshot.
class InputSystem : public EngineModule {
 public:
  // The controller mapping of the numbered actions, in the content folder.
  static constexpr const char* ActionMapPath = "input/actions.json";

  explicit InputSystem(const EngineConfig& config);

  void BeginFrame() override;

  const InputSnapshot& Snapshot() const { return snapshot_; }
  InputPlayer& SystemPlayer() { return systemPlayer_; }

  // Taken in at the start of the next frame.
  void Inject(const InputEvent& event) { injected_.push_back(event); }
  // A test stands in for a device with a gyroscope.
  void SetGyroSupported(bool supported, const glm::quat& attitude);
  void SetGyroEnabled(bool enabled) { gyro_.Enabled = enabled; }
  const Gyroscope& Gyro() const { return gyro_; }

 private:
  InputFrameBuilder builder_;
  SdlEventPump pump_;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> injected_;
  InputSnapshot snapshot_;
  Gyroscope gyro_;
  glm::quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
  InputPlayer systemPlayer_;
};

}  // namespace quor
