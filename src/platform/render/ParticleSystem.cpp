/*
 * Steps an emitter's particles on the CPU and turns them into quads. OnWake seeds the generator
 * and may start play; each OnFrame runs Simulate, which ages and moves particles, then emits
 * through Emit and Spawn. WorldBounds and PrepareDraw read the same particle list, in the space
 * SimulationSpace names, and DrawMatrix takes that space to the world. PrepareDraw refills mesh_
 * for one camera, so it must run before that camera draws DrawnMesh.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

QUOR_COMPONENT(ParticleSystem);

void ParticleBurst::Fields(FieldVisitor& f) {
  f("Time", Time);
  f("Count", Count);
}

void ParticleSystem::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("SimulationSpace", SimulationSpace);
  f("PlayOnAwake", PlayOnAwake);
  f("Looping", Looping);
  f("Duration", Duration);
  f("StartLifetime", StartLifetime);
  f("StartSpeed", StartSpeed);
  f("StartSize", StartSize);
  f("StartColor", StartColor);
  f("ColorOverLife", ColorOverLife);
  f("EndColor", EndColor);
  f("SizeOverLife", SizeOverLife);
  f("GravityModifier", GravityModifier);
  f("Drag", Drag);
  f("EmissionRate", EmissionRate);
  f("Bursts", Bursts);
  f("Direction", Direction);
  f("ConeAngle", ConeAngle);
  f("Radius", Radius);
  f("MaxParticles", MaxParticles);
  f("Seed", Seed);
}

void ParticleSystem::OnWake() {
  Renderer::OnWake();
  // Set before Play, which may already spawn. The | 1u keeps the state from being zero, where
  // xorshift would stay for good.
  state_ = Seed != 0 ? Seed : (Random::NextUInt() | 1u);
  mesh_.Name = GetObject().Name() + " particles";
  if (PlayOnAwake) Play();
}

void ParticleSystem::OnFrame() {
  Renderer::OnFrame();
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
  // Calling Play while playing changes nothing; the cycle restarts only once the system has
  // stopped.
  if (!playing_) {
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    // Bursts at time 0 come out at once.
    for (const ParticleBurst& b : Bursts) {
      if (b.Time <= 0.0f) Emit(b.Count);
    }
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

bool ParticleSystem::IsEmitting() const { return playing_ && emission_ && (Looping || cycleTime_ < Duration); }

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const size_t n = std::min(particles.size(), particles_.size());
  std::copy_n(particles.begin(), n, particles_.begin());
}

float ParticleSystem::Next01() {
  // xorshift32: each system repeats on its own seed whatever else draws random numbers.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and below 1, at most 16777215
  // / 16777216.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && ParticleCount() < MaxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // A direction in the cone around Direction, uniform over the cap.
  const glm::vec3 axis = glm::length(Direction) > 0.0f ? glm::normalize(Direction) : glm::vec3(0, 1, 0);
  const float cosMax = std::cos(glm::radians(std::clamp(ConeAngle, 0.0f, 180.0f)));
  // Uniform cosine gives uniform area on the cap: a ConeAngle of 90 draws cosT between 1 and about
  // 0, a half sphere, and 180 covers the whole sphere.
  const float cosT = 1.0f - Next01() * (1.0f - cosMax);
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = Next01() * glm::two_pi<float>();
  // Near-vertical axes take x as helper, since the cross product with y would be almost zero and
  // could not be normalized reliably.
  const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), w = glm::cross(axis, u);
  const glm::vec3 dir = axis * cosT + (u * std::cos(phi) + w * std::sin(phi)) * sinT;
  glm::vec3 offset(0.0f);
  if (Radius > 0.0f) {
    offset = glm::vec3(Next01() * 2.0f - 1.0f, Next01() * 2.0f - 1.0f, Next01() * 2.0f - 1.0f) * Radius;
  }

  Particle p;
  // The floor keeps Age / Lifetime in PrepareDraw from dividing by zero.
  p.Lifetime = std::max(0.001f, Between(StartLifetime));
  p.Size = Between(StartSize);
  p.Rotation = Next01() * 360.0f;
  p.Color = StartColor;
  const float speed = Between(StartSpeed);
  if (SimulationSpace == ParticleSpace::World) {
    const Transform& t = GetTransform();
    const glm::quat r = t.Rotation();
    p.Position = t.Position() + r * offset;
    p.Velocity = r * dir * speed;
  } else {
    p.Position = offset;
    p.Velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) return;
  glm::vec3 gravity = Physics::Gravity() * GravityModifier;
  // Gravity is given in world space, so local particles need it turned into the emitter's frame.
  if (SimulationSpace == ParticleSpace::Local) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  // With Drag 2 and dt 0.1 this keeps 0.8 of the velocity; the floor makes a long step stop a
  // particle instead of reversing it.
  const float keep = std::max(0.0f, 1.0f - Drag * dt);
  // Ageing keeps the order of the survivors, so the first particles stay the oldest.
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.Age += dt;
    if (p.Age >= p.Lifetime) continue;
    p.Velocity = (p.Velocity + gravity * dt) * keep;
    p.Position += p.Velocity * dt;
    particles_[alive++] = p;
  }
  particles_.resize(alive);

  // Particles above age even when stopped; only emission ends here.
  if (!playing_) return;
  const float before = cycleTime_;
  cycleTime_ += dt;
  // Tested with the time before the step, so the step that crosses Duration still emits.
  if (emission_ && (Looping || before < Duration)) {
    for (const ParticleBurst& b : Bursts) {
      if (b.Time <= 0.0f) continue;
      // A burst fires when its time is passed in this cycle or a later one.
      const float cycle = Looping && Duration > 0.0f ? Duration : 1e30f;
      const float a = std::fmod(before, cycle), z = a + dt;
      // With Duration 1 and looping, a burst at 0.1 and a step of 0.2 from 0.95, z is 1.15; the
      // wrapped 0.15 has passed 0.1, so it fires. The strict a < b.Time stops a burst reached
      // exactly from firing again next step.
      if ((a < b.Time && z >= b.Time) || (z - cycle >= b.Time)) Emit(b.Count);
    }
    emitDebt_ += EmissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    // The fraction carries over: 10 per second at 0.016 s adds 0.16 a step, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!Looping && cycleTime_ >= Duration && particles_.empty()) playing_ = false;
}

glm::mat4 ParticleSystem::SpaceToWorld() const {
  if (SimulationSpace == ParticleSpace::World) return glm::mat4(1.0f);
  const Transform& t = GetTransform();
  // Scale is left out, so the emitter's scale does not stretch its particles.
  return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

glm::mat4 ParticleSystem::DrawMatrix() const { return SpaceToWorld(); }

Bounds ParticleSystem::WorldBounds() const {
  if (particles_.empty()) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
  glm::vec3 lo(1e30f), hi(-1e30f);
  float largest = 0.0f;
  for (const Particle& p : particles_) {
    lo = glm::min(lo, p.Position);
    hi = glm::max(hi, p.Position);
    largest = std::max(largest, p.Size);
  }
  // A quad's corner lies about 0.71 of its size from the centre, so a full size of margin covers
  // any rotation.
  const float reach = largest * std::max(SizeOverLife.x, SizeOverLife.y);
  lo -= glm::vec3(reach);
  hi += glm::vec3(reach);
  if (SimulationSpace == ParticleSpace::World) return Bounds((lo + hi) * 0.5f, hi - lo);
  const glm::mat4 m = SpaceToWorld();
  const glm::vec3 center = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
  const glm::vec3 half = (hi - lo) * 0.5f;
  glm::vec3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    // Sums each turned half axis's reach along a world axis: half sizes of 1 turned 45 degrees
    // about y give 0.71 + 0.71, about 1.41, along x.
    for (int k = 0; k < 3; ++k) extents[axis] += std::abs(m[k][axis]) * half[k];
  }
  return Bounds(center, extents * 2.0f);
}

void ParticleSystem::PrepareDraw(const glm::vec3& cameraRight, const glm::vec3& cameraUp) {
  glm::vec3 right = cameraRight, up = cameraUp;
  if (SimulationSpace == ParticleSpace::Local) {
    // DrawMatrix will rotate the quads, so the camera axes are turned back first to keep them
    // facing the camera.
    const glm::quat toLocal = glm::inverse(GetTransform().Rotation());
    right = toLocal * right;
    up = toLocal * up;
  }
  const size_t n = particles_.size();
  mesh_.Vertices.resize(n * 4);
  mesh_.Colors.resize(n * 4);
  mesh_.Uvs.resize(n * 4);
  mesh_.Normals.clear();
  mesh_.Indices.resize(n * 6);
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    const float t = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
    const float half = 0.5f * p.Size * (SizeOverLife.x + (SizeOverLife.y - SizeOverLife.x) * t);
    const glm::vec4 color = p.Color * (ColorOverLife + (EndColor - ColorOverLife) * t);
    const float a = glm::radians(p.Rotation), c = std::cos(a) * half, s = std::sin(a) * half;
    const glm::vec3 du = right * c + up * s, dv = up * c - right * s;
    const size_t v = i * 4;
    mesh_.Vertices[v + 0] = p.Position - du - dv;
    mesh_.Vertices[v + 1] = p.Position + du - dv;
    mesh_.Vertices[v + 2] = p.Position + du + dv;
    mesh_.Vertices[v + 3] = p.Position - du + dv;
    mesh_.Uvs[v + 0] = {0, 0};
    mesh_.Uvs[v + 1] = {1, 0};
    mesh_.Uvs[v + 2] = {1, 1};
    mesh_.Uvs[v + 3] = {0, 1};
    for (int k = 0; k < 4; ++k) mesh_.Colors[v + k] = color;
    const uint32_t b = static_cast<uint32_t>(v);
    const size_t x = i * 6;
    // Particle 1 owns vertices 4 to 7 and yields triangles 4, 5, 6 and 4, 6, 7.
    mesh_.Indices[x + 0] = b;
    mesh_.Indices[x + 1] = b + 1;
    mesh_.Indices[x + 2] = b + 2;
    mesh_.Indices[x + 3] = b;
    mesh_.Indices[x + 4] = b + 2;
    mesh_.Indices[x + 5] = b + 3;
  }
  mesh_.RecalculateBounds();
  mesh_.MarkChanged();
}

}  // namespace quor
