#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "support/EngineTest.h"
#include "support/PhysicsObjects.h"

namespace quor::testing::physics {

class PhysicsQueryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cases were worked out under Earth's gravity, not the game's.
    quor::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    // A column of thin slabs along y, one per layer, and a trigger coin in the middle.
    StaticBox("Ground", {0, 0, 0}, {4, 0.2f, 4}, "Terrain");
    StaticBox("Deck", {0, 3, 0}, {4, 0.2f, 4}, "Platform");
    StaticBox("Roof", {0, 9, 0}, {4, 0.2f, 4}, "Default");
    StaticBox("Coin", {0, 6, 0}, {1, 1, 1}, "Coin")->SetTrigger(true);
  }

  static uint32_t Mask(std::initializer_list<std::string_view> names) { return Layers::Mask(names); }

  static std::string Name(const RaycastHit& hit) { return hit.HitCollider->GetObject().Name(); }
};

TEST_F(PhysicsQueryTest, RaysAndSphereCastsFindTheNearestColliderInTheMask) {
  struct Case {
    const char* what;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;        // from y = 20 down, to the top of the hit
  };
  const Case cases[] = {
      {"everything", Layers::Everything, QueryTriggers::Collide, "Roof", 10.9f},
      {"below the roof", ~Mask({"Default"}), QueryTriggers::Collide, "Coin", 13.5f},
      {"no triggers", ~Mask({"Default"}), QueryTriggers::Ignore, "Deck", 16.9f},
      {"terrain only", Mask({"Terrain"}), QueryTriggers::Collide, "Ground", 19.9f},
      {"terrain and deck", Mask({"Terrain", "Platform"}), QueryTriggers::Collide, "Deck", 16.9f},
      {"an empty layer", Mask({"Lander"}), QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool rayHit = Physics::Raycast({0, 20, 0}, {0, -3, 0}, hit, 100, c.mask, c.triggers);
    EXPECT_EQ(rayHit, c.expected != nullptr) << c.what;
    if (rayHit && c.expected) {
      EXPECT_EQ(Name(hit), c.expected) << c.what;
      EXPECT_NEAR(hit.Distance, c.distance, 1e-3f) << c.what;
      EXPECT_NEAR(hit.Point.y, 20.0f - c.distance, 1e-3f) << c.what;
      EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f) << c.what;
    }
    // A sphere of radius 0.5 stops half a unit earlier.
    RaycastHit sweep;
    const bool sphereHit = Physics::SphereCast({0, 20, 0}, 0.5f, {0, -1, 0}, sweep, 100, c.mask, c.triggers);
    EXPECT_EQ(sphereHit, c.expected != nullptr) << c.what;
    if (sphereHit && c.expected) {
      EXPECT_EQ(Name(sweep), c.expected) << c.what;
      EXPECT_NEAR(sweep.Distance, c.distance - 0.5f, 0.02f) << c.what;
    }
  }
  // Too short a ray reaches nothing.
  EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 10.0f));
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 11.0f));
}

TEST_F(PhysicsQueryTest, BoxOverlapFillsABoundedBufferByMask) {
  struct Case {
    const char* what;
    glm::vec3 center, half;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"all five units", {0, 4.5f, 0}, {1, 5, 1}, Layers::Everything, QueryTriggers::Collide,
       {"Coin", "Deck", "Ground", "Roof"}},
      {"without triggers", {0, 4.5f, 0}, {1, 5, 1}, Layers::Everything, QueryTriggers::Ignore, {"Deck", "Ground", "Roof"}},
      {"by mask", {0, 4.5f, 0}, {1, 5, 1}, Mask({"Terrain", "Coin"}), QueryTriggers::Collide, {"Coin", "Ground"}},
      {"between the slabs", {0, 1.5f, 0}, {1, 1, 1}, Layers::Everything, QueryTriggers::Collide, {}},
      {"just into the ground", {0, 1.09f, 0}, {1, 1, 1}, Layers::Everything, QueryTriggers::Collide, {"Ground"}},
  };
  for (const Case& c : cases) {
    Collider* buffer[10] = {};
    const int n = Physics::OverlapBox(c.center, c.half, buffer, glm::quat(1, 0, 0, 0), c.mask, c.triggers);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(buffer[i]->GetObject().Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expected) << c.what;
  }
  // A buffer of two holds two, whatever overlaps beyond.
  Collider* small[2] = {};
  EXPECT_EQ(Physics::OverlapBox({0, 4.5f, 0}, {1, 5, 1}, small), 2);
}

