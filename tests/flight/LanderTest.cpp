/*
 * Checks the lander's whole cycle: thrust and fuel, judging a contact as landing or crash, the
 * slide to the resting place, launch, death and reset. Most tests set the lander's state by hand
 * and call its update, physics step or contact methods directly, so that one rule is seen at a
 * time; the others let frames run, the last with real contacts. An update turns input into thrust
 * and flags, and a physics step then burns the fuel. Outcomes are read from what the rig's game
 * and exploder have recorded, so table cases that leave such traces rebuild the rig first.
 */
#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <map>
#include <set>

#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/MenuPlatform.h"
#include "interface/TutorialLandingView.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "support/LanderTestRig.h"
#include "world/Floor.h"
#include "world/ReoffsetObject.h"

namespace quor::testing::lander {

// ---- Thrust and fuel ---------------------------------------------------------------------------

TEST_F(LanderTest, ThrustAndFuelByInput) {
  // Each pressed side gives 5 sideways and 5 up, times its own pressure; two sides cancel sideways
  // and leave 10 up. A step burns 0.01 times the higher of the two pressures, whether or not that
  // side is pressed: with 1.5 on the idle left, two steps burn 0.03 and leave 0.97.
  struct Case {
    const char* name;
    bool left, right;
    float leftPressure, rightPressure;
    float fuel;
    bool infinite;
    glm::vec3 thrust;
    float fuelAfterTwoSteps;
  };
  const Case cases[] = {
      {"left", true, false, 1, 1, 1, false, {5, 5, 0}, 0.98f},
      {"right", false, true, 1, 1, 1, false, {-5, 5, 0}, 0.98f},
      {"both burn as one", true, true, 1, 1, 1, false, {0, 10, 0}, 0.98f},
      {"pressure scales thrust and burn", true, false, 2, 1, 1, false, {10, 10, 0}, 0.96f},
      {"the higher pressure burns", false, true, 1.5f, 0.5f, 1, false, {-2.5f, 2.5f, 0}, 0.97f},
      {"nothing pressed", false, false, 1, 1, 1, false, {0, 0, 0}, 1.0f},
      {"empty tank", true, true, 1, 1, 0, false, {0, 0, 0}, 0.0f},
      {"last platform", true, false, 1, 1, 1, true, {5, 5, 0}, 1.0f},
      {"last drops", true, false, 1, 1, 0.015f, false, {5, 5, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    Fly({0, 30, 0}, {0, 0, 0});
    Press(c.left, c.right);
    input->LeftPressure = c.leftPressure;
    input->RightPressure = c.rightPressure;
    lander->Fuel = c.fuel;
    lander->InfiniteFuel = c.infinite;
    // The update fixes the thrust from the input and the fuel at hand; the steps below only burn.
    // So the last 0.015 still gives full thrust, and the second step stops at 0 instead of going
    // to -0.005.
    lander->UpdateNow();
    EXPECT_NEAR(glm::distance(lander->Thrust(), c.thrust), 0.0f, 1e-5f) << c.name;
    EXPECT_EQ(emitting["Left"], c.left && c.fuel > 0) << c.name;
    EXPECT_EQ(emitting["Right"], c.right && c.fuel > 0) << c.name;
    lander->OnPhysicsStep();
    lander->OnPhysicsStep();
    EXPECT_NEAR(lander->Fuel, c.fuelAfterTwoSteps, 1e-5f) << c.name;
  }
}

// At 0.01 a step, 99 steps leave 0.01 and the hundredth empties the tank. The bounds allow for the
// rounding that builds up over so many subtractions.
TEST_F(LanderTest, AFullTankLastsAHundredSteps) {
  EXPECT_FLOAT_EQ(lander->Fuel, 1.0f);
  EXPECT_NEAR(lander->ThrusterTimeLeft(), 100 * 0.02f, 1e-5f);
  Fly({0, 30, 0}, {0, 0, 0});
  Press(true, false);
  lander->UpdateNow();
  for (int i = 0; i < 99; ++i) lander->OnPhysicsStep();
  EXPECT_GT(lander->Fuel, 0.005f);
  lander->OnPhysicsStep();
  EXPECT_NEAR(lander->Fuel, 0.0f, 1e-5f);
  // The thrust of the frame still acts; the next frame has none.
  lander->Fuel = 0;
  lander->UpdateNow();
  EXPECT_EQ(lander->Thrust(), glm::vec3(0.0f));
  // Without consumption there is no time to work out, so a fixed 10 seconds stands in for it.
  lander->FuelPerFrame = 0;
  EXPECT_EQ(lander->ThrusterTimeLeft(), 10.0f);
}

// With a down plume assigned, pressing both sides shows it in place of the two side plumes, not
// along with them. Without one, as in the table above, both side plumes burn. Thrusters() is true
// either way, so code that only asks whether the lander burns needn't know which plume is showing.
TEST_F(LanderTest, BothThrustersShowTheDownPlumeWhenThereIsOne) {
  Object* down = Object::Create("Down", &lander->GetTransform());
  lander->DownParticles = down->AddComponent<ParticleSystem>();
  Fly({0, 30, 0}, {0, 0, 0});
  Press(true, true);
  lander->UpdateNow();
  EXPECT_TRUE(emitting["Down"]);
  EXPECT_FALSE(emitting["Left"]);
  EXPECT_FALSE(emitting["Right"]);
  EXPECT_TRUE(lander->Thrusters());
  Press(true, false);
  lander->UpdateNow();
  EXPECT_FALSE(emitting["Down"]);
  EXPECT_TRUE(emitting["Left"]);
}

TEST_F(LanderTest, TapsSoundForEachNewPressInFlightEvenWithoutFuel) {
  Fly({0, 30, 0}, {0, 0, 0});
  lander->Fuel = 0;
  Press(true, false);
  lander->UpdateNow();
  EXPECT_TRUE(Sound("TapSound").IsPlaying());
  EXPECT_EQ(lander->Thrust(), glm::vec3(0.0f));
  Sound("TapSound").Stop();
  lander->UpdateNow();  // held: no new tap
  EXPECT_FALSE(Sound("TapSound").IsPlaying());
  // Resting, a press is a launch, not a tap.
  Press(false, false);
  // An update with nothing pressed has to come in between. Without it the next press would count
  // as held, and the silence would say nothing about resting.
  lander->UpdateNow();
  game->OnPlatform = true;
  Press(true, false);
  lander->UpdateNow();
  EXPECT_FALSE(Sound("TapSound").IsPlaying());
}

// Without gravity, half a second at 20 would carry the lander 10 up. The limit acts on the
// position and leaves the velocity at 20, so between corrections it may overshoot by one step, 20
// * 0.02 = 0.4. During a selfie the limit is off and the same velocity takes it well past.
TEST_F(LanderTest, PushedAboveTheCeilingIsHeldThereExceptForASelfie) {
  Fly({0, 47, 0}, {0, 20, 0});
  body->SetUseGravity(false);
  Run(0.5f);
  EXPECT_LE(body->Position().y, Lander::MaxY + 20 * 0.02f + 1e-4f);
  EXPECT_NEAR(body->Velocity().y, 20.0f, 1e-3f);
  lander->OnSelfieMoment = true;
  Run(0.5f);
  EXPECT_GT(body->Position().y, Lander::MaxY + 5.0f);
}

// The result depends on the two arguments and not on what is pressed or how hard, so a caller can
// ask about thrust that isn't being applied.
TEST_F(LanderTest, AccelerationIsGravityPlusTheThrustersAskedFor) {
  const glm::vec3 g = Physics::Gravity();
  EXPECT_EQ(lander->Acceleration(false, false), g);
  EXPECT_EQ(lander->Acceleration(true, false), g + glm::vec3(5, 5, 0));
  EXPECT_EQ(lander->Acceleration(true, true), g + glm::vec3(0, 10, 0));
  input->LeftPressure = 3;  // pressures do not count here
  EXPECT_EQ(lander->Acceleration(false, true), g + glm::vec3(-5, 5, 0));
}

// Each update decides anew whether the body is kinematic: it is while CustomMovement is set or
// while the game has another current lander or none. A value set directly on the body lasts only
// until the next update, which is why tests that move the lander themselves set CustomMovement
// too.
TEST_F(LanderTest, OnlyTheCurrentLanderMovesByItself) {
  EXPECT_FALSE(body->IsKinematic());
  lander->CustomMovement = true;
  lander->UpdateNow();
  EXPECT_TRUE(body->IsKinematic());
  lander->CustomMovement = false;
  game->CurrentLander = nullptr;
  Fly({0, 30, 0}, {0, 0, 0});
  Press(true, false);
  lander->UpdateNow();
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(lander->Thrust(), glm::vec3(0.0f));
}

// ---- Falling fast ---------------------------------------------------------------------------------

TEST_F(LanderTest, FallingFastHysteresis) {
  // The flag is set above a speed of 5 and cleared at 4.7 or below; between them it keeps its
  // value, so a speed hovering near one threshold doesn't make it flicker. The whole speed counts,
  // provided the lander is descending: (4, -3.1) is about 5.06 and sets it. Death, resting, or
  // level or rising flight clear it at any speed.
  struct Case {
    const char* name;
    glm::vec3 velocity;
    bool before;
    bool dead, resting;
    bool after;
  };
  const Case cases[] = {
      {"exactly the upper threshold", {0, -5, 0}, false, false, false, false},
      {"just above it", {0, -5.01f, 0}, false, false, false, true},
      {"fast sideways while descending", {4, -3.1f, 0}, false, false, false, true},
      {"between the thresholds stays set", {0, -4.8f, 0}, true, false, false, true},
      {"between the thresholds stays clear", {0, -4.8f, 0}, false, false, false, false},
      {"exactly the lower threshold clears", {0, -4.7f, 0}, true, false, false, false},
      {"rising fast", {0, 9, 0}, true, false, false, false},
      {"level", {9, 0, 0}, true, false, false, false},
      {"dead", {0, -9, 0}, true, true, false, false},
      {"resting", {0, -9, 0}, true, false, true, false},
  };
  for (const Case& c : cases) {
    Fly({0, 30, 0}, c.velocity);
    game->OnPlatform = c.resting;
    lander->IsDead = c.dead;
    lander->FallingFast = c.before;
    // The physics clock doesn't give -1, so a time still at -1 afterwards was not written.
    lander->FallingFastTime = -1;
    lander->UpdateNow();
    EXPECT_EQ(lander->FallingFast, c.after) << c.name;
    // The time is that of the physics clock when the flag is set, and kept while it stays.
    const float expectedTime = !c.before && c.after ? static_cast<float>(Time::FixedElapsed()) : -1.0f;
    EXPECT_EQ(lander->FallingFastTime, expectedTime) << c.name;
  }
}

// ---- Contacts ---------------------------------------------------------------------------------------

namespace {

// Builds a contact with a single point and a unit normal. A normalY of 0 gets the sideways normal
// (1, 0, 0), since a zero vector can't be normalized; 1 and -1 point straight up and down.
Contact ContactWith(Collider& other, float normalY, const glm::vec3& relativeVelocity = {0, 3, 0}) {
  Contact c;
  c.OtherCollider = &other;
  c.RelativeVelocity = relativeVelocity;
  c.AddPoint({other.GetTransform().Position(), glm::normalize(glm::vec3(normalY == 0 ? 1.0f : 0.0f, normalY, 0)), 0});
  return c;
}

}  // namespace

// Falling fast is forgiven for a short time: 0.06 s still lands, 0.1 s crashes, and then the
// direction of the contact no longer matters. At a tolerable speed only a contact from above
// lands; one from the side or below makes the lander wait for a better one. Invincibility cancels
// the deadly floor, and a lander that is dead, resting or not current ignores contacts.
TEST_F(LanderTest, ContactJudgement) {
  enum Outcome { Land, Crash, Wait, Nothing };
  struct Case {
    const char* name;
    const char* other;
    float fallingFastFor;  // seconds; below 0: not falling fast
    float normalY;
    bool invincible, dead, resting, current;
    Outcome expected;
  };
  const Case cases[] = {
      {"gentle on the top", "P2", -1, 1, false, false, false, true, Land},
      {"falling fast briefly", "P2", 0.06f, 1, false, false, false, true, Land},
      {"falling fast too long", "P2", 0.1f, 1, false, false, false, true, Crash},
      {"falling fast too long, from the side", "P2", 0.1f, 0, false, false, false, true, Crash},
      {"from the side", "P2", -1, 0, false, false, false, true, Wait},
      {"from below", "P2", -1, -1, false, false, false, true, Wait},
      {"a deadly floor", "Ground", -1, 1, false, false, false, true, Crash},
      {"a deadly floor, invincible", "Ground", -1, 1, true, false, false, true, Nothing},
      {"something else", "Max", -1, 1, false, false, false, true, Nothing},
      {"already dead", "P2", -1, 1, false, true, false, true, Nothing},
      {"a flicker while resting", "P2", -1, 1, false, false, true, true, Nothing},
      {"not the current lander", "P2", -1, 1, false, false, false, false, Nothing},
  };
  for (const Case& c : cases) {
    Fresh();
    Fly({10, 2.2f, 0}, {0, -3, 0});
    lander->Invincible = c.invincible;
    lander->IsDead = c.dead;
    game->OnPlatform = c.resting;
    if (!c.current) game->CurrentLander = nullptr;
    lander->FallingFast = c.fallingFastFor >= 0;
    // Dates the start of the fall back from the present physics time. For -1 the date lies ahead,
    // which does no harm because the flag is clear.
    lander->FallingFastTime = static_cast<float>(Time::FixedElapsed()) - c.fallingFastFor;
    const glm::vec3 impact(0, 6.5f, 0);
    lander->OnContactBegin(ContactWith(ColliderOf(c.other), c.normalY, impact));
    EXPECT_EQ(game->landings, (c.expected == Land ? std::vector<int>{2} : std::vector<int>{})) << c.name;
    EXPECT_EQ(game->replays, (c.expected == Crash ? std::vector<float>{0.66f} : std::vector<float>{})) << c.name;
    EXPECT_EQ(lander->IsDead, c.dead || c.expected == Crash) << c.name;
    EXPECT_EQ(lander->Waiting(), c.expected == Wait) << c.name;
    if (c.expected == Crash) {
      // The exploder gets the contact's relative velocity unchanged, not the body's own, which was
      // set to -3.
      EXPECT_EQ(exploder->velocity, impact) << c.name;
    }
  }
}

// A wait begins with the first contact and ends with a later stay whose normal points up. A
// further sideways stay neither lands nor ends it, so a lander scraping along the edge can still
// make it onto the deck.
TEST_F(LanderTest, ASideContactLandsOnceTheLanderIsOnTop) {
  Fly({10, 2.2f, 0}, {0, -1, 0});
  lander->OnContactBegin(ContactWith(ColliderOf("P2"), 0));
  ASSERT_TRUE(lander->Waiting());
  lander->OnContactStay(ContactWith(ColliderOf("P2"), 0));
  EXPECT_TRUE(game->landings.empty());
  lander->OnContactStay(ContactWith(ColliderOf("P2"), 1));
  EXPECT_EQ(game->landings, std::vector<int>{2});
  EXPECT_FALSE(lander->Waiting());
  EXPECT_TRUE(game->OnPlatform);
}

TEST_F(LanderTest, LeavingThePlatformEndsTheWait) {
  Fly({10, 2.2f, 0}, {0, -1, 0});
  lander->OnContactBegin(ContactWith(ColliderOf("P2"), 0));
  lander->OnContactEnd(ContactWith(ColliderOf("Ground"), 0));
  EXPECT_TRUE(lander->Waiting());
  lander->OnContactEnd(ContactWith(ColliderOf("P2"), 0));
  EXPECT_FALSE(lander->Waiting());
  // Even a contact from above doesn't land now: a stay counts only during a wait, and a new wait
  // needs a new first contact.
  lander->OnContactStay(ContactWith(ColliderOf("P2"), 1));
  EXPECT_TRUE(game->landings.empty());
}

// The hint appears only when all three conditions hold: the crash is on platform 3, the saved
// platform is 2 and the loop is 0. Each of the other cases breaks just one of them. The fall has
// lasted a second here, so the contact counts as a crash in all four.
TEST_F(LanderTest, ACrashOnPlatformThreeFromPlatformTwoInTheFirstLoopStartsTheLandingTutorial) {
  struct Case {
    const char* platform;
    int from, loop;
    bool tutorial;
  };
  const Case cases[] = {{"P3", 2, 0, true}, {"P3", 1, 0, false}, {"P3", 2, 1, false}, {"P2", 2, 0, false}};
  for (const Case& c : cases) {
    Fresh();
    Scene("Gui", R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "Views": "Gui/Views"}], "children": [
        {"name": "Views", "components": [{"type": "GuiViews", "TutorialLanding": "Gui/TutorialLanding"}]},
        {"name": "TutorialLanding", "components": [{"type": "TutorialLandingView"}]}]}]})");
    engine().Scenes().LoadNow("Gui");
    const TutorialLandingView& hint = *Gui::Views()->TutorialLanding;
    SaveGame::Instance().SetLanderPlatform(c.from);
    SaveGame::Instance().SetLoop(c.loop);
    Fly({20, 1.2f, 0}, {0, -9, 0});
    lander->FallingFast = true;
    lander->FallingFastTime = static_cast<float>(Time::FixedElapsed()) - 1;
    lander->OnContactBegin(ContactWith(ColliderOf(c.platform), 1));
    EXPECT_TRUE(lander->IsDead);
    EXPECT_EQ(hint.useCount, c.tutorial ? 1 : 0)
        << c.platform << " from " << c.from << " in loop " << c.loop;
  }
}

