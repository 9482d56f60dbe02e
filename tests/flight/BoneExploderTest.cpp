#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/Game.h"
#include "flight/BoneExploder.h"
#include "flight/HeadTurner.h"
#include "flight/Lander.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Layers.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"

namespace quor::testing::bones {

// A strip of quads along x, one vertex pair per bone: quads join neighbouring bones unless
// the strip is cut there.
Mesh Strip(int bones, std::vector<int> cutsAfter) {
  Mesh m;
  for (int b = 0; b < bones; ++b) {
    for (float y : {0.0f, 1.0f}) {
      m.Vertices.push_back({static_cast<float>(b), y, 0});
      m.BoneIndices.push_back({static_cast<float>(b), 0, 0, 0});
      m.BoneWeights.push_back({1, 0, 0, 0});
    }
    m.BindPoses.push_back(glm::mat4(1.0f));
  }
  for (int b = 0; b + 1 < bones; ++b) {
    if (std::find(cutsAfter.begin(), cutsAfter.end(), b) != cutsAfter.end()) continue;
    const uint32_t a = 2 * b;
    m.Indices.insert(m.Indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  return m;
}

TEST(BoneGroupingTest, GroupsAreTheMeshsConnectedPiecesAsFarAsItsBonesGo) {
  struct Case {
    const char* name;
    int bones;
    std::vector<int> cuts;
    std::vector<std::vector<int>> groups;
  };
  const Case cases[] = {
      {"one island", 3, {}, {{0, 1, 2}}},
      {"two islands", 4, {1}, {{0, 1}, {2, 3}}},
      {"every bone alone", 3, {0, 1}, {{0}, {1}, {2}}},
  };
  for (const Case& c : cases) {
    const auto groups = BoneExploder::GroupBones(Strip(c.bones, c.cuts), c.bones);
    ASSERT_EQ(groups.size(), c.groups.size()) << c.name;
    for (size_t g = 0; g < groups.size(); ++g) EXPECT_EQ(groups[g].Bones, c.groups[g]) << c.name;
  }
  // Each bone's box holds its vertices in its own space and its origin.
  Mesh strip = Strip(2, {});
  strip.BindPoses[1] = glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0));
  const auto groups = BoneExploder::GroupBones(strip, 3);  // bone 2 has no vertices
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].BoneBounds[1].Center, glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(groups[0].BoneBounds[1].Size(), glm::vec3(0, 1, 0));
  EXPECT_EQ(groups[1].BoneBounds[0].Size(), glm::vec3(0.0f)) << "an empty box at the bone's origin";
}

// The character's real lander scene, without the rest of the game.
class BoneExploderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BeforeScene();
    engine().Scenes().LoadNow("MaxLander");
    lander = Object::FindFirst<Lander>();
    exploder = lander->GetComponent<BoneExploder>();
    lander->GetTransform().SetPosition({0, 10, 0});
    Frames(1);
  }
  std::vector<RigidBody*> Pieces() const {
    std::vector<RigidBody*> out;
    if (Object* clone = exploder->LastClone()) {
      for (auto& child : clone->Children()) {
        if (auto* b = child->GetComponent<RigidBody>()) out.push_back(b);
      }
    }
    return out;
  }
  virtual void BeforeScene() {}
  Lander* lander = nullptr;
  BoneExploder* exploder = nullptr;
};

TEST_F(BoneExploderTest, TheLanderBreaksIntoOnePiecePerPartFlyingBackAtTwiceTheImpact) {
  ASSERT_NE(exploder, nullptr);
  EXPECT_EQ(exploder->BoneGroups.size(), 15u)
      << "body, nose, window, two legs, two nozzles, and the astronaut's eight parts tucked inside";
  exploder->Explode({0, 3, 0});
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 15u);
  const int layer = Layers::NameToLayer("ExplodedCharacter");
  for (RigidBody* b : pieces) {
    EXPECT_EQ(b->Velocity(), glm::vec3(0, -6, 0));
    EXPECT_GE(b->Mass(), BoneExploder::MinimumMass);
    EXPECT_EQ(b->GetObject().Layer(), layer);
    EXPECT_TRUE(b->UseGravity());
    EXPECT_NE(b->GetObject().GetComponentInChildren<BoxCollider>(), nullptr);
  }
}

