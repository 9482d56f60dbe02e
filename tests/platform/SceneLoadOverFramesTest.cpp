/*
 * Loads scenes while frames run and checks that a load shows nothing until it is whole, ends in a
 * frame set by its data, and leaves nothing behind when it fails. Test components record in static
 * counters when they are made and woken, and an asset with a blockable reader lets a test hold a
 * load open. Most tests write scene and template files into an overlay, ask for an additive load
 * and step frames until the operation is done. The last one drives the builder directly, step by
 * step, without frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/render/Mesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneGraph.h"
#include "platform/storage/Resources.h"
#include "support/EngineTest.h"

namespace quor::testing::overframes {

// Counts wakes, and keeps a model by name so a load reads one.
class Counted : public Component {
 public:
  // Static, so the counts cover every instance and outlast an engine restart; a test has to reset
  // them before each load it measures.
  inline static int wakes = 0;
  inline static int64_t wakeFrame = -1;
  inline static int64_t madeFrame = -1;  // the last frame one was made in
  // Each new instance overwrites the frame, so after a load it holds that of the last one built,
  // for comparison with wakeFrame.
  Counted() { madeFrame = Time::FrameCount(); }
  std::string Padding;
  std::shared_ptr<Mesh> Model;
  // The names given here are the keys the scene and template JSON below uses for this component.
  void Fields(FieldVisitor& f) override {
    f("Padding", Padding);
    f("Model", Model);
  }
  void OnWake() override {
    ++wakes;
    wakeFrame = Time::FrameCount();
  }
};
// The JSON below names the type by its namespace with dots: quor.testing.overframes.Counted.
QUOR_COMPONENT(Counted);

// An asset whose reading is held until the test lets it go.
struct Held {
  // Both are atomic because the reader runs on a loading thread while the test polls reads and
  // sets release.
  inline static std::atomic<bool> release = false;
  inline static std::atomic<int> reads = 0;
};
std::shared_ptr<Held> ReadHeld(const std::string&, std::string&) {
  // Counted before the wait, so a test can see that reading has begun while the asset is still
  // held back.
  ++Held::reads;
  // Let go after a while in any case, so that a build that waits for it inside a frame fails
  // the test instead of hanging it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!Held::release && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return std::make_shared<Held>();
}
QUOR_ASSET_LOADER_ON_ANY_THREAD(Held, ReadHeld);

// Keeps a held asset.
class Holding : public Component {
 public:
  std::shared_ptr<Held> Asset;
  void Fields(FieldVisitor& f) override { f("Asset", Asset); }
};
QUOR_COMPONENT(Holding);

class SceneLoadOverFramesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Counted::wakes = 0;
    Counted::wakeFrame = -1;
    Counted::madeFrame = -1;
  }
  // A scene whose templates are several frames' worth of data: `count` copies of a template
  // holding a model, and `last` as its last entry.
  void LargeScene(const std::string& name, int count, const std::string& last = R"({"name": "Last"})") {
    // Three frames' worth of bytes in a single template file, so the load cannot fit into one
    // frame whatever count is.
    const std::string padding(3 * SceneManager::LoadBytesPerFrame, 'x');
    Overlay("resources/models/Tri.json", R"({"Vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "Indices": [0, 1, 2]})");
    // The padding is spliced in between two raw strings and becomes the value of the component's
    // "Padding" field.
    Template("Big", R"({"name": "Big", "components": [{"type": "quor.testing.overframes.Counted", "Model": "Tri",
        "Padding": ")" + padding + R"("}], "children": [{"name": "Inner"}]})");
    std::string objects;
    // Each copy ends with a comma, so last must be a JSON object; an empty one would leave a
    // trailing comma and break the scene.
    for (int i = 0; i < count; ++i) objects += R"({"template": "Big"},)";
    Scene(name, R"({"objects": [)" + objects + last + "]}");
  }
  // Frames until the operation is done; the frame it was done in.
  int64_t FramesUntil(const SceneOperation& op) {
    // Gives up after 100 frames, so a load that does not end fails the caller's checks instead of
    // hanging the test. The frame is returned either way.
    for (int i = 0; i < 100 && !op.IsDone(); ++i) Frames(1);
    return Time::FrameCount();
  }
};

TEST_F(SceneLoadOverFramesTest, ALargeSceneIsSeenOnlyWholeInAFrameFixedByItsData) {
  // More objects than one frame builds.
  LargeScene("Large", 60);
  int raised = 0;
  SceneManager::Get().SceneLoaded().Subscribe([&](SceneHandle) { ++raised; });
  const int64_t asked = Time::FrameCount();
  auto op = SceneManager::Get().LoadAdditive("Large");
  // The frame in which a small load would already be done. It is left out of loadingFrames, so any
  // count above 0 means the load took longer than that.
  Frames(1);
  int64_t loadingFrames = 0;
  while (!op.IsDone() && loadingFrames < 100) {
    EXPECT_TRUE(SceneManager::Get().IsLoading("Large"));
    EXPECT_FALSE(SceneManager::Get().IsLoaded("Large"));
    EXPECT_EQ(Object::FindByName("Last"), nullptr) << "nothing of a scene half built is seen";
    EXPECT_EQ(Counted::wakes, 0);
    Frames(1);
    ++loadingFrames;
  }
  ASSERT_TRUE(op.IsDone());
  EXPECT_GT(loadingFrames, 0) << "several frames' worth of data takes more than the next frame";
  EXPECT_FALSE(op.Failed());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Counted::wakes, 60) << "every object wakes, all in the frame the load ends in";
  EXPECT_EQ(Counted::wakeFrame, Time::FrameCount());
  EXPECT_GT(Counted::wakeFrame, Counted::madeFrame) << "a build spread over frames wakes in a frame of its own";
  // The 60 copies and "Last"; the "Inner" objects are children and do not count as roots.
  EXPECT_EQ(op.Scene().Get()->Roots().size(), 61u);
  const auto* counted = Object::FindFirst<Counted>();
  ASSERT_NE(counted, nullptr);
  ASSERT_NE(counted->Model, nullptr) << "the model read off the frame is the one the field names";
  EXPECT_EQ(counted->Model->Vertices.size(), 3u);
  EXPECT_EQ(counted->Model->Indices.size(), 3u);
  EXPECT_EQ(log.Errors(), 0);
  // Counted from the request to the frame the load ended in, as FramesUntil(second) - again is
  // below, so the two can be compared.
  const int64_t took = Time::FrameCount() - asked;

  // The same data on a fresh engine ends in the same frame, however fast the threads are.
  Restart();
  // The restart gives a fresh engine but leaves the static count at 60.
  Counted::wakes = 0;
  const int64_t again = Time::FrameCount();
  auto second = SceneManager::Get().LoadAdditive("Large");
  EXPECT_EQ(FramesUntil(second) - again, took);
  EXPECT_EQ(Counted::wakes, 60);

  // Tools and tests still load at once.
  Restart();
  Counted::wakes = 0;
  // No frame is run here: the scene is loaded and its objects woken by the time the call returns.
  EXPECT_TRUE(SceneManager::Get().LoadNow("Large").IsLoaded());
  EXPECT_EQ(Counted::wakes, 60);
}

TEST_F(SceneLoadOverFramesTest, ASmallLoadEndsInTheNextFrameOrOneLaterWhileItsNewAssetsLoad) {
  Overlay("resources/models/Tri.json", R"({"Vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "Indices": [0, 1, 2]})");
  const std::string withModel =
      R"({"objects": [{"name": "M", "components": [{"type": "quor.testing.overframes.Counted", "Model": "Tri"}]}]})";
  struct Case {
    const char* scene;
    std::string json;
    int64_t frames;
  };
  // The order matters, since all rows share one engine: "FirstModel" pays one extra frame for
  // reading the model, and "SameModel" finds it loaded and is back to one frame.
  const Case cases[] = {
      {"Plain", R"({"objects": [{"name": "Tiny"}]})", 1},
      {"FirstModel", withModel, 2},
      {"SameModel", withModel, 1},  // the model is loaded by now
  };
  for (const Case& c : cases) {
    Scene(c.scene, c.json);
    const int64_t asked = Time::FrameCount();
    auto op = SceneManager::Get().LoadAdditive(c.scene);
    EXPECT_EQ(FramesUntil(op) - asked, c.frames) << c.scene;
    EXPECT_TRUE(op.Scene().IsLoaded()) << c.scene;
  }
  EXPECT_EQ(log.Errors(), 0);
}

// Turns the virtual clock off for the test that holds an asset back. How many frames pass until a
// thread has read it is not fixed there, so that test polls instead of counting exact frames.
class SceneLoadInRealTimeTest : public EngineTest {
 protected:
  EngineConfig Config() const override {
    EngineConfig c;
    c.virtualClock = false;
    return c;
  }
};

TEST_F(SceneLoadInRealTimeTest, ABuildWaitsFrameByFrameForTheAssetsOnTheirWay) {
  // Must be false before the load is asked for, or the reader would return at once and there would
  // be no wait to observe.
  Held::release = false;
  Held::reads = 0;
  Scene("Holds", R"({"objects": [{"name": "H", "components": [{"type": "quor.testing.overframes.Holding", "Asset": "A"}]}]})");
  auto op = SceneManager::Get().LoadAdditive("Holds");
  // Runs frames until the loading thread has entered the reader; the bound turns a read that does
  // not start into a failed assertion.
  for (int i = 0; i < 2000 && Held::reads == 0; ++i) Frames(1);
  ASSERT_EQ(Held::reads, 1) << "the asset is read ahead on a loading thread";
  // These frames have to pass within the three seconds after which ReadHeld lets go by itself.
  Frames(5);
  EXPECT_FALSE(op.IsDone()) << "the frames go on while the asset is on its way";
  EXPECT_EQ(Object::FindByName("H"), nullptr);
  Held::release = true;
  for (int i = 0; i < 2000 && !op.IsDone(); ++i) Frames(1);
  ASSERT_TRUE(op.IsDone());
  EXPECT_FALSE(op.Failed());
  ASSERT_NE(Object::FindByName("H"), nullptr);
  EXPECT_NE(Object::FindByName("H")->GetComponent<Holding>()->Asset, nullptr);
  // A second read would mean that the build had asked for the asset again instead of using the one
  // read ahead.
  EXPECT_EQ(Held::reads, 1) << "the build takes the asset read ahead";
}

TEST_F(SceneLoadOverFramesTest, LoadsAskedForInOneFrameEndInOneFrameInOrder) {
  LargeScene("Large", 20);
  Scene("Small", R"({"objects": [{"name": "Tiny"}]})");
  Scene("Later", R"({"objects": [{"name": "Late"}]})");
  std::vector<std::pair<std::string, int64_t>> ended;
  // Records name and frame together, so both the order of the loads and their sharing of a frame
  // can be checked.
  SceneManager::Get().SceneLoaded().Subscribe([&](SceneHandle s) { ended.emplace_back(s.Name(), Time::FrameCount()); });
  auto large = SceneManager::Get().LoadAdditive("Large");
  // Alone it would be done in the next frame. Asked for in the same frame as "Large", it is held
  // back until that one ends and comes after it.
  SceneManager::Get().LoadAdditive("Small");
  Frames(1);
  const int64_t askedLater = Time::FrameCount();
  // Asked for one frame later, so it is not tied to the other two and overtakes them.
  SceneManager::Get().LoadAdditive("Later");
  FramesUntil(large);
  ASSERT_EQ(ended.size(), 3u);
  EXPECT_EQ(ended[0], std::make_pair(std::string("Later"), askedLater + 1)) << "a small load asked for later goes on";
  EXPECT_EQ(ended[1].first, "Large");
  EXPECT_EQ(ended[2].first, "Small");
  EXPECT_EQ(ended[1].second, ended[2].second) << "asked for in one frame, ended in one frame";
}

TEST_F(SceneLoadOverFramesTest, AFaultFoundLateFailsTheLoadWithNothingOfItWoken) {
  struct Case {
    const char* name;
    std::string last;
    std::string message;
  };
  // Each fault sits in the scene's last entry, behind 20 sound copies of "Big", so objects have
  // been built by the time it is met.
  const Case cases[] = {
      {"missing template", R"({"name": "A", "template": "Ghost"})", "No template named 'Ghost'"},
      {"damaged template", R"({"name": "A", "template": "Cut"})", "templates/Cut.json: not valid JSON"},
      {"unknown component", R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
  };
  // Cut off inside the components array on purpose, so the file does not parse.
  Template("Cut", R"({"name": "Cut", "components": [)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one log, and each expects exactly one error of its own.
    log.Clear();
    Counted::wakes = 0;
    LargeScene("Faulty", 20, c.last);
    auto op = SceneManager::Get().LoadAdditive("Faulty");
    FramesUntil(op);
    EXPECT_TRUE(op.Failed());
    EXPECT_FALSE(SceneManager::Get().IsLoaded("Faulty"));
    EXPECT_FALSE(SceneManager::Get().IsLoading("Faulty"));
    EXPECT_EQ(Counted::wakes, 0) << "the objects built before the fault never wake";
    EXPECT_EQ(Object::FindByName("Big"), nullptr);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("scenes/Faulty.json")) << "the error names the file";
    EXPECT_TRUE(log.Contains(c.message)) << "the error says " << c.message;
  }
}

// A template first built by a scene is built a piece at a time, one object a step, like the
// scene's own entries; a template that names itself is a fault, not a hang.
TEST_F(SceneLoadOverFramesTest, ATemplateIsBuiltAPieceAtATimeWhereItIsFirstUsed) {
  std::string children;
  // A comma goes before every part but the first, which keeps the array valid JSON.
  for (int i = 0; i < 30; ++i) children += std::string(i ? "," : "") + R"({"name": "Part)" + std::to_string(i) + R"("})";
  Template("Wide", R"({"name": "Wide", "children": [)" + children + "]}");
  // The circle runs through two templates, Loop to Again and back to Loop, so neither names itself
  // directly.
  Template("Again", R"({"name": "Again", "children": [{"template": "Loop"}]})");
  Template("Loop", R"({"name": "Loop", "children": [{"template": "Again"}]})");
  const Json doc = Json::parse(R"({"objects": [{"template": "Wide"}, {"template": "Wide", "name": "Second"}]})");
  Templates& templates = SceneGraph::Current().GetTemplates();
  SceneBuilder builder("scenes/Test.json");
  builder.Begin(doc);
  int steps = 0;
  // Step returns true once the build is complete, so steps counts the calls that left work to do.
  while (!builder.Step()) {
    ++steps;
    // "Wide" is 31 objects, its root and 30 parts, built one a step; before step 31 it cannot be
    // complete.
    if (steps < 31) {
      EXPECT_FALSE(templates.IsBuilt("Wide")) << "still being built at step " << steps;
    }
  }
  EXPECT_GE(steps, 31) << "one step for each of the template's objects, then the copies";
  EXPECT_TRUE(templates.IsBuilt("Wide"));
  // 31 objects for the template itself and 31 for each of the two copies, 93 in all.
  EXPECT_EQ(builder.Made(), 31u + 2 * 31u);
  const auto roots = builder.TakeRoots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->Children().size(), 30u);
  // The name in the scene's entry takes precedence over the template's own.
  EXPECT_EQ(roots[1]->Name(), "Second");

  const Json loop = Json::parse(R"({"objects": [{"template": "Loop"}]})");
  SceneBuilder looping("scenes/Loop.json");
  looping.Begin(loop);
  try {
    for (int i = 0; i < 100 && !looping.Step(); ++i) {
    }
    // Reached when the build finishes or is still going after 100 steps; the expected DataError
    // skips it.
    ADD_FAILURE() << "a template that names itself builds";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("templates/Loop.json: the template refers to itself"), std::string::npos)
        << e.what();
  }
}

}  // namespace quor::testing::overframes