// The second landing is still reported to the game, as {2, 1} shows; only its sound is left out.
TEST_F(LanderTest, LandingRefillsAndSoundsUnlessBackOnTheSamePlatform) {
  Fly({10, 2.2f, 0}, {0, -1, 0});
  lander->Fuel = 0.2f;
  lander->BounceCount = 3;
  lander->OnContactBegin(ContactWith(ColliderOf("P2"), 1));
  EXPECT_EQ(lander->Fuel, 1.0f);
  EXPECT_EQ(lander->BounceCount, 0);
  EXPECT_TRUE(Sound("LandSound").IsPlaying());

  Sound("LandSound").Stop();
  Fly({0, 0.2f, 0}, {0, -1, 0});
  lander->OnContactBegin(ContactWith(ColliderOf("P1"), 1));
  EXPECT_EQ(game->landings, (std::vector<int>{2, 1}));
  EXPECT_FALSE(Sound("LandSound").IsPlaying());
}

// ---- The slide onto the platform --------------------------------------------------------------------

TEST_F(LanderTest, TheSlideEndsOnTheRestingPlaceThroughAShiftOfTheOrigin) {
  body->SetIsKinematic(true);
  lander->CustomMovement = true;  // the slide alone moves the lander
  Fly({11.5f, 2.3f, 0}, {0, 0, 0});
  lander->OnContactBegin(ContactWith(ColliderOf("P2"), 1));
  // The slide is stopped partway on purpose, between its start at 11.5 and its goal at 10, so that
  // the origin moves while it is running.
  Run(0.2f);
  const float x = lander->GetTransform().Position().x;
  EXPECT_GT(x, 10.0f);
  EXPECT_LT(x, 11.0f);
  // The floating origin moves everything 10 back, the lander as a follower.
  game->Offset += 10;
  lander->GetTransform().Translate({-10, 0, 0});
  Run(0.35f);
  // With the offset at 10, platform 2 rests at 10 - 10 = 0. A slide that kept the goal from its
  // start would pull the lander back to 10.
  EXPECT_NEAR(lander->GetTransform().Position().x, 0.0f, 0.01f);
  EXPECT_NEAR(lander->GetTransform().Position().y, 2.0f, 0.01f);
}

