/*
 * Checks where plants, small plants and cows may be placed, and how some moving props behave. The
 * placement tests build a floor and obstacles from static boxes, then ask a generator about single
 * x positions. The prop tests run frames and watch a body, a recycled object or a sound source.
 * Box sizes are full sizes, so a box 2 high at height 0 has its top at 1.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/DebugLines.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "support/PhysicsObjects.h"
#include "world/AmbientOnPlatform.h"
#include "world/Pajarito.h"
#include "world/PlantClearanceDebug.h"
#include "world/PlantGenerator.h"
#include "world/ResetRigidbodies.h"
#include "world/WorldGenerator.h"

namespace quor::testing::props {

class PlacementTest : public EngineTest {
 protected:
  // Flat floor from x -50 to 50 with its top at y 1, and a mountain (no floor tag) beyond.
  void Ground() {
    // Floor and mountain have the same layer and the same top, so the tag is what tells a place to
    // stand from one that is refused.
    StaticBox("Floor", {0, 0, 0}, {100, 2, 40}, "Terrain")->GetObject().SetTag("Floor");
    StaticBox("Mountain", {100, 0, 0}, {100, 2, 40}, "Terrain");
  }
};

TEST_F(PlacementTest, PlantsStandOnTheFloorClearOfTerrainAndPlatformsAbove) {
  Ground();
  StaticBox("Overhang", {-30, 4, 0}, {4, 1, 4}, "Platform");  // 2.5 over the floor
  StaticBox("Low", {-22, 2.5f, 0}, {1, 1, 4}, "Platform");    // beside, low: seen only by a ray down
  StaticBox("Ledge", {30, 5, 0}, {4, 1, 40}, "Terrain");      // terrain over the plant
  auto* plants = Object::Create("Plants")->AddComponent<PlantGenerator>();
  Frames(1);
  struct Case {
    float x;
    bool placed;
  };
  // 120 is on the mountain, -30 under the overhang, -20 beside the low box and 30 under the ledge,
  // so each refused place has its own reason; 0 and 10 are clear.
  const Case cases[] = {{0, true}, {10, true}, {120, false}, {-30, false}, {-20, false}, {30, false}};
  for (const Case& c : cases) EXPECT_EQ(plants->CanPlaceInstance(c.x), c.placed) << c.x;
  // The position lies on the floor's top, y 1, with no offset of its own.
  EXPECT_NEAR(glm::length(plants->GetPositionAtX(10) - glm::vec3(10, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(PlacementTest, TheClearanceAidDrawsEveryRayFromWhereAPlantWouldStand) {
  Ground();
  auto* aid = Place("Aid", {10, 30, 0})->AddComponent<PlantClearanceDebug>();
  Frames(1);
  // Lines left by the frame before are dropped, so the list holds what this one call draws.
  DebugLines::Clear();
  aid->OnFrame();
  EXPECT_TRUE(DebugLines::Frame().empty()) << "nothing to draw without a plant generator";
  auto* plants = Object::Create("Plants")->AddComponent<PlantGenerator>();
  Frames(1);
  DebugLines::Clear();
  aid->OnFrame();
  const auto& lines = DebugLines::Frame();
  ASSERT_EQ(lines.size(), plants->Clearances.size());
  const glm::vec4 blue(0, 0, 1, 1), green(0, 1, 0, 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    const PlantGenerator::Clearance& c = plants->Clearances[i];
    // The aid hangs at height 30, but its rays start from the plant's position on the floor at
    // (10, 1, 0), as the placement test itself would use them.
    EXPECT_NEAR(glm::distance(lines[i].from, glm::vec3(10, 1, 0) + c.Origin), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::distance(lines[i].to, lines[i].from), c.Distance, 1e-4f) << i;
    EXPECT_EQ(lines[i].color, i < 3 ? green : blue) << "rays 4 to 7 look only for platforms: " << i;
  }
}

TEST_F(PlacementTest, CowsNeedLevelGroundUnderAllThreeLegs) {
  Ground();
  auto* cows = Object::Create("Cows")->AddComponent<CowGenerator>();
  Frames(1);
  EXPECT_FALSE(cows->CanPlaceInstance(0)) << "without an offset the legs stand in the ground";
  // The offset lifts the cow off the floor, so its height becomes 1 + 0.72 = 1.72.
  cows->Offset = {0, 0.72f, 0};
  EXPECT_TRUE(cows->CanPlaceInstance(0));
  EXPECT_NEAR(cows->GetPositionAtX(0).y, 1.72f, 1e-4f);
  // The stone spans x -9.05 to -8.75 and rises 0.4 above the floor, which spoils the level for one
  // leg and not for the whole cow. At -20 nothing is near.
  StaticBox("Stone", {-8.9f, 1.2f, 0}, {0.3f, 0.4f, 0.3f}, "Terrain");  // under the left leg of a cow at -8
  EXPECT_FALSE(cows->CanPlaceInstance(-8));
  EXPECT_TRUE(cows->CanPlaceInstance(-20));
}

TEST_F(PlacementTest, SmallPlantsNeedNothingInFrontOfThem) {
  Ground();
  // The deck covers x 8 to 12 and z 11 to 13. A plant at 13 is past its side and still too close,
  // while at 25 the distance is large enough.
  StaticBox("Deck", {10, 2, 12}, {4, 1, 2}, "Platform");
  auto* small = Object::Create("SmallPlants")->AddComponent<SmallPlantGenerator>();
  Frames(1);
  EXPECT_FALSE(small->CanPlaceInstance(10)) << "a platform 12 in front, within the sphere";
  EXPECT_FALSE(small->CanPlaceInstance(13));
  EXPECT_TRUE(small->CanPlaceInstance(25));
  EXPECT_FALSE(small->CanPlaceInstance(500)) << "nothing to stand on";
}

TEST(PajaritoTest, ItFlapsOnlyBelowItsLine) {
  // Start and target have the same height, so the line is y 10 throughout. A point exactly on the
  // line does not count as below.
  const glm::vec3 start(0, 10, 0), target(10, 10, 0);
  EXPECT_TRUE(Pajarito::BelowLine(start, target, {3, 9.9f, 0}));
  EXPECT_FALSE(Pajarito::BelowLine(start, target, {3, 10.1f, 0}));
  EXPECT_FALSE(Pajarito::BelowLine(start, target, {3, 10, 0}));
}

class PropsTest : public EngineTest {};

TEST_F(PropsTest, ABunnyHopsOnlyAfterComingToRest) {
  Object* o = Place("Bunny", {0, 5, 0});
  auto* body = o->AddComponent<RigidBody>();
  // Without gravity the given velocity lasts, so a change in it can come only from a hop.
  body->SetUseGravity(false);
  auto* bunny = o->AddComponent<Bunny>();
  Frames(1);
  body->SetVelocity({0.0f, 0.5f, 0});
  Frames(180);
  EXPECT_FLOAT_EQ(body->Velocity().y, 0.5f) << "never at rest, it never jumps";
  body->SetVelocity({0, 0, 0});
  // Put to sleep explicitly, so the bunny finds a body at rest in the very next frame and picks
  // its jump time there.
  body->Sleep();
  Frames(1);
  const double next = bunny->NextJumpTime();
  // The wait is at least half a second from rest; the 0.05 allows for the time that has passed
  // since it was picked.
  EXPECT_GE(next, Time::Elapsed() + 0.5 - 0.05);
  while (Time::Elapsed() <= next + 0.02) Frames(1);
  EXPECT_EQ(body->Velocity(), glm::vec3(4, 4, 0));
}

TEST_F(PropsTest, RecycledPropsGetTheirBodiesBack) {
  Object* world = Object::Create("World");
  world->AddComponent<WorldGenerator>();
  Object* prop = Object::Create("Prop", &world->GetTransform());
  // Kept inactive while it is built, so the reset component wakes with the part and its body
  // already in place and can record them.
  prop->SetActive(false);
  Object* part = Object::Create("Part", &prop->GetTransform());
  part->GetTransform().SetLocalPosition({1, 2, 0});
  auto* body = part->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  auto* reset = prop->AddComponent<ResetRigidbodies>();
  prop->SetActive(true);
  // A prop under a world generator is a working copy, not the base it is copied from.
  EXPECT_FALSE(reset->IsBase);
  ASSERT_EQ(reset->Backups().size(), 1u);
  part->GetTransform().SetLocalPosition({5, 5, 5});
  body->SetVelocity({1, 1, 0});
  // Switching off puts the part back to its recorded place and makes the body kinematic, so it
  // cannot drift while unused. Switching on makes it dynamic again, without the old velocity.
  prop->SetActive(false);
  EXPECT_EQ(part->GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
  EXPECT_TRUE(body->IsKinematic());
  prop->SetActive(true);
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(PropsTest, TheAmbientWaitsAfterTheLandingAndFadesOutOnTakeOff) {
  auto* game = Object::Create("Game")->AddComponent<GameWithoutStartUp>();
  Object* o = Object::Create("Ambient");
  auto* source = o->AddComponent<AudioSource>();
  // One channel with 8000 samples a second, 80000 samples in all, gives ten seconds of sound.
  source->Clip = std::make_shared<AudioClip>("hum", 1, 8000, std::vector<int16_t>(8000 * 10));
  source->Loop = true;
  o->AddComponent<AmbientOnPlatform>();
  game->OnPlatform = true;
  Frames(1);
  // The wait counts from the landing time, which is set to now: after 20 frames it is still
  // running and after 35 it is over. The next 70 frames cover the fade to full volume.
  game->LandTime = static_cast<float>(Time::Elapsed());
  Frames(20);
  EXPECT_FALSE(source->IsPlaying()) << "within the wait";
  Frames(15);
  EXPECT_TRUE(source->IsPlaying());
  Frames(70);
  EXPECT_FLOAT_EQ(source->Volume, 1.0f);
  game->OnPlatform = false;
  Frames(70);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace quor::testing::props
