/*
 * Pins down how world objects are shifted when the floating origin moves along a world that
 * repeats every 130731 units. The first test checks the arithmetic alone as a table. The fixture
 * tests then create followers in a scene, look them up in the static registry and compare
 * positions after a shift, where a positive amount lowers x. The last one extends this to
 * particles, which need their own shift when they are simulated in world space.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineTest.h"
#include "world/ReoffsetObject.h"

namespace quor::testing::reoffset {

// The applied amount is what gets subtracted from x. For -60000 by 10000 the plain result of
// -70000 lies more than half a loop out, so one loop is taken off the amount: 10000 - 130731 =
// -120731.
TEST(ReoffsetFoldTest, ShiftsEndWithinHalfALoopOfTheOrigin) {
  struct Case {
    float x;
    int amount;
    int applied;
  };
  const Case cases[] = {
      {60000.0f, 10000, 10000},      // ends at 50000
      {-60000.0f, 10000, -120731},   // would end at -70000; moved forward to 60731
      {0.0f, -130731, 0},            // the wrap leaves objects near the origin alone
      {0.0f, 130731, 0},
      {65365.0f, 0, 0},              // exactly half a loop is not folded
      {-65365.0f, 0, 0},
      {65366.0f, 0, 130731},
      {129000.0f, 0, 130731},        // authored at absolute 129000: ends at -1731
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " by " << c.amount);
    EXPECT_EQ(ReoffsetObject::Fold(c.x, c.amount), c.applied);
  }
}

class ReoffsetObjectTest : public EngineTest {};

TEST_F(ReoffsetObjectTest, FollowersRegisterInWakeOrderAndAuthoredOnesStartAtTheCurrentOrigin) {
  auto* game = Object::Create("Game")->AddComponent<Game>();
  game->Offset = 0;
  Object* authored = Object::Create("Authored");
  authored->GetTransform().SetPosition({129000, 5, 0});
  auto* a = authored->AddComponent<ReoffsetObject>();
  Object* generated = Object::Create("Generated");
  generated->GetTransform().SetPosition({129000, 5, 0});
  auto* g = generated->AddComponent<ReoffsetObjectWithoutStart>();
  ASSERT_EQ(ReoffsetObject::ReoffsetObjects().size(), 2u);
  EXPECT_EQ(ReoffsetObject::ReoffsetObjects()[0], a);
  EXPECT_EQ(ReoffsetObject::ReoffsetObjects()[1], g);

  // Start runs in this frame. With Offset 0 the authored object is folded by one loop, 129000 -
  // 130731 = -1731.
  Frames(1);
  EXPECT_FLOAT_EQ(authored->GetTransform().Position().x, -1731.0f);
  EXPECT_FLOAT_EQ(generated->GetTransform().Position().x, 129000.0f) << "made at current x: not moved at start";

  // Reoffset acts at once, without a frame: -1731 - 38 = -1769, and y stays untouched.
  a->Reoffset(38);
  EXPECT_FLOAT_EQ(authored->GetTransform().Position().x, -1769.0f);
  EXPECT_FLOAT_EQ(authored->GetTransform().Position().y, 5.0f);

  Object::Destroy(authored);
  Frames(1);
  ASSERT_EQ(ReoffsetObject::ReoffsetObjects().size(), 1u);
  EXPECT_EQ(ReoffsetObject::ReoffsetObjects()[0], g);
}

TEST_F(ReoffsetObjectTest, AShiftMovesTheLiveParticlesOfWorldSpaceSystemsOnly) {
  Object* root = Object::Create("Root");
  auto* follower = root->AddComponent<ReoffsetObjectWithoutStart>();
  auto make = [&](const char* name, ParticleSpace space, int count) {
    auto* p = Object::Create(name, &root->GetTransform())->AddComponent<ParticleSystem>();
    p->Stop(true);
    p->SimulationSpace = space;
    p->MaxParticles = 2000;
    // Zero speed keeps the particles where they were emitted, so a later change in x comes from
    // the shift alone.
    p->StartSpeed = {0, 0};
    p->GetTransform().SetPosition({10, 0, 0});
    p->Emit(count);
    return p;
  };
  ParticleSystem* world = make("World", ParticleSpace::World, 1200);
  ParticleSystem* local = make("Local", ParticleSpace::Local, 5);
  world->GetObject().SetActive(false);  // inactive systems are gathered too
  Frames(1);
  follower->Reoffset(4);
  std::vector<Particle> w(1200), l(5);
  world->GetParticles(w);
  local->GetParticles(l);
  EXPECT_FLOAT_EQ(w[0].Position.x, 6.0f);
  EXPECT_FLOAT_EQ(w[999].Position.x, 6.0f);
  EXPECT_FLOAT_EQ(w[1000].Position.x, 10.0f) << "only the first 1000 are moved";
  for (const Particle& p : l) EXPECT_FLOAT_EQ(p.Position.x, 0.0f) << "local particles move with their emitter";
  EXPECT_FLOAT_EQ(local->GetTransform().Position().x, 6.0f);
}

}  // namespace quor::testing::reoffset
