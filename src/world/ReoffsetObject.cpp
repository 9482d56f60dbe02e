/*
 * Keeps objects in place while the world's origin shifts along x. Followers join a run-wide list
 * at wake and leave it at teardown. Reoffset folds the shift by whole loops, moves the transform
 * and then moves the particles by the same distance.
 */
#include "world/ReoffsetObject.h"

#include <algorithm>

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/TransformExtensions.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/app/RunState.h"

QUOR_COMPONENT(ReoffsetObject);
QUOR_COMPONENT(ReoffsetObjectWithoutStart);

namespace {

constexpr int LoopLength = GameVars::LoopEnd - GameVars::LoopStart;
constexpr int HalfLoop = LoopLength / 2;

struct Followers {
  std::vector<ReoffsetObject*> list;
};

std::vector<ReoffsetObject*>& Registry() { return quor::RunState::Get<Followers>().list; }

}  // namespace

const std::vector<ReoffsetObject*>& ReoffsetObject::ReoffsetObjects() { return Registry(); }

// Were the loop 1000 long, an object at 900 shifted by 100 would land at 800, past the half loop
// of 500, so the amount grows to 1100 and it lands at -200.
int ReoffsetObject::Fold(float x, int amount) {
  // Compared in single precision, strictly, against the integer half loop.
  while (x - static_cast<float>(amount) < -static_cast<float>(HalfLoop)) amount -= LoopLength;
  while (x - static_cast<float>(amount) > static_cast<float>(HalfLoop)) amount += LoopLength;
  return amount;
}

void ReoffsetObject::Reoffset(int amount) {
  quor::Transform& t = GetTransform();
  const int folded = Fold(t.Position().x, amount);
  GatherParticleSystems();
  TransformExtensions::AbsoluteTranslate(t, static_cast<float>(-folded), 0.0f, 0.0f);
  MoveParticles(static_cast<float>(-folded));
}

void ReoffsetObject::GatherParticleSystems() {
  // A flag rather than an empty list marks the search as done, so objects without particle systems
  // are not searched again at each shift.
  if (gathered_) return;
  gathered_ = true;
  for (quor::ParticleSystem* p : GetObject().GetComponentsInChildren<quor::ParticleSystem>(true)) {
    particleSystems_.emplace_back(p);
  }
}

void ReoffsetObject::MoveParticles(float dx) {
  for (const auto& system : particleSystems_) {
    // Local-space particles already move with their transform.
    if (!system || system->SimulationSpace == quor::ParticleSpace::Local) continue;
    if (!particles_) particles_ = std::make_unique<quor::Particle[]>(ParticleBufferSize);
    const std::span<quor::Particle> buffer(particles_.get(), ParticleBufferSize);
    const int n = system->GetParticles(buffer);
    for (int i = 0; i < n; ++i) buffer[i].Position.x += dx;
    system->SetParticles(buffer.first(n));
  }
}

void ReoffsetObject::OnWake() {
  Registry().push_back(this);
}

void ReoffsetObject::OnBegin() {
  GatherParticleSystems();
  Reoffset(Game::HasInstance() ? Game::Instance().Offset : 0);
}

void ReoffsetObject::OnTeardown() {
  std::erase(Registry(), this);
}
