#pragma once

#include "interface/GuiView.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Ref.h"

namespace quor {
class Collider;
}

// A tractor beam under the lander: it shows while the lander flies, lifts every liftable body
// that stays in its trigger, and hums while it has lifted something lately.
class Abductor : public GuiView {
 public:
  quor::Ref<quor::AudioSource> LoopSFX;
  static constexpr float LiftSpeed = 3.0f;
  // How long the hum outlasts the last lift.
  static constexpr float HumSeconds = 0.3f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;
  void OnOverlapStay(quor::Collider& other) override;

  // Whether the beam should be up now.
  static bool ShouldShow();
  float LastAbductTime() const { return lastAbductTime_; }

 private:
  float lastAbductTime_ = -1e9f;
};
