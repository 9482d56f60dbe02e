#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Lander;

// The thruster sound of a lander: on while it thrusts, louder with both thrusters (through
// the mixer's "thrusterVolume"), fading out when they stop, and its pitch sinking as the
// tank runs dry.
class LanderThrusterAudio : public quor::Component {
 public:
  quor::Ref<quor::AudioSource> Loop;
  float PitchChangeTime = 0.9f;
  float FinalPitch = 0.8f;
  float FadeOutTime = 0.3f;
  float FadeInTime = 0.0f;
  bool RestartOnPlay = false;
  static constexpr char VolumeParameter[] = "thrusterVolume";
  // Decibels added while both thrusters fire.
  static constexpr float BothBoost = 3.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;

  // The pitch for the thrust left in the tank.
  float PitchFor(float thrusterTimeLeft) const;
  float DefaultVolume() const { return defaultVolume_; }

 private:
  quor::Ref<Lander> lander_;
  quor::RoutineHandle fade_;
  bool playing_ = false;
  // The mixer file's value of the parameter: a lander woken while another boosts it still
  // reads the plain level.
  float defaultVolume_ = 0.0f;
};
