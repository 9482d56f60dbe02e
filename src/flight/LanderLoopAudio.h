#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Lander;

// The flight loop of a lander: heard while it flies, quiet while the game is not ready,
// while it rests and (optionally) while its launch sound still plays; it fades out.
class LanderLoopAudio : public quor::Component {
 public:
  quor::Ref<quor::AudioSource> Loop;
  bool RestartOnPlay = false;
  bool WaitForLaunchClip = true;
  static constexpr float FadeOutTime = 0.2f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  bool Quiet() const;
  bool Playing() const { return playing_; }

 private:
  quor::Ref<Lander> lander_;
  quor::RoutineHandle fadeOut_;
  bool playing_ = false;
};
