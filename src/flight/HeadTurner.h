#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Turns a character's head towards the next platform, within its limits, after the
// animation has posed it.
class HeadTurner : public quor::Component {
 public:
  quor::Ref<quor::Object> Head;
  // Pitch (x) and yaw (y) limits in degrees.
  glm::vec3 AngleMin{-45.0f, -45.0f, 0.0f};
  glm::vec3 AngleMax{45.0f, 45.0f, 0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnLateFrame() override;

  // The head's local rotation looking along d (from the head to the target).
  glm::quat LookRotation(const glm::vec3& d) const;

 private:
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class BoneExploder;

// An astronaut standing outside the lander who is blown up at the launch. Its animation
// tells when it gets out and when it stands outside.
class LaunchExploder : public quor::Component, public quor::AnimationEventReceiver {
 public:
  quor::Ref<quor::AudioSource> GettingOut;
  quor::Ref<quor::AudioSource> BlowingUp;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnTeardown() override;

  // Animation events.
  void AstronautGettingOut();
  void AstronautOutside();
  bool OnAnimationEvent(const std::string& function, const std::string& argument) override;
  void Launched();
  bool Outside() const { return astronautOutside_; }

 private:
  bool astronautOutside_ = false;
  int subscription_ = 0;
};
