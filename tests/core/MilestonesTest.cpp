/*
 * Checks the milestone catalogue: it is read from a JSON resource, held as a list that lookups may
 * extend, and read again by Reload. The fixture overlays the resource with two entries, and the
 * tests compare the held list with them.
 */
#include <gtest/gtest.h>

#include "core/Milestones.h"
#include "support/EngineTest.h"

namespace quor::testing::milestones {

class MilestonesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Overlay("resources/Milestones.json", R"({"SerializeList": [
      {"SceneName": "Canyon", "Bounds": {"Center": [500, 10, 0], "Extents": [50, 20, 5]}, "SelfieCount": 2, "Platform": 40},
      {"SceneName": "Arch", "Bounds": {"Center": [-200, 0, 0], "Extents": [10, 10, 10]}}]})");
  }
};

TEST_F(MilestonesTest, TheCatalogueIsReadOnceAndUnknownScenesAreAppendedToTheHeldList) {
  auto& list = Milestones::List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].SceneName, "Canyon");
  EXPECT_EQ(list[0].Bounds.Center, glm::vec3(500, 10, 0));
  EXPECT_EQ(list[0].SelfieCount, 2);
  EXPECT_EQ(list[0].Platform, 40);
  EXPECT_FALSE(list[0].Loaded);

  MilestoneDef& canyon = Milestones::GetOrCreateMilestoneDef("Canyon");
  EXPECT_EQ(&canyon, &list[0]);
  // The append must leave canyon valid: it refers into the list, and storage that moved its
  // elements would leave it dangling.
  MilestoneDef& added = Milestones::GetOrCreateMilestoneDef("Cave");
  EXPECT_EQ(Milestones::List().size(), 3u);
  EXPECT_EQ(&canyon, &Milestones::List()[0]) << "earlier entries keep their place";
  EXPECT_EQ(added.SelfieCount, 0);
  Milestones::Reload();
  EXPECT_EQ(Milestones::List().size(), 2u) << "the asset itself never had the new entry";
}

TEST_F(MilestonesTest, ABrokenCatalogueIsLoggedAndEmpty) {
  Overlay("resources/Milestones.json", R"({"SerializeList": [{"SceneName": 5}]})");
  Milestones::Reload();
  EXPECT_TRUE(Milestones::List().empty());
  // A number where a text belongs leaves the list empty and gives two log lines, the cause and the
  // result.
  EXPECT_TRUE(log.Contains("expected a text"));
  EXPECT_TRUE(log.Contains("milestone catalogue could not be loaded"));
}

}  // namespace quor::testing::milestones
