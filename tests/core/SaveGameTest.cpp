/*
 * Checks the saved game from the typed properties down to the stored text and back. Setters change
 * the save in memory, Save() writes it as one JSON text to Preferences, and Restart() makes the
 * next access read that text afresh; most tests walk this path or begin it with a text put in by
 * Store(). The fixture sets the clock, because some date defaults are the current time. Further
 * tests cover damaged texts, values derived from several members, and the exchange with a cloud
 * copy by play time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/SaveDocument.h"
#include "core/SaveGame.h"
#include "services/GooglePlayManager.h"
#include "platform/services/PlayGamesService.h"
#include "platform/services/Services.h"
#include "platform/storage/Files.h"
#include "platform/text/Culture.h"
#include "support/EngineTest.h"

namespace quor::testing::save {

using quor::DateTime;

// These overloads turn each property type into a string, so that a single table can compare
// numbers, flags, dates and lists.
std::string Text(int32_t v) { return std::to_string(v); }
// Do not pass a string literal to Text: a pointer converts to bool before it converts to
// std::string, so it would come out as "true".
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const std::string& v) { return v; }
std::string Text(DateTime v) { return v.ToInvariantString(); }
std::string Text(const std::vector<int32_t>& v) {
  std::string out;
  // The brackets keep the elements apart: {3, 10004} gives "[3][10004]", and an empty list gives
  // an empty text.
  for (int32_t x : v) out += "[" + std::to_string(x) + "]";
  return out;
}

class SaveGameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // 2024-02-29 14:05:09.75 local: "now" for every date default.
    const DateTime local = *DateTime::FromParts(2024, 2, 29, 14, 5, 9, DateTime::Kind::Local);
    // 7,500,000 ticks are 0.75 s. The fraction is there to be lost: stored dates keep whole
    // seconds. The clock itself takes universal time, hence the conversion.
    DateTime::SetClockForTesting(local.Add(TimeSpan{7'500'000}).ToUniversalTime());
  }

  // Asks for the instance on each use, so no test holds a reference across a Restart.
  SaveGame& Save() { return SaveGame::Instance(); }
  // The save as the store holds it, read as a fresh start would.
  void Store(const std::string& text) {
    Preferences::SetString(SaveGame::PreferencesKey, text);
    // Written out before the restart, which begins again from the stored preferences.
    Preferences::Save();
    Restart();
  }
  std::string Stored() { return Preferences::GetString(SaveGame::PreferencesKey); }
  std::string StoredMember(const std::string& key) {
    const auto doc = SaveDocument::Parse(Stored());
    const std::string* value = doc ? doc->Find(key) : nullptr;
    // "<missing>" stands for an absent member or a text that does not parse, so neither can be
    // mistaken for a member stored as empty text. The pointer leads into doc, so the value is
    // copied out while doc is alive.
    return value ? *value : "<missing>";
  }
  std::string Now() { return DateTime::Now().ToInvariantString(); }
};

// One row per stored member: byDefault is what get gives on an empty store, stored is the raw text
// after set and Save, and readBack is what get gives after a restart. The last two differ where
// the encoding does, as with a flag stored as "1" and read as "true".
struct KeyCase {
  const char* key;
  std::function<std::string(SaveGame&)> get;
  std::function<void(SaveGame&)> set;
  std::string byDefault;
  std::string stored;  // the member's text after set
  std::string readBack;
};

// Fits getters without arguments; rows that need a character or achievement name spell out their
// lambda.
#define PROP(name) [](SaveGame& s) { return Text(s.name()); }

std::vector<KeyCase> Keys() {
  // Setters that use this date capture it by copy, because the returned rows outlive this
  // function.
  const DateTime date = *DateTime::FromParts(2023, 7, 4, 9, 8, 7, DateTime::Kind::Local);
  // Must agree with the clock set in SetUp, less its fraction; it is the default of the supply box
  // landing and of the next character trial.
  const std::string now = "02/29/2024 14:05:09";
  // A new stored member needs a row here to have its default and encoding checked. The bestCombo
  // row goes through SetCombo, since the record follows the combo.
  return {
      {"landerPlatform", PROP(LanderPlatform), [](SaveGame& s) { s.SetLanderPlatform(42); }, "1", "42", "42"},
      {"maxLanderPlatform", PROP(MaxLanderPlatform), [](SaveGame& s) { s.SetMaxLanderPlatform(7); }, "1", "7", "7"},
      {"loop", PROP(Loop), [](SaveGame& s) { s.SetLoop(3); }, "0", "3", "3"},
      {"maxLoop", PROP(MaxLoop), [](SaveGame& s) { s.SetMaxLoop(-4); }, "0", "-4", "-4"},
      {"deaths", PROP(Deaths), [](SaveGame& s) { s.SetDeaths(12); }, "0", "12", "12"},
      {"launches", PROP(Launches), [](SaveGame& s) { s.SetLaunches(2); }, "0", "2", "2"},
      {"supplyBoxCount", PROP(SupplyBoxCount), [](SaveGame& s) { s.SetSupplyBoxCount(5); }, "0", "5", "5"},
      {"coins", PROP(Coins), [](SaveGame& s) { s.SetCoins(2147483647); }, "0", "2147483647", "2147483647"},
      {"skipOverPlatforms", PROP(SkipOverPlatforms), [](SaveGame& s) { s.SetSkipOverPlatforms({3, 10004}); }, "",
       "3,10004", "[3][10004]"},
      {"cows", PROP(Cows), [](SaveGame& s) { s.SetCows(9); }, "0", "9", "9"},
      {"combo", PROP(Combo), [](SaveGame& s) { s.SetCombo(10); }, "0", "10", "10"},
      {"bestCombo", PROP(BestCombo), [](SaveGame& s) { s.SetCombo(11); }, "0", "11", "11"},
      {"bestPendingReportScore", PROP(BestPendingReportScore), [](SaveGame& s) { s.SetBestPendingReportScore(77); },
       "0", "77", "77"},
      {"bestedCombo", PROP(BestedCombo), [](SaveGame& s) { s.SetBestedCombo(true); }, "false", "1", "true"},
      {"targetCombo", PROP(TargetCombo), [](SaveGame& s) { s.SetTargetCombo(12); }, "6", "12", "12"},
      {"targetStartCombo", PROP(TargetStartCombo), [](SaveGame& s) { s.SetTargetStartCombo(6); }, "0", "6", "6"},
      {"launchTime", PROP(LaunchTime), [=](SaveGame& s) { s.SetLaunchTime(date); }, "12/31/9999 23:59:59",
       "07/04/2023 09:08:07", "07/04/2023 09:08:07"},
      {"launchArrivalTime", PROP(LaunchArrivalTime), [](SaveGame& s) { s.SetLaunchArrivalTime(DateTime::MinValue()); },
       "12/31/9999 23:59:59", "01/01/0001 00:00:00", "01/01/0001 00:00:00"},
      {"soundSetting", PROP(SoundSetting), [](SaveGame& s) { s.SetSoundSetting(false); }, "true", "0", "false"},
      {"waitingArrival", PROP(WaitingArrival), [](SaveGame& s) { s.SetWaitingArrival(true); }, "false", "1", "true"},
      {"arrivalPlatform", PROP(ArrivalPlatform), [](SaveGame& s) { s.SetArrivalPlatform(10003); }, "-1", "10003",
       "10003"},
      {"arrivalCharacter", PROP(ArrivalCharacter), [](SaveGame& s) { s.SetArrivalCharacter("Orbeck"); }, "", "Orbeck",
       "Orbeck"},
      {"arrivalShip", PROP(ArrivalShip), [](SaveGame& s) { s.SetArrivalShip("EventShip"); }, "", "EventShip",
       "EventShip"},
      {"CharacterOwned[Max]", [](SaveGame& s) { return Text(s.CharacterOwned("Max")); },
       [](SaveGame& s) { s.SetCharacterOwned("Max", false); }, "true", "0", "false"},
      {"CharacterOwned[Golden]", [](SaveGame& s) { return Text(s.CharacterOwned("Golden")); },
       [](SaveGame& s) { s.SetCharacterOwned("Golden", false); }, "true", "0", "false"},
      {"CharacterOwned[Orbeck]", [](SaveGame& s) { return Text(s.CharacterOwned("Orbeck")); },
       [](SaveGame& s) { s.SetCharacterOwned("Orbeck", false); }, "true", "0", "false"},
      {"CharacterOwned[Borvo]", [](SaveGame& s) { return Text(s.CharacterOwned("Borvo")); },
       [](SaveGame& s) { s.SetCharacterOwned("Borvo", true); }, "false", "1", "true"},
      {"disableRateUsView", PROP(DisableRateUsView), [](SaveGame& s) { s.SetDisableRateUsView(true); }, "false", "1",
       "true"},
      {"disableFacebookPrompt", PROP(DisableFacebookPrompt), [](SaveGame& s) { s.SetDisableFacebookPrompt(true); },
       "false", "1", "true"},
      {"lastShowRateUsPlatform", PROP(LastShowRateUsPlatform), [](SaveGame& s) { s.SetLastShowRateUsPlatform(49); },
       "-1000", "49", "49"},
      {"lastFacebookPromptPlatform", PROP(LastFacebookPromptPlatform),
       [](SaveGame& s) { s.SetLastFacebookPromptPlatform(20); }, "-1000", "20", "20"},
      {"supplyBoxLandingTime", PROP(SupplyBoxLandingTime), [=](SaveGame& s) { s.SetSupplyBoxLandingTime(date); }, now,
       "07/04/2023 09:08:07", "07/04/2023 09:08:07"},
      {"currentCharacter", PROP(CurrentCharacter), [](SaveGame& s) { s.SetCurrentCharacter("Golden"); }, "Max",
       "Golden", "Golden"},
      {"previousCharacter", PROP(PreviousCharacter), [](SaveGame& s) { s.SetPreviousCharacter("Orbeck"); }, "Max",
       "Orbeck", "Orbeck"},
      {"isTryingCharacter", PROP(IsTryingCharacter), [](SaveGame& s) { s.SetIsTryingCharacter(true); }, "false", "1",
       "true"},
      {"lastTryCharacter", PROP(LastTryCharacter), [](SaveGame& s) { s.SetLastTryCharacter("Borvo"); }, "Max", "Borvo",
       "Borvo"},
      {"nextTryCharacterAt", PROP(NextTryCharacterAt), [=](SaveGame& s) { s.SetNextTryCharacterAt(date); }, now,
       "07/04/2023 09:08:07", "07/04/2023 09:08:07"},
      {"characterRepeatStreak", PROP(CharacterRepeatStreak), [](SaveGame& s) { s.SetCharacterRepeatStreak(3); }, "0",
       "3", "3"},
      {"androidNotifications", PROP(AndroidNotifications), [](SaveGame& s) { s.SetAndroidNotifications("12,13,"); },
       "", "12,13,", "12,13,"},
      {"positionServerToken", PROP(PositionServerToken), [](SaveGame& s) { s.SetPositionServerToken("t\"o\\k"); }, "",
       "t\"o\\k", "t\"o\\k"},
      {"Achievement[Combo6]", [](SaveGame& s) { return Text(s.HasAchieved("Combo6")); },
       [](SaveGame& s) { s.SetAchievement("Combo6"); }, "false", "1", "true"},
      {"selfieTutorialDone", PROP(SelfieTutorialDone), [](SaveGame& s) { s.SetSelfieTutorialDone(true); }, "false",
       "1", "true"},
  };
}

#undef PROP

TEST_F(SaveGameTest, EveryKeyHasItsDefaultEncodingAndRoundTrip) {
  for (const KeyCase& k : Keys()) {
    SCOPED_TRACE(k.key);
    Restart();
    // The save is read on first access, so emptying the store after the restart is still in time
    // for the defaults below. Without it the previous row's members would remain.
    Preferences::DeleteAll();
    EXPECT_EQ(k.get(Save()), k.byDefault);
    k.set(Save());
    Save().Save();
    EXPECT_EQ(StoredMember(k.key), k.stored);
    Restart();
    // For soundSetting the row runs: default "true", set to false, stored as "0", read back as
    // "false".
    EXPECT_EQ(k.get(Save()), k.readBack);
  }
}

TEST_F(SaveGameTest, AFreshInstallReadsDefaultsAndStoresNothing) {
  EXPECT_EQ(Save().LanderPlatform(), 1);
  EXPECT_EQ(Save().TargetCombo(), 6);
  EXPECT_EQ(Save().ArrivalPlatform(), -1);
  EXPECT_TRUE(Save().SoundSetting());
  EXPECT_EQ(Save().CurrentCharacter(), "Max");
  EXPECT_TRUE(Save().CharacterOwned("Max"));
  // Two, because Golden counts as owned by default.
  EXPECT_EQ(Save().CoinMultiplier(), 2);
  EXPECT_TRUE(Save().InstantArrival());
  EXPECT_EQ(Save().PlayTime(), 0.0f);
  // Reading defaults must not write: neither the key nor the preferences file may appear before
  // the first Save.
  EXPECT_FALSE(Preferences::HasKey(SaveGame::PreferencesKey));
  EXPECT_FALSE(Files::Exists(Preferences::FilePath()));
  Save().Save();
  // Untouched members are left out of the text; the play time is written even when it is zero.
  EXPECT_EQ(Stored(), "{\"PlayTime\":\"0\"}");
}

TEST_F(SaveGameTest, SerialisedTextKeepsMemberOrderAndEscapes) {
  // Loose spacing and a bare number on purpose: the rewritten text has one fixed spacing, and 7
  // comes back as a quoted text. Loaded members keep their places, new ones follow in the order
  // they were set, and PlayTime is added last.
  Store("{ \"b\" : \"2\",\n \"a\": \"x\", \"coins\": 7 }");
  Save().SetLoop(3);
  // Quote, backslash and control characters below 0x20 are escaped, with the short form where JSON
  // has one; the slash, 0x7F and the two UTF-8 bytes go through unchanged.
  Save().SetArrivalCharacter("q\"b\\s/n\nr\rt\tb\bf\f\x01\x1F\x7F \xC3\xA9");
  Save().SetCoins(8);  // in place: it came with the loaded text
  Save().Save();
  EXPECT_EQ(Stored(),
            "{\"b\":\"2\", \"a\":\"x\", \"coins\":\"8\", \"loop\":\"3\", "
            "\"arrivalCharacter\":\"q\\\"b\\\\s/n\\nr\\rt\\tb\\bf\\f\\u0001\\u001f\x7F \xC3\xA9\", "
            "\"PlayTime\":\"0\"}");
}

TEST_F(SaveGameTest, ControlCharactersAndBadUtf8KeepTheSaveReadable) {
  std::string every;
  for (int c = 1; c < 0x20; ++c) every += static_cast<char>(c);
  // The zero byte is added as a counted string, because a literal would end at it.
  every += std::string(1, '\0') + "\"\\end";
  Save().SetPositionServerToken(every);
  Save().SetArrivalShip("ship\xFF\xC0");
  Save().Save();
  // With exceptions switched off, parse returns a discarded value for bad JSON, so a failure shows
  // up as a failed check and not as a throw.
  EXPECT_FALSE(nlohmann::json::parse(Stored(), nullptr, false).is_discarded());
  Restart();
  EXPECT_EQ(Save().PositionServerToken(), every);
  // Each byte that is not valid UTF-8 becomes U+FFFD, stored as EF BF BD, so two bad bytes give
  // two of them.
  EXPECT_EQ(Save().ArrivalShip(), "ship\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SaveGameTest, FloatsAreWrittenWithAPointAndReadWithEither) {
  struct Case {
    const char* stored;
    float playTime;
    const char* written;
  };
  // A comma is read as the decimal point, blanks around the number are allowed, and a text that is
  // not wholly a number counts as 0. Writing uses a point and seven digits here, so 12345.678
  // becomes 12345.68.
  const Case cases[] = {
      {"12345.678", 12345.678f, "12345.68"},
      {"12345,68", 12345.68f, "12345.68"},
      {"1,234568E+07", 12345680.0f, "1.234568E+07"},
      {"1.5e2", 150.0f, "150"},
      {" 2.5 ", 2.5f, "2.5"},
      {"12x", 0.0f, "0"},
      {"", 0.0f, "0"},
  };
  Culture comma;
  comma.DecimalSeparator = ",";
  comma.GroupSeparator = ".";
  Culture::SetCurrent(comma);  // the player's language must not change the stored text
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Store(std::string("{\"PlayTime\":\"") + c.stored + "\"}");
    EXPECT_FLOAT_EQ(Save().PlayTime(), c.playTime);
    Save().Save();
    EXPECT_EQ(StoredMember("PlayTime"), c.written);
  }
}

TEST_F(SaveGameTest, NumbersThatDoNotParseReadAsZero) {
  Store("{\"coins\":\"12x\", \"landerPlatform\":\"\", \"soundSetting\":\"yes\", \"deaths\":\" +5 \","
        " \"loop\":\"99999999999\", \"cows\":3}");
  EXPECT_EQ(Save().Coins(), 0);
  // The member is present but empty, so it reads as 0; the default of 1 is for a missing member.
  EXPECT_EQ(Save().LanderPlatform(), 0);
  EXPECT_FALSE(Save().SoundSetting());
  // Blanks and a plus sign are accepted.
  EXPECT_EQ(Save().Deaths(), 5);
  // Too large for 32 bits: the result is 0, not the nearest limit.
  EXPECT_EQ(Save().Loop(), 0);
  EXPECT_EQ(Save().Cows(), 3);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SaveGameTest, IntegerLists) {
  struct Case {
    const char* stored;
    std::vector<int32_t> values;
  };
  // Empty parts are skipped without an error, so ",5,,7" gives 5 and 7.
  const Case cases[] = {{"3,10004", {3, 10004}}, {",5,,7", {5, 7}}, {"", {}}, {"-2", {-2}}};
  for (const auto& c : cases) {
    Store(std::string("{\"skipOverPlatforms\":\"") + c.stored + "\"}");
    EXPECT_EQ(Save().SkipOverPlatforms(), c.values) << c.stored;
  }
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SaveGameTest, DatesKeepWholeSecondsOfLocalTime) {
  Save().SetLaunchTime(DateTime::Now());
  // No restart here: the fraction is already gone when the value is read back from memory, 09.75
  // becoming 09.
  const DateTime back = Save().LaunchTime();
  EXPECT_EQ(back.ToInvariantString(), "02/29/2024 14:05:09");
  EXPECT_EQ(back.Ticks() % TimeSpan::TicksPerSecond, 0);
  EXPECT_EQ(back.GetKind(), DateTime::Kind::Local);
  EXPECT_EQ(Save().SupplyBoxLandingTime().Ticks(), back.Ticks());
  // The default is the last whole second of the calendar, so it lies one second less one tick
  // below MaxTicks.
  EXPECT_EQ(Save().LaunchArrivalTime().Ticks(), DateTime::MaxTicks - (TimeSpan::TicksPerSecond - 1));
  // Arithmetic at the ends of the calendar saturates.
  EXPECT_EQ(Save().LaunchArrivalTime().AddDays(30).Ticks(), DateTime::MaxTicks);
}

TEST_F(SaveGameTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsClean) {
  // The closing brace is missing, so the whole text is unreadable although both members look
  // complete.
  const std::string corrupt = "{\"coins\":\"500\", \"loop\":\"2\"";
  Store(corrupt);
  EXPECT_EQ(Save().Coins(), 0);
  EXPECT_TRUE(log.Contains("The saved game could not be read"));
  Save().SetCoins(3);
  Save().Save();
  Restart();
  EXPECT_EQ(Save().Coins(), 3);
  // The new save has replaced the main key by now; the damaged text survives under the backup key.
  EXPECT_EQ(Preferences::GetString(SaveGame::BackupKey), corrupt);
}

TEST_F(SaveGameTest, TheNewestThreeUnreadableSavesAreKeptWithTheirDates) {
  // "{3" comes twice in a row but takes one place, so the fifth text pushes out only "{1".
  for (const char* text : {"{1", "{2", "{3", "{3", "{4"}) {
    Store(text);
    // This read is what loads the save and sets the bad text aside; Store alone does not.
    EXPECT_EQ(Save().LanderPlatform(), 1);
  }
  const std::string kept[] = {"{4", "{3", "{2"};
  for (int age = 0; age < SaveGame::KeptBackups; ++age) {
    SCOPED_TRACE(age);
    EXPECT_EQ(Preferences::GetString(SaveGame::BackupKeyOf(age)), kept[age]);
    EXPECT_EQ(Preferences::GetString(SaveGame::BackupKeyOf(age) + SaveGame::BackupTimeSuffix), Now());
  }
  EXPECT_FALSE(Preferences::HasKey(SaveGame::BackupKeyOf(SaveGame::KeptBackups)));
  // Ages count from 0 for the newest, while the number in the key is one higher.
  EXPECT_EQ(SaveGame::BackupKeyOf(1), "savegameBackup2");
}

TEST_F(SaveGameTest, ASaveThatIsNotATextIsLoggedAndKeptAside) {
  Preferences::SetInt(SaveGame::PreferencesKey, 12);
  Preferences::Save();
  Restart();
  EXPECT_EQ(Save().LanderPlatform(), 1);
  EXPECT_TRUE(log.Contains("The saved game could not be read"));
  // The integer is kept as its text.
  EXPECT_EQ(Preferences::GetString(SaveGame::BackupKey), "12");
}

TEST_F(SaveGameTest, ADeeplyNestedMemberReadsAsEmptyText) {
  // A million open brackets: a reader that recursed once per level could run out of stack. Just
  // this member is lost, and the coins beside it still read as 5.
  Store("{\"coins\":\"5\", \"arrivalShip\":" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}");
  EXPECT_EQ(Save().Coins(), 5);
  EXPECT_EQ(Save().ArrivalShip(), "");
  Save().Save();
  EXPECT_EQ(StoredMember("arrivalShip"), "");
}

TEST_F(SaveGameTest, KeysThatDifferOnlyInBadBytesAreOneMember) {
  // Both bad bytes turn into the same replacement character, so the two names become one key and
  // the second call overwrites the first.
  Save().SetCharacterOwned("x\xFF", true);
  Save().SetCharacterOwned("x\xFE", false);
  EXPECT_FALSE(Save().CharacterOwned("x\xFF"));
  Save().Save();
  Restart();
  EXPECT_FALSE(Save().CharacterOwned("x\xFF"));
  EXPECT_EQ(SaveDocument::Parse(Stored())->Size(), 2u);  // the character and the play time
}

TEST_F(SaveGameTest, WhatIsNotAnObjectIsUnreadableButEmptyTextIsAnEmptySave) {
  struct Case {
    const char* stored;
    bool error;
  };
  // A list, a bare text and a trailing comma are errors that leave a backup; an empty or blank
  // text is simply a save without members.
  const Case cases[] = {{"[1,2]", true}, {"\"text\"", true}, {"{\"a\":1,}", true}, {"", false}, {"  ", false}};
  for (const auto& c : cases) {
    log.Clear();
    Store(c.stored);
    EXPECT_EQ(Save().LanderPlatform(), 1) << c.stored;
    EXPECT_EQ(log.Errors() > 0, c.error) << c.stored;
    EXPECT_EQ(Preferences::HasKey(SaveGame::BackupKey), c.error) << c.stored;
    // Removed so that the next row's check for a backup does not find this one.
    Preferences::DeleteKey(SaveGame::BackupKey);
  }
}

TEST_F(SaveGameTest, AMemberThatDoesNotDecodeReadsItsDefaultAndTheRestStays) {
  // Month 13 and 29 February 2023 are not dates, and "x" is not a number; the coins are sound and
  // must survive.
  const std::string stored =
      "{\"launchTime\":\"13/45/2024 99:00:00\", \"coins\":\"7\", \"skipOverPlatforms\":\"3,x,5\","
      " \"nextTryCharacterAt\":\"02/29/2023 10:00:00\"}";
  Store(stored);
  EXPECT_EQ(Save().Coins(), 7);
  EXPECT_EQ(Save().LaunchTime().ToInvariantString(), "12/31/9999 23:59:59");
  EXPECT_EQ(Save().NextTryCharacterAt().ToInvariantString(), Now());  // 2023 has no 29 February
  EXPECT_EQ(Save().SkipOverPlatforms(), (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(log.Contains("\"launchTime\" is not a date"));
  EXPECT_TRUE(log.Contains("\"skipOverPlatforms\" holds entries that are not numbers"));
  // The whole original text is set aside, because the next Save drops what could not be decoded.
  EXPECT_EQ(Preferences::GetString(SaveGame::BackupKey), stored);
  Save().Save();
  // The two bad dates are gone, so they read as their defaults from now on, and the list keeps its
  // readable entries 3 and 5.
  EXPECT_EQ(Stored(), "{\"coins\":\"7\", \"skipOverPlatforms\":\"3,5\", \"PlayTime\":\"0\"}");
}

TEST_F(SaveGameTest, CoinsCrossingTheTicketPriceSetTheTicketHint) {
  // Setting coins has to work without a Game object as well.
  Save().SetCoins(100);  // no game: nobody to tell
  ::Game* game = Object::Create("Game")->AddComponent<::Game>();
  std::vector<bool> hints;
  // Each change of the game's hint, as the coins move.
  auto setCoins = [&](int32_t coins) {
    const bool before = game->TicketTutorial;
    Save().SetCoins(coins);
    if (game->TicketTutorial != before) hints.push_back(game->TicketTutorial);
  };
  struct Case {
    int32_t from, to;
    std::vector<bool> hints;
  };
  // The price is 60 and reaching it is enough: 59 -> 60 turns the hint on, 60 -> 59 turns it off,
  // and 65 -> 70 changes nothing.
  const Case cases[] = {{55, 65, {true}}, {65, 5, {false}}, {65, 70, {}}, {59, 60, {true}}, {60, 59, {false}}};
  for (const auto& c : cases) {
    setCoins(c.from);
    // Moving to the starting amount may itself cross the price; that change is not part of the
    // row.
    hints.clear();
    setCoins(c.to);
    EXPECT_EQ(hints, c.hints) << c.from << " -> " << c.to;
    EXPECT_EQ(Save().Coins(), c.to);
  }
}

TEST_F(SaveGameTest, ComboRaisesTheBestCombo) {
  int raised = 0;
  Save().OnBestComboChanged.Subscribe([&] { ++raised; });
  Save().SetCombo(7);
  Save().SetCombo(10);
  EXPECT_EQ(Save().BestCombo(), 10);
  Save().SetCombo(0);
  EXPECT_EQ(Save().Combo(), 0);
  EXPECT_EQ(Save().BestCombo(), 10);
  // Raised for 7 and for 10; the drop to 0 leaves the record alone and raises nothing.
  EXPECT_EQ(raised, 2);
}

TEST_F(SaveGameTest, DerivedTicketAndArrivalStates) {
  struct Case {
    int32_t coins;
    bool waiting;
    int32_t arrivalPlatform;
    int32_t maxPlatform;
    int64_t arrivalInSeconds;
    bool onRoute, ticketAvailable, needsCoins, arrived;
  };
  // With 60 coins a ticket is available, with 59 coins are needed, but neither holds while someone
  // is on the way or has an arrival platform. A waiting arrival is complete once its time has
  // passed; one on platform 12 counts as arrived until the highest platform goes beyond it, so 12
  // still counts and 13 does not.
  const Case cases[] = {
      {60, false, -1, 1, 0, false, true, false, false},
      {59, false, -1, 1, 0, false, false, true, false},
      {100, true, -1, 1, 60, true, false, false, false},
      {100, true, -1, 1, -1, true, false, false, true},
      {0, false, 12, 10, 0, false, false, false, true},
      {0, false, 12, 12, 0, false, false, false, true},
      {0, false, 12, 13, 0, false, false, false, false},
  };
  for (const auto& c : cases) {
    Save().SetCoins(c.coins);
    Save().SetWaitingArrival(c.waiting);
    Save().SetArrivalPlatform(c.arrivalPlatform);
    Save().SetMaxLanderPlatform(c.maxPlatform);
    // Setting drops the fraction of a second, so offsets of 60 and -1 stay clearly on either side
    // of now.
    Save().SetLaunchArrivalTime(DateTime::Now().AddSeconds(static_cast<double>(c.arrivalInSeconds)));
    EXPECT_EQ(Save().OnRoute(), c.onRoute);
    EXPECT_EQ(Save().TicketAvailable(), c.ticketAvailable);
    EXPECT_EQ(Save().NeedsCoinsForTicket(), c.needsCoins);
    EXPECT_EQ(Save().CharacterArrived(), c.arrived) << c.coins << " " << c.arrivalPlatform;
  }
  Save().SetCharacterOwned("Golden", false);
  EXPECT_FALSE(Save().DoubleCoins());
  EXPECT_EQ(Save().CoinMultiplier(), 1);
}

TEST_F(SaveGameTest, PlayTimeAccumulatesAndFoldsInAtSave) {
  Store("{\"PlayTime\":\"100\"}");
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // Called by hand after each frame: 60 frames of 1/60 s add one second to the stored 100.
    Save().Update();
  }
  EXPECT_NEAR(Save().PlayTime(), 101.0f, 1e-4f);
  Save().Save();
  EXPECT_EQ(StoredMember("PlayTime"), "101");
  // Unchanged by the save: the time folded into the text must not be counted again on top of it.
  EXPECT_NEAR(Save().PlayTime(), 101.0f, 1e-4f);
}

TEST_F(SaveGameTest, SaveHandsTheTextToTheCloudOnlyWhenThereIsOne) {
  Save().Save();  // no cloud-save manager: stored locally, nothing else
  EXPECT_EQ(quor::Services::Get().PlayGames().calls.Count("Open"), 0);
  Store("{\"PlayTime\":\"12.5\"}");
  GooglePlayManager::Create();
  Frames(1);
  GooglePlayManager::Instance().Login();
  // Gives the login a few frames to complete before the account is used.
  Frames(3);
  // The cloud holds more play time: only the force lets this save over it.
  PlayGamesService& account = quor::Services::Get().PlayGames();
  ASSERT_TRUE(account.WriteCopy(GooglePlayManager::SavedGameName, {{}, "", TimeSpan::FromSeconds(99)}));
  Save().SetCoins(4);
  Save().Save(true);
  Frames(4);
  const auto copy = account.ReadCopy(GooglePlayManager::SavedGameName);
  ASSERT_TRUE(copy);
  // The cloud receives the same text as the local store, and its play time is the 12.5 s from that
  // text, not the 99 s it replaced.
  EXPECT_EQ(GooglePlayManager::DecodeText(copy->data), Stored());
  EXPECT_DOUBLE_EQ(copy->played.TotalSeconds(), 12.5);
}

TEST_F(SaveGameTest, ACloudCopyWithMorePlayTimeIsKeptAndAdopted) {
  Store("{\"PlayTime\":\"50\", \"coins\":\"1\"}");
  // Equal play time is not newer, even though the coins differ.
  Save().NewerGame("{\"PlayTime\":\"50\", \"coins\":\"9\"}", TimeSpan::FromSeconds(50));
  EXPECT_FALSE(Save().ThereIsANewerSave);
  // These two are refused despite the 5000 s passed with them: one is not JSON and the other has
  // no PlayTime member.
  Save().NewerGame("not json", TimeSpan::FromSeconds(5000));
  Save().NewerGame("{\"coins\":\"9\"}", TimeSpan::FromSeconds(5000));
  EXPECT_FALSE(Save().ThereIsANewerSave);

  Save().NewerGame("{\"coins\":\"9\", \"PlayTime\":\"60,5\"}", TimeSpan::FromSeconds(3600));
  EXPECT_TRUE(Save().ThereIsANewerSave);
  EXPECT_TRUE(log.Contains("greater playtime from internet 50 60.5 3600"));
  // The newer copy is only held for now; the running game keeps its own values until
  // LoadNewerSave.
  EXPECT_EQ(Save().Coins(), 1);

  Save().LoadNewerSave();
  EXPECT_FALSE(Save().ThereIsANewerSave);
  EXPECT_EQ(Save().Coins(), 9);
  // Adopting writes to the store at once, without a call to Save. The play time becomes 3700,
  // which is 100 above the 3600 s handed over with the copy, not the 60.5 in its text.
  EXPECT_EQ(Stored(), "{\"coins\":\"9\", \"PlayTime\":\"3700\"}");
  Restart();
  EXPECT_EQ(Save().PlayTime(), 3700.0f);
}

TEST_F(SaveGameTest, AdoptingWithoutACopyKeepsTheLocalSave) {
  Save().SetCoins(5);
  Save().LoadNewerSave();
  EXPECT_EQ(Save().Coins(), 5);
  // With no copy held, the call logs this and leaves the 5 coins in memory as they were.
  EXPECT_TRUE(log.Contains("There is no readable cloud copy"));
}

TEST_F(SaveGameTest, ClearingForgetsEveryPreference) {
  Preferences::SetString("language", "de");
  Save().SetCoins(40);
  Save().Save();
  SaveGame::ClearSaveGame();
  // The save in memory is emptied too, before any restart; otherwise a later Save could bring the
  // 40 coins back.
  EXPECT_EQ(Save().Coins(), 0);
  // The language is not part of the saved game, yet it goes as well, because the whole preference
  // store is cleared.
  EXPECT_FALSE(Preferences::HasKey("language"));
  Restart();
  EXPECT_FALSE(Preferences::HasKey("language"));
  EXPECT_FALSE(Preferences::HasKey(SaveGame::PreferencesKey));
  EXPECT_EQ(Save().Coins(), 0);
}

}  // namespace quor::testing::save
