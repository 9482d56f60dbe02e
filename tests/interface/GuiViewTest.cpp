/*
 * Exercises a GuiView through showing and hiding, playing its child sequences, running their end
 * actions and computing its bounds on the screen. Most tests build a root with a single view
 * called Panel from JSON, step the engine frame by frame and then look at the view's state.
 * Sequence lengths are in frames, so the number of frames stepped decides whether a sequence is
 * still running. The last test loads a view without a root and checks the one it makes for itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "platform/anim/Sequence.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"
#include "support/GuiScene.h"

namespace quor::testing {
namespace {

constexpr int Width = 1280, Height = 720;

// Builds the JSON of one child with a sequence that scales Art from nothing to full size. The
// length is written twice, as Length and as the time of the last key, so that the scaling ends
// with the sequence: 6 gives keys at 0 and 6.
std::string SequenceJson(const std::string& name, int length) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "quor.Sequence", "Length": )" + std::to_string(length) +
         R"(, "Tracks": [{"Target": "Art", "Property": "scale", "Keys": [[0, 0, 0, 1], [)" + std::to_string(length) +
         R"(, 1, 1, 1]]}]}]})";
}

class GuiViewTest : public EngineTest {
 protected:
  // The sequences become siblings of Art, the target of their tracks. An empty string adds no
  // comma, which keeps the JSON valid. The frame after loading lets the root start and hide the
  // view, so tests receive it hidden.
  GuiView& Load(const std::string& sequences) {
    Scene("Gui", GuiSceneJson(Width, Height,
                              ViewJson("Panel", "GuiView", 640, 360, 200, 100, "",
                                       R"({"name": "Art"})" + (sequences.empty() ? "" : ", " + sequences))));
    engine().Scenes().LoadNow("Gui");
    Frames(1);
    return *Object::FindByName("Panel")->GetComponent<GuiView>();
  }
  bool ArtActive() { return Object::FindByName("Panel")->GetTransform().Find("Art")->GetObject().ActiveSelf(); }
};

TEST_F(GuiViewTest, ShowHideAndTheirAnimatedForms) {
  GuiView& v = Load(SequenceJson("IntroSequence", 6) + ", " + SequenceJson("Outro", 6));
  EXPECT_FALSE(v.Visible) << "the root hides every top-level view at its start";
  EXPECT_FALSE(ArtActive());
  EXPECT_EQ(v.Sequences.size(), 2u);

  v.HideAnimated();
  EXPECT_FALSE(v.Hiding) << "hiding a hidden view does nothing";

  v.ShowAnimated();
  EXPECT_TRUE(v.Visible);
  EXPECT_TRUE(ArtActive());
  EXPECT_TRUE(v.IsPlayingSequence("Intro"));
  Frames(8);
  EXPECT_FALSE(v.IsPlaying());

  v.HideAnimated();
  EXPECT_TRUE(v.Hiding);
  EXPECT_FALSE(v.TouchEnabled());
  EXPECT_FALSE(v.Collider2D->Enabled());
  Frames(3);
  v.HideAnimated();
  // Three frames have run since the first call, so a restart would show up here as a lower frame
  // number.
  EXPECT_EQ(v.CurrentSequence()->CurrentFrame(), 3) << "a second call does not restart the outro";
  Frames(4);
  EXPECT_FALSE(v.Visible);
  EXPECT_FALSE(v.Hiding);
  EXPECT_FALSE(ArtActive());

  // Shown again during its outro: playing the intro ends the outro, whose end action hides it.
  v.ShowAnimated();
  Frames(8);
  v.HideAnimated();
  Frames(2);
  v.ShowAnimated();
  EXPECT_FALSE(v.Visible);
  EXPECT_TRUE(v.IsPlayingSequence("Intro"));
}

TEST_F(GuiViewTest, AnEndActionRunsExactlyOnceInEachWay) {
  struct Case {
    const char* name;
    std::function<void(GuiView&)> drive;
  };
  // Each case ends A by another route. The 12 frames at the end outlast both 5-frame sequences, so
  // a second call of A's action, for example when B finishes, would be counted too.
  const std::vector<Case> cases = {
      {"its sequence ends", [this](GuiView&) { Frames(12); }},
      {"its sequence is stopped", [this](GuiView& v) { Frames(2); v.StopCurrentSequence(); Frames(12); }},
      {"its sequence is replaced", [this](GuiView& v) { Frames(2); v.Play("B"); Frames(12); }},
      {"its sequence is held at a frame", [this](GuiView& v) { v.GoToLastFrame("B"); Frames(12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh engine, so the view has to be loaded again.
    Restart();
    GuiView& v = Load(SequenceJson("A", 5) + ", " + SequenceJson("B", 5));
    int ends = 0;
    v.Play("A", [&] { ++ends; });
    EXPECT_EQ(ends, 0);
    c.drive(v);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(GuiViewTest, SequenceNamesFramesAndMissingOnes) {
  GuiView& v = Load(SequenceJson("Intro", 5) + ", " + SequenceJson("IntroSequence", 5) + ", " + SequenceJson("Loop", 5));
  // A trailing "Sequence" is dropped from the key, so two of the three children compete for
  // "Intro" and two entries remain.
  EXPECT_EQ(v.Sequences.at("Intro")->GetObject().Name(), "IntroSequence") << "the later child wins the key";
  EXPECT_EQ(v.Sequences.size(), 2u);

  // The frame is the fraction times the length of 5, with halves rounded to even: 2.5 gives 2, 3.5
  // gives 4 and 4.5 gives 4.
  const std::pair<float, int> proportional[] = {{0.5f, 2}, {0.7f, 4}, {0.9f, 4}, {1.0f, 5}};
  for (auto [fraction, frame] : proportional) {
    v.GoToFrameProportional("Loop", fraction);
    EXPECT_EQ(v.CurrentSequence()->CurrentFrame(), frame) << fraction;
  }

  v.PlaySingle("Intro");
  EXPECT_TRUE(v.IsPlayingSingle("Intro"));
  EXPECT_FALSE(v.IsPlaying()) << "a single sequence leaves the current one alone";
  EXPECT_EQ(v.CurrentSequence()->GetObject().Name(), "Loop");
  v.StopSingle("Intro");
  EXPECT_FALSE(v.Sequences.at("Intro")->GetObject().ActiveSelf());

  v.Play("Nope");
  EXPECT_TRUE(log.Contains("Trying to play sequence Nope in Panel"));
  // Loop was the current sequence until now; asking for an unknown name clears it as well as
  // logging.
  EXPECT_EQ(v.CurrentSequence(), nullptr);
  EXPECT_FALSE(v.IsPlayingSingle("Nope"));
}

TEST_F(GuiViewTest, ScreenBoundsAndTheFarOffBox) {
  GuiView& v = Load("");
  const Camera& camera = *Gui::Instance()->GuiCamera;
  v.UpdateBounds(camera);
  EXPECT_NEAR(v.Bounds.Center.x, 640.0f, 1e-3f);
  EXPECT_NEAR(v.Bounds.Center.y, 360.0f, 1e-3f);
  EXPECT_EQ(v.Bounds.Center.z, 0.0f);
  EXPECT_NEAR(v.Bounds.Size().x, 200.0f, 1e-3f);
  EXPECT_NEAR(v.Bounds.Size().y, 100.0f, 1e-3f);

  v.SetTouchEnabled(false);
  v.UpdateBounds(camera);
  EXPECT_EQ(v.Bounds.Center, glm::vec3(GuiView::FarOff));
  EXPECT_EQ(v.Bounds.Size(), glm::vec3(0.0f));

  // Touch goes back on first, otherwise the far-off box would prove nothing about the near plane.
  v.SetTouchEnabled(true);
  v.GetTransform().SetPosition(v.GetTransform().Position() + glm::vec3(0, 0, -20));
  v.UpdateBounds(camera);
  EXPECT_EQ(v.Bounds.Center, glm::vec3(GuiView::FarOff)) << "behind the near plane";
}

TEST_F(GuiViewTest, AViewAloneBuildsItsOwnTestRoot) {
  Scene("Lone", R"({"objects": [{"name": "Dialog", "components": [{"type": "GuiView"}], "children": [{"name": "Art"}]}]})");
  engine().Scenes().LoadNow("Lone");
  EXPECT_TRUE(log.Contains("Create test Gui"));
  ASSERT_TRUE(Gui::HasInstance());
  Frames(2);
  // Finding Dialog under Gui shows that the view was moved beneath the root it made. Unlike a view
  // loaded under a root, it stays visible.
  auto* dialog = Object::FindByName("Gui")->GetTransform().Find("Dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->GetObject().GetComponent<GuiView>()->Visible);
  EXPECT_NE(Gui::Instance()->GuiCamera.Get(), nullptr);
}

}  // namespace
}  // namespace quor::testing
