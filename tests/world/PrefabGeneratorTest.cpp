/*
 * Drives prefab generators through moving windows of x and checks which positions get an instance,
 * under which number, and what becomes of instances left behind. Two small generators stand for
 * the two sources of positions: ranges spaced by noise, and a prepared list. Both place the Marker
 * template, whose PlaceRecorder notes how it was placed. Tests configure a generator through
 * MakeGenerator, then call Generate with a window and look at CurrentInstances, the pool and the
 * positions.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "world/PrefabGenerator.h"
#include "world/PrefabInterface.h"
#include "world/PrePositionsGenerator.h"
#include "world/WorldGenerator.h"
#include "core/Game.h"
#include "world/WorldTestSupport.h"

namespace quor::testing::world {

// A noise-spaced generator that refuses the spots it is told to.
class SpacedGenerator : public PrefabGenerator {
 public:
  Object* Prefab() const override { return Engine::Current().GetTemplates().Get("Marker"); }
  // The lookup compares floats exactly, so a test must refuse the very value the generator
  // computes, such as 10.0f.
  bool CanPlaceInstance(float x) override { return refused.count(x) == 0; }
  std::set<float> refused;
};
QUOR_COMPONENT(SpacedGenerator);

class ListGenerator : public PrePositionsGenerator {
 public:
  Object* Prefab() const override { return Engine::Current().GetTemplates().Get("Marker"); }
};
QUOR_COMPONENT(ListGenerator);

// Notes the number it was placed for and the number the instance had then.
class PlaceRecorder : public Component, public PrefabInterface {
 public:
  void Place(int index) override {
    placedFor = index;
    // The -1 stands for a missing instance component, which keeps it apart from 0, a number not
    // yet given.
    auto* instance = GetComponent<PrefabGeneratorInstance>();
    indexBefore = instance ? instance->Index : -1;
  }
  // Numbers start at 1, so 0 means Place has not run.
  int placedFor = 0;
  int indexBefore = 0;
};
QUOR_COMPONENT(PlaceRecorder);

namespace {

class PrefabGeneratorTest : public EngineTest {
 protected:
  // The base set-up runs first, and the template is registered before any generator can ask for
  // Marker.
  void SetUp() override {
    EngineTest::SetUp();
    Template("Marker", R"({"name": "Marker", "components": [{"type": "quor.testing.world.PlaceRecorder"}]})");
    game = Object::Create("Game")->AddComponent<::Game>();
    world = Object::Create("World")->AddComponent<WorldGenerator>();
  }

  // Builds a generator whose fields are set before it wakes, because waking already makes the
  // positions from them.
  template <class G>
  G* MakeGenerator(std::function<void(G&)> setUp = {}) {
    Object* o = Object::Create("Generator");
    // Kept inactive while the component is added and set up; otherwise it would wake with empty
    // ranges or no list.
    o->SetActive(false);
    auto* g = o->AddComponent<G>();
    if (setUp) setUp(*g);
    o->SetActive(true);
    Frames(1);
    return g;
  }

  // Takes pairs of x and enabled; y is fixed at 2 and z at 0, which is where the 2.0f in the
  // expected positions comes from.
  static std::shared_ptr<PrePosition> List(std::vector<std::pair<float, bool>> values) {
    auto list = std::make_shared<PrePosition>();
    for (auto [x, enabled] : values) list->Values.push_back({{x, 2.0f, 0.0f}, enabled});
    return list;
  }

  // Keeps the order of CurrentInstances, so comparisons check the order as well as the numbers.
  std::vector<int> Numbers(const PrefabGenerator& g) const {
    std::vector<int> out;
    for (auto& i : g.CurrentInstances) out.push_back(i->Index);
    return out;
  }

  ::Game* game = nullptr;
  WorldGenerator* world = nullptr;
};

TEST_F(PrefabGeneratorTest, EvenRangeGivesEvenPositions) {
  auto* g = MakeGenerator<SpacedGenerator>([](SpacedGenerator& g) { g.Ranges = {{0.0f, 10.0f, {2.0f, 2.0f}}}; });
  // The end of a range is left out: the step from 8 reaches 10 and isn't taken.
  EXPECT_EQ(g->Positions(), (std::vector<float>{0, 2, 4, 6, 8}));
}

TEST_F(PrefabGeneratorTest, ZeroDistanceStopsAfterTheFirstPosition) {
  auto* g = MakeGenerator<SpacedGenerator>([](SpacedGenerator& g) {
    g.Ranges = {{0.0f, 10.0f, {0.0f, 0.0f}}, {20.0f, 30.0f, {1.0f, 1.0f}}};
  });
  // The second range is sound but gives nothing either, so a zero distance ends the whole
  // generation and not just its own range.
  EXPECT_EQ(g->Positions(), (std::vector<float>{0}));
  EXPECT_TRUE(log.Contains("PrefabGenerator with 0 distance"));
}

TEST_F(PrefabGeneratorTest, Noise01FoldsNoiseIntoZeroToOne) {
  auto* g = MakeGenerator<SpacedGenerator>();
  const struct {
    double noise;
    float expected;
  } cases[] = {{0.0, 0.0f}, {0.25, 0.25f}, {-0.3, 0.7f}, {-1.0, 0.0f}, {0.999, 0.999f}};
  // Negative noise is raised by one: -0.3 gives 0.7, and -1.0 gives 0 rather than 1.
  for (const auto& c : cases) {
    g->Noise = std::make_unique<FunctionNoise>([v = c.noise](double) { return v; });
    EXPECT_NEAR(g->Noise01(123.0f), c.expected, 1e-5f) << c.noise;
  }
  // The spacing follows the folded noise: 0.5 of the way from 1 to 3.
  g->Noise = std::make_unique<FunctionNoise>([](double) { return 0.5 - 1.0; });
  g->Ranges = {{0.0f, 7.0f, {1.0f, 3.0f}}};
  // The ranges changed after the wake, so the positions have to be made again by hand. Each step
  // is 1 + 0.5 * (3 - 1) = 2, and 8 would lie beyond 7.
  g->GeneratePositions();
  EXPECT_EQ(g->Positions(), (std::vector<float>{0, 2, 4, 6}));
}

// The wake makes the positions of a whole loop off the frame; they are the ones made here
// and now, number for number.
TEST_F(PrefabGeneratorTest, PositionsMadeOffTheFrameAreTheOnesMadeHereAndNow) {
  auto* g = MakeGenerator<SpacedGenerator>([](SpacedGenerator& g) {
    g.Seed = 7;
    g.Ranges = {{-1000.0f, 129731.0f, {3.0f, 14.0f}}, {130000.0f, 131000.0f, {40.0f, 160.0f}}};
  });
  // A copy, since GeneratePositions replaces the generator's own positions on the next line.
  const std::vector<float> offTheFrame = g->Positions();
  g->GeneratePositions();
  // Holds whatever the noise gives: the first range is 130731 long with steps of at most 14, which
  // makes at least 9337 positions.
  EXPECT_GT(offTheFrame.size(), 9000u);
  EXPECT_EQ(offTheFrame, g->Positions());
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(PrefabGeneratorTest, NumbersFollowThePositionsThroughAShift) {
  auto* g = MakeGenerator<ListGenerator>([&](ListGenerator& g) {
    g.PrePosition = List({{0.0f, true}, {250.0f, true}, {260.0f, true}, {500.0f, true}});
  });
  g->Generate(*world, -3.0f, 3.0f);
  EXPECT_EQ(Numbers(*g), (std::vector<int>{1}));
  auto* first = g->CurrentInstances[0]->GetObject().GetComponent<PlaceRecorder>();
  EXPECT_EQ(first->placedFor, 1);
  // Place runs before the instance takes its number.
  EXPECT_EQ(first->indexBefore, 0);

  // The offset is taken off the listed x: 250 and 260 become 150 and 160, inside the next window,
  // while their numbers stay 2 and 3.
  game->Offset = 100;
  g->Generate(*world, 140.0f, 170.0f);
  EXPECT_EQ(Numbers(*g), (std::vector<int>{2, 3}));
  EXPECT_EQ(g->GetInstance(2)->GetTransform().Position(), glm::vec3(150.0f, 2.0f, 0.0f));
  EXPECT_EQ(g->GetInstancePosition(2), glm::vec3(150.0f, 2.0f, 0.0f));
  // Whether placed or not, and zero outside the list.
  EXPECT_EQ(g->GetInstancePosition(4), glm::vec3(400.0f, 2.0f, 0.0f));
  EXPECT_EQ(g->GetInstancePosition(0), glm::vec3(0.0f));
  EXPECT_EQ(g->GetInstancePosition(5), glm::vec3(0.0f));
  // Number 1 now lies at -100, outside the window, so it no longer has an instance.
  EXPECT_EQ(g->GetInstance(1), nullptr);
}

TEST_F(PrefabGeneratorTest, ADisabledValueIsNeverPlacedButStillAnswered) {
  auto* g = MakeGenerator<ListGenerator>(
      [&](ListGenerator& g) { g.PrePosition = List({{0.0f, true}, {5.0f, false}, {10.0f, true}}); });
  g->Generate(*world, -10.0f, 20.0f);
  // The disabled value still uses up number 2, so the one after it stays 3.
  EXPECT_EQ(Numbers(*g), (std::vector<int>{1, 3}));
  EXPECT_EQ(g->GetInstancePosition(2), glm::vec3(5.0f, 2.0f, 0.0f));
}

TEST_F(PrefabGeneratorTest, PoolReusesTheLastPooledInstance) {
  auto* g = MakeGenerator<ListGenerator>([&](ListGenerator& g) {
    g.PrePosition = List({{0.0f, true}, {10.0f, true}, {100.0f, true}, {200.0f, true}});
  });
  g->Generate(*world, -6.0f, 16.0f);
  ASSERT_EQ(Numbers(*g), (std::vector<int>{1, 2}));
  Object* second = g->GetInstance(2);
  // No listed x lies in this window, so both instances leave it and go to the pool switched off
  // instead of being destroyed.
  g->Generate(*world, 300.0f, 310.0f);
  EXPECT_TRUE(g->CurrentInstances.empty());
  EXPECT_EQ(g->InstancePool.size(), 2u);
  EXPECT_FALSE(second->ActiveSelf());
  g->Generate(*world, 95.0f, 105.0f);
  // Only 100, number 3, is in the window. It gets the object pooled last, which is switched on and
  // placed again under its new number.
  EXPECT_EQ(g->GetInstance(3), second);
  EXPECT_TRUE(second->ActiveSelf());
  EXPECT_EQ(second->GetComponent<PlaceRecorder>()->placedFor, 3);
}

TEST_F(PrefabGeneratorTest, ARefusedSpotStaysEmptyUntilItLeavesTheWindow) {
  auto* g = MakeGenerator<SpacedGenerator>([](SpacedGenerator& g) { g.Ranges = {{0.0f, 40.0f, {10.0f, 10.0f}}}; });
  // The refusal has to be set before the first Generate, as a spot is tried when it enters the
  // window.
  g->refused = {10.0f};
  g->Generate(*world, -3.0f, 13.0f);
  EXPECT_EQ(Numbers(*g), (std::vector<int>{1}));
  g->refused.clear();
  g->Generate(*world, -2.0f, 14.0f);  // 10 lay in the last window
  EXPECT_EQ(Numbers(*g), (std::vector<int>{1}));
  // This window holds none of the positions 0 to 30, so 10 counts as newly entered on the next
  // call and is tried again.
  g->Generate(*world, 100.0f, 110.0f);
  g->Generate(*world, -2.0f, 14.0f);
  EXPECT_EQ(Numbers(*g), (std::vector<int>{1, 2}));
}

TEST_F(PrefabGeneratorTest, ClearForgetsEveryInstance) {
  auto* g = MakeGenerator<ListGenerator>([&](ListGenerator& g) { g.PrePosition = List({{0.0f, true}, {10.0f, true}}); });
  g->Generate(*world, -5.0f, 15.0f);
  Object* before = g->GetInstance(1);
  g->Clear();
  EXPECT_TRUE(g->CurrentInstances.empty());
  // Clear destroys the instances and doesn't pool them, so the next Generate has to make a new
  // object.
  EXPECT_FALSE(before->IsAlive());
  g->Generate(*world, -5.0f, 15.0f);
  EXPECT_NE(g->GetInstance(1), nullptr);
  EXPECT_NE(g->GetInstance(1), before);
}

TEST_F(PrefabGeneratorTest, ListedRotationComesFromTheNoiseOfTheAbsoluteX) {
  auto* g = MakeGenerator<ListGenerator>([&](ListGenerator& g) {
    g.PrePosition = List({{0.0f, true}, {10.0f, true}});
    g.MaxAngle = {0.0f, 0.0f, 90.0f};
  });
  // Set before Generate because the rotation is given on placing. The noise -0.5 folds to 0.5, and
  // half of the 90 degree maximum is the expected 45.
  g->Noise = std::make_unique<FunctionNoise>([](double) { return -0.5; });
  g->Generate(*world, -5.0f, 15.0f);
  EXPECT_NEAR(g->GetInstance(2)->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
}

}  // namespace
}  // namespace quor::testing::world
