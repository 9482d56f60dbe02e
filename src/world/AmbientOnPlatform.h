#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// An ambient sound of a world that fades in a little after the lander lands and fades out
// when it takes off.
class AmbientOnPlatform : public quor::Component {
 public:
  quor::Ref<quor::AudioSource> Source;
  float FadeInTime = 1.0f;
  float FadeOutTime = 1.0f;
  float FadeInWait = 0.5f;
  bool RestartOnPlay = true;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;
  bool Fading() const { return fading_; }

 private:
  quor::Routine Fade(float from, float to, float seconds, bool end);
  bool fading_ = false;
};
