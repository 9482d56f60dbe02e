#pragma once

#include <memory>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A follower of the floating origin: moved back with every shift, folded by whole loops so
// that it stays within half a loop of the origin, with the live particles of its world-space
// particle systems. Registered from its wake to its teardown.
class ReoffsetObject : public quor::Component {
 public:
  // Every follower that has woken and is not yet destroyed, in wake order.
  static const std::vector<ReoffsetObject*>& ReoffsetObjects();

  // Moves this object back by `amount` along x, folded by loop lengths.
  void Reoffset(int amount);

  void OnWake() override;
  // Brings an object authored at absolute x to the current origin.
  void OnBegin() override;
  void OnTeardown() override;

  // The shift actually applied for `amount` to an object at world x.
  static int Fold(float x, int amount);
  // Live particles moved per system and shift.
  static constexpr int ParticleBufferSize = 1000;

 protected:
  // Every particle system of the subtree, inactive ones included; gathered once.
  void GatherParticleSystems();

 private:
  void MoveParticles(float dx);

  bool gathered_ = false;
  std::vector<quor::Ref<quor::ParticleSystem>> particleSystems_;
  std::unique_ptr<quor::Particle[]> particles_;
};

// A follower made already at current world x (generated instances, the lander, debris):
// its start moves nothing.
class ReoffsetObjectWithoutStart : public ReoffsetObject {
 public:
  void OnBegin() override { GatherParticleSystems(); }
};
