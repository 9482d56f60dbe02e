/*
 * Checks what the player sees of flight in the running game: the thruster plumes, the debris of a
 * crash, the poses of the limbs, the astronaut at the launch and a cow dropped by the beam. A
 * press of the right arrow for one frame launches the lander, and holding the left arrow then
 * burns the left thruster. Tests step frames and read positions, flags and live particles; 60
 * frames count as a second. Handles of type Ref tell whether an object still exists, which the
 * debris test relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/BoneExploder.h"
#include "flight/HeadTurner.h"
#include "flight/Lander.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "platform/render/ParticleSystem.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "world/PrefabGenerator.h"

namespace quor::testing::flighteffects {

// The real game, booted headless from its first scene.
class FlightEffectsTest : public EngineTest {
 protected:
  bool Boot() {
    const bool ready = BootFromSplash(engine()) > 0;
    WithoutStartTutorial();
    return ready;
  }

  Game& game() { return Game::Instance(); }
  Lander& lander() { return *Game::Instance().CurrentLander; }

  // Every live particle of the lander's plumes, in absolute x.
  std::vector<glm::vec3> PlumeParticles() {
    std::vector<glm::vec3> out;
    for (ParticleSystem* plume : {lander().LeftParticles.Get(), lander().RightParticles.Get()}) {
      std::vector<Particle> live(plume->ParticleCount());
      plume->GetParticles(live);
      // Positions are relative to an origin the game moves along x. Adding Offset gives a place
      // that stays the same when the origin shifts: 5 at offset 100 and 105 at offset 0 are the
      // same spot.
      for (const Particle& p : live) out.push_back(p.Position + glm::vec3(static_cast<float>(game().Offset), 0, 0));
    }
    return out;
  }
};

TEST_F(FlightEffectsTest, PlumesBurnInFlightAndKeepTheirPlaceThroughAShiftOfTheOrigin) {
  ASSERT_TRUE(Boot());
  Frames(30);
  EXPECT_TRUE(PlumeParticles().empty()) << "no flame while resting";
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  ASSERT_FALSE(game().OnPlatform);
  InputInjection::KeyDown(KeyCode::LeftArrow);
  Frames(30);
  EXPECT_TRUE(lander().LeftParticles->IsEmitting());
  EXPECT_FALSE(lander().RightParticles->IsEmitting());
  const std::vector<glm::vec3> before = PlumeParticles();
  ASSERT_GT(before.size(), 10u) << "the left thruster burns with a plume";
  ASSERT_GT(std::abs(lander().GetTransform().Position().x), 2.0f);

  const int offset = game().Offset;
  game().Reoffset();
  ASSERT_NE(game().Offset, offset);
  const std::vector<glm::vec3> after = PlumeParticles();
  ASSERT_EQ(after.size(), before.size());
  float worst = 0.0f;
  // No frame runs between the two readings, so no particle moves, is born or dies, and the same
  // index means the same particle.
  for (size_t i = 0; i < before.size(); ++i) worst = std::max(worst, glm::length(after[i] - before[i]));
  EXPECT_LT(worst, 1e-4f) << "every live particle stays at its absolute place";

  InputInjection::KeyUp(KeyCode::LeftArrow);
  Frames(60);
  EXPECT_FALSE(lander().LeftParticles->IsEmitting());
  EXPECT_TRUE(PlumeParticles().empty()) << "the flame dies out once the thruster stops";
}

TEST_F(FlightEffectsTest, ACrashBreaksTheLanderIntoDebrisThatFallsAwayWithinItsTimeline) {
  ASSERT_TRUE(Boot());
  Frames(30);
  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  // With no thrust after the launch the lander drops; ten seconds are the limit for it to hit the
  // ground.
  for (int frame = 0; frame < 600 && !lander().IsDead; ++frame) Frames(1);
  ASSERT_TRUE(lander().IsDead) << "an unpowered launch ends on the ground";
  auto* exploder = lander().GetComponent<BoneExploder>();
  ASSERT_NE(exploder, nullptr);
  Ref<Object> clone(exploder->LastClone());
  ASSERT_TRUE(clone) << "the model breaks up";
  std::vector<Ref<RigidBody>> pieces;
  for (auto& child : clone->Children()) {
    if (auto* b = child->GetComponent<RigidBody>()) pieces.emplace_back(b);
  }
  EXPECT_GE(pieces.size(), 5u);
  // The game puts the lander back meanwhile; the debris lives on by itself.
  Frames(60 * 8 + 30);
  // The debris is now about 8.5 seconds old. Heights are read here and at 9.5 seconds, while the
  // pieces still exist, and the last look comes at 10.5 seconds, past the limit of 10.
  ASSERT_TRUE(clone);
  float lowest = 1e9f;
  for (auto& b : pieces) lowest = std::min(lowest, b->Position().y);
  Frames(60);
  float lower = 1e9f;
  for (auto& b : pieces) lower = std::min(lower, b->Position().y);
  EXPECT_LT(lower, lowest - 1.0f) << "the pieces fall through the ground";
  Frames(60);
  EXPECT_FALSE(clone) << "gone within 3 + 5 + 2 s";
  EXPECT_FALSE(lander().IsDead) << "and the lander is back";
}

TEST_F(FlightEffectsTest, TheModelsAnimatorPosesTheLimbsByTheFlightFlags) {
  ASSERT_TRUE(Boot());
  Animator* animator = lander().ModelAnimator();
  ASSERT_NE(animator, nullptr) << "the lander scene's model carries an animator";
  Transform* leg = lander().MeshObject->GetTransform().Find("LeftLeg");
  ASSERT_NE(leg, nullptr);
  // The turn at rest, which away measures against. Its remainder by 360 folds the difference into
  // half a turn either way: with a rest of 1 and a leg at 359, 358 becomes -2, so the leg is 2
  // degrees away.
  const float rest = leg->LocalEulerAngles().z;
  // Turns about z, however the angles wrap.
  auto away = [&] { return std::abs(std::remainder(leg->LocalEulerAngles().z - rest, 360.0f)); };
  Frames(30);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_LT(away(), 3.5f) << "resting: the legs stand as built";

  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  ASSERT_FALSE(game().OnPlatform);
  Frames(2);
  EXPECT_EQ(animator->CurrentState(), "Flying");
  float widest = 0.0f;
  // Legs in motion may pass their resting turn at a given frame, so the widest swing is kept. The
  // loop ends at a crash, where flight is over.
  for (int frame = 0; frame < 60 && !lander().IsDead; ++frame) {
    Frames(1);
    widest = std::max(widest, away());
  }
  EXPECT_GT(widest, 6.0f) << "in flight the legs swing away from their resting turn";
}

TEST_F(FlightEffectsTest, TheAstronautStepsOutWhileTheLanderRestsAndIsBlownOffAtTheLaunch) {
  ASSERT_TRUE(Boot());
  Object& model = *lander().MeshObject;
  auto* astronaut = model.GetComponent<LaunchExploder>();
  // This is the exploder on the model, apart from the one on the lander itself that breaks up the
  // craft in a crash.
  auto* blast = model.GetComponent<BoneExploder>();
  ASSERT_TRUE(astronaut && blast) << "the classic lander carries its astronaut";
  Transform* helmet = model.GetTransform().Find("AstroHelmet");
  ASSERT_NE(helmet, nullptr);
  Frames(200);
  EXPECT_TRUE(astronaut->Outside());
  const glm::vec3 beside = helmet->Position() - lander().GetTransform().Position();
  EXPECT_NEAR(beside.x, -1.25f, 0.2f) << "it stands beside the craft";
  EXPECT_NEAR(helmet->LossyScale().x, 1.0f, 0.05f);

  InputInjection::KeyDown(KeyCode::RightArrow);
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  Ref<Object> clone(blast->LastClone());
  ASSERT_TRUE(clone) << "the launch blows the astronaut off";
  EXPECT_FALSE(astronaut->Outside());
  Frames(10);
  int shown = 0;
  for (auto& piece : clone->Children()) {
    auto* b = piece->GetComponent<RigidBody>();
    // Pieces without a body or more than 100 units below the lander count as hidden; what is left
    // must be the astronaut.
    if (!b || b->Position().y < lander().GetTransform().Position().y - 100.0f) continue;
    ++shown;
  }
  EXPECT_EQ(shown, 8) << "only the astronaut's own pieces fly; the craft's stay out of sight";
  EXPECT_LT(helmet->LossyScale().x, 0.6f) << "the model's astronaut is tucked away in flight";
  EXPECT_LT(std::abs(helmet->Position().x - lander().GetTransform().Position().x), 0.3f) << "inside the craft";
}

TEST_F(FlightEffectsTest, ACowTheBeamLetsGoOfFallsBackAndStandsOnTheGround) {
  ASSERT_TRUE(Boot());
  Frames(30);
  Object* herd = Object::FindByName("Cows");
  ASSERT_NE(herd, nullptr);
  RigidBody* cow = nullptr;
  for (auto& instance : herd->GetComponent<PrefabGenerator>()->CurrentInstances) {
    if (instance && instance->GetObject().ActiveInHierarchy()) cow = instance->GetObject().GetComponent<RigidBody>();
    if (cow) break;
  }
  ASSERT_NE(cow, nullptr) << "a cow stands near the start";
  const glm::vec3 stood = cow->GetTransform().Position();
  // Lifted as the beam lifts, for half a second, then let go.
  cow->SetIsKinematic(false);
  // The upward speed is set anew before each frame because gravity would eat it up. At 3 units a
  // second for half a second the cow rises about 1.5, and the check asks for more than 1.
  for (int frame = 0; frame < 30; ++frame) {
    cow->SetVelocity({cow->Velocity().x, 3.0f, cow->Velocity().z});
    Frames(1);
  }
  ASSERT_GT(cow->GetTransform().Position().y, stood.y + 1.0f) << "it rose";
  Frames(60 * 4);
  const glm::vec3 at = cow->GetTransform().Position();
  Bounds solid;
  for (Collider* c : cow->GetObject().GetComponents<Collider>()) {
    // A trigger does not hold the cow up, so the feet are taken from a collider that is not one.
    if (!c->IsTrigger()) solid = c->GetBounds();
  }
  const float feet = solid.Min().y;
  // Cows stand behind the game plane; the ground's collision reaches back under their front.
  RaycastHit ground;
  // The ray starts 20 units above the cow, 0.1 inside its front edge, and sees terrain alone, so a
  // cow sunk into the ground would still find the surface over its feet.
  ASSERT_TRUE(Physics::Raycast({at.x, at.y + 20, solid.Min().z + 0.1f}, {0, -1, 0}, ground, 60.0f, Layers::Mask({"Terrain"})))
      << "over the ground, not below it";
  EXPECT_NEAR(feet, ground.Point.y, 0.2f) << "it stands on the terrain, not in it";
  EXPECT_LT(glm::length(cow->Velocity()), 0.1f) << "and has come to rest";
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(stood.x, stood.z)), 1.5f) << "near where it stood";
}

}  // namespace quor::testing::flighteffects
