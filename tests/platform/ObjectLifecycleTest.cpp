/*
 * Pins down when a component's hooks run as its object is created, switched on and off, destroyed,
 * loaded from a scene or cloned. A Recorder component writes its hooks into the fixture's calls
 * through the shared journal pointer, and a test compares what Take hands over with the exact
 * sequence it expects. Where Take comes before the next Frames, it also shows that a hook ran
 * inside the call itself and did not wait for the frame. Destroyer adds a kill from within a
 * frame, and Linker adds references that a clone has to re-point.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// Points at the running test's calls between SetUp and TearDown and is null otherwise, so a hook
// that runs outside that span is dropped.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal, tagged with its Label.
class Recorder : public Component {
 public:
  // Hooks that run inside AddComponent are logged under this default, because a test can set its
  // own label only after the call returns.
  std::string Label = "r";
  // The route by which Label is filled from scene and template JSON and carried over to a clone.
  void Fields(FieldVisitor& f) override { f("Label", Label); }
  void Note(const char* hook) {
    if (journal) journal->push_back(Label + "." + hook);
  }
  void OnWake() override { Note("wake"); }
  void OnEnable() override { Note("enable"); }
  void OnBegin() override { Note("begin"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnDisable() override { Note("disable"); }
  void OnTeardown() override { Note("teardown"); }
};
QUOR_COMPONENT(Recorder);

// Ties the journal to a vector owned by the fixture, so each test starts with an empty record.
class ObjectLifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal = &calls;
    // One physics step per frame keeps the journal short.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
  }
  void TearDown() override {
    // The engine goes down first, while calls can still take any hooks this sets off; only then is
    // the pointer cleared, so it never outlives the vector.
    EngineTest::TearDown();
    journal = nullptr;
  }
  // Empties calls as it returns them, so each expectation covers only the hooks since the previous
  // Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(ObjectLifecycleTest, HooksRunInFrameOrder) {
  Object* o = Object::Create("A");
  auto* r = o->AddComponent<Recorder>();
  // Set after wake and enable have already run, which is why those two read "r." and the later
  // hooks "a.".
  r->Label = "a";
  // Wake and enable on adding to an active object; begin waits for the frame.
  EXPECT_EQ(Take(), (Calls{"r.wake", "r.enable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a.begin", "a.physics", "a.frame", "a.late"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a.physics", "a.frame", "a.late"}));
}

TEST_F(ObjectLifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutWakingAgain) {
  Object* parent = Object::Create("P");
  Object* child = Object::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>()->Label = "c";
  Frames(1);
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's own flag stays true; only the parent's state makes it inactive in the hierarchy.
  EXPECT_TRUE(child->ActiveSelf());
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"c.disable"}));
  parent->SetActive(true);
  Frames(1);
  // Neither wake nor begin appears again: both belong to the first activation only.
  EXPECT_EQ(Take(), (Calls{"c.enable", "c.physics", "c.frame", "c.late"}));
}

TEST_F(ObjectLifecycleTest, ComponentOnInactiveObjectWakesWhenActivated) {
  Object* o = Object::Create("A");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  // No frame runs in between, so SetActive itself must call both hooks.
  EXPECT_EQ(Take(), (Calls{"r.wake", "r.enable"}));
}

TEST_F(ObjectLifecycleTest, DisabledComponentWakesButBeginsOnlyOnceEnabled) {
  Object* o = Object::Create("A");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->SetEnabled(false);
  o->SetActive(true);
  Frames(1);
  // Waking depends on the object being active, not on the component being enabled; enable, begin
  // and the frame hooks are held back.
  EXPECT_EQ(Take(), (Calls{"r.wake"}));
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"r.enable", "r.begin", "r.physics", "r.frame", "r.late"}));
}

// Destroys the object it is told to from its own OnFrame.
class Destroyer : public Component {
 public:
  Ref<Object> Target;
  void OnFrame() override {
    if (Target) {
      Object::Destroy(Target.Get());
      // Tests the reference straight after Destroy, within the same hook: it must already read as
      // empty although teardown is still to come.
      if (journal) journal->push_back(std::string("gone=") + (Target ? "no" : "yes"));
    }
  }
};
QUOR_COMPONENT(Destroyer);

TEST_F(ObjectLifecycleTest, DestroyMidFrameReadsGoneAtOnceAndTearsDownAtEndOfFrame) {
  Object* killer = Object::Create("Killer");
  Object* victim = Object::Create("Victim");
  victim->AddComponent<Recorder>()->Label = "v";
  Object::Create("Child", &victim->GetTransform())->AddComponent<Recorder>()->Label = "vc";
  Frames(1);
  // Drops the hooks of the first frame, so the list below starts with the frame in which the
  // victim is destroyed.
  Take();
  Ref<Object> ref(victim);
  // Added a frame later than the recorders, which puts the destroyer behind them in the OnFrame
  // order.
  killer->AddComponent<Destroyer>()->Target = victim;
  Frames(1);
  // The destroyer runs after the victim (it woke later): the victim still had its frame,
  // then nothing more but disable and teardown at the end of the frame.
  EXPECT_EQ(Take(), (Calls{"v.physics", "vc.physics", "v.frame", "vc.frame", "gone=yes", "v.disable", "vc.disable",
                           "v.teardown", "vc.teardown"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(Object::FindByName("Victim"), nullptr);
}

TEST_F(ObjectLifecycleTest, SceneLoadWakesInFileOrderAndUnloadTearsDown) {
  Scene("Level", R"({"objects": [
    {"name": "First", "components": [{"type": "quor.testing.(anonymous namespace).Recorder", "Label": "first"}],
     "children": [{"name": "Kid", "components": [{"type": "quor.testing.(anonymous namespace).Recorder", "Label": "kid"}]}]},
    {"name": "Second", "components": [{"type": "quor.testing.(anonymous namespace).Recorder", "Label": "second"}]}
  ]})");
  // The call only requests the load: the operation is not done and nothing has woken until a frame
  // has run.
  auto op = SceneManager::Get().LoadAdditive("Level");
  EXPECT_FALSE(op.IsDone());
  EXPECT_TRUE(Take().empty());
  Frames(1);
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(SceneManager::Get().IsLoaded("Level"));
  // Objects wake depth first, so the kid comes before the second root, and each is enabled right
  // after its own wake. From begin on, each hook runs over the whole scene before the next hook
  // starts.
  EXPECT_EQ(Take(), (Calls{"first.wake", "first.enable", "kid.wake", "kid.enable", "second.wake", "second.enable",
                           "first.begin", "kid.begin", "second.begin", "first.physics", "kid.physics",
                           "second.physics", "first.frame", "kid.frame", "second.frame", "first.late", "kid.late",
                           "second.late"}));
  auto unload = SceneManager::Get().Unload("Level");
  EXPECT_FALSE(unload.IsDone());
  Frames(1);
  EXPECT_TRUE(unload.IsDone());
  EXPECT_FALSE(SceneManager::Get().IsLoaded("Level"));
  const Calls after = Take();
  // The frame still ran; the teardown came at its end.
  ASSERT_GE(after.size(), 6u);
  // Only the last six entries matter here. Roots go in reverse order, Second before First, but
  // within one root's tree parents come before children and every disable comes before the first
  // teardown.
  EXPECT_EQ(std::vector<std::string>(after.end() - 6, after.end()),
            (Calls{"second.disable", "second.teardown", "first.disable", "kid.disable", "first.teardown",
                   "kid.teardown"}));
}

TEST_F(ObjectLifecycleTest, TemplateCloneCopiesFieldsAndWakesOnClone) {
  Template("Thing", R"({"name": "Thing", "components": [{"type": "quor.testing.(anonymous namespace).Recorder", "Label": "proto"}],
    "children": [{"name": "Inner"}]})");
  Object* proto = engine().GetTemplates().Get("Thing");
  ASSERT_NE(proto, nullptr);
  // The prototype itself never wakes.
  EXPECT_TRUE(Take().empty());
  Object* copy = Object::Instantiate(*proto);
  // The label in the wake entry is already "proto", so the fields were copied before the clone
  // woke.
  EXPECT_EQ(Take(), (Calls{"proto.wake", "proto.enable"}));
  ASSERT_NE(copy->GetTransform().Find("Inner"), nullptr);
  EXPECT_EQ(copy->GetComponent<Recorder>()->Label, "proto");
  // Equal labels alone would also hold if both objects shared one component; this shows that the
  // clone has its own.
  EXPECT_NE(copy->GetComponent<Recorder>(), proto->GetComponent<Recorder>());
}

// Holds references that the clone must re-point inside the copied tree.
class Linker : public Component {
 public:
  // Inside and Rec are pointed into the cloned tree, one at an object and one at a component;
  // Outside is pointed at an object beyond it.
  Ref<Object> Inside;
  Ref<Object> Outside;
  Ref<Recorder> Rec;
  void Fields(FieldVisitor& f) override {
    f("Inside", Inside);
    f("Outside", Outside);
    f("Rec", Rec);
  }
};
QUOR_COMPONENT(Linker);

TEST_F(ObjectLifecycleTest, CloneRemapsReferencesInsideTheCopiedTree) {
  Object* outside = Object::Create("Outside");
  Object* root = Object::Create("Root");
  Object* inner = Object::Create("Inner", &root->GetTransform());
  auto* rec = inner->AddComponent<Recorder>();
  auto* link = root->AddComponent<Linker>();
  link->Inside = inner;
  link->Outside = outside;
  link->Rec = rec;
  Object* copy = Object::Instantiate(*root);
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  // Inside must lead to the copy's own Inner, not to the original's, while Outside keeps its
  // target because that object was not copied.
  EXPECT_EQ(copied->Inside.Get(), &copy->GetTransform().Find("Inner")->GetObject());
  EXPECT_EQ(copied->Outside.Get(), outside);
  EXPECT_EQ(copied->Rec.Get(), copy->GetTransform().Find("Inner")->GetObject().GetComponent<Recorder>());
}

}  // namespace
}  // namespace quor::testing
