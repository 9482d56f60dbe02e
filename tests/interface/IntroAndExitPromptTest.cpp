/*
 * Runs the title view and the exit prompt in a loaded game and steps it frame by frame to see what
 * they show and when. The fixtures fetch their view from the game's view list, so the tests call
 * Load before they touch one. The intro tests rebuild the fixture between cases, so that save,
 * platform and view state do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ExitPromptView.h"
#include "interface/GuiButton.h"
#include "interface/IntroView.h"
#include "interface/TextSource.h"
#include "platform/app/Application.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "support/GameWithGui.h"

namespace quor::testing {
namespace {

class IntroViewTest : public GameWithGui {
 protected:
  void TearDown() override {
    // The platform is process-wide and the TV test changes it, so it goes back before the next
    // test or rebuilt case.
    Application::SetPlatform(RuntimePlatform::LinuxDesktop);
    GameWithGui::TearDown();
  }
  IntroView& intro() { return *dynamic_cast<IntroView*>(views().Intro.Get()); }
  // Seconds of game time, in frames of 1/60 s.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(IntroViewTest, TheTitleSaysTheGameOncePerLoopCompleted) {
  struct Case {
    int loop;
    const char* title;
  };
  for (const Case& c : {Case{0, "Quor"}, Case{1, "Quor:Quor"}, Case{2, "Quor:Quor:Quor"}}) {
    SCOPED_TRACE(c.loop);
    // Loop 0 runs on the fixture that is already set up; the later cases need a new one.
    if (c.loop) {
      TearDown();
      SetUp();
    }
    Load();
    save().SetLoop(c.loop);
    intro().ShowAnimated();
    Frames(1);
    EXPECT_EQ(intro().Title->ActualText(), c.title);
    EXPECT_EQ(IntroView::TitleFor(c.loop, "Quor"), c.title);
  }
}

TEST_F(IntroViewTest, TheTapHintComesAfterFourSecondsOnTheFirstLoopOnly) {
  struct Case {
    const char* name;
    int loop;
    double launchAt;  // seconds after it appeared; never when negative
    bool hint;
  };
  const std::vector<Case> cases = {
      {"first loop, waiting", 0, -1.0, true},
      {"second loop, waiting", 1, -1.0, false},
      {"first loop, launched at 3 s", 0, 3.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) {
      TearDown();
      SetUp();
    }
    Load();
    save().SetLoop(c.loop);
    intro().ShowAnimated();
    bool hinted = false;
    for (int frame = 0; frame < 6 * 60; ++frame) {
      // At 60 frames a second 3.0 gives frame 180, a second before the hint is due at frame 240,
      // so the take-off has to cancel it.
      if (c.launchAt >= 0.0 && frame == static_cast<int>(c.launchAt * 60.0)) game().OnPlatform = false;
      hinted = hinted || intro().IsPlayingSequence("Tap");
      // The check runs before its frame does and stops after frame 238, which leaves a little
      // slack before the 4 s mark.
      if (frame < 4 * 60 - 1) {
        EXPECT_FALSE(intro().IsPlayingSequence("Tap")) << "not before 4 s, frame " << frame;
      }
      Frames(1);
    }
    EXPECT_EQ(hinted, c.hint);
    EXPECT_EQ(intro().Visible, c.launchAt < 0.0) << "a take-off sends it away";
  }
}

TEST_F(IntroViewTest, TheTapHintHasNoIconAndOnATvAsksForTheRemote) {
  Load();
  EXPECT_EQ(intro().Tap->ActualText(), "Tap to play");
  TearDown();
  SetUp();
  // Set after the rebuild, because TearDown puts the desktop back, and before Load, so that the
  // view starts on a TV.
  Application::SetPlatform(RuntimePlatform::AndroidTV);
  Load();
  EXPECT_EQ(intro().Tap->ActualText(), "Press OK to play");
}

class ExitPromptTest : public GameWithGui {
 protected:
  ExitPromptView& prompt() { return *dynamic_cast<ExitPromptView*>(views().ExitPrompt.Get()); }
};

TEST_F(ExitPromptTest, ItComesAtOnceThenFocusesYesAndTheBackKeyClosesItAsNoDoes) {
  Load();
  EXPECT_FALSE(prompt().HandlesMenuButton());
  EXPECT_FALSE(prompt().OnMenuButton()) << "a hidden prompt takes no back key";

  for (const char* how : {"back key", "no"}) {
    SCOPED_TRACE(how);
    prompt().ShowAnimated();
    EXPECT_TRUE(prompt().Visible) << "shown without waiting";
    EXPECT_TRUE(prompt().IsPlayingSequence("Intro"));
    ASSERT_TRUE(FramesUntil([&] { return !prompt().IsPlaying(); }));
    Frames(1);
    EXPECT_EQ(Gui::Instance()->FocusView.Get(), prompt().YesButton.Get());
    EXPECT_TRUE(prompt().HandlesMenuButton());
    if (std::string(how) == "no") {
      prompt().NoButton->Click();
    } else {
      InputInjection::KeyDown(KeyCode::Escape);
      // A frame between press and release lets the game see the key down.
      Frames(1);
      InputInjection::KeyUp(KeyCode::Escape);
    }
    // The outro may still be running or be over already; both count as closed.
    EXPECT_TRUE(prompt().Hiding || !prompt().Visible);
    Frames(30);
    EXPECT_FALSE(prompt().Visible);
    EXPECT_FALSE(Application::QuitRequested());
  }

  // Yes comes last, since the loop above expects that no quit has been requested.
  prompt().ShowAnimated();
  Frames(30);
  prompt().YesButton->Click();
  EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace quor::testing
