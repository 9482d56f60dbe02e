#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class Animation;
class Sequence;
}  // namespace quor

class Lander;

// The guided first flight: takes the lander over in the air just after the first take-off,
// closes the camera in on it, asks for a left hold, a right hold and both thrusters, then
// drops the lander onto platform 2 and gives back everything it changed. Holds and pauses
// run on real time, so slow motion cannot stretch them; the camera moves on game time.
class StartTutorialView : public GuiView {
 public:
  quor::Ref<quor::Animation> LeftHint;
  quor::Ref<quor::Animation> RightHint;
  quor::Ref<quor::Animation> LeftHint2;
  quor::Ref<quor::Animation> RightHint2;
  quor::Ref<quor::Sequence> LeftHintSequence;
  quor::Ref<quor::Sequence> RightHintSequence;
  quor::Ref<quor::Sequence> BothHintSequence;
  glm::vec3 LandPlatformOffset{0.0f, 10.0f, 0.0f};
  glm::vec3 LandPlatformVelocity{0.0f, -2.0f, 0.0f};
  float MinimumHoldTime = 1.0f;
  float StartWaitTime = 1.0f;

  // Looking straight along the game plane's depth axis at the lander.
  static const glm::quat CloseUpRotation;
  static constexpr float CloseInSeconds = 0.8f;
  static constexpr float CloseInVelocityFactor = 0.95f;
  static constexpr float GiveBackSeconds = 0.3f;
  static constexpr float MaxPauseSeconds = 3.0f;
  // The falling-fast threshold while the lander drops onto platform 2.
  static constexpr float DropFallingFastThreshold = 10.0f;

  void Fields(quor::FieldVisitor& f) override;

  // Nothing under a developer autopilot.
  void DoTutorial();
  bool Running() const { return running_; }

  // Eases the game camera to the target over `duration` seconds of game time: field of
  // view, position (the target is asked again every frame) and rotation, and lands on the
  // targets exactly.
  static quor::Routine AnimateMainCamera(std::function<glm::vec3()> targetPosition, glm::quat targetRotation,
                                         float targetFov, float duration);

 private:
  quor::Routine Tutorial();
  quor::Routine FollowLander();
  // Waits for the hold of one side; back to its hint after an early release.
  quor::Routine HoldPart(bool left);
  // While a thruster is still held, at most MaxPauseSeconds of real time.
  quor::Routine Pause();
  void StartHint(const quor::Ref<quor::Animation>& hint);
  static void StopHint(const quor::Ref<quor::Animation>& hint);
  static void PlayIfIdle(const quor::Ref<quor::Sequence>& sequence);
  static void StopAt(const quor::Ref<quor::Sequence>& sequence, float fraction);
  quor::Sequence* Timer() const;

  bool running_ = false;
  quor::Ref<Lander> lander_;
  quor::RoutineHandle follow_{};
  // The lander's own threshold while the raised one holds.
  std::optional<float> keptThreshold_;
};
