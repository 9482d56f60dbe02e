/*
 * Turns a crash into flying pieces of the lander's model. OnBegin groups the mesh's bones once;
 * each crash then clones the model, and StartEffect hands the groups to a BoneBehaviour on the
 * clone, whose routine cuts the pieces, plays the explosion or the absorption to its end and
 * destroys the clone with everything under it. The original model is left uncut, so the effect can
 * run again. MakePieces must come first in that routine, as both endings work on the pieces_ and
 * bodies_ it fills, where equal indices belong together.
 */
#include "flight/BoneExploder.h"

#include <algorithm>

#include "core/Game.h"
#include "flight/HeadTurner.h"
#include "flight/Lander.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "world/ReoffsetObject.h"

QUOR_COMPONENT(BoneExploder);
QUOR_COMPONENT(BoneBehaviour);

void BoneExploder::Fields(quor::FieldVisitor& f) {
  CrashEffect::Fields(f);
  f("DisableParticlesOnExplode", DisableParticlesOnExplode);
  f("Filters", Filters);
  f("Lander", Lander);
}

namespace {

quor::SkinnedMeshRenderer* SkinOf(quor::Object* model) {
  return model ? model->GetComponentInChildren<quor::SkinnedMeshRenderer>(true) : nullptr;
}

float Signed01() { return quor::Random::Range(-1.0f, 1.0f); }

}  // namespace