TEST_F(LanderTest, TheSlideStopsWhenTheLanderTakesOff) {
  body->SetIsKinematic(true);
  lander->CustomMovement = true;
  Fly({11.5f, 2.3f, 0}, {0, 0, 0});
  lander->OnContactBegin(ContactWith(ColliderOf("P2"), 1));
  Run(0.1f);
  game->OnPlatform = false;
  const glm::vec3 where = lander->GetTransform().Position();
  Run(0.5f);
  // Exact equality is meant: once the lander is off the platform the slide may not add even a
  // remainder, or it would pull against the launch.
  EXPECT_EQ(lander->GetTransform().Position(), where);
}

// ---- Resting place ------------------------------------------------------------------------------------

TEST_F(LanderTest, RestingPlaceOnAPlatform) {
  // The capsule's bottom is at the pivot; platform 2's top is at y 2, as the template's would be
  // standing there.
  lander->GetTransform().SetPosition({3, 7, 0.5f});
  EXPECT_EQ(lander->GetPositionInPlatform(2), glm::vec3(10, 2, 0.5f));
  EXPECT_EQ(lander->GetPositionInPlatform(3), glm::vec3(20, 1, 0.5f));
  // The platform's x is counted from the shifted origin, 10 - 4 = 6. The height comes from the
  // platform's top, whatever the lander's own, and z stays the lander's.
  game->Offset = 4;
  EXPECT_EQ(lander->GetPositionInPlatform(2), glm::vec3(6, 2, 0.5f));
  EXPECT_EQ(log.Errors(), 0);
}

