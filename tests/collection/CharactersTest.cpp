/*
 * Checks the roster's lookups, derived names and ownership lists, and the date windows of event
 * characters, against small JSON overlays. Characters and EventCharactersList keep what they have
 * read, so a changed overlay counts only after Reload, while ownership comes from the SaveGame and
 * counts at once. Calls that depend on the date are given it as an argument, which keeps the
 * results the same on whatever day the tests run.
 */
#include <gtest/gtest.h>

#include "collection/Characters.h"
#include "collection/EventCharactersList.h"
#include "core/SaveGame.h"
#include "support/EngineTest.h"

namespace quor::testing::roster {

class CharactersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The Scene values differ in form on purpose: a path with an extension, a bare name, and a
    // file name with two dots, for the test of SceneName.
    Overlay("resources/Characters.json", R"({
      "DefaultCharacter": "Max", "DoubleCoinCharacter": "Golden", "InstantArrivalCharacter": "Orbeck",
      "SerializeList": [
        {"Name": "Max", "Scene": "scenes/landers/MaxLander.json", "World": "MaxWorld"},
        {"Name": "Hidden", "Scene": "HiddenLander", "World": "W", "Enabled": false},
        {"Name": "Golden", "Scene": "a/b/GoldenLander.scene.json", "World": "W"},
        {"Name": "Borvo", "Scene": "BorvoLander", "World": "W", "MinPreviousCharacters": 3},
        {"Name": "Orbeck", "Scene": "OrbeckLander", "World": "W"}]})");
    // The term asked for is "Character" followed by the id. An empty answer means there is no
    // translation, and the display name falls back to the id.
    Characters::SetTranslator([](const std::string& term) { return term == "CharacterBorvo" ? "Borvo the Bold" : ""; });
  }
  // "Max" and the roster's two special characters are owned from the first start.
  void Own(const std::string& id) { SaveGame::Instance().SetCharacterOwned(id, true); }
};

// Keeps the list's order, so the comparisons check the order of the roster as well as its members.
std::vector<std::string> Names(const std::vector<Character>& list) {
  std::vector<std::string> out;
  for (auto& c : list) out.push_back(c.Name);
  return out;
}

TEST_F(CharactersTest, LookupsSeeOnlyEnabledCharactersByExactId) {
  EXPECT_EQ(Names(Characters::List()), (std::vector<std::string>{"Max", "Golden", "Borvo", "Orbeck"}));
  EXPECT_EQ(Characters::Total(), 4);
  // Max, Golden and Orbeck are owned from the start, which leaves Borvo pending. Hidden counts in
  // none of these figures.
  EXPECT_EQ(Characters::OwnedCount(), 3);
  EXPECT_EQ(Names(Characters::PendingList()), (std::vector<std::string>{"Borvo"}));
  EXPECT_EQ(Characters::ByName("Hidden"), nullptr);
  EXPECT_EQ(Characters::ByName("max"), nullptr);
  ASSERT_NE(Characters::ByName("Borvo"), nullptr);
  EXPECT_EQ(Characters::ByName("Borvo")->MinPreviousCharacters, 3);
  EXPECT_TRUE(Characters::IsSpecial("Golden"));
  EXPECT_TRUE(Characters::IsSpecial("Orbeck"));
  EXPECT_FALSE(Characters::IsSpecial("Max"));
}

TEST_F(CharactersTest, SceneNameAndDisplayNameAreDerived) {
  EXPECT_EQ(Characters::ByName("Max")->SceneName(), "MaxLander");
  // The directories and the last extension alone are cut off, so "a/b/GoldenLander.scene.json"
  // keeps its ".scene".
  EXPECT_EQ(Characters::ByName("Golden")->SceneName(), "GoldenLander.scene");
  EXPECT_EQ(Characters::ByName("Orbeck")->SceneName(), "OrbeckLander");
  EXPECT_EQ(Characters::ByName("Borvo")->DisplayName(), "Borvo the Bold");
  EXPECT_EQ(Characters::ByName("Max")->DisplayName(), "Max") << "no translation: the id";
}

TEST_F(CharactersTest, PendingListFollowsOwnershipAndListWaitsForReload) {
  Own("Borvo");
  // No Reload is needed here, unlike the change of the file below.
  EXPECT_TRUE(Characters::PendingList().empty());
  Overlay("resources/Characters.json", R"({"DefaultCharacter": "Max", "SerializeList": [{"Name": "Max", "Scene": "M", "World": "W"}]})");
  EXPECT_EQ(Characters::Total(), 4) << "held until Reload";
  Characters::Reload();
  EXPECT_EQ(Characters::Total(), 1);
}

TEST_F(CharactersTest, AMissingRosterIsLoggedAndEmpty) {
  Overlay("resources/Characters.json", "{ broken");
  // A roster that cannot be parsed replaces the earlier one with an empty list; the five entries
  // read before are not kept.
  Characters::Reload();
  EXPECT_EQ(Characters::Total(), 0);
  EXPECT_TRUE(log.Contains("roster could not be loaded"));
}

// The date must exist, as the result is dereferenced unchecked. Noon is the default hour, away
// from both edges of a day.
DateTime Local(int y, int m, int d, int h = 12) { return *DateTime::FromParts(y, m, d, h, 0, 0, DateTime::Kind::Local); }

