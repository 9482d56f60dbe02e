#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

// Guards the camera tilt against shaky devices: a fourth sharp turn of the device without
// a calm stretch in between switches the gyroscope off for the rest of the run.
class Gyro : public quor::Component {
 public:
  static constexpr int MaxClearShakeCount = 10;
  static constexpr int MaxShakeCount = 3;
  static constexpr float ShakeCountThreshold = 0.01f;

  void OnBegin() override;
  void OnFrame() override;

  // One frame's attitude; false once the gyroscope is switched off.
  bool Observe(const glm::quat& attitude);
  int ShakeCount() const { return shakeCount_; }

 private:
  std::optional<glm::quat> previousGyro_;
  int clearShakeCount_ = 0;
  int shakeCount_ = 0;
  bool disabled_ = false;
};