// The rig has platforms 1 to 3, so these numbers lie just below, just above and far outside.
// Getting its own position back means that a caller who moves the lander to the result moves it
// nowhere.
TEST_F(LanderTest, AnUnknownPlatformLogsAndLeavesTheLanderWhereItIs) {
  lander->GetTransform().SetPosition({3, 7, 0});
  for (int n : {0, 4, -2}) {
    EXPECT_EQ(lander->GetPositionInPlatform(n), glm::vec3(3, 7, 0));
    EXPECT_TRUE(log.Contains("GetPositionInPlatform can't find platform " + std::to_string(n)));
  }
}

// ---- Launch ------------------------------------------------------------------------------------------

TEST_F(LanderTest, LaunchGate) {
  // A launch needs a clear screen, unrestricted touches and fuel. Each refused case sets one
  // obstacle with the rest in order. FuelBar and Intro may be showing; FuelBar in the refused case
  // as well shows that one blocking view is enough.
  struct Case {
    const char* name;
    std::set<std::string> visible;
    // The arrival waiting for its tap is the arrival's own test.
    bool menuOpen, touchRestricted;
    float fuel;
    bool launches;
  };
  const Case cases[] = {
      {"nothing in the way", {}, false, false, 1, true},
      {"only views that may stay", {"FuelBar", "Intro"}, false, false, 1, true},
      {"another view is up", {"FuelBar", "ExitPrompt"}, false, false, 1, false},
      {"the platform menu's column is open", {}, true, false, 1, false},
      {"only some views take touches", {}, false, true, 1, false},
      {"an empty tank", {}, false, false, 0, false},
  };
  for (const Case& c : cases) {
    Fresh();
    engine().Scenes().LoadNow("Gui");
    Frames(1);
    GuiViews& views = *Gui::Views();
    const std::map<std::string, GuiView*> byName = {
        {"FuelBar", views.FuelBar.Get()}, {"Intro", views.Intro.Get()}, {"ExitPrompt", views.ExitPrompt.Get()}};
    for (const auto& name : c.visible) byName.at(name)->Show();
    auto* menu = dynamic_cast<MenuPlatform*>(views.MenuPlatform.Get());
    ASSERT_TRUE(menu && menu->BackButton);
    if (c.menuOpen) {
      // The column stands open: the menu shows with its back button.
      menu->Show();
      menu->BackButton->GetObject().SetActive(true);
      ASSERT_TRUE(menu->ColumnOpen());
    }
    // The view is named for touches but not shown, so the restriction alone has to stop the
    // launch.
    if (c.touchRestricted) Gui::Instance()->SetOnlyTouchView(views.ExitPrompt.Get());
    lander->Fuel = c.fuel;
    input->Launch = true;
    lander->UpdateNow();
    EXPECT_EQ(game->launches, c.launches ? 1 : 0) << c.name;
    EXPECT_EQ(game->OnPlatform, !c.launches) << c.name;
    if (c.launches) {
      // The launch sets the velocity outright to LaunchForce, and does so within the update,
      // before any physics step.
      EXPECT_EQ(body->Velocity(), lander->LaunchForce) << c.name;
      EXPECT_TRUE(Sound("LaunchSound").IsPlaying()) << c.name;
      EXPECT_TRUE(Particles("Burst").IsPlaying()) << c.name;
    }
  }
}