TEST(EventCharacterTest, WindowsOpenOnTheirDaysAndWrapOverTheNewYear) {
  EventCharacter winter;
  winter.fromMonth = 12;
  winter.fromDay = 15;
  winter.toMonth = 1;
  winter.toDay = 10;
  // Runs from 20 May to 10 May. The 15th lies between the two days but after the end and before
  // the start, so the window is closed.
  EventCharacter backwards;
  backwards.fromMonth = backwards.toMonth = 5;
  backwards.fromDay = 20;
  backwards.toDay = 10;
  // Ends on 29 February. In 2025 that day does not exist, and the window is closed even on the
  // 10th; in 2024 it is open.
  EventCharacter leap;
  leap.fromMonth = leap.toMonth = 2;
  leap.fromDay = 1;
  leap.toDay = 29;
  struct Case {
    const EventCharacter* event;
    DateTime now;
    bool open;
  };
  // The edges are whole days: 23:00 on 10 January is still open, and 23:00 on 14 December is not
  // open yet.
  const Case cases[] = {
      {&winter, Local(2025, 12, 20), true},   {&winter, Local(2026, 1, 5), true},
      {&winter, Local(2026, 1, 10, 23), true}, {&winter, Local(2026, 1, 12), false},
      {&winter, Local(2026, 6, 1), false},    {&winter, Local(2025, 12, 14, 23), false},
      {&backwards, Local(2026, 5, 15), false}, {&leap, Local(2025, 2, 10), false},
      {&leap, Local(2024, 2, 10), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now.ToInvariantString());
    EXPECT_EQ(c.event->IsOpen(c.now), c.open);
  }
  // The year follows from the date given. Seen from January 2026 the window began in December
  // 2025; seen from December 2025 it ends in January 2026. The end is the midnight after the last
  // day, hence the 11th and not the 10th.
  EXPECT_EQ(winter.FromDate(Local(2026, 1, 5))->ToInvariantString(), "12/15/2025 00:00:00");
  EXPECT_EQ(winter.ToDate(Local(2025, 12, 20))->ToInvariantString(), "01/11/2026 00:00:00");
}

TEST_F(CharactersTest, ThePendingEventCharacterComesFromTheFirstOpenEventWithOneNotOwned) {
  Overlay("resources/EventCharactersList.json", R"({"list": [
    {"fromMonth": 3, "fromDay": 1, "toMonth": 3, "toDay": 31, "characters": ["Max", "Golden"], "arrivalShip": "ShipA"},
    {"fromMonth": 3, "fromDay": 10, "toMonth": 4, "toDay": 1, "characters": ["Borvo", "Max"], "arrivalShip": "ShipB"},
    {"fromMonth": 3, "fromDay": 1, "toMonth": 3, "toDay": 31, "characters": ["Hidden"], "arrivalShip": "ShipC"}]})");
  EventCharactersList::Reload();
  // A value that must be overwritten, to show that the call sets the ship itself.
  std::string ship = "stale";
  // Hidden is disabled in the roster and is still returned: the choice goes by ownership, not by
  // the roster's list.
  EXPECT_EQ(EventCharactersList::GetPendingEventCharacter(ship, Local(2026, 3, 5)).value_or(""), "Hidden")
      << "the first event's characters are all owned; the second is not open yet";
  EXPECT_EQ(ship, "ShipC");
  // Repeated because Max, owned, is in the same event and must never come up. The third event is
  // open too, but the second stands before it.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(EventCharactersList::GetPendingEventCharacter(ship, Local(2026, 3, 15)).value_or(""), "Borvo");
    EXPECT_EQ(ship, "ShipB");
  }
  Own("Borvo");
  Own("Hidden");
  EXPECT_FALSE(EventCharactersList::GetPendingEventCharacter(ship, Local(2026, 3, 15)).has_value());
  // With nothing left to offer the ship is cleared, so the one from the call before cannot be used
  // by mistake.
  EXPECT_EQ(ship, "");
  // Contains looks at neither date nor ownership: Borvo is owned by now and still counts.
  EXPECT_TRUE(EventCharactersList::Contains("Borvo"));
  EXPECT_FALSE(EventCharactersList::Contains("Orbeck"));
}

TEST_F(CharactersTest, AWindowWithADayNotEveryYearHasIsSkippedAtLoad) {
  Overlay("resources/EventCharactersList.json", R"({"list": [
    {"fromMonth": 2, "fromDay": 29, "toMonth": 3, "toDay": 5, "characters": ["Leap"], "arrivalShip": "ShipA"},
    {"fromMonth": 4, "fromDay": 1, "toMonth": 4, "toDay": 31, "characters": ["April"], "arrivalShip": "ShipB"},
    {"fromMonth": 13, "fromDay": 1, "toMonth": 1, "toDay": 2, "characters": ["Nowhen"], "arrivalShip": "ShipC"},
    {"fromMonth": 2, "fromDay": 28, "toMonth": 4, "toDay": 30, "characters": ["Kept"], "arrivalShip": "ShipD"}]})");
  EventCharactersList::Reload();
  ASSERT_EQ(EventCharactersList::Inst().list.size(), 1u);
  EXPECT_EQ(EventCharactersList::Inst().list[0].characters[0], "Kept");
  // One error for each window dropped: 29 February, 31 April and month 13.
  EXPECT_EQ(log.Errors(), 3);
  EXPECT_TRUE(log.Contains("(29/2 to 5/3) names a day that not every year has"));
  std::string ship;
  // A leap year's 29 February does not open the skipped window.
  EXPECT_EQ(EventCharactersList::GetPendingEventCharacter(ship, Local(2028, 2, 29)).value_or(""), "Kept");
}

}  // namespace quor::testing::roster
