#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace quor {

class FieldVisitor;

// Where live particles are kept: relative to the emitter (they move with it), or in the
// world (they stay where they were emitted, and must be moved by floating-origin shifts).
enum class ParticleSpace { Local = 0, World = 1 };

struct ParticleBurst {
  // Seconds into each cycle.
  float Time = 0.0f;
  int Count = 10;
  void Fields(FieldVisitor& f);
};

// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
  glm::vec3 Position{0.0f};
  glm::vec3 Velocity{0.0f};
  float Age = 0.0f;
  float Lifetime = 1.0f;
  float Size = 1.0f;
  float Rotation = 0.0f;  // degrees about the view axis
  glm::vec4 Color{1.0f};
};

// An emitter and its live particles, drawn as quads facing the camera. The simulation is
// the same with or without a device that draws; it steps in every frame on scaled time.
// Particles leave along the emitter's Direction (in its own frame) within ConeAngle, from
// a sphere of Radius; their colour and size go from the start values to the end ones
// over their life. A non-looping system stops emitting after Duration and stops playing
// once its last particle is gone.
class ParticleSystem : public Renderer {
 public:
  ParticleSpace SimulationSpace = ParticleSpace::World;
  bool PlayOnAwake = true;
  bool Looping = true;
  float Duration = 1.0f;
  glm::vec2 StartLifetime{1.0f, 1.0f};  // min, max
  glm::vec2 StartSpeed{1.0f, 1.0f};
  glm::vec2 StartSize{0.3f, 0.3f};
  glm::vec4 StartColor{1.0f};
  // Multiplies the particle's colour: this at birth, EndColor at death.
  glm::vec4 ColorOverLife{1.0f};
  glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
  // Multiplies the particle's size: x at birth, y at death.
  glm::vec2 SizeOverLife{1.0f, 1.0f};
  // Times the physics gravity.
  float GravityModifier = 0.0f;
  // Velocity lost per second (v' = -Drag v).
  float Drag = 0.0f;
  // Particles per second while emitting.
  float EmissionRate = 10.0f;
  std::vector<ParticleBurst> Bursts;
  glm::vec3 Direction{0.0f, 1.0f, 0.0f};
  float ConeAngle = 25.0f;
  float Radius = 0.0f;
  int MaxParticles = 1000;
  // Zero takes one from the game's random source.
  uint32_t Seed = 0;

  void Fields(FieldVisitor& f) override;
  void OnWake() override;
  void OnFrame() override;

  void Play();
  // Stops emitting; live particles live out their lives unless cleared.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  bool EmissionEnabled() const { return emission_; }
  void SetEmissionEnabled(bool enabled) { emission_ = enabled; }
  // Playing, its emission on and its cycle not over.
  bool IsEmitting() const;
  // Playing, or still holding live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Copies up to out.size() live particles; answers how many.
  int GetParticles(std::span<Particle> out) const;
  // Overwrites the first particles.size() live particles (no more than are alive); the
  // rest stay as they are.
  void SetParticles(std::span<const Particle> particles);

  // One step of the simulation (OnFrame calls it with the frame's scaled time).
  void Simulate(float dt);

  // Renderer: the quads, built for the camera about to draw.
  const Mesh* DrawnMesh() const override { return &mesh_; }
  Bounds WorldBounds() const override;
  glm::mat4 DrawMatrix() const override;
  void PrepareDraw(const glm::vec3& cameraRight, const glm::vec3& cameraUp) override;

 private:
  void Spawn();
  float Next01();
  float Between(const glm::vec2& range) { return range.x + (range.y - range.x) * Next01(); }
  glm::mat4 SpaceToWorld() const;

  std::vector<Particle> particles_;
  Mesh mesh_;
  bool playing_ = false;
  bool emission_ = true;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint32_t state_ = 1;
};

}  // namespace quor