TEST_F(PhysicsQueryTest, SphereAndCapsuleChecksByMask) {
  EXPECT_TRUE(Physics::CheckSphere({0, 6, 0}, 0.2f));
  EXPECT_FALSE(Physics::CheckSphere({0, 6, 0}, 0.2f, Layers::Everything, QueryTriggers::Ignore));
  EXPECT_FALSE(Physics::CheckSphere({0, 1.5f, 0}, 0.5f));
  EXPECT_TRUE(Physics::CheckSphere({0, 1.5f, 0}, 1.45f, Mask({"Platform"})));
  EXPECT_FALSE(Physics::CheckSphere({0, 1.5f, 0}, 1.45f, Mask({"Default"})));
  // A lying capsule between the ground and the deck touches neither; an upright one spans both.
  EXPECT_FALSE(Physics::CheckCapsule({-1, 1.5f, 0}, {1, 1.5f, 0}, 0.5f));
  EXPECT_TRUE(Physics::CheckCapsule({0, 0.5f, 0}, {0, 2.5f, 0}, 0.5f, Mask({"Terrain"})));
  EXPECT_TRUE(Physics::CheckCapsule({0, 0.5f, 0}, {0, 2.5f, 0}, 0.5f, Mask({"Platform"})));
  EXPECT_FALSE(Physics::CheckCapsule({0, 0.5f, 0}, {0, 2.5f, 0}, 0.5f, Mask({"Coin"})));
}

TEST_F(PhysicsQueryTest, QueriesSeeWhatWasPlacedOrMovedEarlierInTheFrame) {
  // Placing, querying and moving again, all without a frame in between.
  BoxCollider* probe = StaticBox("Probe", {10, 0, 0}, {1, 1, 1}, "LanderTest");
  const uint32_t test = Mask({"LanderTest"});
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f, test));
  probe->GetTransform().SetPosition({20, 0, 0});
  EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.1f, test));
  EXPECT_TRUE(Physics::CheckSphere({20, 0, 0}, 0.1f, test));
  probe->GetObject().SetActive(false);
  EXPECT_FALSE(Physics::CheckSphere({20, 0, 0}, 0.1f, test));
  probe->GetObject().SetActive(true);
  Object::Destroy(&probe->GetObject());
  EXPECT_FALSE(Physics::CheckSphere({20, 0, 0}, 0.1f, test));
}

TEST_F(PhysicsQueryTest, MeshColliderFollowsItsMeshAsItChanges) {
  auto mesh = std::make_shared<Mesh>();
  mesh->Vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  mesh->Indices = {0, 2, 1, 0, 3, 2};
  Object* o = Place("Strip", {30, 0, 0}, "Terrain");
  o->GetTransform().SetLocalScale({2, 1, 2});
  auto* collider = o->AddComponent<MeshCollider>();
  const uint32_t terrain = Mask({"Terrain"});
  // Without a mesh it takes no part.
  EXPECT_FALSE(Physics::Raycast({31, 5, 0}, {0, -1, 0}, 10, terrain));
  collider->SetMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({31.5f, 5, 0}, {0, -1, 0}, hit, 10, terrain));
  EXPECT_NEAR(hit.Point.y, 0.0f, 1e-4f);
  EXPECT_EQ(hit.HitCollider, collider);
  // Scaled by 2: x 31.5 lies on it, 32.5 does not.
  EXPECT_FALSE(Physics::Raycast({32.5f, 5, 0}, {0, -1, 0}, 10, terrain));

  // Rebuilt in place by its owner: the next query sees the new shape.
  for (auto& v : mesh->Vertices) v.y = 2;
  mesh->MarkChanged();
  ASSERT_TRUE(Physics::Raycast({31.5f, 5, 0}, {0, -1, 0}, hit, 10, terrain));
  EXPECT_NEAR(hit.Point.y, 2.0f, 1e-4f);
  const Bounds b = collider->GetBounds();
  EXPECT_NEAR(b.Min().x, 28.0f, 1e-4f);
  EXPECT_NEAR(b.Max().y, 2.0f, 1e-4f);

  // Emptied, or with indices past its vertices: no part, and a logged error for the latter.
  mesh->Indices = {0, 1, 9};
  mesh->MarkChanged();
  EXPECT_FALSE(Physics::Raycast({31.5f, 5, 0}, {0, -1, 0}, 10, terrain));
  EXPECT_TRUE(log.Contains("skips triangles"));
  mesh->Clear();
  mesh->MarkChanged();
  EXPECT_FALSE(Physics::Raycast({31.5f, 5, 0}, {0, -1, 0}, 10, terrain));
}

