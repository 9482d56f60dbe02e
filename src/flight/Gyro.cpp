/*
 * Watches the gyroscope for jerky readings and switches it off after too many. OnFrame feeds each
 * attitude to Observe, which compares it with the one before.
 */
#include "flight/Gyro.h"

#include "interface/Gui.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(Gyro);

void Gyro::OnBegin() {
  quor::Input::SetGyroEnabled(quor::Input::Current().Gyro.Supported && !Gui::TV());
}

void Gyro::OnFrame() {
  const quor::Gyroscope& gyro = quor::Input::Current().Gyro;
  if (gyro.Enabled && !disabled_) Observe(gyro.Attitude);
}

bool Gyro::Observe(const glm::quat& attitude) {
  if (disabled_) return false;
  const glm::quat q = glm::inverse(attitude);
  if (previousGyro_) {
    const float d = glm::dot(*previousGyro_, q);
    // For unit quaternions this is the squared sine of half the angle between them, so 0.01 means
    // about 11.5 degrees. Squaring makes q and -q, the same attitude, compare as equal.
    if (1.0f - d * d > ShakeCountThreshold) {
      clearShakeCount_ = 0;
      // A shake restarts the calm count, so only eleven calm frames in a row clear the shakes.
      ++shakeCount_;
    } else if (++clearShakeCount_ > MaxClearShakeCount) {
      clearShakeCount_ = 0;
      shakeCount_ = 0;
    }
    if (shakeCount_ > MaxShakeCount) {
      disabled_ = true;
      quor::Input::SetGyroEnabled(false);
      quor::Log::Info("Gyro disabled!");
      return false;
    }
  }
  previousGyro_ = q;
  return true;
}
