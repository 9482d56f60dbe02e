/*
 * Checks when the landing, fuel, selfie and ticket hints come, what they hold back meanwhile (game
 * speed, focus, touches, the fuel bar) and what makes them go. The tests play the flight by hand:
 * they set the lander's fuel and death and the game's platform flag, start a hint and let frames
 * pass so that it can react. The views come from the real GUI scene, and the saved launch count
 * tells the first ticket from later ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameTime.h"
#include "core/LaunchMenu.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/Gui.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/GuiButton.h"
#include "interface/SupplyBoxGetView.h"
#include "interface/GuiViews.h"
#include "interface/TutorialFuelBarView.h"
#include "interface/TutorialLandingView.h"
#include "interface/TutorialSelfieView.h"
#include "interface/TutorialTicketView.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"

namespace quor::testing::tutorialhints {

// A lander that stays as the test sets it.
class QuietLander : public ::Lander {
 public:
  // Going straight to BaseComponent leaves out Lander's own steps, which could otherwise overwrite
  // the fuel or death a test has set.
  void OnWake() override { BaseComponent::OnWake(); }
  void OnBegin() override { BaseComponent::OnBegin(); }
  void OnFrame() override { BaseComponent::OnFrame(); }
  void OnPhysicsStep() override { BaseComponent::OnPhysicsStep(); }
};

QUOR_COMPONENT(QuietLander);

// The game without its start-up, a lander, and the real GUI scene (a plain launch menu stands
// in when the scene has none).
class TutorialHintsTest : public EngineTest {
 protected:
  static constexpr int Second = 60;

  void SetUp() override {
    EngineTest::SetUp();
    Scene("Hints", R"({"objects": [
      {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]},
      {"name": "Max", "components": [{"type": "quor.RigidBody"}, {"type": "quor.testing.tutorialhints.QuietLander"}]}]})");
    engine().Scenes().LoadNow("Hints");
    engine().Scenes().LoadNow("Gui");
    // Game comes from the Hints scene and the views from Gui, so both must be loaded before these
    // pointers are taken.
    game = &Game::Instance();
    lander = Object::FindFirst<QuietLander>();
    game->CurrentLander = lander;
    // The tank starts full; a test about the empty tank sets 0 itself.
    lander->Fuel = 1.0f;
    views = Gui::Views();
    if (!views->LaunchMenu) views->LaunchMenu.Reset(PlainView<::LaunchMenu>("LaunchMenu"));
    Frames(1);
  }

  template <class View = GuiView>
  View* PlainView(const std::string& name) {
    Object* o = Object::Create(name, &Gui::Instance()->GetTransform());
    auto* v = o->AddComponent<View>();
    Object::Create("Look")->GetTransform().SetParent(&o->GetTransform());
    return v;
  }

  // A crash onto platform 3, then the replay: the lander lies dead a second, then rests.
  void CrashAndPutBack() {
    // Sets the crash and asks for the hint, but leaves the lander dead and off the platform. The
    // caller runs frames and then calls PutBack to let it rest.
    lander->IsDead = true;
    game->OnPlatform = false;
    views->TutorialLanding->DoTutorial();
  }
  void PutBack() {
    lander->IsDead = false;
    game->OnPlatform = true;
  }

  Game* game = nullptr;
  Lander* lander = nullptr;
  GuiViews* views = nullptr;
};

TEST_F(TutorialHintsTest, TheLandingHintComesOnTheFirstCrashAndThenOnEveryFourth) {
  // Crashes 1, 5 and 9 show the hint: those whose index divides by four.
  const std::vector<bool> shown = {true, false, false, false, true, false, false, false, true};
  TutorialLandingView& hint = *views->TutorialLanding;
  for (size_t i = 0; i < shown.size(); ++i) {
    CrashAndPutBack();
    EXPECT_EQ(hint.Visible, shown[i]) << "crash " << i + 1;
    Frames(Second / 2);
    PutBack();
    // Back to normal speed over a second of real time, then away.
    Frames(2 * Second);
    EXPECT_FALSE(hint.Visible) << "crash " << i + 1;
    // Checked after hidden crashes too, as the game must run at full speed whether or not a hint
    // was shown.
    EXPECT_EQ(GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial), 1.0f);
  }
  // Crashes without a hint count as well, or the one-in-four rhythm could not be kept.
  EXPECT_EQ(hint.useCount, 9);
}

TEST_F(TutorialHintsTest, ACrashWhileTheFuelHintShowsIsNeitherShownNorCounted) {
  lander->Fuel = 0.0f;
  // The fuel hint must be showing before the crash, since it is what holds the landing hint back.
  views->TutorialFuelBar->DoTutorial();
  ASSERT_TRUE(views->TutorialFuelBar->Visible);
  CrashAndPutBack();
  EXPECT_FALSE(views->TutorialLanding->Visible);
  // An uncounted crash does not use up a turn, so the next one can still be the first to show the
  // hint.
  EXPECT_EQ(views->TutorialLanding->useCount, 0);
}

TEST_F(TutorialHintsTest, TheLandingHintSlowsTheGameWhileTheWreckLiesAndCloseEndsTheWaitAtOnce) {
  TutorialLandingView& hint = *views->TutorialLanding;
  CrashAndPutBack();
  EXPECT_EQ(Gui::Instance()->FocusView.Get(), hint.Close.Get());
  EXPECT_TRUE(views->FuelBar->ForceHide) << "the fuel bar goes away while the hint shows";
  Frames(Second / 2);
  EXPECT_EQ(GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial), TutorialLandingView::SlowTimeScale);
  // With the half second before, the wreck has now lain for 3.5 s and the hint has not timed out.
  Frames(3 * Second);
  EXPECT_TRUE(hint.Visible) << "it stays while the lander is dead";
  EXPECT_EQ(GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial), TutorialLandingView::SlowTimeScale);

  ASSERT_TRUE(hint.Close);
  // The lander is not put back before the click, so the return to normal speed can come from the
  // button alone.
  hint.Close->Click();
  // Half a second is midway through the one-second return, so the speed is above the slow value
  // but need not be 1 yet.
  Frames(Second / 2);
  EXPECT_GT(GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial), TutorialLandingView::SlowTimeScale)
      << "the speed comes back though the lander still lies dead";
  // With the 30 frames before, this makes 80: the full second of the return and 20 frames for the
  // hint to leave.
  Frames(Second / 2 + 20);
  EXPECT_EQ(GameTime::GetTimeScale(GameTime::SlowMoPriority::Tutorial), 1.0f);
  EXPECT_FALSE(hint.Visible);
  PutBack();
  Frames(Second / 2);
  EXPECT_FALSE(views->FuelBar->ForceHide) << "and comes back after it";
}

TEST_F(TutorialHintsTest, TheFuelHintStaysFromTheEmptyTankUntilTheNextTakeOffWithFuel) {
  TutorialFuelBarView& hint = *views->TutorialFuelBar;
  lander->Fuel = 0.0f;
  // Raised through the fuel bar's own event, not by DoTutorial, so the link between the two views
  // is tested as well.
  views->FuelBar->FuelHint.Raise();
  Frames(2 * Second);
  EXPECT_TRUE(hint.Visible) << "through the dry flight";
  game->OnPlatform = true;
  // Neither a full tank nor the rest on the platform ends the hint; leaving the platform with fuel
  // does.
  lander->Fuel = 1.0f;
  Frames(5 * Second);
  EXPECT_TRUE(hint.Visible) << "through the rest on the platform with a full tank";
  game->OnPlatform = false;
  Frames(Second);
  EXPECT_FALSE(hint.Visible) << "gone with the take-off";
}

TEST_F(TutorialHintsTest, TheSelfieHintFocusesItsDismissWhichHidesIt) {
  TutorialSelfieView& hint = *views->TutorialSelfie;
  ASSERT_TRUE(hint.Dismiss);
  ASSERT_TRUE(hint.Track);
  hint.ShowAnimated();
  EXPECT_TRUE(hint.Visible);
  EXPECT_EQ(Gui::Instance()->FocusView.Get(), hint.Dismiss.Get());
  Frames(Second);
  hint.Dismiss->Click();
  Frames(Second);
  EXPECT_FALSE(hint.Visible);
}

TEST_F(TutorialHintsTest, TheTicketHintWaitsForTheSupplyBoxAndShowsTheCounters) {
  TutorialTicketView& hint = *views->TutorialTicket;
  // The supply box view must be open before the hint is asked for, so that the request has to
  // wait.
  views->SupplyBoxGet->Show();
  hint.DoTutorial();
  Frames(Second);
  EXPECT_FALSE(hint.Visible) << "behind the supply box view";
  views->SupplyBoxGet->Hide();
  // One frame is enough: the waiting hint comes up as soon as the box view is hidden.
  Frames(1);
  EXPECT_TRUE(hint.Visible);
  EXPECT_TRUE(views->CreditCounter->Visible);
  EXPECT_TRUE(views->ComboCounter->Visible);
}

TEST_F(TutorialHintsTest, TheFirstTicketLeavesOnlyTheCounterTouchableUntilTheLaunchMenuOpens) {
  TutorialTicketView& hint = *views->TutorialTicket;
  // No launches so far makes this the first ticket, which limits touches and waits for the launch
  // menu.
  SaveGame::Instance().SetLaunches(0);
  game->OnPlatform = false;
  hint.DoTutorial();
  Frames(1);
  ASSERT_TRUE(views->CreditCounter->Button);
  // The limit names the counter's button, not the whole counter view.
  EXPECT_EQ(Gui::Instance()->OnlyTouchView(), views->CreditCounter->Button.Get());
  // Ten seconds in flight are twice what makes a later ticket's hint go.
  Frames(10 * Second);
  EXPECT_TRUE(hint.Visible) << "the first ticket's hint does not time out";
  views->LaunchMenu->Show();
  Frames(Second);
  EXPECT_FALSE(hint.Visible);
  // The limit on touches must end with the hint, or the rest of the GUI would stay dead to them.
  EXPECT_EQ(Gui::Instance()->OnlyTouchView(), nullptr);
}

TEST_F(TutorialHintsTest, ALaterTicketsHintGoesOnceTheLanderFliesAndFiveSecondsHavePassed) {
  struct Case {
    bool resting;
    int frames;
    bool visible;
  };
  // A hint that goes plays its outro for a quarter of a second.
  const Case cases[] = {{false, 4 * Second, true}, {false, 5 * Second + 15, false}, {true, 10 * Second, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    TutorialTicketView& hint = *views->TutorialTicket;
    // With launches already stored this is a later ticket, so touches are not limited at any
    // point.
    SaveGame::Instance().SetLaunches(3);
    game->OnPlatform = c.resting;
    hint.DoTutorial();
    Frames(c.frames);
    EXPECT_EQ(hint.Visible, c.visible) << c.resting << " " << c.frames;
    EXPECT_EQ(Gui::Instance()->OnlyTouchView(), nullptr);
    if (c.resting) {
      game->OnPlatform = false;
      // The five seconds passed during the rest, so after the take-off just the outro's 15 frames
      // are left.
      Frames(15);
      EXPECT_FALSE(hint.Visible) << "long past five seconds, it goes with the take-off";
    }
  }
}

}  // namespace quor::testing::tutorialhints