// The request isn't used up by a refusal: Launch stays true, and each update tries again until the
// prompt is gone. The launch then happens once although the request still stands, because it takes
// the lander off its platform.
TEST_F(LanderTest, ARefusedLaunchIsTriedAgainWhileTheRequestStands) {
  engine().Scenes().LoadNow("Gui");
  Frames(1);
  GuiView& prompt = *Gui::Views()->ExitPrompt;
  prompt.Show();
  input->Launch = true;
  Run(0.2f);
  EXPECT_EQ(game->launches, 0);
  EXPECT_TRUE(game->OnPlatform);
  prompt.Hide();
  Run(0.05f);
  EXPECT_EQ(game->launches, 1);
  EXPECT_FALSE(game->OnPlatform);
}

// ---- Death and reset --------------------------------------------------------------------------------

TEST_F(LanderTest, DeathByFloorKind) {
  // The floor's mode chooses between explosion and absorption, and no floor means explosion. An
  // explosion shakes the view from platform 3 but not from 1 or 2, while absorption shakes it from
  // platform 1 too, with its own trigger. The floor's sound plays whenever a floor is given; the
  // explosion's sound and particles belong to the explosion alone.
  struct Case {
    const char* name;
    int floor;  // -1 none, else the floor's death mode
    int landerPlatform;
    int explodes, absorbs;
    const char* shake;  // nullptr: none
  };
  const Case cases[] = {
      {"no floor, platform 3", -1, 3, 1, 0, "shake"},
      {"no floor, platform 2: no shake", -1, 2, 1, 0, nullptr},
      {"exploding floor, platform 1: no shake", int(FloorDeathMode::Explode), 1, 1, 0, nullptr},
      {"absorbing floor always shakes", int(FloorDeathMode::Absorb), 1, 0, 1, "shake absorb"},
  };
  for (const Case& c : cases) {
    Fresh();
    // Gives the model a renderer, so that hiding it on death can be seen.
    Object::FindByName("Mesh")->AddComponent<MeshRenderer>();
    SaveGame::Instance().SetLanderPlatform(c.landerPlatform);
    Floor* floor = Named("Ground").GetComponent<Floor>();
    if (c.floor >= 0) floor->DeathMode = static_cast<FloorDeathMode>(c.floor);
    lander->Die({0, 4, 0}, c.floor >= 0 ? floor : nullptr);
    EXPECT_TRUE(lander->IsDead) << c.name;
    EXPECT_EQ(game->replays, std::vector<float>{0.66f}) << c.name;
    EXPECT_EQ(exploder->explodes, c.explodes) << c.name;
    EXPECT_EQ(exploder->absorbs, c.absorbs) << c.name;
    EXPECT_EQ(Sound("ExplosionSound").IsPlaying(), c.explodes == 1) << c.name;
    EXPECT_EQ(Sound("Ground").IsPlaying(), c.floor >= 0) << c.name;
    EXPECT_EQ(Particles("Explosion").IsPlaying(), c.explodes == 1) << c.name;
    const bool shook = std::find(calls.begin(), calls.end(), c.shake ? c.shake : "shake") != calls.end();
    EXPECT_EQ(shook, c.shake != nullptr) << c.name;
    EXPECT_FALSE(Named("Mesh").GetComponent<MeshRenderer>()->Enabled()) << c.name;
  }
}

