#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Collider;
class Object;
}  // namespace quor

// The coin box: touched in flight, it waits for the lander to rest, then flies up in front of
// the camera, spinning, until it is tapped and opens, paying its coins.
class CoinDrop : public quor::Component {
 public:
  glm::vec3 TargetCameraPosition{0.0f, 0.0f, 10.0f};
  // Degrees per second about the model's up axis.
  float RotateSpeed = 50.0f;
  quor::Ref<quor::Object> Model;
  int32_t Coins = 70;

  static constexpr float FlySeconds = 0.5f;

  void Fields(quor::FieldVisitor& f) override;
  void OnOverlapBegin(quor::Collider& other) override;

  bool Running() const { return routine_.IsRunning(); }
  bool Opened() const { return opened_; }

 private:
  quor::Routine Drop();
  void Pay();
  void Spin();

  quor::RoutineHandle routine_;
  bool clicked_ = false;
  bool opened_ = false;
};
