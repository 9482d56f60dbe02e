/*
 * Plays landings, crashes, origin shifts and world wraps against a small scene built from JSON,
 * and checks what Game does to the save, the lander and the services. The fixture loads that
 * scene, hands the lander to the game and lets tests call OnLand, Replay and Reoffset directly
 * instead of flying. What the game triggered is gathered by Called from three sources: the
 * sequences that NoteSequence writes down, the calls recorded by the services, and the toast now
 * on screen. Tests clear these with ClearCalls before the action they want to judge. Tables that
 * need a fresh world for each row run TearDown and SetUp between rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameTime.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/anim/Sequence.h"
#include "platform/anim/SequenceEvent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PlayGamesService.h"
#include "platform/services/Services.h"
#include "services/AchievementManager.h"
#include "services/AchievementMessage.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "world/Platform.h"
#include "world/ReoffsetObject.h"
#include "world/WorldGenerator.h"

namespace quor::testing::gameflow {

// Notes the sequence it sits on when that sequence starts: the combo counter's, or the fade's
// ("Intro", "Outro").
class NoteSequence : public SequenceEvent {
 public:
  // Static because the scene loader creates these events from JSON and no test can hand them a
  // pointer. It points into the running fixture, so it is set for the length of one test and is
  // null otherwise.
  inline static std::vector<std::string>* Journal = nullptr;
  void OnTrigger() override {
    if (Journal) Journal->push_back("play " + GetSequence()->GetObject().Name());
  }
};
QUOR_SEQUENCE_EVENT(NoteSequence);

// Children named after the sequences they carry, each saying when it is played.
std::string NotedSequences(std::initializer_list<const char*> names) {
  // The entries are joined by commas without enclosing brackets, so the result can be placed
  // straight inside a "children" array. The "Type" text spells out the namespace and class of
  // NoteSequence and has to change with them.
  std::string sequences;
  for (const char* name : names) {
    sequences += std::string(sequences.empty() ? "" : ",") + R"({"name": ")" + name +
                 R"(", "components": [{"type": "quor.Sequence", "Length": 2, "Events": [{"Type": "quor.testing.gameflow.NoteSequence"}]}]})";
  }
  return sequences;
}

// The interface root with the toast, the fade and a combo counter whose sequences say when they
// are played.
std::string GuiRoot() {
  // The view and camera references are paths from the root object, such as "Gui/Fade", so renaming
  // an object here means changing the path that points to it.
  return R"({"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera", "Views": "Gui/Views"}], "children": [
      {"name": "GuiCamera", "position": [0, 0, -15], "components": [{"type": "quor.Camera", "Orthographic": true,
        "OrthographicSize": 5, "ClearFlags": 1, "CullingMask": 32}]},
      {"name": "Views", "components": [{"type": "GuiViews", "ComboCounter": "Gui/ComboCounter", "Fade": "Gui/Fade"}]},
      {"template": "AchievementMessage"},
      {"name": "Fade", "components": [{"type": "GuiView"}], "children": [)" +
         NotedSequences({"Intro", "Outro"}) + R"(]},
      {"name": "ComboCounter", "components": [{"type": "ComboCounterView"}], "children": [)" +
         NotedSequences({"Count", "HighScoreCount", "AchievementCount"}) + "]}]}";
}

// Platform n lies at x = Xs[n - 1] with its deck top at y 0.
constexpr float Xs[] = {0, 10, 20, 30, 100, 110, 130, 123, 140, 150};

// Loads the "Flow" scene anew for each test and gives tests short ways to land and to ask what
// happened. Xs is not in rising order on purpose of the skip test: platform 7 lies at 130 but
// platform 8 at 123, which puts 8 just 23 units from platform 5 at 100.
class GameFlowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ClearCalls();
    std::string list = R"({"Values": [)";
    for (size_t i = 0; i < std::size(Xs); ++i) {
      list += std::string(i ? "," : "") + R"({"Position": [)" + std::to_string(Xs[i]) + ", 0, 0]}";
    }
    // Overlay, template and scene are registered before LoadNow, because the scene refers to the
    // first two by name: "PrePosition" to the list of positions and "DefaultPlatform" to the
    // template.
    Overlay("resources/FlowPlatforms.json", list + "]}");
    Template("DefaultPlatform", R"({"name": "DefaultPlatform", "components": [{"type": "Platform"}]})");
    Scene("Flow", R"({"objects": [)" + GuiRoot() + R"(,
      {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp", "MainCamera": "Rig",
                                        "DefaultPlatform": {"template": "DefaultPlatform"}},
                                       {"type": "Achievements.AchievementManager"}]},
      {"name": "World", "components": [{"type": "WorldGenerator", "PlatformGenerator": "World/Platforms"}],
       "children": [{"name": "Platforms", "components": [{"type": "PlatformGenerator", "PrePosition": "FlowPlatforms"}]}]},
      {"name": "Rig", "position": [0, 5, -40], "components": [{"type": "MainCamera"}],
       "children": [{"name": "Camera", "components": [{"type": "quor.Camera"}, {"type": "CameraHorizontalFov"}]}]},
      {"name": "Max", "layer": "Lander", "components": [
        {"type": "quor.RigidBody", "Constraints": 120, "UseGravity": false},
        {"type": "quor.CapsuleCollider", "Center": [0, 1, 0], "Radius": 0.5, "Height": 2},
        {"type": "Lander"}]}]})");
    // Set before the scene loads, so that sequences starting in the very first frame already have
    // somewhere to write.
    NoteSequence::Journal = &calls;
    engine().Scenes().LoadNow("Flow");
    game = Object::FindFirst<GameWithoutStartUp>();
    lander = Object::FindFirst<Lander>();
    game->CurrentLander = lander;
    game->OnPlatform = true;
    Frames(1);
    // The counter's own first frame plays "Count"; only what the game asks counts.
    calls.clear();
  }
  void TearDown() override {
    // Cleared before the engine goes down, since the static pointer would otherwise outlive the
    // fixture that owns the list.
    NoteSequence::Journal = nullptr;
    EngineTest::TearDown();
  }

  // The sequences played, the analytics events sent, as "land 5 after 0" or their names,
  // the achievements reported ("achieve Combo6") and the skip-over toast on screen.
  bool Called(const std::string& s) const {
    // The list is built afresh from a copy on each call, so asking twice does not pile up entries.
    // The order of events across the sources is lost, so only whether something happened can be
    // asked, not when.
    std::vector<std::string> all = calls;
    for (const auto& call : Services::Get().PlayGames().calls.Calls()) {
      if (call.name != "ReportProgress") continue;
      for (const auto& [type, id] : Achievements::AndroidAchievements::Ids()) {
        // The space after the id keeps an id from matching a longer one that begins with the same
        // characters.
        if (call.args.rfind(id + " ", 0) == 0) all.push_back(std::string("achieve ") + Achievements::NameOf(type));
      }
    }
    // The toast is read as it stands now, not from a record: one that has already gone is not
    // found, and one with another text does not count.
    const AchievementMessage* toast = AchievementMessage::Find();
    if (toast && toast->Visible && toast->Text && toast->Text->ActualText() == ScriptLocalization::SkipOver()) {
      all.push_back("skip-over toast");
    }
    for (const auto& e : Services::Get().Analytics().Events()) {
      if (e.name == "land" && e.parameters) {
        const auto& p = *e.parameters;
        // Cuts the 8 letters of "platform" from the value: "platform5" with 0 tries becomes "land
        // 5 after 0".
        all.push_back("land " + std::get<std::string>(p.at("platform")).substr(8) + " after " +
                      std::to_string(std::get<int32_t>(p.at("tries"))));
      } else {
        all.push_back(e.name);
      }
    }
    return std::find(all.begin(), all.end(), s) != all.end();
  }
  void ClearCalls() {
    calls.clear();
    Services::Get().Analytics().ClearEvents();
    Services::Get().PlayGames().calls.Clear();
    // The toast has to be hidden as well, because Called looks at the screen and would report one
    // left over from an earlier landing.
    if (AchievementMessage* toast = AchievementMessage::Find()) toast->Hide();
  }

  // A platform component numbered n, as the generator would place it.
  Platform* PlatformNumber(int n) {
    // Two calls with the same n make two objects with an equal Index, so repeated landings on one
    // number work without a generated world.
    Object* o = Object::Create("P" + std::to_string(n));
    auto* p = o->AddComponent<Platform>();
    p->Index = n;
    return p;
  }

  // Lands on platform n with the lander standing at local x `x`.
  void LandOn(int n, float x) {
    // The position is set before OnLand. It is local to the shifted origin, so the place in the
    // world is x plus the game's Offset.
    lander->GetTransform().SetPosition({x, 1, 0});
    game->OnLand(PlatformNumber(n));
  }

  SaveGame& save() { return SaveGame::Instance(); }

  GameWithoutStartUp* game = nullptr;
  Lander* lander = nullptr;
  std::vector<std::string> calls;
};

// A landing adds one to the combo only when a supply box has been collected. Reaching the target,
// 5 + 1 = 6, makes 6 the new start and 12 the next target; past the table the target doubles, 360
// to 720. Passing the best plays HighScoreCount instead of Count, but just while the bested flag
// is still false.
TEST_F(GameFlowTest, LandingOnANewPlatformAdvancesTheComboByTheRules) {
  struct Case {
    const char* name;
    int supplyBoxes, combo, target, best;
    bool bested;
    int expectedCombo, expectedTarget, expectedStart;
    std::vector<std::string> expectedCalls;  // all of these, among others
    std::vector<std::string> absentCalls;
  };
  const Case cases[] = {
      {"no supply box yet", 0, 0, 6, 0, false, 0, 6, 0, {"land 5 after 0"}, {"play Count", "play AchievementCount"}},
      {"reaching the first target", 1, 5, 6, 5, true, 6, 12, 6, {"play Count", "play AchievementCount", "achieve Combo6"}, {}},
      {"first beat of a best above 4", 1, 5, 6, 5, false, 6, 12, 6, {"play HighScoreCount"}, {"play Count"}},
      {"beyond the table the target doubles", 1, 359, 360, 400, false, 360, 720, 360, {"achieve Combo360", "play AchievementCount"}, {"play HighScoreCount"}},
      {"between targets", 1, 7, 12, 20, false, 8, 12, 0, {}, {"play AchievementCount"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene and save for each row, so neither toasts, events nor a pending bonus reach the
    // next one. SetUp also replaces game and lander, so pointers taken from them earlier must not
    // be kept.
    TearDown();
    SetUp();
    save().SetLanderPlatform(4);
    save().SetSupplyBoxCount(c.supplyBoxes);
    for (int i = 0; i <= c.best; ++i) save().SetCombo(i);  // raises the best as it goes
    // Brings the combo back down after the loop has raised the best. The flag and the target are
    // written after this, so the row's values are the last ones set.
    save().SetCombo(c.combo);
    save().SetBestedCombo(c.bested);
    save().SetTargetCombo(c.target);
    save().SetTargetStartCombo(0);
    save().SetCoins(0);
    LandOn(5, 0.0f);
    EXPECT_EQ(save().Combo(), c.expectedCombo);
    EXPECT_EQ(save().TargetCombo(), c.expectedTarget);
    EXPECT_EQ(save().TargetStartCombo(), c.expectedStart);
    EXPECT_EQ(save().LanderPlatform(), 5);
    for (const auto& s : c.expectedCalls) EXPECT_TRUE(Called(s)) << s;
    for (const auto& s : c.absentCalls) EXPECT_FALSE(Called(s)) << s;
    // A start other than 0 marks the rows that reached a target and so earn the bonus. At 60
    // frames a second, 60 frames are 1 s, before the 1.3 s are over, and 30 more make 1.5 s.
    if (c.expectedStart != 0) {
      Frames(60);
      EXPECT_EQ(save().Coins(), 0) << "the bonus waits 1.3 s";
      Frames(30);
      EXPECT_EQ(save().Coins(), GameVars::CoinsPerComboTarget);
      // The restart shows that the coins come from storage and not just from memory.
      Restart();
      EXPECT_EQ(SaveGame::Instance().Coins(), GameVars::CoinsPerComboTarget) << "the bonus is saved";
    }
  }
}

// The reward depends on a key made of the start platform and the loop. From 5 at x 100 to 7 at x
// 130 is 30 units and pays 9 coins, once for each loop. Every landing moves the saved platform, so
// it is put back to 5 before the next skip.
TEST_F(GameFlowTest, SkippingPlatformsPaysOncePerStartPlatformAndLoop) {
  save().SetSupplyBoxCount(1);
  save().SetCoins(0);
  save().SetLanderPlatform(5);
  // 5 -> 7 with the resting places 30 apart: 9 coins and the key stored.
  LandOn(7, 0.0f);
  EXPECT_EQ(save().Coins(), 9);
  EXPECT_TRUE(Called("skip-over toast"));
  EXPECT_TRUE(Called("achieve SkipOver"));
  ClearCalls();
  // The same skip again in the same loop pays nothing and shows nothing.
  save().SetLanderPlatform(5);
  LandOn(7, 0.0f);
  EXPECT_EQ(save().Coins(), 9);
  EXPECT_FALSE(Called("skip-over toast"));
  // In the next loop the key differs.
  save().SetLanderPlatform(5);
  save().SetLoop(1);
  LandOn(7, 0.0f);
  EXPECT_EQ(save().Coins(), 18);
  // 5 -> 8 lies exactly 23 units on: no coins and no key, so a later skip from 5 may pay.
  ClearCalls();
  // A loop not used so far, so no key from the earlier skips can be the reason that nothing is
  // paid. The skip from 5 to 7 that follows raises 18 to 27, which it could not do if the landing
  // on 8 had stored the key.
  save().SetLoop(2);
  save().SetLanderPlatform(5);
  LandOn(8, 0.0f);
  EXPECT_EQ(save().Coins(), 18);
  EXPECT_TRUE(Called("skip-over toast"));
  save().SetLanderPlatform(5);
  LandOn(7, 0.0f);
  EXPECT_EQ(save().Coins(), 27);
}

TEST_F(GameFlowTest, LandingWhereItTookOffOnlyResetsTheTries) {
  save().SetLanderPlatform(5);
  save().SetSupplyBoxCount(1);
  save().SetCombo(3);
  save().SetCoins(10);
  // This crash counts as a try and resets the combo, which is why the combo is set to 3 again
  // below. ClearCalls then drops whatever the crash itself reported.
  game->Replay(0.0f);
  Frames(2);
  ClearCalls();
  save().SetCombo(3);
  LandOn(5, 0.0f);
  EXPECT_EQ(save().Combo(), 3);
  EXPECT_EQ(save().Coins(), 10);
  EXPECT_FALSE(Called("land 5 after 1"));
  // The landing on 5 sends no event, so the reset is seen at the next new platform: "after 0",
  // where the earlier crash would have made it "after 1".
  save().SetLanderPlatform(5);
  LandOn(6, 0.0f);
  EXPECT_TRUE(Called("land 6 after 0")) << "the tries were reset by the landing on 5";
}

TEST_F(GameFlowTest, TheLastPlatformGivesInfiniteFuelUntilTheNextLanding) {
  save().SetLanderPlatform(9);
  LandOn(GameVars::LastPlatform, 0.0f);
  EXPECT_TRUE(lander->InfiniteFuel);
  // A number beyond the last platform is used, so the flag must follow from equality with
  // LastPlatform, not from having reached at least that number.
  LandOn(GameVars::LastPlatform + 1, 0.0f);
  EXPECT_FALSE(lander->InfiniteFuel);
}

// Offset plus local x names the same place before and after a shift: 37.5 with a shift of 38
// leaves the lander at -0.5. Halves go to the even neighbour, 36.5 to 36 and -2.5 to -2. The row
// with 0.8 expects no shift at all, although 0.8 is nearer to 1.
TEST_F(GameFlowTest, ShiftsOfTheOriginRoundHalvesToEvenAndMoveEveryFollower) {
  struct Case {
    float x;
    int shift;
  };
  const Case cases[] = {{37.5f, 38}, {36.5f, 36}, {0.8f, 0}, {-2.5f, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Object* marker = Object::Create("Marker");
    marker->GetTransform().SetPosition({100, 0, 0});
    marker->AddComponent<ReoffsetObjectWithoutStart>();
    // The offset and the camera carry over from row to row, so each row measures its change from
    // the values found here.
    const int before = game->Offset;
    const glm::vec3 rig = game->MainCamera->GetTransform().Position();
    lander->GetTransform().SetPosition({c.x, 1, 0});
    game->Reoffset();
    EXPECT_EQ(game->Offset - before, c.shift);
    EXPECT_FLOAT_EQ(marker->GetTransform().Position().x, 100.0f - c.shift);
    EXPECT_FLOAT_EQ(lander->GetTransform().Position().x, c.x - c.shift) << "the lander follows too";
    EXPECT_FLOAT_EQ(game->MainCamera->GetTransform().Position().x, rig.x - c.shift);
    Object::Destroy(marker);
    Frames(1);
  }
}

TEST_F(GameFlowTest, PassingAnEndOfTheWorldWrapsWithoutMovingTheLanderAndCountsALoopOnlyForwards) {
  Object* near = Object::Create("Near");
  near->GetTransform().SetPosition({3, 0, 0});
  near->AddComponent<ReoffsetObjectWithoutStart>();
  Object* far = Object::Create("Far");
  far->GetTransform().SetPosition({-60000, 0, 0});
  far->AddComponent<ReoffsetObjectWithoutStart>();
  game->OnPlatform = false;
  game->Offset = GameVars::LoopEnd - 10;
  lander->GetTransform().SetPosition({9.9f, 1, 0});
  Frames(1);
  EXPECT_EQ(game->Offset, GameVars::LoopEnd - 10) << "not there yet";
  lander->GetTransform().SetPosition({10.0f, 1, 0});
  Frames(1);
  EXPECT_EQ(game->Offset, GameVars::LoopEnd - 10 - (GameVars::LoopEnd - GameVars::LoopStart));
  EXPECT_FLOAT_EQ(lander->GetTransform().Position().x, 10.0f);
  EXPECT_FLOAT_EQ(near->GetTransform().Position().x, 3.0f);
  EXPECT_LE(std::abs(far->GetTransform().Position().x), 65365.0f) << "folded within half a loop";

  // Back over the start: the loop flag is cleared, so the next landing counts no loop.
  game->Offset = GameVars::LoopStart;
  // Offset plus x is now 5.5 before LoopStart, so the offset goes up by one loop to LoopEnd. This
  // also undoes the forward pass above, which had no landing yet.
  lander->GetTransform().SetPosition({-5.5f, 1, 0});
  Frames(1);
  EXPECT_EQ(game->Offset, GameVars::LoopEnd);
  save().SetLanderPlatform(3);
  LandOn(4, -5.5f);
  EXPECT_EQ(save().Loop(), 0);

  // Forward over the end, then a landing: one loop more and the win reported.
  game->Offset = GameVars::LoopEnd;
  // The offset alone already equals LoopEnd, so x 0 is enough to wrap.
  lander->GetTransform().SetPosition({0.0f, 1, 0});
  Frames(1);
  save().SetLanderPlatform(9);
  LandOn(1, 0.0f);
  EXPECT_EQ(save().Loop(), 1);
  EXPECT_TRUE(Called("achieve WinGame"));
}

TEST_F(GameFlowTest, ACrashAfterPassingTheEndPutsTheLanderBackBehindItAndCountsNoLoop) {
  save().SetLanderPlatform(9);
  game->OnPlatform = false;
  game->Offset = GameVars::LoopEnd;
  lander->GetTransform().SetPosition({0.0f, 1, 0});
  Frames(1);  // over the end: the next landing would count a loop
  lander->Reset();
  // The sum is compared because offset and local x may share out the distance in different ways.
  // Platform 9 is Xs[8], so the lander has to stand at 140 in the world, back in the loop it came
  // from.
  EXPECT_NEAR(lander->GetTransform().Position().x + static_cast<float>(game->Offset), Xs[8], 1e-3f);
  LandOn(9, lander->GetTransform().Position().x);
  EXPECT_EQ(save().Loop(), 0);
  EXPECT_FALSE(Called("achieve WinGame"));
}

// The saved position is platform 40 in loop 2. A higher number, such as 9000, can only have been
// visited one loop earlier, so the loop drops to 1; 30 stays in loop 2. Numbers outside the world
// are clamped and logged as an error, and the clamped number decides the loop: 20000 becomes 10001
// and loop 1.
TEST_F(GameFlowTest, GoingBackToAPlatformOfThePreviousLoop) {
  struct Case {
    int to;
    int platform;
    int loop;
    bool error;
  };
  const Case cases[] = {{9000, 9000, 1, false}, {30, 30, 2, false}, {0, 1, 2, true}, {20000, 10001, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Errors are counted per row, so the log must not keep those of the row before.
    log.Clear();
    save().SetLanderPlatform(40);
    save().SetLoop(2);
    game->GoBackToPlatform(c.to);
    EXPECT_EQ(save().LanderPlatform(), c.platform);
    EXPECT_EQ(save().Loop(), c.loop);
    EXPECT_EQ(log.Errors(), c.error ? 1 : 0);
    Frames(2);
  }
}

// Each coin picked up in flight adds 2, so 10 becomes 16 and the crash brings it back to 10. With
// the camera 80 away from its target the lander is put back without the fade; at 150 the Intro
// sequence plays first.
TEST_F(GameFlowTest, ACrashTakesBackTheFlightsCoinsAndPutsTheLanderBackAtOnceOrBehindTheFade) {
  struct Case {
    float cameraDistance;
    bool fade;
  };
  const Case cases[] = {{80.0f, false}, {150.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraDistance);
    TearDown();
    SetUp();
    save().SetLanderPlatform(2);
    save().SetCoins(10);
    save().SetCombo(4);
    for (int i = 0; i < 3; ++i) game->PickedUpCoin(nullptr);
    EXPECT_EQ(save().Coins(), 16);
    // Let the generator place platform 2 first.
    game->Ready = false;
    lander->GetTransform().SetPosition({10, 1, 0});
    WorldGenerator& world = WorldGenerator::Instance();
    // The range from -20 to 40 takes in platform 2 at x 10, the saved platform to which the lander
    // must return.
    world.PlatformGenerator->Generate(world, -20, 40);
    ASSERT_NE(world.GetInstance(2), nullptr);
    MainCamera& rig = *game->MainCamera;
    rig.GetTransform().SetPosition(rig.Target() + glm::vec3(0, c.cameraDistance, 0));
    game->OnPlatform = false;
    game->Replay(0.66f);
    // 30 frames are 0.5 s, still inside the 0.66 s of waiting; 20 more make about 0.83 s and the
    // crash has been carried out.
    Frames(30);
    EXPECT_EQ(save().Deaths(), 0) << "the replay waits 0.66 s";
    Frames(20);
    EXPECT_EQ(save().Deaths(), 1);
    EXPECT_EQ(save().Coins(), 10);
    EXPECT_EQ(save().Combo(), 0);
    EXPECT_EQ(Called("play Intro"), c.fade) << "the fade covers the reset";
    // Behind the fade the lander comes back some frames later, so up to 10 more are allowed,
    // stopping as soon as it stands on the platform.
    for (int i = 0; i < 10 && !game->OnPlatform; ++i) Frames(1);
    EXPECT_TRUE(game->OnPlatform);
    EXPECT_NEAR(lander->GetTransform().Position().x, Xs[1], 1e-3f);
    Restart();
    EXPECT_EQ(SaveGame::Instance().Coins(), 10) << "saved";
  }
}

TEST_F(GameFlowTest, FocusWithMoreThanATicketsCoinsIsReported) {
  struct Case {
    int coins;
    bool reported;
  };
  // The count must be above 60: exactly 60 reports nothing.
  for (const Case c : {Case{61, true}, Case{60, false}}) {
    ClearCalls();
    save().SetCoins(c.coins);
    game->OnApplicationFocus(true);
    EXPECT_EQ(Called("ticket.gotfunds"), c.reported) << c.coins;
  }
}

// A crash reports the combo rounded down to tens, 27 as "combo20" and 2 as "combo0", and nothing
// for a combo of 1 or 0. Landings are thinned out at higher numbers: 7 and 600 are sent, 51 is
// not, and 10001 is sent as the last platform.
TEST_F(GameFlowTest, EveryAnalyticsEventOfTheGameCarriesItsNameAndParameters) {
  using Params = std::optional<AnalyticsService::Parameters>;
  struct Event {
    std::string name;
    Params params;
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<Event> sent;
  };
  // Both helpers read game and lander through the fixture each time they run, so they use the
  // objects of the newest SetUp although they were made before it.
  auto crash = [&](int combo) {
    save().SetCombo(combo);
    game->Replay(0.0f);
    Frames(2);
  };
  auto land = [&](int from, int to) {
    save().SetLanderPlatform(from);
    LandOn(to, 0.0f);
  };
  using P = AnalyticsService::Parameters;
  const Case cases[] = {
      {"a crash with combo 27", [&] { crash(27); }, {{"combo", P{{"combo", std::string("combo20")}}}}},
      {"a crash with combo 2", [&] { crash(2); }, {{"combo", P{{"combo", std::string("combo0")}}}}},
      {"a crash with combo 1", [&] { crash(1); }, {}},
      {"two crashes then a new platform",
       [&] {
         crash(0);
         crash(0);
         land(5, 7);
       },
       {{"land", P{{"platform", std::string("platform7")}, {"tries", 2}}}}},
      {"a thinned-out platform", [&] { land(50, 51); }, {}},
      {"a platform at a step of the thinning", [&] { land(599, 600); }, {{"land", P{{"platform", std::string("platform600")}, {"tries", 0}}}}},
      {"the last platform", [&] { land(10000, 10001); }, {{"land", P{{"platform", std::string("platform10001")}, {"tries", 0}}}}},
      {"the saved platform again", [&] { land(7, 7); }, {}},
      {"focus with funds",
       [&] {
         save().SetCoins(61);
         game->OnApplicationFocus(true);
       },
       {{"ticket.gotfunds", std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ClearCalls();
    c.act();
    const auto& events = Services::Get().Analytics().Events();
    // The exact count rules out additional events and has to stop the test on a mismatch, since
    // the loop below indexes both lists together.
    ASSERT_EQ(events.size(), c.sent.size());
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].name, c.sent[i].name);
      EXPECT_EQ(events[i].parameters, c.sent[i].params);
    }
  }
}

TEST(MilestoneWindowTest, MilestonesLoadFromAThousandBehindToTwoThousandAheadAndJustIntoTheNextLoop) {
  struct Case {
    float ahead;
    bool loaded;
  };
  // Both ends belong to the window. A large negative distance means the milestone lies in the next
  // loop: with half a loop of about 65365, a loop is about 130730, so -130000 is some 730 units
  // ahead of the lander.
  const Case cases[] = {{2000.0f, true}, {2000.5f, false}, {-1000.0f, true}, {-1000.5f, false},
                        {-130000.0f, true}, {0.0f, true}, {5000.0f, false}};
  for (const Case& c : cases) EXPECT_EQ(Game::MilestoneInWindow(c.ahead), c.loaded) << c.ahead;
}

}  // namespace quor::testing::gameflow

namespace quor::testing::gameflow {

TEST_F(GameFlowTest, FadeTimeEasesTheTutorialSlotOnRealTime) {
  using P = GameTime::SlowMoPriority;
  // The time scales are shared state outside the scene, so the test starts from normal speed and
  // puts it back at the end.
  GameTime::NormalSpeedAll();
  auto fade = game->StartRoutine(game->FadeTime(0.09f, 0.2f, 0.3f));
  EXPECT_TRUE(fade.IsRunning());
  Frames(9);  // 0.15 s of real time, halfway
  EXPECT_NEAR(GameTime::GetTimeScale(P::Tutorial), 1.0f + (0.09f - 1.0f) * 0.5f, 0.05f);
  // 19 frames in all are about 0.32 s, just past the length of 0.3 s. A fade that ran on scaled
  // time would still be under way here.
  Frames(10);
  EXPECT_FALSE(fade.IsRunning()) << "slow motion does not slow the fade";
  EXPECT_FLOAT_EQ(GameTime::GetTimeScale(P::Tutorial), 0.09f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.09f);

  game->StartRoutine(game->FadeTime(1.0f, 1.0f, 0.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(GameTime::GetTimeScale(P::Tutorial), 1.0f) << "a length of 0 sets the targets at once";
  GameTime::NormalSpeedAll();
}

}  // namespace quor::testing::gameflow
