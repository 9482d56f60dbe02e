#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "flight/Lander.h"

// A developer autopilot on a lander: a receding-horizon controller. Every decision it
// simulates candidate thrust programs (hold one thruster kind for a time, then coast), picks
// the best by fixed rules and holds that candidate's thrusters until the next decision. It
// launches by itself whenever the lander rests. It runs before the Lander in each physics
// step, so that the lander acts on the input in the same step.
class AutoLander : public BaseComponent {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // One simulated candidate.
  struct LookAheadResult {
    float Time = 0.0f;
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    // Zero until the thrust time is over.
    glm::vec3 PositionAfterThrust{0.0f};
    glm::vec3 VelocityAfterThrust{0.0f};
    float ThrustTime = 0.0f;
    bool Left = false;
    bool Right = false;
    bool Dead = false;
    // When a landing burn can start, and its length; +infinity when none was found.
    float LandTime = Infinity;
    float LandThrustTime = Infinity;
    bool LandThrustLeft = false;
    bool LandThrustRight = false;
    glm::vec3 LandTimePosition{0.0f};
    glm::vec3 LandTimeVelocity{0.0f};

    bool Lands() const { return LandTime < Infinity; }
  };

  float MaxLookAhead = 10.0f;
  float OnTargetDistance = 0.8f;
  float TargetSpeed = 4.6f;
  float OnTargetDistanceMaxFactor = 3.0f;
  float OnTargetDistanceLinearFactor = 0.3f;
  float OnTargetDistanceLinearOffset = -1.0f;
  float TargetHeightOffset = 0.5f;
  int ThrustSubdivisions = 6;
  float ThrustLookAhead = 5.0f / 3.0f;
  int MaxSearchSteps = 5;
  bool CheckCollisions = true;
  bool LookAheadLanding = true;
  // Logs every decision; off by default, since a line per physics step floods the log.
  bool DebugDraw = false;
  bool DebugPrintExtra = false;
  int FrameSkip = 0;

  // Runs before the Lander.
  int Order() const override { return Lander::RunOrder - 10; }
  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnPhysicsStep() override;

  void AddLookAheads(const Lander& lander, bool left, bool right, const glm::vec3& target,
                     std::vector<LookAheadResult>& list) const;
  LookAheadResult LookAhead(const Lander& lander, bool left, bool right, float thrustTime, const glm::vec3& target,
                            bool collisionsAndLanding) const;
  // The thrust time whose path ends nearest the point, by halving [min, max].
  float LookAheadSearch(const Lander& lander, bool left, bool right, const glm::vec3& point, float min, float max,
                        int step) const;
  // The better of the candidate a and the best so far b.
  const LookAheadResult& Compare(const LookAheadResult& a, const LookAheadResult& b, const glm::vec3& target,
                                 const Lander& lander) const;
  // The landing band's half width, widened with the distance to the target.
  float CorrectedOnTargetDistance(const glm::vec3& landerPosition, const glm::vec3& target) const;
  static float TargetDistance(const glm::vec3& position, const glm::vec3& target, float onTargetDistance);
  // The thrust of the sides asked for, without gravity.
  static glm::vec3 Acceleration(const Lander& lander, bool left, bool right);
  // Fills the landing fields of the result when a burn works from its current state.
  void TryLanding(const Lander& lander, LookAheadResult& result, const glm::vec3& target, bool left, bool right) const;

  // The candidates of the last decision, in the order they were made.
  const std::vector<LookAheadResult>& LookAheads() const { return lookaheads; }
  glm::vec3 TargetOffset() const { return targetOffset; }

  // A look-ahead kind's colour in developer drawing: both yellow, left red, right green, coast blue.
  static glm::vec4 KindColor(bool left, bool right);

 private:
  void Decide(Lander& lander);
  std::string Describe(const LookAheadResult& r, const glm::vec3& target, float band) const;
  // Developer drawing: a cross, and the burn of a found landing.
  static void DebugDrawCross(const glm::vec3& position, const glm::vec4& color);
  void DebugDrawLanding(const Lander& lander, const LookAheadResult& r) const;

  int frameCount = 0;
  glm::vec3 targetOffset{0.0f};
  std::vector<LookAheadResult> lookaheads;
};