TEST_F(LanderTest, BelowTheGroundLineTheLanderDies) {
  Fly({40, -0.5f, 0}, {0, -1, 0});
  lander->UpdateNow();
  EXPECT_TRUE(lander->IsDead);
  // No contact is involved here, so the exploder gets no impact velocity even though the lander
  // was falling.
  EXPECT_EQ(exploder->velocity, glm::vec3(0.0f));
  // Dead, it is not killed again.
  lander->UpdateNow();
  // A second death would ask the game for a second replay.
  EXPECT_EQ(game->replays.size(), 1u);
}

// Reset has to undo both the flight and the death: it refills the tank, clears the flags, shows
// the model, and removes velocity and tilt. The place comes from the saved platform, 2, and not
// from where the lander died.
TEST_F(LanderTest, ResetPutsTheLanderBackOnTheSavedPlatform) {
  Object::FindByName("Mesh")->AddComponent<MeshRenderer>();
  SaveGame::Instance().SetLanderPlatform(2);
  Fly({40, 30, 0}, {3, -4, 0});
  lander->GetTransform().SetLocalRotation(EulerToQuat({0, 0, 30}));
  lander->Fuel = 0.1f;
  lander->FallingFast = true;
  lander->BounceCount = 4;
  lander->Die({0, 0, 0}, nullptr);
  lander->Reset();
  EXPECT_FALSE(lander->IsDead);
  EXPECT_FALSE(lander->FallingFast);
  EXPECT_EQ(lander->BounceCount, 0);
  EXPECT_EQ(lander->Fuel, 1.0f);
  EXPECT_TRUE(game->OnPlatform);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(lander->GetTransform().Position(), glm::vec3(10, 2, 0));
  EXPECT_EQ(lander->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(Named("Mesh").GetComponent<MeshRenderer>()->Enabled());
  // Put back on its platform, it rests there and is not landed again.
  Run(1.0f);
  // Reset marks the lander as resting, so the touch of its own deck is ignored like any contact
  // while resting. Otherwise each reset would count as a landing.
  EXPECT_TRUE(game->landings.empty());
  EXPECT_NEAR(glm::distance(lander->GetTransform().Position(), glm::vec3(10, 2, 0)), 0.0f, 0.05f);
}

TEST_F(LanderTest, WakingPutsTheModelOnTheLanderLayerAndFollowsTheOrigin) {
  EXPECT_EQ(Named("Mesh").Layer(), Layers::NameToLayer("Lander"));
  EXPECT_NE(lander->GetComponent<ReoffsetObject>(), nullptr);
  EXPECT_EQ(lander->BoneExploder.Get(), exploder);
  EXPECT_EQ(log.Errors(), 0);
}

// This lander is made current and asked to launch, so it would act if it could. The run and the
// direct calls cover update, physics step and contact, each of which has to cope with the missing
// body.
TEST_F(LanderTest, ALanderWithoutABodySaysSoAndStaysInert) {
  Object* o = Object::Create("Ghost");
  auto* ghost = o->AddComponent<Lander>();
  EXPECT_TRUE(log.Contains("Character Ghostdoesn't have a Rigidbody"));
  game->CurrentLander = ghost;
  input->Launch = true;
  Run(0.5f);
  ghost->UpdateNow();
  ghost->OnPhysicsStep();
  ghost->OnContactBegin(ContactWith(ColliderOf("P2"), 1));
  EXPECT_EQ(game->launches, 0);
  EXPECT_TRUE(game->landings.empty());
}

// ---- With Bullet ----------------------------------------------------------------------------------------

TEST_F(LanderTest, LandingJudgementOnThePhysicsStep) {
  // Here the contacts come from the simulation, so the time spent falling fast follows from height
  // and speed. Platform 3's top is at 1: from 3.0 at 7 the fall takes about 0.29 s, beyond the
  // tolerated time, and from 1.15 about 0.02 s, within it. Gravity is off in both, to keep the
  // speed at 7.
  struct Case {
    const char* name;
    glm::vec3 from, velocity;
    bool gravity;
    float seconds;
    bool fallingFastAtFirst;
    bool dead;
    std::vector<int> landings;
    std::vector<float> replays;
    float impactSpeed;  // the exploder's, when it crashes
    std::optional<glm::vec3> restsAt;
  };
  const Case cases[] = {
      // 0.05 above platform 2, falling at 3: it lands once and stays landed on its deck.
      {"dropped gently", {10, 2.05f, 0}, {0, -3, 0}, true, 5.5f, false, false, {2}, {}, 0.0f, glm::vec3(10, 2, 0)},
      // The velocity from before the contact solve, not the stopped body's.
      {"a fast fall held too long", {20, 3.0f, 0}, {0, -7, 0}, false, 1.0f, true, true, {}, {0.66f}, 7.0f, {}},
      {"a brief fast fall", {20, 1.15f, 0}, {0, -7, 0}, false, 1.0f, true, false, {3}, {}, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the whole rig for each case. The calls stay paired, since the framework makes the
    // first SetUp and the last TearDown.
    TearDown();
    SetUp();
    body->SetUseGravity(c.gravity);
    Fly(c.from, c.velocity);
    // One frame lets the lander judge its speed before anything is hit.
    Frames(1);
    EXPECT_EQ(lander->FallingFast, c.fallingFastAtFirst);
    Run(c.seconds);
    EXPECT_EQ(lander->IsDead, c.dead);
    // The gentle drop runs for 5.5 s so that a second landing, from a small bounce or a lost
    // contact, would show up in the list.
    EXPECT_EQ(game->landings, c.landings);
    EXPECT_EQ(game->replays, c.replays);
    if (c.dead) {
      // The velocity is that of the platform relative to the lander, so a fall at -7 arrives as
      // +7.
      EXPECT_NEAR(exploder->velocity.y, c.impactSpeed, 0.01f);
    } else {
      EXPECT_TRUE(game->OnPlatform);
    }
    if (c.restsAt) {
      EXPECT_NEAR(glm::distance(lander->GetTransform().Position(), *c.restsAt), 0.0f, 0.05f);
    }
  }
}

}  // namespace quor::testing::lander
