#pragma once

#include "flight/AutoLander2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

// The planning autopilot with its search spread over frames: a routine started with the
// component searches whenever the lander rests, pausing a frame every 20 mutations of a hill
// climb, so that no frame carries more than 20 evaluations. Its paths collide with floors and
// with bouncers on a collider's body only; platforms do not count.
class AutoLander2Coroutine : public AutoLander2 {
 public:
  using Thrust = AutoLander2::Thrust;
  using FlightPlan = AutoLander2::FlightPlan;
  using FlightPlanResult = AutoLander2::FlightPlanResult;
  // Hands a plan back from a nested search routine.
  class FlightPlanContainer {
   public:
    FlightPlan Value;
  };

  // Mutations of a hill climb between two pauses.
  static constexpr int MutationsPerFrame = 20;

  AutoLander2Coroutine();

  void OnBegin() override;
  // The routine decides when to search.
  void OnFrame() override {}

  quor::Routine UpdateCoroutine();
  quor::Routine OptimizeCoroutine(quor::Ref<Lander> lander, glm::vec3 target, const quor::Collider* grab);
  quor::Routine GetBestFlightPlanCoroutine(quor::Ref<Lander> lander, glm::vec3 target, const quor::Collider* grab,
                                           FlightPlanContainer* out);
  quor::Routine OptimizeRandomCoroutine(quor::Ref<Lander> lander, glm::vec3 startPosition, FlightPlan plan,
                                        glm::vec3 target, const quor::Collider* grab, FlightPlanContainer* out);

 protected:
  bool CountsAsCollision(const quor::Collider& collider) const override;
};
