/*
 * Gathers window and injected events once per frame, has the builder turn them into the snapshot,
 * then adds gyroscope and screen data, which the builder leaves alone.
 */
#include "platform/input/InputSystem.h"

#include "platform/app/Application.h"

namespace quor {

QUOR_ENGINE_MODULE(InputSystem, 10, [](const EngineConfig& config) { return std::make_unique<InputSystem>(config); });

InputSystem::InputSystem(const EngineConfig&) : systemPlayer_(*this) {
  builder_.SetActionMap(InputActionMap::Load(ActionMapPath));
}

void InputSystem::SetGyroSupported(bool supported, const glm::quat& attitude) {
  gyro_.Supported = supported;
  attitude_ = attitude;
}

void InputSystem::BeginFrame() {
  events_.clear();
  pump_.Poll(events_);
  events_.insert(events_.end(), injected_.begin(), injected_.end());
  injected_.clear();
  builder_.Build(events_, snapshot_);

  snapshot_.Gyro = gyro_;
  // gyro_ keeps the requested switch, so enabling before support is reported still takes effect
  // once it is.
  snapshot_.Gyro.Enabled = gyro_.Supported && gyro_.Enabled;
  snapshot_.Gyro.Attitude = snapshot_.Gyro.Enabled ? attitude_ : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  snapshot_.ScreenWidth = Screen::Width();
  snapshot_.ScreenHeight = Screen::Height();
  snapshot_.Dpi = Screen::Dpi();
}

}  // namespace quor
