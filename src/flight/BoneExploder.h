#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flight/CrashEffect.h"
#include "platform/math/Bounds.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class Lander;

namespace quor {
class Mesh;
class Object;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace quor

// Breaks a dead lander's model into rigid pieces along the seams of its skinned mesh: a
// clone of the model in its pose is cut into one body per connected group of bones, and the
// pieces fly apart and fall through the ground (the explosion), or are drawn into the
// deadly object that killed it (the absorption). Bones named in Filters alone stay visible
// and spray upward (an astronaut blown out of its lander).
class BoneExploder : public CrashEffect {
 public:
  struct BoneGroup {
    std::vector<int> Bones;
    // One box per bone, in that bone's own space.
    std::vector<quor::Bounds> BoneBounds;
  };

  bool DisableParticlesOnExplode = false;
  std::vector<std::string> Filters;
  std::vector<BoneGroup> BoneGroups;
  quor::Ref<::Lander> Lander;

  // The helmet never flies with the pieces.
  static constexpr const char* Helmet = "CascoSelfie";
  // Bullet takes a mass of 0 for a static body and a box of no size for a broken shape.
  static constexpr float MinimumSize = 0.05f;
  static constexpr float MinimumMass = 0.01f;
  static constexpr float AbsorbSeconds = 4.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;

  void Explode(const glm::vec3& collisionVelocity) override;
  void ExplodeAndAbsorb(const glm::vec3& collisionVelocity, quor::Transform& floor) override;

  // The connected pieces of a mesh as far as its bones go, with each bone's box.
  static std::vector<BoneGroup> GroupBones(const quor::Mesh& mesh, int boneCount);

  // The clone of the last effect (tests and benchmarks).
  quor::Object* LastClone() const { return lastClone_.Get(); }

 private:
  quor::Object* StartEffect(const glm::vec3& collisionVelocity, quor::Transform* floor);
  quor::Ref<quor::Object> lastClone_;
};

// The empty host of an effect's routine on the clone; it dies with the clone.
class BoneBehaviour : public quor::Component {
 public:
  quor::Routine Effect(std::vector<BoneExploder::BoneGroup> groups, std::vector<std::string> filters, bool quietParticles,
                       glm::vec3 collisionVelocity, quor::Ref<quor::Object> floor);

  // The pieces made so far.
  const std::vector<quor::Ref<quor::Object>>& Pieces() const { return pieces_; }

 private:
  void MakePieces(const std::vector<BoneExploder::BoneGroup>& groups, const std::vector<std::string>& filters,
                  const glm::vec3& collisionVelocity, bool absorb);
  quor::Routine Explosion();
  quor::Routine Absorption(quor::Ref<quor::Object> floor);
  // Scales the piece uniformly, keeping its centre of mass where it is.
  static void ShrinkAboutCentre(quor::Object& piece, quor::RigidBody& body, float scale);
  void SetEmission(bool on);

  std::vector<quor::Ref<quor::Object>> pieces_;
  std::vector<quor::Ref<quor::RigidBody>> bodies_;
};