TEST_F(BoneExploderTest, AbsorbedPiecesFloatAtFiveAtMostAndVanishIntoTheFloorWithinFourSeconds) {
  Object* floor = Object::Create("Pit");
  floor->GetTransform().SetPosition({3, 2, 0});
  exploder->ExplodeAndAbsorb({0, 6, 0}, floor->GetTransform());
  Object* clone = exploder->LastClone();
  for (RigidBody* b : Pieces()) {
    EXPECT_FLOAT_EQ(glm::length(b->Velocity()), 5.0f);
    EXPECT_FALSE(b->UseGravity());
    EXPECT_FLOAT_EQ(b->Drag(), 1.0f);
  }
  Ref<Object> alive(clone);
  std::vector<Ref<Object>> pieces;
  for (RigidBody* b : Pieces()) pieces.emplace_back(&b->GetObject());
  Frames(60 * 3 + 50);
  int active = 0;
  // The astronaut's parts too: small, tucked inside and far from the pieces' common origin.
  for (auto& p : pieces) {
    if (p && p->ActiveSelf()) ++active;
  }
  EXPECT_EQ(pieces.size(), 15u);
  EXPECT_EQ(active, 0) << "every piece reached the floor object before the end";
  int frames = 230;
  for (; frames < 300 && alive; ++frames) Frames(1);
  EXPECT_FALSE(alive) << "gone";
  EXPECT_LE(frames, static_cast<int>(BoneExploder::AbsorbSeconds * 60) + 3);
}

TEST_F(BoneExploderTest, FilteredPiecesSprayUpAndTheRestHideFarBelow) {
  exploder->Filters = {"Nose", "LeftLeg"};
  exploder->Explode({0, 0, 0});
  int shown = 0;
  for (RigidBody* b : Pieces()) {
    const bool hidden = b->GetTransform().LocalPosition().y == -1000.0f;
    EXPECT_EQ(b->GetObject().ActiveSelf(), !hidden) << "a hidden piece is not simulated";
    shown += !hidden;
    const glm::vec3 v = b->Velocity();
    EXPECT_LE(std::abs(v.x), 10.0f);
    EXPECT_GE(v.y, 0.0f);
    EXPECT_LE(v.y, 10.0f);
    EXPECT_EQ(v.z, 0.0f);
  }
  EXPECT_EQ(shown, 2);
}

TEST_F(BoneExploderTest, TheExplosionFallsThroughTheGroundAfterEightSecondsAndIsGoneAfterTen) {
  exploder->Explode({0, 2, 0});
  Ref<Object> clone(exploder->LastClone());
  const auto pieces = Pieces();
  Frames(60 * 8 - 5);
  ASSERT_TRUE(clone);
  for (RigidBody* b : pieces) EXPECT_TRUE(b->DetectCollisions());
  Frames(10);
  for (RigidBody* b : pieces) EXPECT_FALSE(b->DetectCollisions());
  Frames(60 * 2 - 10);
  ASSERT_TRUE(clone);
  Frames(10);
  EXPECT_FALSE(clone) << "destroyed after 3 + 5 + 2 s";
}

// Every launch blows the astronaut out of the lander. The effect's clone is a picture of the
// model, not a second lander: were it to answer launches itself, each launch would break one
// more copy for every clone still alive.
class LaunchDebrisTest : public BoneExploderTest {
 protected:
  // The astronaut listens for launches from its start on.
  void BeforeScene() override {
    game = Object::Create("Game")->AddComponent<GameWithoutStartUp>();
    Frames(1);
  }
  Game* game = nullptr;
};

TEST_F(LaunchDebrisTest, EachLaunchMakesOneEffectAndNoDebrisOutlivesItsLongestLife) {
  const auto* astronaut = lander->MeshObject->GetComponent<BoneExploder>();
  ASSERT_NE(astronaut, nullptr);
  const auto debris = [] {
    int n = 0;
    for (RigidBody* b : Object::FindAll<RigidBody>(true)) n += b->GetObject().Name() == "Group";
    return n;
  };
  constexpr int launches = 4;
  for (int i = 0; i < launches; ++i) {
    // Whatever stands outside at the launch goes up, as the getting-out animation says.
    for (LaunchExploder* e : Object::FindAll<LaunchExploder>(true)) e->AstronautOutside();
    game->LaunchEvent.Raise();
    Frames(150);
  }
  EXPECT_EQ(debris(), launches * static_cast<int>(astronaut->BoneGroups.size())) << "one clone per launch";
  // 3 s, at most 20 s waiting for the particles, 2 s falling.
  Frames(60 * (3 + 20 + 2) + 10);
  EXPECT_EQ(debris(), 0);
}

}  // namespace quor::testing::bones
