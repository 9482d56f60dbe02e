/*
 * Checks that a position list in compact text form gives the same positions as its JSON twin, and
 * that loading copes with a damaged one. The parser tests hand text straight to PositionListText
 * and look at the returned list or the error string. The load tests lay files over the resources,
 * go through Resources::Load and judge the outcome by the list and the log. The last of them
 * starts PrePositionPreload before loading, since Load is then expected to take what the other
 * thread has read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/storage/Content.h"
#include "positions/PositionLayout.h"
#include "support/EngineTest.h"
#include "world/PositionListText.h"
#include "world/PrePosition.h"
#include "world/PrePositionPreload.h"

namespace quor::testing::world {
namespace {

// Serves only as the name that error messages must carry; the tests using it pass the text itself
// to Parse.
const std::string Path = "resources/Test.positions";

// The game reads the compact forms; the rules are checked on the JSON (PositionListsTest).
// Both must hold the same positions, bit for bit.
TEST(PositionListTextTest, EveryCompactListHoldsWhatItsJsonHolds) {
  for (const std::string name : {"PlatformPositions", "CoinPositions", "FloatPositions"}) {
    std::string error;
    const auto json = tools::FromJson(Content::Read("resources/" + name + ".json").value_or(""), error);
    ASSERT_EQ(error, "") << name;
    const std::string path = "resources/" + name + ".positions";
    // A missing file becomes empty text here, which Parse refuses with an error, so the assertion
    // below reports it.
    const auto compact = PositionListText::Parse(Content::Read(path).value_or(""), path, error);
    ASSERT_TRUE(compact.has_value()) << error;
    // Equal sizes come first because the loop indexes both lists by the JSON's length.
    ASSERT_EQ(compact->size(), json.size()) << name;
    for (size_t i = 0; i < json.size(); ++i) {
      // Comparing bytes is stricter than ==, which would let 0.0 and -0.0 pass as equal. The
      // message counts positions from 1.
      ASSERT_EQ(std::memcmp(&(*compact)[i], &json[i], sizeof(glm::vec3)), 0) << name << " position " << i + 1;
    }
  }
}

TEST(PositionListTextTest, ReadsBackWhatItWritesAsItsJsonTwinDoes) {
  // The values mix large, tiny and negative numbers with ones such as 0.1 that binary floats can't
  // hold exactly, so a format that writes too few digits shows up.
  const std::vector<glm::vec3> points = {
      {5.0f, 2.75f, 0.0f}, {-0.0625f, 1e-4f, 3.0f}, {129680.0f, -12.3125f, -0.5f}, {0.1f, 0.3f, 7.7777f}};
  const std::string text = PositionListText::Format(points);
  EXPECT_EQ(text.substr(0, text.find('\n')), "positions 4");
  std::string error;
  const auto read = PositionListText::Parse(text, Path, error);
  ASSERT_TRUE(read.has_value()) << error;
  // The other side goes through JSON too, so both forms have to round every number to the same
  // float.
  EXPECT_EQ(*read, tools::FromJson(tools::ToJson(points), error));
  EXPECT_EQ(error, "");
  // Blanks and Windows line ends, numbers the tool does not write.
  const auto loose = PositionListText::Parse("positions 2\r\n  1e2\t-.5  3.125 \r\n0.1234567 2 3\r\nend\r\n", Path, error);
  ASSERT_TRUE(loose.has_value()) << error;
  EXPECT_EQ(*loose, (std::vector<glm::vec3>{{100.0f, -0.5f, 3.125f}, {0.1234567f, 2.0f, 3.0f}}));
  // A count of 0 is a valid list, and the end line needs no line break after it.
  EXPECT_EQ(PositionListText::Parse("positions 0\nend", Path, error)->size(), 0u);
}

TEST(PositionListTextTest, ADamagedOrCutFileIsRefusedNamingTheFileAndWhere) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "does not begin with"},
      {"{\"Values\": []}\n", "does not begin with"},
      {"positions\n1 2 3\nend\n", "does not begin with"},
      {"positions 2x\n1 2 3\n4 5 6\nend\n", "does not begin with"},
      {"positions 2\n1 2 3\n4 5", "cut short after 1 of its 2"},
      {"positions 2\n1 2 3\n4 5 6", "cut short after 1 of its 2"},
      {"positions 2\n1 2 3\n4 5 6\n", "cut short after 2 of its 2"},
      {"positions 2\n1 2 3\n", "cut short after 1 of its 2"},
      {"positions 2\n1 2 3\nend\n", "ends after 1 of its 2"},
      {"positions 2\n1 2 3\n4 5\nend\n", "line 3: not three numbers"},
      {"positions 2\n1 2 3 4\n4 5 6\nend\n", "line 2: not three numbers"},
      {"positions 2\n1 2 3\n4 five 6\nend\n", "line 3: not three numbers"},
      {"positions 2\n1 2 3\n4 5. 6x\nend\n", "line 3: not three numbers"},
      {"positions 2\n1 2 3\n4 nan 6\nend\n", "line 3: not three numbers"},
      {"positions 2\n1 2 3\n\n4 5 6\nend\n", "line 3: not three numbers"},
      {"positions 1\n1 2 3\n4 5 6\nend\n", "line 3: more than its 1 positions"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PositionListText::Parse(c.text, Path, error).has_value()) << c.text;
    EXPECT_NE(error.find(Path), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
  }
}

class PositionListLoadTest : public EngineTest {};

// The game goes on with the JSON when the compact form is damaged, and says which file.
TEST_F(PositionListLoadTest, TheGameReadsTheCompactFormAndFallsBackToTheJsonWhenItIsDamaged) {
  Overlay("resources/Twins.json", R"({"Values": [{"Position": [1, 2, 0], "Enabled": true}]})");
  // The two forms differ on purpose: two values mean the compact form was read, one value means
  // the JSON was.
  Overlay("resources/Twins.positions", "positions 2\n7 8 0\n9 10 0\nend\n");
  auto list = Resources::Load<PrePosition>("Twins");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Values.size(), 2u);
  EXPECT_EQ(list->Values[1].Position, glm::vec3(9.0f, 10.0f, 0.0f));
  // The compact text has no enabled flag, so its positions have to come out enabled.
  EXPECT_TRUE(list->Values[1].Enabled);
  EXPECT_EQ(log.Errors(), 0);

  // The list must be forgotten first, so that the next Load reads the changed file.
  Resources::Forget<PrePosition>("Twins");
  Overlay("resources/Twins.positions", "positions 2\n7 8 0\n9 1");
  list = Resources::Load<PrePosition>("Twins");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Values.size(), 1u);
  // The size alone wouldn't prove the fallback, as the cut file also holds one whole position, 7 8
  // 0. The position shows that nothing of it was kept.
  EXPECT_EQ(list->Values[0].Position, glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("The position list resources/Twins.positions is cut short"));

  // Only a JSON list, as test fixtures have.
  Overlay("resources/Single.json", R"({"Values": [{"Position": [3, 4, 0], "Enabled": false}]})");
  list = Resources::Load<PrePosition>("Single");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Values.size(), 1u);
  // The flag is false only in the JSON, so this also shows that it is carried over.
  EXPECT_FALSE(list->Values[0].Enabled);
}

// The splash reads the lists on a thread of its own; the first scene's load then takes what
// it read. Both ways give the same lists, and a damaged file is still reported, on the main
// thread (where crash reports listen), before the JSON is read instead.
TEST_F(PositionListLoadTest, ListsReadWhileTheSplashShowsAreTheListsTheLoaderReads) {
  for (const std::string& name : PrePositionPreload::StartLists()) {
    ASSERT_TRUE(Content::Exists(PrePositionPreload::PathOf(name))) << name;
  }
  PrePositionPreload::Start();
  for (const std::string& name : PrePositionPreload::StartLists()) {
    auto list = Resources::Load<PrePosition>(name);
    // Read runs on this thread and gives a second, separate reading to compare with what Load
    // returned.
    const PrePositionPreload::Result here = PrePositionPreload::Read(name);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(here.list, nullptr);
    ASSERT_EQ(list->Values.size(), here.list->Values.size()) << name;
    for (size_t i = 0; i < list->Values.size(); ++i) {
      ASSERT_EQ(0, std::memcmp(&list->Values[i].Position, &here.list->Values[i].Position, sizeof(glm::vec3)))
          << name << " position " << i;
      ASSERT_TRUE(list->Values[i].Enabled);
    }
  }
  EXPECT_EQ(log.Errors(), 0);

  Overlay("resources/Twins.json", R"({"Values": [{"Position": [1, 2, 0], "Enabled": true}]})");
  Overlay("resources/Twins.positions", "positions 2\n7 8 0\n9 1");
  // Gets one entry for each message naming the file, so comparing it with a single true checks
  // both the thread and that the report came just once.
  std::vector<bool> reportedOnMainThread;
  const int sink = Log::AddSink([&](LogLevel, std::string_view text, bool main) {
    if (text.find("resources/Twins.positions") != std::string_view::npos) reportedOnMainThread.push_back(main);
  });
  // Both overlays have to be in place before this call, because reading may begin at once on the
  // other thread.
  PrePositionPreload::Start({"Twins"});
  auto list = Resources::Load<PrePosition>("Twins");
  // The sink holds a reference to a local vector, so it is removed before the assertions, which
  // can leave the test early.
  Log::RemoveSink(sink);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Values.size(), 1u);
  EXPECT_EQ(list->Values[0].Position, glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(reportedOnMainThread, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains("The position list resources/Twins.positions is cut short"));

  // A read is taken once: the list read again after it was forgotten is the file as it is now.
  Resources::Forget<PrePosition>("Twins");
  // The new text is whole and differs from both the cut file and the JSON, so a leftover of either
  // would show in the position.
  Overlay("resources/Twins.positions", "positions 1\n5 6 0\nend\n");
  list = Resources::Load<PrePosition>("Twins");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Values.size(), 1u);
  EXPECT_EQ(list->Values[0].Position, glm::vec3(5.0f, 6.0f, 0.0f));
}

}  // namespace
}  // namespace quor::testing::world