// A tree built beforehand (terrain builds it on the job thread): triangles are two-sided,
// so each listed twice in both windings counts once and rays still meet it from either
// side; made for another scale than its object's, it is scaled to the object's.
TEST_F(PhysicsQueryTest, ATreeBuiltBeforehandTakesEachTriangleOnceAndMeetsRaysFromBothSides) {
  const std::vector<glm::vec3> vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  const std::vector<int> both = {0, 2, 1, 2, 0, 1, 0, 3, 2, 3, 0, 2};
  auto tree = std::make_shared<CollisionMesh>(vertices, both, glm::vec3(2, 1, 2));
  EXPECT_EQ(tree->TriangleCount(), 2u);
  EXPECT_EQ(CollisionMesh(vertices, std::vector<int>{0, 2, 1, 0, 1, 2, 0, 2, 1}).TriangleCount(), 1u);

  Object* o = Place("Strip", {30, 0, 0}, "Terrain");
  o->GetTransform().SetLocalScale({2, 1, 2});
  auto* collider = o->AddComponent<MeshCollider>();
  collider->SetTree(tree);
  const uint32_t terrain = Mask({"Terrain"});
  struct Case {
    glm::vec3 from, direction;
    bool hits;
    float normalY;
  };
  const Case cases[] = {
      {{31.5f, 5, 0.5f}, {0, -1, 0}, true, 1.0f},  // from above
      {{31.5f, -5, 1.8f}, {0, 1, 0}, true, -1.0f},  // from below, on the other triangle
      {{32.5f, 5, 0}, {0, -1, 0}, false, 0.0f},     // past its edge at scale 2
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.from, c.direction, hit, 10, terrain), c.hits) << c.from.x << " " << c.from.y;
    if (!c.hits) continue;
    EXPECT_NEAR(hit.Point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, c.normalY, 1e-4f);
    EXPECT_EQ(hit.HitCollider, collider);
  }
  EXPECT_NEAR(collider->GetBounds().Min().x, 28.0f, 1e-4f);

  // On an object of another scale than the one it was made for.
  o->GetTransform().SetLocalScale({4, 1, 4});
  collider->SetTree(tree);
  EXPECT_TRUE(Physics::Raycast({33.5f, 5, 0}, {0, -1, 0}, 10, terrain));
  EXPECT_FALSE(Physics::Raycast({34.5f, 5, 0}, {0, -1, 0}, 10, terrain));
  // A mesh again replaces the tree.
  auto mesh = std::make_shared<Mesh>();
  collider->SetMesh(mesh);
  EXPECT_EQ(collider->Tree(), nullptr);
  EXPECT_FALSE(Physics::Raycast({31.5f, 5, 0}, {0, -1, 0}, 10, terrain));
}

TEST_F(PhysicsQueryTest, BoundsOfATemplateThatIsNotSimulated) {
  Template("Pad", R"({"name": "Pad", "position": [5, 1, 0], "rotation": [0, 0, 90], "scale": 2,
    "components": [{"type": "quor.BoxCollider", "Center": [0, 0.5, 0], "Size": [3, 1, 1]},
                   {"type": "quor.CapsuleCollider", "Radius": 0.5, "Height": 3, "Direction": 0}]})");
  const Object* pad = engine().GetTemplates().Get("Pad");
  ASSERT_NE(pad, nullptr);
  // Turned a quarter about z: the box's x size stands upright and its centre lies to the left.
  const Bounds box = pad->GetComponent<BoxCollider>()->GetBounds();
  EXPECT_NEAR(glm::length(box.Center - glm::vec3(4, 1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(box.Size() - glm::vec3(2, 6, 2)), 0.0f, 1e-4f);
  const Bounds capsule = pad->GetComponent<CapsuleCollider>()->GetBounds();
  EXPECT_NEAR(glm::length(capsule.Size() - glm::vec3(2, 6, 2)), 0.0f, 1e-4f);
  // Nothing of it is in the world.
  EXPECT_FALSE(Physics::CheckSphere({5, 1, 0}, 3.0f));
}

}  // namespace quor::testing::physics
