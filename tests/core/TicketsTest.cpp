/*
 * Plays the ticket cycle on a small stage built from inline JSON. Paying in the launch menu marks
 * the save as waiting, a following frame turns that into an arrival platform and character, and
 * later frames set the ship down if its place is in view. Landing at the ship or beyond it then
 * hands the character over and clears the arrival from the save. The steps share the save as their
 * state, so a test that needs a ship calls Arrive first and then runs further frames to have it
 * placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/CharacterGetView.h"
#include "collection/Characters.h"
#include "core/Arrival.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/LaunchMenu.h"
#include "core/SaveGame.h"
#include "interface/ArrivalHUDView.h"
#include "interface/ArrivalMessageView.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/ArrivalHUDView.h"
#include "interface/ArrivalMessageView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "interface/GuiViews.h"
#include "interface/TutorialTicketView.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Services.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "support/GuiScene.h"
#include "world/Platform.h"

namespace quor::testing::tickets {

// Platforms 1..6 at x 0, 10, 20, ... with their decks at y 0, over a floor at y -2.
class TicketsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Clears what was recorded before, so that Sent counts just the events of the running test.
    Services::Get().Analytics().ClearEvents();
    // Ann and Bob are the only characters a normal draw can bring. Max is the default, Golden and
    // Orbeck have special roles, Cid asks for six earlier characters and Dot is disabled. A new
    // entry without such a limit would break the tests that expect one of the two.
    Overlay("resources/Characters.json", R"({"DefaultCharacter": "Max", "DoubleCoinCharacter": "Golden",
      "InstantArrivalCharacter": "Orbeck", "SerializeList": [
      {"Name": "Max", "Scene": "scenes/MaxLander.json", "World": "W"},
      {"Name": "Golden", "Scene": "scenes/GoldenLander.json", "World": "W"},
      {"Name": "Orbeck", "Scene": "scenes/OrbeckLander.json", "World": "W"},
      {"Name": "Ann", "Scene": "scenes/AnnLander.json", "World": "W"},
      {"Name": "Bob", "Scene": "scenes/BobLander.json", "World": "W"},
      {"Name": "Cid", "Scene": "scenes/CidLander.json", "World": "W", "MinPreviousCharacters": 6},
      {"Name": "Dot", "Scene": "scenes/DotLander.json", "World": "W", "Enabled": false}]})");
    // No event runs by default, so arrivals use the standard ship. The event test lays its own
    // list over this one before it calls Arrive.
    Overlay("resources/EventCharactersList.json", R"({"list": []})");
    // The gap between x 30 and x 140 matters: platforms 3 and 4 are near the camera's start, while
    // platform 5 is far enough away to be out of view.
    Overlay("resources/TicketPlatforms.json", R"({"Values": [{"Position": [0, 0, 0]}, {"Position": [10, 0, 0]},
      {"Position": [20, 0, 0]}, {"Position": [30, 0, 0]}, {"Position": [140, 0, 0]}, {"Position": [150, 0, 0]}]})");
    Template("DefaultPlatform", R"({"name": "DefaultPlatform", "components": [{"type": "Platform"}]})");
    // The reference has the same name as the one in the standard ship but another height and
    // parent, so a test has to look at the parent to tell them apart.
    Template("PartyShip", R"({"name": "PartyShip", "children": [{"name": "HUDReference", "position": [0, 3, 0]}]})");
    // The floor is centred at y -3 and is 2 high, which puts its top at y -2, where a ship comes
    // to rest. The Arrival object starts at x -1000, far from the platforms, and goes back there
    // after a handover.
    Scene("Tickets", R"({"objects": [
      {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp", "MainCamera": "Rig",
                                        "DefaultPlatform": {"template": "DefaultPlatform"}}]},
      {"name": "World", "components": [{"type": "WorldGenerator", "PlatformGenerator": "World/Platforms"}],
       "children": [{"name": "Platforms", "components": [{"type": "PlatformGenerator", "PrePosition": "TicketPlatforms"}]}]},
      {"name": "Floor", "position": [0, -3, 0], "components": [{"type": "quor.BoxCollider", "Size": [1000, 2, 20]}]},
      {"name": "Rig", "position": [0, 5, -40], "components": [{"type": "MainCamera", "Camera": "Rig/Camera"}],
       "children": [{"name": "Camera", "components": [{"type": "quor.Camera"}, {"type": "CameraHorizontalFov"}]}]},
      {"name": "Arrival", "position": [-1000, -1000, 1.5],
       "components": [{"type": "Arrival", "HUDReference": "Arrival/Ship/HUDReference", "Content": "Arrival/Ship",
                       "AlternateContent": "Arrival/Alternate"}],
       "children": [{"name": "Ship", "children": [{"name": "HUDReference", "position": [0, 7, 0]}]}, {"name": "Alternate"}]},
      {"name": "Max", "layer": "Lander", "components": [
        {"type": "quor.RigidBody", "Constraints": 120, "UseGravity": false},
        {"type": "quor.CapsuleCollider", "Center": [0, 1, 0], "Radius": 0.5, "Height": 2},
        {"type": "Lander"}]}]})");
    // References are paths through the object names, so "Gui/ArrivalHUD/Tap" works only while Tap
    // is nested under ArrivalHUD. The tests click Tap to accept a ship and Pay to buy a ticket.
    const std::string views =
        R"({"name": "Views", "components": [{"type": "GuiViews", "ArrivalHUD": "Gui/ArrivalHUD",
             "ArrivalMessage": "Gui/ArrivalMessage", "CharacterGet": "Gui/CharacterGet", "LaunchMenu": "Gui/LaunchMenu",
             "TutorialTicket": "Gui/TutorialTicket", "CreditCounter": "Gui/CreditCounter"}]},)" +
        ViewJson("ArrivalHUD", "ArrivalHUDView", 500, 300, 100, 100,
                 R"("Button": "Gui/ArrivalHUD/Tap", "Track": "Gui/ArrivalHUD/Marker")",
                 R"({"name": "Marker", "components": [{"type": "GuiTrack"}]}, )" +
                     ViewJson("Tap", "GuiButton", 500, 300, 100, 100)) +
        "," + ViewJson("ArrivalMessage", "ArrivalMessageView", 500, 100, 100, 50) + "," +
        ViewJson("CharacterGet", "CharacterGetView", 500, 300, 300, 300) + "," +
        ViewJson("TutorialTicket", "TutorialTicketView", 100, 500, 100, 50, "", R"({"name": "Look"})") + "," +
        ViewJson("CreditCounter", "CreditCounterView", 100, 560, 100, 50, R"("Button": "Gui/CreditCounter/Button")",
                 ViewJson("Button", "GuiButton", 100, 560, 100, 50)) + "," +
        ViewJson("LaunchMenu", "LaunchMenu", 500, 300, 300, 300, R"("StandardLaunch": "Gui/LaunchMenu/Pay")",
                 ViewJson("Pay", "GuiButton", 500, 300, 100, 50));
    Scene("Gui", GuiSceneJson(1000, 600, views, R"("Views": "Gui/Views")"));
    engine().Scenes().LoadNow("Tickets");
    engine().Scenes().LoadNow("Gui");
    game = Object::FindFirst<GameWithoutStartUp>();
    // The game's state is filled in by hand before the first frame: a lander to fly, standing on a
    // platform, ready to play.
    game->CurrentLander = Object::FindFirst<Lander>();
    game->OnPlatform = true;
    game->Ready = true;
    Frames(1);
  }

  int Sent(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a matching name and 0 otherwise.
    for (const auto& e : Services::Get().Analytics().Events()) n += e.name == name;
    return n;
  }
  // Makes a platform that carries just an index, so a test can report a landing to OnLand without
  // flying the lander there.
  Platform* PlatformNumber(int n) {
    auto* p = Object::Create("P" + std::to_string(n))->AddComponent<Platform>();
    p->Index = n;
    return p;
  }
  // A paid ticket with the best platform `best`, arrived in the next frame.
  void Arrive(int best) {
    // Best and current platform are set alike, and the coins cover exactly one ticket. The launch
    // has to succeed for a ship to come. A failed ASSERT leaves this helper only, and the calling
    // test goes on.
    save().SetMaxLanderPlatform(best);
    save().SetLanderPlatform(best);
    save().SetCoins(GameVars::StandardLaunchCost);
    ASSERT_TRUE(Gui::Views()->LaunchMenu->Launch({}, GameVars::StandardLaunchCost));
    Frames(2);
  }
  ArrivalHUDView& hud() { return *Gui::Views()->ArrivalHUD; }
  Arrival& arrival() { return Arrival::Instance(); }
  SaveGame& save() { return SaveGame::Instance(); }

  GameWithoutStartUp* game = nullptr;
};

TEST_F(TicketsTest, PayingTakesTheCoinsOnceAndTooFewCoinsDoNothing) {
  LaunchMenu& menu = *Gui::Views()->LaunchMenu;
  struct Case {
    int coins;
    bool paid;
    int coinsAfter;
  };
  // The price is 60, so 59 is refused and 60 leaves 0. The order of the cases counts: the third
  // sets the waiting flag that makes the fourth refuse 75 coins, although they would be enough.
  for (const Case c : {Case{59, false, 59}, Case{0, false, 0}, Case{60, true, 0}, Case{75, false, 75}}) {
    // The last case: a ticket is already paid for, so a second press pays nothing.
    save().SetCoins(c.coins);
    const int launches = save().Launches();
    EXPECT_EQ(menu.Launch({}, GameVars::StandardLaunchCost), c.paid) << c.coins;
    EXPECT_EQ(save().Coins(), c.coinsAfter) << c.coins;
    EXPECT_EQ(save().Launches(), launches + (c.paid ? 1 : 0)) << c.coins;
  }
  EXPECT_TRUE(save().WaitingArrival());
  // Four attempts leave one event, since refused launches send none.
  EXPECT_EQ(Sent("ticket.launch"), 1);
  // A press on the menu's own button pays the standard price.
  menu.ShowAnimated();
  // Without this the click would be refused as well, because the ticket paid for above is still
  // waiting.
  save().SetWaitingArrival(false);
  save().SetCoins(60);
  Gui::Views()->LaunchMenu->StandardLaunch->Click();
  EXPECT_EQ(save().Coins(), 0);
  EXPECT_FALSE(menu.Visible);
}

TEST_F(TicketsTest, APaidShipArrivesTwoPlatformsBeyondTheBestWrappingPastTheLastPlatform) {
  struct Case {
    int best;
    int arrival;
  };
  // The ship comes two platforms on, and 10001 is the last number. From 9999 that gives 10001,
  // while 10000 + 2 runs one past the end and starts again at 1.
  for (const Case c : {Case{1, 3}, Case{9999, 10001}, Case{10000, 1}, Case{10001, 2}}) {
    EXPECT_EQ(Game::ArrivalPlatformFor(c.best), c.arrival) << c.best;
  }
  Arrive(1);
  EXPECT_FALSE(save().WaitingArrival());
  EXPECT_EQ(save().ArrivalPlatform(), 3);
  // The draw is random, so either candidate is right.
  const std::string id = save().ArrivalCharacter();
  EXPECT_TRUE(id == "Ann" || id == "Bob") << id;
  // Further frames must not report the same arrival again.
  Frames(3);
  EXPECT_EQ(Sent("ticket.arrive"), 1);
}

TEST_F(TicketsTest, ReachingTheShipFollowsTheOrderOfFlightOverTheWrap) {
  struct Case {
    int lander;
    int arrival;
    bool reached;
  };
  // A plain lander >= arrival test would fail at the wrap. A lander on 10001 with a ship at 1 has
  // the higher number but still has the ship ahead of it, so the answer is false. With both on the
  // same side of the wrap, 4 has reached 3 and 2 has not.
  for (const Case c : {Case{2, 3, false}, Case{3, 3, true}, Case{4, 3, true}, Case{10001, 1, false},
                       Case{10000, 2, false}, Case{1, 1, true}, Case{2, 1, true}, Case{1, 2, false}}) {
    EXPECT_EQ(Arrival::Reached(c.lander, c.arrival), c.reached) << c.lander << " at " << c.arrival;
  }
}

TEST_F(TicketsTest, TheShipIsSetDownOnTheGroundWaitsForTheTapAndHandsTheCharacterOver) {
  Arrive(1);
  Frames(1);
  // Holds the number of the platform the ship was last placed for, and -1 once it has been handed
  // over.
  EXPECT_EQ(arrival().positionedForPlatform, 3);
  const glm::vec3 ship = arrival().GetTransform().Position();
  // Platform 3 is at x 20 and platform 4 at x 30, so the ship stands midway between them at 25.
  EXPECT_NEAR(ship.x, 25.0f, 1e-3f);
  EXPECT_NEAR(ship.y, -2.0f, 1e-3f) << "on the floor below the ray";
  EXPECT_NEAR(ship.z, 1.5f, 1e-3f);
  EXPECT_TRUE(arrival().Content->ActiveSelf());
  EXPECT_TRUE(hud().Visible) << "the ship is in view: the marker shows it";
  EXPECT_EQ(hud().Track->TrackTransform.Get(), arrival().HUDReference.Get());
  // The camera's interest in coins and selfies is off while the ship is there and comes back with
  // the handover.
  EXPECT_FALSE(game->MainCamera->InterestInCoinsAndSelfies);

  save().SetLanderPlatform(3);
  game->CurrentLander->GetTransform().SetPosition({20, 0, 0});
  // Landing exactly on the ship's platform starts the wait for a tap. A landing further on skips
  // the tap, as the next test shows.
  arrival().OnLand(PlatformNumber(3));
  EXPECT_TRUE(arrival().WaitingForTap());
  EXPECT_FALSE(game->CurrentLander->CanLaunch()) << "no launch while the ship waits for its tap";

  // Read before the click, because the handover empties this field in the save.
  const std::string id = save().ArrivalCharacter();
  hud().Button->Click();
  EXPECT_TRUE(save().CharacterOwned(id));
  EXPECT_EQ(save().ArrivalPlatform(), -1);
  EXPECT_EQ(save().ArrivalCharacter(), "");
  // A character not owned before leaves the streak at 0.
  EXPECT_EQ(save().CharacterRepeatStreak(), 0);
  EXPECT_EQ(Gui::Views()->CharacterGet->CharacterName(), id);
  EXPECT_FALSE(Gui::Views()->CharacterGet->Duplicate());
  EXPECT_EQ(arrival().positionedForPlatform, -1);
  EXPECT_NEAR(arrival().GetTransform().Position().x, -1000.0f, 1e-3f);
  EXPECT_FALSE(arrival().WaitingForTap());
  EXPECT_TRUE(game->MainCamera->InterestInCoinsAndSelfies);
  EXPECT_EQ(Sent("ticket.getcharacter"), 1);
}

TEST_F(TicketsTest, LandingBeyondTheShipHandsOverWithoutATapAndADuplicateCountsItsStreak) {
  Arrive(1);
  // Replaces the drawn character with Max, who counts as owned from the start, so the handover is
  // a duplicate and raises the streak to 1.
  save().SetArrivalCharacter("Max");
  arrival().OnLand(PlatformNumber(2));
  EXPECT_EQ(save().ArrivalPlatform(), 3) << "short of the ship nothing happens";
  arrival().OnLand(PlatformNumber(4));
  EXPECT_EQ(save().ArrivalPlatform(), -1);
  EXPECT_TRUE(Gui::Views()->CharacterGet->Duplicate());
  EXPECT_EQ(save().CharacterRepeatStreak(), 1);
}

TEST_F(TicketsTest, AFarShipWaitsUnplacedAndTheMessagePointsTheWay) {
  // A best of 3 brings the ship to platform 5 at x 140, while the camera rig starts at x 0. The
  // save knows the arrival at once, but the ship is not placed there, and the message shows
  // instead of the marker.
  Arrive(3);
  Frames(2);
  EXPECT_EQ(save().ArrivalPlatform(), 5);
  EXPECT_NE(arrival().positionedForPlatform, 5) << "platform 5 lies off screen";
  EXPECT_TRUE(Gui::Views()->ArrivalMessage->Visible);
  EXPECT_FALSE(hud().Visible);
}

TEST_F(TicketsTest, AnEventShipReplacesTheStandardShipAndTheMarkerPointsAtItsOwnReference) {
  // The range runs from the first to the last day of the year, so the event is on whatever day the
  // test runs. It has to be in place before Arrive, which settles the character and the ship.
  Overlay("resources/EventCharactersList.json", R"({"list": [{"fromMonth": 1, "fromDay": 1, "toMonth": 12, "toDay": 31,
    "characters": ["Bob"], "arrivalShip": "PartyShip"}]})");
  Arrive(1);
  EXPECT_EQ(save().ArrivalCharacter(), "Bob");
  EXPECT_EQ(save().ArrivalShip(), "PartyShip");
  Frames(1);
  EXPECT_FALSE(arrival().Content->ActiveSelf());
  // Stops the test here if no ship was made, since the first child is read below.
  ASSERT_EQ(arrival().AlternateContent->Children().size(), 1u);
  quor::Object* reference = arrival().currentHUDReference.Get();
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->Name(), "HUDReference");
  EXPECT_EQ(reference->Parent(), arrival().AlternateContent->Children()[0].get());
  EXPECT_TRUE(hud().Visible);
  EXPECT_EQ(hud().Track->TrackTransform.Get(), reference);
}

TEST_F(TicketsTest, AShipNameThatIsNotATemplateNameBringsTheStandardShip) {
  Arrive(1);
  save().SetArrivalShip("../../etc/passwd");
  // The ship is due at platform 3, so any other number here makes the next frame place it again
  // and read the changed name.
  arrival().positionedForPlatform = 0;
  Frames(1);
  EXPECT_EQ(arrival().positionedForPlatform, 3);
  EXPECT_TRUE(arrival().Content->ActiveSelf());
  EXPECT_TRUE(log.Contains("is not a ship's name"));
}

TEST_F(TicketsTest, TheDrawPrefersNewCharactersAndEndsEvenWhenAllAreOwned) {
  const Character ann = *Characters::ByName("Ann"), bob = *Characters::ByName("Bob");
  struct Case {
    const char* what;
    std::vector<std::string> owned;
    std::string flown;
    std::vector<std::string> allowed;
  };
  // Two things turn a candidate down: being owned, and being the one whose scene is flown now. The
  // flown one is given by its scene's name, "BobLander", not by the character's name.
  const std::vector<Case> cases = {
      {"none owned", {}, "MaxLander", {"Ann", "Bob"}},
      {"one owned", {"Ann"}, "MaxLander", {"Bob"}},
      {"the flown one is not drawn", {}, "BobLander", {"Ann"}},
  };
  for (const Case& c : cases) {
    // Ownership stays in the save between cases, so it is cleared before each case sets its own.
    for (const char* id : {"Ann", "Bob"}) save().SetCharacterOwned(id, false);
    for (const auto& id : c.owned) save().SetCharacterOwned(id, true);
    // One random draw could be right by luck, so each case is repeated 20 times.
    for (int i = 0; i < 20; ++i) {
      const std::string got = Game::DrawCharacter({ann, bob}, c.flown).Name;
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end()) << c.what << ": " << got;
    }
  }
  for (const char* id : {"Ann", "Bob"}) save().SetCharacterOwned(id, true);
  int draws = 0;
  const std::string got = Game::DrawCharacter({ann, bob}, "AnnLander", &draws).Name;
  EXPECT_TRUE(got == "Ann" || got == "Bob");
  // The limit is ten draws for each candidate. With two candidates and both owned, 20 draws are
  // turned down and the 21st is taken whoever it is, even Ann, who is flown. Without a limit this
  // draw would never end.
  EXPECT_EQ(draws, 10 * 2 + 1) << "every draw is rejected until the last";
  // The roster's own candidates: not the specials, the default, a disabled one or one that
  // needs more characters owned.
  for (int i = 0; i < 30; ++i) {
    const std::string drawn = game->ChooseRandomCharacter().Name;
    EXPECT_TRUE(drawn == "Ann" || drawn == "Bob") << drawn;
  }
  EXPECT_EQ(Game::DrawCharacter({}, "").Name, "Max") << "no candidate at all brings the default";
}

TEST_F(TicketsTest, TheTicketHintRunsOnceTheBalanceReachedAPriceAndNoTicketRuns) {
  TutorialTicketView& hint = *Gui::Views()->TutorialTicket;
  struct Case {
    bool flag;
    int coins;
    bool waiting;
    int hints;
  };
  // The first case meets all three conditions. Each of the others changes one of them: the flag is
  // off, the balance is one coin short of 60, or a ticket is already waiting.
  for (const Case c : {Case{true, 60, false, 1}, Case{false, 60, false, 0}, Case{true, 59, false, 0},
                       Case{true, 60, true, 0}}) {
    // The hint shown by the first case would otherwise still be visible and be counted in the
    // later ones.
    hint.StopAllRoutines();
    hint.Hide();
    save().SetCoins(c.coins);
    save().SetWaitingArrival(c.waiting);
    game->TicketTutorial = c.flag;
    game->DoTicketTutorial();
    EXPECT_EQ(hint.Visible ? 1 : 0, c.hints) << c.flag << " " << c.coins << " " << c.waiting;
    // The call uses up the flag even when no hint is shown, so the request does not stay open
    // until there are enough coins.
    EXPECT_FALSE(game->TicketTutorial);
  }
}

}  // namespace quor::testing::tickets
