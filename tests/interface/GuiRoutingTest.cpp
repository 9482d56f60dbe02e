/*
 * Checks which view hears a touch, a key or a cancel, and how the GUI root is found, loaded and
 * kept single. Recording views write what they hear into a journal in the order it happens, and a
 * test compares the whole journal, so an extra call fails as surely as a missing one. Load shows
 * the views before it attaches the journal, which keeps the set-up out of it. Input is injected
 * and takes effect in the following frame. The last tests leave touches aside and follow the root
 * itself through loading, activation and destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/input/InputInjection.h"
#include "platform/scene/Layers.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

using Inject = InputInjection;
using Journal = std::vector<std::string>;
constexpr int Width = 1280, Height = 720;
constexpr const char* Rec = "quor.testing.RecordingView";

// Screen points of the layout below.
const glm::vec2 AtButton{540, 360}, AtPanel{800, 360}, AtLone{200, 600}, AtNothing{1200, 40}, AtBackdrop{1000, 650};

// A panel holding a button, a lone view that grabs what it takes, and a backdrop behind all.
std::string Layout(const std::string& button, const std::string& panel, const std::string& lone) {
  // The first three views take extra JSON fields that decide what they accept. The backdrop spans
  // y 320 to 720 at depth 5, so it lies behind the button, the panel and the lone view, but it is
  // not their parent: what they decline does not reach it. AtNothing, at y 40, is below it.
  return GuiSceneJson(
      Width, Height,
      ViewJson("Panel", Rec, 640, 360, 600, 400, panel,
               R"({"name": "Button", "position": [-100, 0, -1], "components": [{"type": "quor.BoxCollider2D", "Size": [100, 100]}, {"type": ")" +
                   std::string(Rec) + "\"" + (button.empty() ? "" : ", " + button) + "}]}") +
          ", " + ViewJson("Lone", Rec, 200, 600, 100, 100, lone) + ", " +
          R"({"name": "Backdrop", "position": [640, 520, 5], "components": [{"type": "quor.BoxCollider2D", "Size": [1280, 400]}, {"type": ")" +
          Rec + R"(", "TakesBegin": true, "TakesEnd": true}]})");
}

class GuiRoutingTest : public EngineTest {
 protected:
  // Returns the root once it has run a frame. The reference is good until the root is destroyed or
  // the engine restarts.
  Gui& Load(const std::string& scene) {
    Scene("Gui", scene);
    engine().Scenes().LoadNow("Gui");
    Frames(1);
    // The root hides its views at its start; these tests want them shown.
    for (auto& child : Gui::Instance()->GetObject().Children()) {
      if (auto* view = child->GetComponent<GuiView>()) view->Show();
    }
    // Attached last, because a recording view also reports being shown.
    RecordingView::Attach(journal);
    return *Gui::Instance();
  }
  // A view by its path below the root.
  static GuiView* View(const std::string& path) {
    Transform* t = Gui::Instance()->GetTransform().Find(path);
    // Null when the path leads nowhere or its object has no GuiView, so a mistyped path in a test
    // ends in a null pointer.
    return t ? t->GetObject().GetComponent<GuiView>() : nullptr;
  }
  Journal journal;
};

// Hosts routines, and nothing else.
class Host : public Component {};

// The three strings are JSON fields for the views of Layout. An expected entry reads view, event
// and finger index; for an end, "in" means that the view is the one under the finger. Indexes
// count from 0, so injected finger 1 is heard as 0 and finger 2 as 1.
struct RoutingCase {
  const char* name;
  std::string button, panel, lone;
  std::vector<std::function<void()>> steps;  // one frame after each
  Journal expected;
};

TEST_F(GuiRoutingTest, BubblingAndGrabs) {
  const std::string takes = R"("TakesBegin": true, "TakesEnd": true)";
  const std::string grabs = R"("TakesBegin": true, "TakesEnd": true, "Grabs": true)";
  // A begin climbs from the view under the finger through its parents until one takes it. An end
  // does the same, but starts at the grabber if there is one. In the fifth case the button grabs,
  // the finger moves to the panel and lifts: the button hears "out" and declines, then the panel
  // hears "in".
  const std::vector<RoutingCase> cases = {
      {"a begin bubbles to the first view that takes it; the end goes to the view under the finger",
       "", takes, "",
       {[] { Inject::FingerDown(1, AtButton); }, [] { Inject::FingerUp(1); }},
       {"Button began 0", "Panel began 0", "Button ended 0 in", "Panel ended 0 out"}},
      {"a view that takes the begin stops it", takes, takes, "",
       {[] { Inject::FingerDown(1, AtButton); }},
       {"Button began 0"}},
      {"while a grab is held a second finger's begin reaches no view, but its end is routed", "", "", grabs,
       {[] { Inject::FingerDown(1, AtLone); }, [] { Inject::FingerDown(2, AtButton); }, [] { Inject::FingerUp(2); }},
       {"Lone began 0", "Button ended 1 in", "Panel ended 1 out"}},
      {"an end away from the grabber reaches it with inside false and stops there", "", "", grabs,
       {[] { Inject::FingerDown(1, AtLone); }, [] { Inject::FingerMove(1, AtButton); }, [] { Inject::FingerUp(1); }},
       {"Lone began 0", "Lone ended 0 out"}},
      {"a grabber that declines the end passes it up; inside only for the view under the finger",
       R"("TakesBegin": true, "Grabs": true)", takes, "",
       {[] { Inject::FingerDown(1, AtButton); }, [] { Inject::FingerMove(1, AtPanel); }, [] { Inject::FingerUp(1); }},
       {"Button began 0", "Button ended 0 out", "Panel ended 0 in"}},
      {"a cancelled touch is not routed and keeps its grab", "", "", grabs,
       {[] { Inject::FingerDown(1, AtLone); }, [] { Inject::FingerCancel(1); }, [] { Inject::FingerDown(2, AtButton); }},
       {"Lone began 0"}},
      {"a touch on nothing reaches no view", "", "", "",
       {[] { Inject::FingerDown(1, AtNothing); }, [] { Inject::FingerUp(1); }},
       {}},
  };
  for (const RoutingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case: the cancelled touch, for one, leaves a grab that would block
    // the begins of the next case.
    Restart();
    journal.clear();
    Load(Layout(c.button, c.panel, c.lone));
    for (const auto& step : c.steps) {
      step();
      Frames(1);
    }
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(GuiRoutingTest, OnlyTouchViewSkipsToTheNextHitBehind) {
  Gui& gui = Load(Layout("", R"("TakesBegin": true)", ""));
  gui.SetOnlyTouchView(View("Backdrop"));
  EXPECT_EQ(gui.FindViewInPosition(glm::vec3(AtButton, 0)), View("Backdrop"));
  // The lone view is passed over as well, though it is in front at this point.
  EXPECT_EQ(gui.FindViewInPosition(glm::vec3(AtLone, 0)), View("Backdrop"));
  // The restriction filters hits and adds none: a point off the backdrop still finds nothing.
  EXPECT_EQ(gui.FindViewInPosition(glm::vec3(AtNothing, 0)), nullptr);
  gui.SetOnlyTouchView(nullptr);
  EXPECT_EQ(gui.FindViewInPosition(glm::vec3(AtButton, 0)), View("Panel/Button"));
  // A disabled root finds no view, even where the button was found just before.
  gui.SetEnabled(false);
  EXPECT_EQ(gui.FindViewInPosition(glm::vec3(AtButton, 0)), nullptr);
}

TEST_F(GuiRoutingTest, TheMouseIsFingerZeroUntilTheFirstTouch) {
  Load(Layout("", "", R"("TakesBegin": true, "TakesEnd": true)"));
  Inject::MouseDown(0, AtLone);
  Frames(1);
  Inject::MouseUp(0, AtLone);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Lone began 0", "Lone hover+", "Lone ended 0 in"}));
  journal.clear();
  // This first real touch ends the mouse's role as a finger for the rest of the test.
  Inject::FingerDown(1, AtBackdrop);
  Frames(1);
  Inject::FingerUp(1);
  Frames(1);
  Inject::MouseDown(0, AtLone);
  Frames(1);
  Inject::MouseUp(0, AtLone);
  Frames(1);
  // The second mouse click leaves no trace on the lone view, neither begin nor end nor hover.
  EXPECT_EQ(journal, (Journal{"Backdrop began 0", "Backdrop ended 0 in"}));
}

TEST_F(GuiRoutingTest, FindTouchReusesFreeRecordsAndWarnsPastAHundred) {
  Gui& gui = Load(Layout("", "", ""));
  auto* lone = View("Lone");
  gui.FindTouch(3);
  gui.FindTouch(4);
  // Finger 4 took over the record of finger 3, as nothing had grabbed it.
  EXPECT_EQ(gui.Touches().size(), 1u) << "an ungrabbed record is free for the next finger";
  // A grabbed record is not free, so each new id needs its own. The first of them reuses the
  // record left by finger 4, which gives 101 records and not 102, one past the limit that sets off
  // the warning.
  for (int id = 0; id < 101; ++id) gui.GrabTouch(lone, 100 + id);
  EXPECT_EQ(gui.Touches().size(), 101u);
  EXPECT_TRUE(log.Contains("Touches array is too large: 101 items."));
  EXPECT_TRUE(gui.IsGrabbing(lone));
  gui.CancelGrabTouches();
  EXPECT_FALSE(gui.IsGrabbingAny());
}

TEST_F(GuiRoutingTest, CancelledGrabsHearTheirFingerId) {
  Gui& gui = Load(Layout("", "", ""));
  auto* lone = View("Lone");
  gui.GrabTouch(lone, 7);
  gui.GrabTouch(lone, 9);
  gui.CancelGrabTouches();
  // The views hear the ids given to GrabTouch, in the order of the grabs, and not the positions of
  // the records.
  EXPECT_EQ(journal, (Journal{"Lone cancel 7", "Lone cancel 9"}));
}

TEST_F(GuiRoutingTest, BackKeyWalksTheFocusedChainThenTheMenuThenTheExitPrompt) {
  struct Case {
    const char* name;
    std::string button, panel, menu;
    bool focus;
    Journal expected;
    bool exitShown;
  };
  // The key goes from the focused view up through its parents, then to the menu, and at last opens
  // the exit prompt. The first view to take it ends the walk, so the expected journals are the
  // same chain cut off at different places.
  const std::vector<Case> cases = {
      {"the focused view takes it", R"("TakesMenu": true)", "", "", true, {"Button menu"}, false},
      {"its parent takes it", "", R"("TakesMenu": true)", "", true, {"Button menu", "Panel menu"}, false},
      {"the menu presses a button of its own", "", "", R"("TakesMenu": true)", true,
       {"Button menu", "Panel menu", "Menu menu"}, false},
      {"nobody takes it: the exit prompt opens", "", "", "", true, {"Button menu", "Panel menu", "Menu menu", "Exit show"}, true},
      {"without a focus the menu is asked first", "", "", "", false, {"Menu menu", "Exit show"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    journal.clear();
    // The menu and the exit prompt have no collider: they are reached through the fields of
    // GuiViews and not by touch.
    const std::string scene = GuiSceneJson(
        Width, Height,
        ViewJson("Panel", Rec, 640, 360, 600, 400, c.panel,
                 R"({"name": "Button", "position": [-100, 0, -1], "components": [{"type": "quor.BoxCollider2D", "Size": [100, 100]}, {"type": ")" +
                     std::string(Rec) + "\"" + (c.button.empty() ? "" : ", " + c.button) + "}]}") +
            R"(, {"name": "Menu", "components": [{"type": ")" + Rec + "\"" + (c.menu.empty() ? "" : ", " + c.menu) +
            R"(}]}, {"name": "Exit", "components": [{"type": ")" + Rec +
            R"("}]}, {"name": "Views", "components": [{"type": "GuiViews", "MenuPlatform": "Gui/Menu", "ExitPrompt": "Gui/Exit"}]})",
        R"("Views": "Gui/Views")");
    Gui& gui = Load(scene);
    // Load has shown every view directly below the root, the prompt included. It is hidden again
    // so that its opening can be seen, and the journal is cleared afterwards to drop the entry of
    // the hiding.
    Gui::Views()->ExitPrompt->Hide();
    journal.clear();
    // Without this the walk has no focused view to start from and begins at the menu.
    if (c.focus) gui.FocusView.Reset(View("Panel/Button"));
    Inject::KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(Gui::Views()->ExitPrompt->Visible, c.exitShown);
  }
}

TEST_F(GuiRoutingTest, OnlyVisibleViewMovesItsSubtreeToItsOwnLayer) {
  Gui& gui = Load(GuiSceneJson(Width, Height,
                               R"({"name": "Tip", "layer": "UI", "components": [{"type": "GuiView"}], "children": [
                                   {"name": "Art", "layer": "UI"}, {"name": "Hit", "layer": "Default"}]},
                                  {"name": "Other", "layer": "UI", "components": [{"type": "GuiView"}]})"));
  auto* tip = View("Tip");
  const int ui = Layers::NameToLayer("UI"), single = Layers::NameToLayer("UISingle");
  gui.SetOnlyVisibleView(tip);
  EXPECT_EQ(tip->GetObject().Layer(), single);
  EXPECT_EQ(tip->GetTransform().Find("Art")->GetObject().Layer(), single);
  // Hit was on the default layer, 0, and stays there: only objects on the UI layer are moved.
  EXPECT_EQ(tip->GetTransform().Find("Hit")->GetObject().Layer(), 0);
  EXPECT_EQ(View("Other")->GetObject().Layer(), ui);
  // The camera now draws the single layer alone, so Other drops out of sight without being hidden
  // or changed.
  EXPECT_EQ(gui.GuiCamera->CullingMask, 1u << single);
  gui.SetOnlyVisibleView(nullptr);
  // Lifting the restriction undoes both halves, the layers of the subtree and the camera's mask.
  EXPECT_EQ(tip->GetTransform().Find("Art")->GetObject().Layer(), ui);
  EXPECT_EQ(gui.GuiCamera->CullingMask, 1u << ui);
}

TEST_F(GuiRoutingTest, ASecondRootDestroysItself) {
  Load(Layout("", "", ""));
  Ref<Object> second(Object::Create("Second"));
  second->AddComponent<Gui>();
  Frames(1);
  EXPECT_TRUE(log.Contains("There are two instances of Gui!"));
  // The reference turns false because the whole object is gone and not just its Gui component.
  EXPECT_FALSE(second);
  EXPECT_EQ(Gui::Instance()->GetTransform().Position(), glm::vec3(-500, 0, 0));
}

TEST_F(GuiRoutingTest, RunOnInstanceLoadsOnceAndRunsLater) {
  Scene("Gui", Layout("", "", ""));
  Object* host = Object::Create("Host");
  auto* context = host->AddComponent<Host>();
  int runs = 0;
  Gui::RunOnInstance(*context, [&] { ++runs; });
  Gui::RunOnInstance(*context, [&] { ++runs; });
  // Neither call runs its action on the spot: there is no root yet, and the scene is loaded in the
  // frames that follow.
  EXPECT_EQ(runs, 0);
  Frames(2);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Object::FindAll<Gui>().size(), 1u) << "the second call did not load the scene again";
  Gui::RunOnInstance(*context, [&] { ++runs; });
  EXPECT_EQ(runs, 3) << "with a root the action runs at once";
}

TEST_F(GuiRoutingTest, RunOnInstanceWhoseHostDiesLeavesNothingBehind) {
  Scene("Gui", Layout("", "", ""));
  Object* host = Object::Create("Host");
  int runs = 0;
  Gui::RunOnInstance(*host->AddComponent<Host>(), [&] { ++runs; });
  // The host dies before the load is done. Its action is dropped, but the load goes on and leaves
  // a root, as the checks below show.
  Object::Destroy(host);
  Frames(3);
  EXPECT_EQ(runs, 0);
  ASSERT_TRUE(Gui::HasInstance());
  // A later load is asked for again once no root exists.
  Object::Destroy(&Gui::Instance()->GetObject());
  // The frame carries out the destruction, so that the next call finds no root.
  Frames(1);
  Object* next = Object::Create("Next");
  Gui::RunOnInstance(*next->AddComponent<Host>(), [&] { ++runs; });
  Frames(2);
  // One run, from the second host: the action of the dead one did not come back with the new load.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Gui::HasInstance());
}

// Buttons ask for the root every frame before scene "Gui" is there: a search that found none
// is not made again until something could have changed its answer, and every way a root can
// appear changes it.
TEST_F(GuiRoutingTest, ARootIsFoundTheMomentItAppearsAfterASearchFoundNone) {
  // Each appear makes a root in its own way and returns it. The first three ask for the instance
  // just before the root can be found, so that a remembered "none" is in place when it appears.
  struct Case {
    const char* name;
    std::function<Gui*()> appear;
  };
  const std::vector<Case> cases = {
      {"added to an active object",
       [] {
         Object* o = Object::Create("Root");
         EXPECT_EQ(Gui::Instance(), nullptr);
         return o->AddComponent<Gui>();
       }},
      {"its object activated",
       [] {
         Object* o = Object::Create("Root");
         o->SetActive(false);
         // Adding the component to an inactive object must not count as appearing; the activation
         // below does.
         auto* gui = o->AddComponent<Gui>();
         EXPECT_EQ(Gui::Instance(), nullptr) << "an inactive root is not found";
         o->SetActive(true);
         return gui;
       }},
      {"its parent activated",
       [] {
         Object* parent = Object::Create("Parent");
         parent->SetActive(false);
         auto* gui = Object::Create("Root", &parent->GetTransform())->AddComponent<Gui>();
         EXPECT_EQ(Gui::Instance(), nullptr) << "a root under an inactive parent is not found";
         // The root's own object was active all along, so the change comes from its parent alone.
         parent->SetActive(true);
         return gui;
       }},
      // Last: the scene's root is destroyed as the others are, its scene stays.
      {"its scene loaded",
       [this] {
         Scene("Gui", Layout("", "", ""));
         engine().Scenes().LoadNow("Gui");
         // Looks the root up without Gui::Instance, so that the loop below is the first to ask it
         // after the load.
         return Object::FindFirst<Gui>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);
    ASSERT_EQ(Gui::Instance(), nullptr);
    // The repeated question must give the same answer when it comes from the remembered search.
    EXPECT_EQ(Gui::Instance(), nullptr) << "asked again with nothing changed";
    Gui* gui = c.appear();
    ASSERT_NE(gui, nullptr);
    // No frame has passed since the root appeared, so the remembered "none" must already be
    // dropped.
    EXPECT_EQ(Gui::Instance(), gui);
    // The next case needs a start without a root; the frame after this completes the destruction.
    Object::Destroy(&gui->GetObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace quor::testing
