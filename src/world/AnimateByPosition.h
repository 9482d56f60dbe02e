#pragma once

#include "platform/anim/Animation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Poses its object by an animation clip sampled at the camera's absolute x, the clip
// repeating a whole number of times over one loop of the world.
class AnimateByPosition : public quor::Component {
 public:
  float Offset = 0.0f;
  float Factor = 1.0f;
  quor::Ref<quor::Animation> Animation;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // The factor made whole: with it a clip of `length` seconds repeats round(cycles) times
  // over one loop, halves to even.
  static float WholeCycles(float factor, float length);
};