// Joins bones whose vertices share a triangle, then measures a box for each bone. With three bones
// and a single triangle whose corners follow bones 0, 1 and 1, the slots become {0, 1}, {} and
// {2}, and two groups come out. A bone that no vertex follows keeps a group of its own, with a box
// of size zero.
std::vector<BoneExploder::BoneGroup> BoneExploder::GroupBones(const quor::Mesh& mesh, int boneCount) {
  // Merged groups stay in place as empty slots until the end, which keeps the order of the
  // survivors as removing them from a list would.
  std::vector<std::vector<int>> groups(static_cast<size_t>(boneCount));
  std::vector<int> groupOf(static_cast<size_t>(boneCount));
  for (int i = 0; i < boneCount; ++i) {
    groups[i] = {i};
    groupOf[i] = i;
  }
  const auto merge = [&](uint32_t a, uint32_t b) {
    const int da = mesh.DominantBone(a), db = mesh.DominantBone(b);
    if (da == db || da < 0 || db < 0 || da >= boneCount || db >= boneCount) return;
    const int ga = groupOf[da], gb = groupOf[db];
    // Beyond saving work, this keeps the loop below from appending to the very list it walks.
    if (ga == gb) return;
    for (int bone : groups[gb]) {
      groups[ga].push_back(bone);
      groupOf[bone] = ga;
    }
    groups[gb].clear();
  };
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    const uint32_t a = mesh.Indices[t], b = mesh.Indices[t + 1], c = mesh.Indices[t + 2];
    merge(a, b);
    merge(c, a);
    merge(b, c);
  }
  std::vector<BoneGroup> out;
  for (auto& bones : groups) {
    if (bones.empty()) continue;
    BoneGroup g;
    g.Bones = bones;
    for (int bone : bones) {
      // Starts empty at the bone's origin, so the origin is always inside.
      glm::vec3 lo(0.0f), hi(0.0f);
      // A bind pose takes a vertex from mesh space to the bone's space, where the box stays valid
      // however the bone is posed later.
      const glm::mat4 toBone = bone < static_cast<int>(mesh.BindPoses.size()) ? mesh.BindPoses[bone] : glm::mat4(1.0f);
      for (size_t v = 0; v < mesh.Vertices.size(); ++v) {
        if (mesh.DominantBone(v) != bone) continue;
        const glm::vec3 p = glm::vec3(toBone * glm::vec4(mesh.Vertices[v], 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      // Added in the order of Bones, since MakePieces pairs the two lists by index.
      g.BoneBounds.emplace_back((lo + hi) * 0.5f, hi - lo);
    }
    out.push_back(std::move(g));
  }
  return out;
}

void BoneExploder::OnBegin() {
  CrashEffect::OnBegin();
  if (!Lander) Lander = GetComponent<::Lander>();
  quor::SkinnedMeshRenderer* skin = SkinOf(Lander ? Lander->MeshObject.Get() : nullptr);
  if (!skin || !skin->SharedMesh) return;
  BoneGroups = GroupBones(*skin->SharedMesh, static_cast<int>(skin->Bones.size()));
}

void BoneExploder::Explode(const glm::vec3& collisionVelocity) { StartEffect(collisionVelocity, nullptr); }

void BoneExploder::ExplodeAndAbsorb(const glm::vec3& collisionVelocity, quor::Transform& floor) {
  StartEffect(collisionVelocity, &floor);
}

quor::Object* BoneExploder::StartEffect(const glm::vec3& collisionVelocity, quor::Transform* floor) {
  quor::Object* model = Lander ? Lander->MeshObject.Get() : nullptr;
  if (!model) return nullptr;
  // The clone starts where the model is, in its pose, and as large.
  quor::Object* clone = quor::Object::Instantiate(*model);
  quor::Transform& t = clone->GetTransform();
  t.SetPosition(model->GetTransform().Position());
  t.SetRotation(model->GetTransform().Rotation());
  t.SetLocalScale(model->GetTransform().LossyScale());
  // The clone is only a picture of the model: the model's own effects and launch listener
  // would make every live clone break one more copy of the lander at each launch.
  for (CrashEffect* e : clone->GetComponentsInChildren<CrashEffect>(true)) quor::Object::Destroy(e);
  for (LaunchExploder* e : clone->GetComponentsInChildren<LaunchExploder>(true)) quor::Object::Destroy(e);
  clone->SetActive(true);
  // The lander hides its own model; the clone shows.
  for (quor::Renderer* r : clone->GetComponentsInChildren<quor::Renderer>(true)) r->SetEnabled(true);
  auto* host = clone->AddComponent<BoneBehaviour>();
  // The routine takes its arguments by value and runs on the clone, so it needs neither this
  // component nor the lander once started.
  host->StartRoutine(host->Effect(BoneGroups, Filters, DisableParticlesOnExplode, collisionVelocity,
                                  quor::Ref<quor::Object>(floor ? &floor->GetObject() : nullptr)));
  lastClone_ = clone;
  return clone;
}

// ---- The effect ---------------------------------------------------------------------------------

void BoneBehaviour::SetEmission(bool on) {
  for (quor::ParticleSystem* p : GetObject().GetComponentsInChildren<quor::ParticleSystem>(true)) p->SetEmissionEnabled(on);
}

void BoneBehaviour::MakePieces(const std::vector<BoneExploder::BoneGroup>& groups, const std::vector<std::string>& filters,
                               const glm::vec3& collisionVelocity, bool absorb) {
  quor::SkinnedMeshRenderer* skin = SkinOf(&GetObject());
  if (!skin) return;
  skin->Quality = 1;
  skin->UpdateWhenOffscreen = true;
  const int layer = quor::Layers::NameToLayer("ExplodedCharacter");
  const auto listed = [&](const std::string& name) { return std::find(filters.begin(), filters.end(), name) != filters.end(); };
  for (const BoneExploder::BoneGroup& group : groups) {
    quor::Object* piece = quor::Object::Create("Group", &GetTransform());
    piece->SetLayer(layer);
    bool hidden = false;
    float volume = 0.0f;
    for (size_t k = 0; k < group.Bones.size(); ++k) {
      const int index = group.Bones[k];
      if (index >= static_cast<int>(skin->Bones.size()) || !skin->Bones[index]) continue;
      quor::Object& bone = *skin->Bones[index];
      bone.GetTransform().SetParent(&piece->GetTransform(), filters.empty());
      // Earlier bones already hang straight from their piece, so this search below the bone cannot
      // reach the boxes they were given.
      for (quor::Collider* c : bone.GetComponentsInChildren<quor::Collider>(true)) quor::Object::Destroy(c);
      if (bone.Name() == BoneExploder::Helmet) {
        bone.SetActive(false);
        continue;
      }
      // One unlisted bone hides the whole piece, listed bones included.
      if (!filters.empty() && !listed(bone.Name())) hidden = true;
      const quor::Bounds& box = group.BoneBounds[k];
      // A box of 1 by 0.5 by 0 becomes 0.7 by 0.35 by 0.05. Its volume, 0.01225, counts toward the
      // mass, which thus grows with the piece's size.
      const glm::vec3 size = glm::max(box.Size() * 0.7f, glm::vec3(BoneExploder::MinimumSize));
      bone.SetLayer(layer);
      auto* collider = bone.AddComponent<quor::BoxCollider>();
      collider->SetCenter(box.Center);
      collider->SetSize(size);
      volume += size.x * size.y * size.z;
    }
    // The bones are to move as one with the piece. Their own joints and bodies go before the new
    // body is added, so that the search does not take that one as well.
    for (quor::Joint* j : piece->GetComponentsInChildren<quor::Joint>(true)) quor::Object::Destroy(j);
    for (quor::RigidBody* b : piece->GetComponentsInChildren<quor::RigidBody>(true)) quor::Object::Destroy(b);
    auto* body = piece->AddComponent<quor::RigidBody>();
    body->SetMass(std::max(volume, BoneExploder::MinimumMass));
    // A collision velocity of (3, -4, 0) gives (-6, 8, 0), whose length of 10 the absorption cuts
    // to 5, that is (-3, 4, 0).
    glm::vec3 velocity = -2.0f * collisionVelocity;
    body->SetAngularVelocity(10.0f * glm::vec3(Signed01(), Signed01(), Signed01()));
    if (absorb) {
      body->SetUseGravity(false);
      body->SetDrag(1.0f);
      if (glm::length(velocity) > 5.0f) velocity = glm::normalize(velocity) * 5.0f;
    }
    // Replaces the velocity worked out above: up to 10 to either side, 0 to 10 up, none in depth.
    if (!filters.empty()) velocity = 10.0f * glm::vec3(Signed01(), quor::Random::Range(0.0f, 1.0f), 0.0f);
    body->SetVelocity(velocity);
    if (hidden) {
      piece->GetTransform().SetLocalPosition({0.0f, -1000.0f, 0.0f});
      // Never seen, so never simulated: a launch's hidden pieces falling for the effect's whole
      // life were most of the bodies in the world.
      piece->SetActive(false);
    }
    pieces_.emplace_back(piece);
    bodies_.emplace_back(body);
  }
}

quor::Routine BoneBehaviour::Effect(std::vector<BoneExploder::BoneGroup> groups, std::vector<std::string> filters,
                                    bool quietParticles, glm::vec3 collisionVelocity, quor::Ref<quor::Object> floor) {
  const bool absorb = floor.Get() != nullptr;
  MakePieces(groups, filters, collisionVelocity, absorb);
  GetObject().AddComponent<ReoffsetObjectWithoutStart>();
  if (quietParticles) SetEmission(false);
  if (absorb) co_await Absorption(floor);
  else co_await Explosion();
  quor::Object::Destroy(&GetObject());
}

quor::Routine BoneBehaviour::Explosion() {
  co_await quor::Seconds(3.0);
  SetEmission(false);
  const double quiet = quor::Time::Elapsed();
  // Looked up once: the wait below may last 20 s of frames.
  std::vector<quor::Ref<quor::ParticleSystem>> systems;
  for (quor::ParticleSystem* p : GetObject().GetComponentsInChildren<quor::ParticleSystem>(true)) systems.emplace_back(p);
  const auto particlesAlive = [&systems] {
    return std::any_of(systems.begin(), systems.end(), [](const quor::Ref<quor::ParticleSystem>& p) { return p && p->ParticleCount() > 0; });
  };
  for (;;) {
    const double since = quor::Time::Elapsed() - quiet;
    // Particles gone after 2 s still wait until 5, those gone after 7 s end the wait at 7, and
    // after 20 s it ends regardless.
    if (since >= 5.0 && (since >= 20.0 || !particlesAlive())) break;
    co_await quor::NextFrame();
  }
  // The pieces fall through the ground and out of sight.
  for (const auto& body : bodies_) {
    if (!body) continue;
    body->SetDetectCollisions(false);
    // A body that came to rest may be asleep, and would hang in place instead of falling.
    body->WakeUp();
  }
  co_await quor::Seconds(2.0);
}

void BoneBehaviour::ShrinkAboutCentre(quor::Object& piece, quor::RigidBody& body, float scale) {
  quor::Transform& t = piece.GetTransform();
  const float was = t.LocalScale().x;
  if (was <= 0.0f || scale == was) return;
  // A piece's origin is the clone's, which may lie far from its bones: scaled about it, the
  // centre would jump back by as much as the pull brought it on, and a piece far enough from
  // that origin would hover short of the point.
  const glm::vec3 centre = body.WorldCenterOfMass();
  // With the centre 4 from the origin at scale 1, halving the scale leaves it 2 away, so the
  // origin moves to 2 short of the centre.
  const glm::vec3 offset = body.Rotation() * body.CenterOfMass() * (scale / was);
  t.SetLocalScale(glm::vec3(scale));
  t.SetPosition(centre - offset);
}

quor::Routine BoneBehaviour::Absorption(quor::Ref<quor::Object> floor) {
  const int offset = Game::HasInstance() ? Game::Instance().Offset : 0;
  const glm::vec3 at = floor->GetTransform().Position();
  // Held in absolute x: a shift of the origin meanwhile does not move the point.
  const double absoluteX = static_cast<double>(at.x) + offset;
  SetEmission(false);
  const double start = quor::Time::Elapsed();
  while (quor::Time::Elapsed() - start < BoneExploder::AbsorbSeconds) {
    co_await quor::NextPhysicsStep();
    const int now = Game::HasInstance() ? Game::Instance().Offset : 0;
    // With the floor at x 20 under an offset of 1000, the point is held at 1020; once the offset
    // is 1100 it lies at x -80.
    const glm::vec3 point(static_cast<float>(absoluteX - now), at.y, at.z);
    for (size_t i = 0; i < pieces_.size(); ++i) {
      quor::Object* piece = pieces_[i].Get();
      quor::RigidBody* body = bodies_[i].Get();
      if (!piece || !body || !piece->ActiveSelf()) continue;
      glm::vec3 t = point - body->WorldCenterOfMass();
      // The pull acts in the x-y plane only, so a piece's depth neither counts as distance nor is
      // corrected.
      t.z = 0.0f;
      const float distance = glm::length(t);
      const glm::vec3 dir = distance > 0.0f ? t / distance : glm::vec3(0.0f);
      glm::vec3 v = body->Velocity();
      const float along = glm::dot(v, dir);
      // Takes away only the part of the motion that leads off from the point: with dir (1, 0, 0),
      // a velocity of (-3, 2, 0) becomes (0, 2, 0).
      if (along < 0.0f) body->SetVelocity(v - along * dir);
      // Switching the piece off here also keeps the scale and the divisor below greater than zero.
      if (distance <= 0.1f) {
        piece->SetActive(false);
        continue;
      }
      // Full size from 1.1 away; at 0.6 the scale is 0.5, and it nears zero as the distance nears
      // 0.1.
      ShrinkAboutCentre(*piece, *body, std::min(distance - 0.1f, 1.0f));
      // Added at each physics step and independent of mass: 0.25 at a distance of 2, but 1 at 0.5,
      // so the pull sharpens as the piece comes in.
      body->AddForce(dir * 0.5f / distance, quor::ForceMode::VelocityChange);
    }
  }
}
