/*
 * Checks how the player's consent travels from the consent platform through the Android bridge and
 * the privacy manager to Firebase's crash and analytics collection. Tests set the platform's
 * knobs, load a scene with the manager, and run frames until its first pass reports Ready. The
 * knobs have to be set before the load, as they decide whether the bridge class exists and how it
 * answers. Later tests cover failing bridges, the time-out, and a form that a presenter or the
 * real interface shows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/services/AndroidBridge.h"
#include "platform/services/ConsentPlatform.h"
#include "platform/services/FirebaseService.h"
#include "platform/services/Services.h"
#include "interface/GuiButton.h"
#include "services/ConsentFormView.h"
#include "services/FirebaseInit.h"
#include "services/PrivacyManager.h"
#include "support/EngineTest.h"

namespace quor::testing::privacy {

using Completion = ConsentPlatform::Completion;
using Answer = ConsentPlatform::Answer;

// The accessors fetch the current object on each call instead of keeping it, since several tests
// tear the engine down and build a new one halfway through.
class PrivacyManagerTest : public EngineTest {
 protected:
  ConsentPlatform& consent() { return Services::Get().Consent(); }
  FirebaseService& fb() { return Services::Get().Firebase(); }
  AndroidBridge& bridge() { return Services::Get().Android(); }
  PrivacyManager& manager() { return PrivacyManager::Instance(); }

  // Loads the manager with the consent platform as the knobs say; its first pass starts in
  // the next frame.
  void Load() {
    bridge();  // the bridge class is installed (or left out) as the knobs say now
    // The time-out of 2 is counted in the engine's virtual seconds, which makes it 120 frames at
    // 60 frames a second.
    Scene("Privacy", R"({"objects": [{"name": "Services", "components": [
      {"type": "FirebaseInit"}, {"type": "PrivacyManager", "ConsentTimeout": 2}]}]})");
    SceneManager::Get().LoadNow("Privacy");
  }
  // Frames until the first pass has ended, each with a little real time for a bridge that
  // answers from its own thread; the frames it took, or -1.
  int RunPass(int maxFrames = 600) {
    // Frames are counted from 1, so a pass that ends in its first frame returns 1. The sleep gives
    // real time to other threads and does not move the virtual clock, so it uses up none of the
    // consent time-out.
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Frames(1);
      if (manager().Ready) return frame;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
  }
  void ExpectConsentPassed(bool consent) {
    EXPECT_EQ(fb().CrashCollectionEnabled(), consent);
    EXPECT_EQ(fb().AnalyticsCollectionEnabled(), consent);
    EXPECT_EQ(fb().UserProperty("allow_personalized_ads"), consent ? "true" : "false");
    // Firebase has to start even when consent is refused, and a second pass must not start it
    // again.
    EXPECT_EQ(fb().calls.Count("CheckAndFixDependencies"), 1) << "Firebase starts once, consent or not";
  }
};

TEST_F(PrivacyManagerTest, EachAnswerReachesCrashReportingAndAnalyticsCollection) {
  struct Case {
    const char* what;
    bool applies;
    Answer form;
    std::optional<bool> stored;
    bool consent;
    bool stateAsked;
  };
  // In the first case the form would refuse, yet the result is consent: where the rules do not
  // apply, neither the form nor the stored state is asked. The last two cases have no form, so the
  // earlier choice decides.
  const Case cases[] = {
      {"consent does not apply", false, Answer::Refuse, std::nullopt, true, false},
      {"the player consents", true, Answer::Consent, std::nullopt, true, true},
      {"the player refuses", true, Answer::Refuse, std::nullopt, false, true},
      {"an earlier consent, no form", true, Answer::None, true, true, true},
      {"an earlier refusal, no form", true, Answer::None, false, false, true},
  };
  for (const Completion completion : {Completion::Sync, Completion::Frames, Completion::Thread}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", completion " + std::to_string(static_cast<int>(completion)));
      // Restart() would keep the data folder. A full teardown and setup gives the case an empty
      // one, so no choice is carried over from the case before.
      TearDown();
      SetUp();
      // The log belongs to the fixture and outlives the engine, so lines of the previous case have
      // to be removed.
      log.Clear();
      consent().settings.gdprApplies = c.applies;
      consent().settings.formAnswer = c.form;
      consent().settings.completion = completion;
      consent().settings.delayFrames = 3;
      consent().SetChoice(c.stored);
      Load();
      const int frames = RunPass();
      ASSERT_GT(frames, 0);
      if (completion == Completion::Sync) {
        EXPECT_EQ(frames, 1) << "a bridge answering at once ends the pass in its frame";
      } else if (completion == Completion::Frames) {
        // The request goes out in frame 1 and the answer follows 3 frames later, so the pass ends
        // in frame 4. With a thread the frame depends on real time, so no exact number is checked
        // for it.
        EXPECT_EQ(frames, 1 + 3);
      }
      ExpectConsentPassed(c.consent);
      EXPECT_EQ(bridge().calls.Count("GDPRConsentState"), c.stateAsked ? 1 : 0);
      EXPECT_FALSE(log.Contains("going on without consent"));
      EXPECT_TRUE(log.Contains("#RequestUMPConsent"));
      EXPECT_TRUE(log.Contains("UMPRequesterCallback.OnComplete"));
    }
  }
}

TEST_F(PrivacyManagerTest, TheBridgeIsMadeOnceAndCalledByItsMethodNames) {
  consent().settings.completion = Completion::Sync;
  Load();
  RunPass();
  // This refers to the journal itself, not to a snapshot, so the search further down also finds
  // the calls of the second pass.
  const auto& calls = bridge().calls.Calls();
  ASSERT_GE(calls.size(), 4u);
  // The order matters: the activity is fetched, the bridge object created and given the activity,
  // and only then is consent requested.
  EXPECT_EQ(calls[0].name, "quor.engine.GamePlayer.currentActivity");
  EXPECT_EQ(calls[1].name, "createInstance");
  EXPECT_EQ(calls[2].name, "setActivity");
  EXPECT_EQ(calls[2].args, "object");
  EXPECT_EQ(calls[3].name, "requestConsent");
  EXPECT_EQ(calls[3].args, "proxy com.tarvikgames.UMPRequester$UMPRequesterCallback, Boolean false");

  // A pass from the menu asks again, with changes allowed, and starts nothing.
  consent().settings.formAnswer = Answer::Consent;
  // The bridge still answers at once, so a single frame is enough for the whole pass.
  manager().StartRoutine(manager().RequestUMPConsent(true));
  Frames(1);
  // The bridge object from the first pass is used again. The last call reads the consent state,
  // which happens after the request has been answered.
  EXPECT_EQ(bridge().calls.Count("createInstance"), 1);
  EXPECT_EQ(bridge().calls.Calls().back().name, "GDPRConsentState");
  EXPECT_EQ(bridge().calls.Count("requestConsent"), 2);
  EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const CallJournal::Call& call) {
              return call.name == "requestConsent" && call.args.ends_with("Boolean true");
            }),
            calls.end());
  EXPECT_EQ(fb().calls.Count("CheckAndFixDependencies"), 1);
  EXPECT_TRUE(fb().CrashCollectionEnabled()) << "the new answer is pushed";
  EXPECT_TRUE(manager().Ready);
}

TEST_F(PrivacyManagerTest, ABridgeThatFailsOrNeverAnswersCountsAsNoConsentAndStartUpGoesOn) {
  struct Case {
    const char* what;
    std::function<void(ConsentPlatform::Settings&)> knobs;
    const char* line;
    int minFrames;
  };
  // The first four failures show at once and end the pass within its first frames. The bridge that
  // never calls back ends it by the time-out, after 2 * 60 = 120 frames.
  const Case cases[] = {
      {"the bridge class is missing", [](auto& s) { s.missing = true; },
       "The consent bridge failed: ClassNotFoundException: com.tarvikgames.UMPRequester", 1},
      {"its factory fails", [](auto& s) { s.throwOn = "createInstance"; }, "The consent bridge failed: ", 1},
      {"the request fails", [](auto& s) { s.throwOn = "requestConsent"; }, "The consent bridge failed: ", 1},
      {"the answer cannot be read", [](auto& s) { s.throwOn = "GDPRApplies"; }, "The consent bridge cannot tell the answer", 1},
      {"it never calls back", [](auto& s) { s.completion = Completion::Never; },
       "The consent bridge did not answer in 2 s; going on without consent", 2 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.Clear();
    // The form would consent, so a result of no consent can come only from the failure.
    consent().settings.formAnswer = Answer::Consent;
    // The knobs are applied before Load(), because the bridge class is installed or left out
    // there.
    c.knobs(consent().settings);
    Load();
    const int frames = RunPass();
    ASSERT_GT(frames, 0) << "the pass ends";
    EXPECT_GE(frames, c.minFrames);
    // Two frames of slack, so the time-out case has to end between frames 120 and 122.
    EXPECT_LE(frames, c.minFrames + 2);
    EXPECT_TRUE(log.Contains(c.line));
    ExpectConsentPassed(false);
  }
}

TEST_F(PrivacyManagerTest, TimeWithTheFormInFrontOfThePlayerDoesNotRunOutAndTheirAnswerCounts) {
  consent().settings.formView = true;
  std::function<void(bool)> answer;
  // The presenter just keeps the callback, so the form stays open until the test calls it, as with
  // a player who takes their time.
  consent().SetFormPresenter([&](bool, std::function<void(bool)> a) { answer = std::move(a); });
  Load();
  // 300 frames are 5 virtual seconds, well past the time-out of 2. The pass goes on because
  // waiting does not count while the form is showing.
  EXPECT_EQ(RunPass(5 * 60), -1) << "still asking after more than the time-out";
  ASSERT_TRUE(answer);
  EXPECT_TRUE(consent().FormShowing());
  // Firebase waits for the pass to end, so nothing is collected while the question is open.
  EXPECT_FALSE(FirebaseInit::Instance().ReadyToUse);
  answer(true);
  EXPECT_EQ(RunPass(), 1);
  ExpectConsentPassed(true);
  EXPECT_EQ(consent().Choice(), true) << "kept by the platform";
  EXPECT_FALSE(log.Contains("going on without consent"));
}

TEST_F(PrivacyManagerTest, WithAWindowTheFormWaitsForItsViewAWhileThenAnswersFromTheSettings) {
  consent().settings.formView = true;
  consent().settings.formViewWaitFrames = 20;
  consent().settings.formAnswer = Answer::Consent;
  Load();
  // Five frames are fewer than the 20 the form waits for a view, so the settings have not answered
  // yet.
  Frames(5);
  EXPECT_TRUE(consent().FormShowing()) << "waiting for its view";
  std::function<void(bool)> answer;
  consent().SetFormPresenter([&](bool, std::function<void(bool)> a) { answer = std::move(a); });
  ASSERT_TRUE(answer) << "the view that comes shows the waiting form";
  // The settings would consent, so the refusal checked below must be the player's answer.
  answer(false);
  ASSERT_GT(RunPass(), 0);
  ExpectConsentPassed(false);

  // No view comes: after the wait the settings answer.
  TearDown();
  SetUp();
  log.Clear();
  consent().settings.formView = true;
  consent().settings.formViewWaitFrames = 20;
  consent().settings.formAnswer = Answer::Consent;
  Load();
  const int frames = RunPass();
  // The form gives up on a view after 20 frames, and the pass may need up to two more to take in
  // the answer.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 22);
  EXPECT_TRUE(log.Contains("The consent form has no view to show it"));
  ExpectConsentPassed(true);
}

// The game's own view of the form, in the real "Gui" scene: it shows the question, a click answers
// it once, and a view that goes unanswered leaves the question to the next one.
TEST_F(PrivacyManagerTest, TheFormsViewAsksThePlayerAndAnUnansweredQuestionOutlivesIt) {
  consent().settings.formView = true;
  consent().settings.formAnswer = Answer::Consent;
  // The interface is loaded before the manager, so the view is already there when the form opens.
  SceneManager::Get().LoadNow("Gui");
  Load();
  Frames(3);
  auto* view = Object::FindFirst<ConsentFormView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Asking());
  EXPECT_TRUE(consent().FormShowing());

  // The interface is loaded anew (the reset gesture) before the player answers.
  SceneManager::Get().Unload("Gui");
  // Gives the engine time to destroy the old view. The question is held by the consent platform,
  // so it stays open without one.
  Frames(2);
  EXPECT_TRUE(consent().FormShowing()) << "the question is still open";
  SceneManager::Get().LoadNow("Gui");
  Frames(3);
  // The old pointer belongs to the unloaded scene and must not be used any more, so the new view
  // is looked up.
  view = Object::FindFirst<ConsentFormView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Asking()) << "asked again by the new view";

  // Refuse comes first and has to win. If the later click on Agree counted, the stored choice
  // below would be true.
  view->Refuse->Click();
  view->Agree->Click();  // a second click answers nothing
  ASSERT_GT(RunPass(), 0);
  EXPECT_FALSE(view->Asking());
  EXPECT_EQ(consent().Choice(), false);
  ExpectConsentPassed(false);
}

}  // namespace quor::testing::privacy
