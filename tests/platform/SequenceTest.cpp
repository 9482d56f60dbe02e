/*
 * Drives Sequence components built from JSON and checks what their tracks do to a target and which
 * hooks their events hear; a last test covers the flat physics queries. Make loads a fresh scene
 * around the given sequence members, then a test either plays it with Play and Frames or jumps
 * with SetFrame. Tint receives colour tracks, and JournalEvent writes its hooks into the fixture's
 * journal. Tests that build more than one sequence call Restart in between, so that no object,
 * position or hook of the previous one carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Sequence.h"
#include "platform/anim/SequenceEvent.h"
#include "platform/anim/SequenceTargets.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"

namespace quor::testing {

// Writes each hook it hears into the journal of its sequence's test.
class JournalEvent : public SequenceEvent {
 public:
  // Events are created from their type name in the data, so a test has no instance to hand its
  // list to. The fixture sets this pointer in SetUp and clears it in TearDown; while it is null,
  // Note drops what it hears.
  inline static std::vector<std::string>* Journal = nullptr;
  void OnInitialize() override { Note("init"); }
  void OnTrigger() override { Note("trigger"); }
  // Turns seconds into whole 1/600 s, rounded, so the journal compares as text without float
  // noise: one frame of 1/60 s reads 10.
  void OnUpdate(float since) override { Note("update " + std::to_string(static_cast<int>(since * 600.0f + 0.5f))); }
  void OnStop() override { Note("stop"); }
  void OnFinish() override { Note("finish"); }
  void OnPause() override { Note("pause"); }

 private:
  void Note(const std::string& what) {
    if (Journal) Journal->push_back(what);
  }
};
QUOR_SEQUENCE_EVENT(JournalEvent);

class Tint : public Component, public ColorTarget {
 public:
  glm::vec4 color{0.0f};
  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& c) override { color = c; }
};
QUOR_COMPONENT(Tint);

namespace {

class SequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    JournalEvent::Journal = &journal;
  }
  void TearDown() override {
    // Cleared before the engine goes down, so no hook run from there on can write into a journal
    // about to be destroyed.
    JournalEvent::Journal = nullptr;
    EngineTest::TearDown();
  }
  // A view-like object "View" with a child "Box" and a sequence child with these members.
  Sequence& Make(const std::string& members) {
    // The members are pasted in after the type, so pass them comma separated and without outer
    // braces. Tracks name "Box", which is a sibling of Anim and not its child.
    Scene("Seq", R"({"objects": [{"name": "View", "children": [
        {"name": "Box", "components": [{"type": "quor.testing.Tint"}]},
        {"name": "Anim", "components": [{"type": "quor.Sequence", )" + members + "}]}]}]}");
    engine().Scenes().LoadNow("Seq");
    return *Object::FindByName("View")->GetTransform().Find("Anim")->GetObject().GetComponent<Sequence>();
  }
  glm::vec3 BoxPosition() { return Object::FindByName("View")->GetTransform().Find("Box")->LocalPosition(); }
  std::vector<std::string> journal;
};

TEST_F(SequenceTest, PlaysToItsLastFrameAndStopsThereExactly) {
  // A key is [frame, x, y, z]. Here x equals the frame number, so the box's position tells which
  // frame was sampled.
  Sequence& s = Make(R"("Length": 10, "Tracks": [{"Target": "Box", "Property": "position", "Keys": [[0, 0, 0, 0], [10, 10, 0, 0]]}])");
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(BoxPosition(), glm::vec3(0.0f));
  Frames(9);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.CurrentFrame(), 9);
  Frames(1);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.CurrentFrame(), s.GetLength());
  EXPECT_EQ(BoxPosition(), glm::vec3(10, 0, 0));
  Frames(5);
  EXPECT_EQ(s.CurrentFrame(), 10) << "it holds its last frame";
  s.Stop();
  // Stop rewinds the frame counter but does not sample the tracks again, so the box stays at 10.
  EXPECT_EQ(s.CurrentFrame(), 0);
  EXPECT_EQ(BoxPosition(), glm::vec3(10, 0, 0)) << "stopping leaves the look as it is";
}

TEST_F(SequenceTest, ALoopPlaysOnFromItsFirstFrame) {
  Sequence& s = Make(R"("Length": 10, "Loop": true, "Tracks": [{"Target": "Box", "Property": "position", "Keys": [[0, 0, 0, 0], [10, 10, 0, 0]]}])");
  s.Play();
  Frames(13);
  EXPECT_TRUE(s.IsPlaying());
  // 13 frames less one round of 10 leaves x near 3; the tolerance allows one frame either way at
  // the wrap.
  EXPECT_NEAR(BoxPosition().x, 3.0f, 1.01f) << "three frames into its second round";
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SequenceTest, TracksSampleTheirKeys) {
  struct Case {
    const char* name;
    std::string track;
    int frame;
    glm::vec3 position;
  };
  // Halfway, the linear case gives half of 10 and 20. Easing out gives 6 of 8, that is 1 - (1 -
  // 0.5)^2 = 0.75. Before its first key a track holds that key's value instead of extrapolating.
  const std::vector<Case> cases = {
      {"linear halfway", R"({"Target": "Box", "Property": "position", "Keys": [[0, 0, 0, 0], [10, 10, 20, 0]]})", 5, {5, 10, 0}},
      {"eased out halfway", R"({"Target": "Box", "Property": "position", "Ease": "Out", "Keys": [[0, 0, 0, 0], [10, 8, 0, 0]]})", 5, {6, 0, 0}},
      {"before the first key", R"({"Target": "Box", "Property": "position", "Keys": [[4, 1, 1, 1], [10, 2, 2, 2]]})", 2, {1, 1, 1}},
      {"relative to where it stood", R"({"Target": "Box", "Property": "position", "Relative": true, "Keys": [[0, 0, 0, 0], [10, 0, -4, 0]]})", 10, {0, -4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Sequence& s = Make(R"("Length": 10, "Tracks": [)" + c.track + "]");
    s.SetFrame(c.frame);
    EXPECT_EQ(BoxPosition(), c.position);
  }
}

TEST_F(SequenceTest, ActivationStepsAndColoursReachTheirTargets) {
  Sequence& s = Make(R"("Length": 10, "Tracks": [
      {"Target": "Box", "Property": "active", "Keys": [[0, 0], [6, 1]]},
      {"Target": "Box", "Property": "color", "Keys": [[0, 1, 1, 1, 0], [10, 1, 1, 1, 1]]}])");
  Object& box = Object::FindByName("View")->GetTransform().Find("Box")->GetObject();
  auto* tint = box.GetComponent<Tint>();
  // One frame before its key, "active" still holds 0: it steps and does not blend. The colour does
  // blend, 5 / 10 = 0.5, and reaches Tint although the box is inactive.
  s.SetFrame(5);
  EXPECT_FALSE(box.ActiveSelf());
  EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
  s.SetFrame(6);
  EXPECT_TRUE(box.ActiveSelf());
}

TEST_F(SequenceTest, EventHooksRunInOrder) {
  struct Case {
    const char* name;
    std::function<void(Sequence&)> drive;
    std::vector<std::string> expected;
  };
  // The event starts at frame 2 and lasts 3 frames; updates are in 1/600 s.
  const std::vector<Case> cases = {
      {"played through", [this](Sequence& s) { s.Play(); Frames(6); },
       {"init", "trigger", "update 0", "update 10", "update 20", "update 30", "finish"}},
      {"stopped while it runs", [this](Sequence& s) { s.Play(); Frames(3); s.Stop(); },
       {"init", "trigger", "update 0", "update 10", "stop"}},
      {"paused while it runs", [this](Sequence& s) { s.Play(); Frames(3); s.Pause(); Frames(2); },
       {"init", "trigger", "update 0", "update 10", "pause"}},
      {"a frame set past its end", [](Sequence& s) { s.SetFrame(6); },
       {"init", "trigger", "update 30", "finish"}},
      {"replayed after its end", [this](Sequence& s) { s.SetFrame(6); s.Play(); Frames(3); },
       {"init", "trigger", "update 30", "finish", "trigger", "update 0", "update 10"}},
  };
  // Jumping to frame 6 is 4 frames after the start, yet the last update reads 30 and not 40: time
  // is capped at the event's length of 3 frames. The replay case shows that init runs once while
  // trigger runs again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Must follow Restart, so hooks heard while the previous engine shut down do not count for
    // this case.
    journal.clear();
    Sequence& s = Make(R"("Length": 6, "Events": [{"Type": "quor.testing.JournalEvent", "Owner": "Box", "Start": 2, "Length": 3}])");
    c.drive(s);
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(SequenceTest, PresetsComeFirstAndABadTimelineIsLogged) {
  Overlay("resources/sequences/Nudge.json",
          R"({"Length": 8, "Tracks": [{"Target": "Box", "Property": "position", "Keys": [[0, 0, 0, 0], [8, 0, 8, 0]]}]})");
  // No Length here, so the preset's 8 stands, and the sequence's own scale track runs beside the
  // preset's position track. A single key holds its value throughout.
  Sequence& s = Make(R"("Preset": "Nudge", "Tracks": [{"Target": "Box", "Property": "scale", "Keys": [[0, 2, 2, 2]]}])");
  s.SetFrame(4);
  EXPECT_EQ(s.GetLength(), 8);
  EXPECT_EQ(BoxPosition(), glm::vec3(0, 4, 0));
  EXPECT_EQ(Object::FindByName("View")->GetTransform().Find("Box")->LocalScale(), glm::vec3(2.0f));

  Restart();
  Sequence& missing = Make(R"("Preset": "Nowhere", "Length": 3)");
  missing.SetFrame(1);
  EXPECT_TRUE(log.Contains("resources/sequences/Nowhere.json")) << "a missing preset is named";
  EXPECT_EQ(missing.GetLength(), 3);

  Restart();
  Sequence& bad = Make(R"("Length": 5, "Tracks": [{"Target": "Box", "Property": "wobble", "Keys": []}])");
  bad.Play();
  EXPECT_TRUE(log.Contains("unknown property 'wobble'"));
  // The bad track costs only itself: the sequence still runs its 5 frames and ends.
  Frames(5);
  EXPECT_FALSE(bad.IsPlaying());
}

TEST_F(SequenceTest, FlatHitTestsAreOrderedAndBounded) {
  // At the origin Front (x from -1 to 3) and Back overlap, and the lower z comes first. Masked
  // covers the point as well, so only the layer mask keeps it out.
  Scene("Flat", R"({"objects": [
      {"name": "Back", "position": [0, 0, 5], "components": [{"type": "quor.BoxCollider2D", "Size": [10, 10]}]},
      {"name": "Front", "position": [1, 0, -2], "components": [{"type": "quor.BoxCollider2D", "Size": [4, 4]}]},
      {"name": "Aside", "position": [30, 0, 0], "components": [{"type": "quor.BoxCollider2D", "Size": [4, 4]}]},
      {"name": "Masked", "layer": "Water", "components": [{"type": "quor.BoxCollider2D", "Size": [40, 40]}]}]})");
  engine().Scenes().LoadNow("Flat");
  RaycastHit2D hits[4];
  const uint32_t notWater = ~(1u << 4);
  int n = Physics2D::OverlapPointNonAlloc({0, 0}, hits, notWater);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider->GetObject().Name(), "Front");
  EXPECT_EQ(hits[1].collider->GetObject().Name(), "Back");
  // Two colliders match but the buffer holds one: the result counts what was stored, not what was
  // found.
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, std::span(hits, 1), notWater), 1);
  EXPECT_EQ(hits[0].collider->GetObject().Name(), "Front") << "a full buffer keeps the nearest";
  n = Physics2D::RaycastNonAlloc({-20, 0}, {1, 0}, hits, 60.0f, notWater);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->GetObject().Name(), "Back");
  // A ray orders by distance along it, not by z. From x = -20, Back's edge at -5 is 15 away,
  // Front's at -1 is 19 and Aside's at 28 is 48, within the limit of 60.
  EXPECT_FLOAT_EQ(hits[0].distance, 15.0f);
  EXPECT_EQ(hits[2].collider->GetObject().Name(), "Aside");
  Object::FindByName("Front")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, hits, notWater), 1);
}

}  // namespace
}  // namespace quor::testing
