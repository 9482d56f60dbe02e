#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "flight/CrashEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class Animator;
}
class Floor;
class Platform;

// The player's vehicle: turns the input flags into thrust and burns fuel, keeps the
// falling-fast flag, judges every contact with a platform or a deadly floor as a landing,
// a wait or a crash, launches from a platform, dies, and is put back by the game. It drives
// the game only through Game.OnLaunch, Game.OnLand and Game.Replay. The base of the
// per-character control styles.
class Lander : public BaseComponent {
 public:
  // The animator on the `Animator` object, if any.
  quor::Animator* ModelAnimator() const;
  // The ceiling.
  static constexpr float MaxY = 48.0f;
  // Runs after the developer autopilots, which write the input first.
  static constexpr int RunOrder = 100;

  glm::vec3 LeftThruster{1.0f, 1.0f, 0.0f};
  glm::vec3 RightThruster{-1.0f, 1.0f, 0.0f};
  float Factor = 5.0f;
  // The velocity given at launch.
  glm::vec3 LaunchForce{3.0f, 9.0f, 0.0f};
  float MaxFuel = 1.0f;
  // Burned per physics step at pressure 1.
  float FuelPerFrame = 0.01f;
  float FallingFastMinThreshold = 4.7f;
  float FallingFastMaxThreshold = 5.0f;
  quor::Ref<quor::Object> MeshObject;
  // The object carrying the model's animator (optional).
  quor::Ref<quor::Object> Animator;
  int BounceCount = 0;
  int MaxBounces = 20;
  glm::vec3 SelfieOffset{0.0f};
  bool InfiniteFuel = false;
  bool DebugLog = false;
  // The down plume is optional.
  quor::Ref<quor::ParticleSystem> LeftParticles;
  quor::Ref<quor::ParticleSystem> RightParticles;
  quor::Ref<quor::ParticleSystem> DownParticles;
  quor::Ref<quor::ParticleSystem> Explosion;
  quor::Ref<quor::ParticleSystem> LaunchExplosion;
  quor::Ref<quor::AudioSource> LaunchSound;
  quor::Ref<quor::AudioSource> ExplosionSound;
  quor::Ref<quor::AudioSource> LandSound;
  quor::Ref<quor::AudioSource> TapSound;
  quor::Ref<CrashEffect> BoneExploder;
  // Seconds of falling fast after which a platform contact is a crash.
  float FallingFastTimeThreshold = 0.08f;
  quor::Ref<quor::RigidBody> Rigidbody;
  // Something else moves the lander; its body is kinematic meanwhile.
  bool CustomMovement = false;
  bool OnSelfieMoment = false;
  bool Invincible = false;

  bool IsDead = false;
  float Fuel = 0.0f;
  bool FallingFast = false;
  // The physics clock when FallingFast was last set.
  float FallingFastTime = 0.0f;

  // The game is ready and this is its current lander.
  bool IsCurrentLander() const;
  virtual bool Thrusters() const { return LeftThrusterOn() || RightThrusterOn(); }
  virtual bool LeftThrusterOn() const;
  virtual bool RightThrusterOn() const;
  // Seconds of thrust left in the tank.
  virtual float ThrusterTimeLeft() const;

  void Fields(quor::FieldVisitor& f) override;
  int Order() const override { return RunOrder; }
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  virtual void ClearParticles();
  void OnContactBegin(const quor::Contact& contact) override;
  void OnContactStay(const quor::Contact& contact) override;
  void OnContactEnd(const quor::Contact& contact) override;
  // Takes off when the launch gate allows it.
  virtual void Launch();
  // Back on the save's platform, alive, with a full tank.
  virtual void Reset();
  virtual float CalculateDeltaV() const;

  // Runs the per-frame step at once (the autopilots, right after writing the input).
  void UpdateNow() { OnFrame(); }
  // Where the lander rests on platform n (1-based): its collider's bottom on the top of the
  // platform's. An unknown platform logs an error and answers the lander's own position.
  glm::vec3 GetPositionInPlatform(int n) const;
  // Gravity plus the thrusters asked for, without pressures.
  glm::vec3 Acceleration(bool left, bool right) const;
  // Kills the lander; `floor` may be none.
  void Die(const glm::vec3& collisionVelocity, Floor* floor);
  void Reoffset(int amount);
  bool CanLaunch() const;

 protected:
  struct Controls {
    bool left = false, right = false, launch = false;
  };
  // This frame's input; nothing is pressed without a GameInput.
  static Controls ReadControls();
  // The kinematic switch that opens every per-frame step; false when this is not the
  // current lander, whose step ends there.
  bool SwitchKinematic();
  // The tap sound for each new press while flying.
  void PlayTapSounds(const Controls& controls);
  void SetAnimatorBool(const char* key, bool value);

  static void PlaySound(const quor::Ref<quor::AudioSource>& sound);
  // Below the world's base terrain at its x.
  static bool BelowTerrain(const glm::vec3& p);

  void UpdateFallingFast();
  void Land(Platform* platform);
  void CorrectPosition();
  void UpdateAnimator();
  static void SetEmissionEnabled(const quor::Ref<quor::ParticleSystem>& plume, bool enabled);
  static bool IsEmitting(const quor::Ref<quor::ParticleSystem>& plume);
  static void Play(const quor::Ref<quor::ParticleSystem>& particles);
  // Game.OnPlatform, false without a game.
  static bool Resting();

  glm::vec3 lastRigidbodyVelocity_{0.0f};
  // Computed each frame, applied in every physics step until the next frame.
  glm::vec3 thrusterForce_{0.0f};
  // A platform contact began from the side or from below.
  bool waitForLanding_ = false;
  bool previousLeft_ = false;
  bool previousRight_ = false;

 private:
  quor::Routine MoveToPosition(glm::vec3 end);
  void ShowModel(bool shown);
};
