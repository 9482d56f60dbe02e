/*
 * Writes small JSON scenes and a template through the fixture's helpers, loads them through
 * SceneManager and compares the live objects with the data. Sample and Waypoint are the probes:
 * their Fields methods hand members to a visitor under the names the JSON uses, so a value in the
 * data ends up in a member the test can read. LoadNow returns a finished scene, while LoadAdditive
 * and LoadSingle complete in a later frame, so tests using them must step Frames before looking.
 * Broken data must fail the load, say where in the log and leave nothing behind.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "support/EngineTest.h"

namespace quor::testing::loading {

// Element type of Sample::Route: a plain struct, not a component, filled through its own Fields.
struct Waypoint {
  glm::vec3 At{0.0f};
  float Wait = 0.0f;
  void Fields(FieldVisitor& f) {
    f("At", At);
    f("Wait", Wait);
  }
};

// A component with one field of each kind the data can set.
class Sample : public Component {
 public:
  // The defaults differ from what the first test's Root sets (Count 1 against 3, Speed 2.5 against
  // 0.5), so a field the loader skipped cannot pass by chance.
  int Count = 1;
  float Speed = 2.5f;
  bool Flag = false;
  std::string Title = "none";
  glm::vec3 Offset{0.0f};
  Color Tint{1.0f};
  std::vector<int> Numbers;
  std::vector<Waypoint> Route;
  Ref<Object> Target;
  Ref<Sample> Peer;
  Ref<Object> Prefab;
  void Fields(FieldVisitor& f) override {
    f("Count", Count);
    f("Speed", Speed);
    f("Flag", Flag);
    f("Title", Title);
    f("Offset", Offset);
    f("Tint", Tint);
    f("Numbers", Numbers);
    f("Route", Route);
    f("Target", Target);
    f("Peer", Peer);
    f("Prefab", Prefab);
  }
};
// The JSON names this type by its namespaces joined with dots, "quor.testing.loading.Sample".
// Moving or renaming the class breaks the scenes below.
QUOR_COMPONENT(Sample);

class SceneLoadingTest : public EngineTest {};

TEST_F(SceneLoadingTest, FieldsReferencesAndTemplatesComeFromData) {
  // Box, further down, is made from this template and lists Count 9 but no Title. Reading 9 and
  // "crate" back shows that an override leaves the other fields as the template set them.
  Template("Crate", R"({"name": "Crate", "layer": "Platform", "components": [
      {"type": "quor.testing.loading.Sample", "Count": 7, "Title": "crate"}]})");
  // The references point forward: Peer names "Other", a root listed after Root, and Target names a
  // grandchild by its slash path. They can only be resolved once those later objects exist. Prefab
  // takes a template instead of a path.
  Scene("Level", R"({"objects": [
    {"name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "tag": "Floor",
     "components": [{"type": "quor.testing.loading.Sample", "Count": 3, "Speed": 0.5, "Flag": true, "Title": "hi",
        "Offset": [1, 0, -1], "Tint": "#ff000080", "Numbers": [4, 5], "Route": [{"At": [0, 1, 0], "Wait": 2}],
        "Target": "Root/Arm/Hand", "Peer": "Other", "Prefab": {"template": "Crate"}}],
     "children": [{"name": "Arm", "children": [{"name": "Hand", "active": false}]}]},
    {"name": "Other", "components": [{"type": "quor.testing.loading.Sample"}]},
    {"template": "Crate", "name": "Box", "position": [5, 0, 0],
     "components": [{"type": "quor.testing.loading.Sample", "Count": 9}]}
  ]})");
  SceneHandle scene = SceneManager::Get().LoadNow("Level");
  ASSERT_TRUE(scene.IsValid());
  EXPECT_EQ(log.Errors(), 0);

  Object* root = scene.FirstRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_TRUE(root->CompareTag("Floor"));
  EXPECT_EQ(root->GetTransform().Position(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(root->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
  // The single number 2 in the data scales the three axes alike.
  EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2.0f));

  auto* s = root->GetComponent<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Count, 3);
  EXPECT_FLOAT_EQ(s->Speed, 0.5f);
  EXPECT_TRUE(s->Flag);
  EXPECT_EQ(s->Title, "hi");
  EXPECT_EQ(s->Offset, glm::vec3(1, 0, -1));
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(s->Tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(s->Numbers, (std::vector<int>{4, 5}));
  ASSERT_EQ(s->Route.size(), 1u);
  EXPECT_FLOAT_EQ(s->Route[0].Wait, 2.0f);
  ASSERT_TRUE(s->Target);
  EXPECT_EQ(s->Target->Name(), "Hand");
  // Hand is inactive, yet the path found it: references reach inactive objects, unlike the default
  // lookups in the last test.
  EXPECT_FALSE(s->Target->ActiveSelf());
  ASSERT_TRUE(s->Peer);
  EXPECT_EQ(s->Peer->GetObject().Name(), "Other");
  ASSERT_TRUE(s->Prefab);
  EXPECT_EQ(s->Prefab->GetComponent<Sample>()->Title, "crate");
  EXPECT_EQ(s->Prefab->GetScene(), nullptr) << "a template is no scene's object";

  Object* box = Object::FindByName("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Layer(), Layers::NameToLayer("Platform"));
  ASSERT_EQ(box->GetComponents<Sample>().size(), 1u) << "the listed type changes the template's component";
  EXPECT_EQ(box->GetComponent<Sample>()->Count, 9);
  EXPECT_EQ(box->GetComponent<Sample>()->Title, "crate");
}

TEST_F(SceneLoadingTest, ABrokenFileNamesWhereItIsWrongAndLoadsNothing) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;  // a part of the logged error
  };
  // Where a case has an object, its root is called "A", so the FindByName("A") check below proves
  // that the well-formed part of a broken file is gone too. Nested objects are reported by path,
  // as in 'A/B'.
  const Case cases[] = {
      {"not json", R"({"objects": [)", "not valid JSON"},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "object 'A': unknown component type 'Nope'"},
      {"unknown field",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "quor.testing.loading.Sample", "Cuont": 1}]}]}]})",
       "object 'A/B': component 'quor.testing.loading.Sample': no field named 'Cuont'"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "quor.testing.loading.Sample", "Count": "x"}]}]})",
       "field 'Count': expected a whole number"},
      {"dangling path", R"({"objects": [{"name": "A", "components": [{"type": "quor.testing.loading.Sample", "Target": "A/Nowhere"}]}]})",
       "no object at path 'A/Nowhere'"},
      {"missing template", R"({"objects": [{"name": "A", "template": "Ghost"}]})", "No template named 'Ghost'"},
      {"unknown layer", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "unknown layer"},
      {"no objects", R"({"things": []})", "expected {\"objects\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, an error logged by the case before could satisfy the Contains checks of this
    // one.
    log.Clear();
    Scene("Broken", c.json);
    auto op = SceneManager::Get().LoadAdditive("Broken");
    Frames(1);
    // A failed load still counts as done, so code that waits on IsDone does not wait forever.
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(op.Failed());
    EXPECT_FALSE(SceneManager::Get().IsLoaded("Broken"));
    EXPECT_EQ(Object::FindByName("A"), nullptr);
    EXPECT_TRUE(log.Contains("scenes/Broken.json")) << "the error names the file";
    EXPECT_TRUE(log.Contains(c.message)) << "the error says " << c.message;
  }
}

TEST_F(SceneLoadingTest, ScenesLoadAndUnloadByNameWithHandlesAndNotifications) {
  Scene("One", R"({"objects": [{"name": "OneRoot"}, {"name": "Second"}]})");
  std::vector<std::string> loaded;
  // The callback holds a reference to the local list, so it must be unsubscribed before the test
  // returns.
  const int id = SceneManager::Get().SceneLoaded().Subscribe([&](SceneHandle s) { loaded.push_back(s.Name()); });
  auto op = SceneManager::Get().LoadAdditive("One");
  EXPECT_FALSE(SceneManager::Get().IsLoaded("One")) << "a load completes in a later frame";
  Frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"One"}));
  SceneHandle one = op.Scene();
  EXPECT_TRUE(one.IsValid());
  EXPECT_EQ(one.Name(), "One");
  EXPECT_EQ(one.FirstRoot()->Name(), "OneRoot");
  EXPECT_EQ(SceneManager::Get().SceneOf(*Object::FindByName("Second")), one);

  SceneManager::Get().SceneLoaded().Unsubscribe(id);
  SceneManager::Get().LoadAdditive("One");
  Frames(1);
  EXPECT_EQ(loaded.size(), 1u) << "unsubscribed";

  // Unload takes a handle, so one copy goes and the other, loaded under the same name, stays.
  SceneManager::Get().Unload(one);
  EXPECT_TRUE(one.IsValid()) << "an unload completes at the end of the frame";
  Frames(1);
  EXPECT_FALSE(one.IsValid());
  EXPECT_TRUE(SceneManager::Get().IsLoaded("One")) << "the second copy is still there";
}

TEST_F(SceneLoadingTest, ObjectsMadeToSurviveLoadsOutliveASingleLoad) {
  Scene("First", R"({"objects": [{"name": "Stays"}, {"name": "Goes"}]})");
  Scene("Next", R"({"objects": [{"name": "Arrives"}]})");
  SceneManager::Get().LoadNow("First");
  // This has to come before the single load, which takes down First and what still belongs to it.
  SceneManager::Get().DontDestroyOnLoad(*Object::FindByName("Stays"));
  SceneManager::Get().LoadSingle("Next");
  Frames(2);
  EXPECT_NE(Object::FindByName("Stays"), nullptr);
  EXPECT_EQ(Object::FindByName("Goes"), nullptr);
  EXPECT_NE(Object::FindByName("Arrives"), nullptr);
  // The surviving object does not keep the scene it came from loaded.
  EXPECT_FALSE(SceneManager::Get().IsLoaded("First"));
}

TEST_F(SceneLoadingTest, LookupsFollowHierarchyOrderAndSkipInactiveObjects) {
  // Counts number the objects depth first, parent before child: R 1, Off 2, On 3, Deep 4. A list
  // of counts therefore shows both the order and who was left out.
  Scene("Tree", R"({"objects": [
    {"name": "R", "components": [{"type": "quor.testing.loading.Sample", "Count": 1}], "children": [
      {"name": "Off", "active": false, "components": [{"type": "quor.testing.loading.Sample", "Count": 2}]},
      {"name": "On", "components": [{"type": "quor.testing.loading.Sample", "Count": 3}], "children": [
        {"name": "Deep", "components": [{"type": "quor.testing.loading.Sample", "Count": 4}]}]}]}]})");
  SceneManager::Get().LoadNow("Tree");
  Object* r = Object::FindByName("R");
  auto counts = [](const std::vector<Sample*>& list) {
    std::vector<int> out;
    for (auto* s : list) out.push_back(s->Count);
    return out;
  };
  EXPECT_EQ(counts(r->GetComponentsInChildren<Sample>()), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(counts(r->GetComponentsInChildren<Sample>(true)), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(counts(Object::FindAll<Sample>()), (std::vector<int>{1, 3, 4}));
  Object* deep = &r->GetTransform().Find("On/Deep")->GetObject();
  // The search upwards starts at the object itself: Deep answers its own 4, and its parent On
  // answers 3, not R's 1.
  EXPECT_EQ(deep->GetComponentInParent<Sample>()->Count, 4);
  EXPECT_EQ(deep->Parent()->GetComponentInParent<Sample>()->Count, 3);
  EXPECT_EQ(r->FindChild("On")->Name(), "On");
  EXPECT_EQ(Object::FindFirst<Sample>()->Count, 1);
  EXPECT_EQ(FullTypeName<Sample>(), "quor.testing.loading.Sample");
}

}  // namespace quor::testing::loading
