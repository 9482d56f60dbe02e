/*
 * Follows a small asset kind, Note, from a request made ahead of time to the load that takes it.
 * The loaders record the thread they ran on, and shared counters record how often notes were read
 * and how often the component was asked or woken. Tests ask with Prefetch, wait with
 * FinishPrefetches and then call Load, so the counters and the log can be compared at known
 * points. The last test goes through a scene load instead, where a component's field and its hook
 * ask for the notes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/app/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"

namespace quor::testing::prefetch {

// An asset that notes where it was loaded; its file is resources/notes/<name>.json, and a
// note naming "main" holds an asset of a kind that loads on the main thread only.
struct Note {
  std::string text;
  bool onMainThread = false;
  std::shared_ptr<struct MainOnly> inner;
};
struct MainOnly {
  bool onMainThread = false;
};

// Atomic because LoadNote may run on several threads at once.
inline std::atomic<int> noteLoads{0};

// Leaves its findings in the note itself, since the caller can't otherwise tell which thread did
// the work. A null result means failure, with the reason in error.
std::shared_ptr<Note> LoadNote(const std::string& name, std::string& error) {
  auto json = Resources::LoadJson("notes/" + name, error);
  if (!json) return nullptr;
  // Counted after the file was found, so a missing note adds nothing.
  ++noteLoads;
  auto note = std::make_shared<Note>();
  note->text = json->value("text", "");
  note->onMainThread = Log::OnMainThread();
  if (json->value("warn", false)) Log::Warning("note " + name + " is old");
  if (json->value("main", false)) {
    // Without its inner part the whole note fails, so a try on the wrong thread leaves no
    // half-filled note behind.
    note->inner = Resources::Load<MainOnly>("inner");
    if (!note->inner) {
      error = "no inner part";
      return nullptr;
    }
  }
  return note;
}
std::shared_ptr<MainOnly> LoadMainOnly(const std::string&, std::string&) {
  auto part = std::make_shared<MainOnly>();
  part->onMainThread = Log::OnMainThread();
  return part;
}
QUOR_ASSET_LOADER_ON_ANY_THREAD(Note, LoadNote);
QUOR_ASSET_LOADER(MainOnly, LoadMainOnly);

// Holds a note by a field, and asks ahead by code for the note its wake loads.
class NoteHolder : public Component {
 public:
  inline static int wakes = 0;
  inline static int asks = 0;
  std::shared_ptr<Note> Held;
  std::string Later;
  std::shared_ptr<Note> Loaded;
  void Fields(FieldVisitor& f) override {
    f("Held", Held);
    f("Later", Later);
  }
  // Works from the raw JSON because the component's own fields may not be filled when it is asked.
  // The key must match the one in Fields, or the note loaded in OnWake would not be asked for
  // ahead.
  void PrefetchAssets(const nlohmann::json& fields) const override {
    ++asks;
    if (fields.contains("Later")) Resources::Prefetch<Note>(fields["Later"].get<std::string>());
  }
  void OnWake() override {
    ++wakes;
    if (!Later.empty()) Loaded = Resources::Load<Note>(Later);
  }
};
QUOR_COMPONENT(NoteHolder);

class ResourcePrefetchTest : public EngineTest {
 protected:
  void SetUp() override {
    // The counters are static and outlive a test, so each test starts them from zero.
    EngineTest::SetUp();
    noteLoads = 0;
    NoteHolder::wakes = 0;
    NoteHolder::asks = 0;
  }
  void NoteFile(const std::string& name, const std::string& json) { Overlay("resources/notes/" + name + ".json", json); }
};

TEST_F(ResourcePrefetchTest, AnAssetAskedForAheadIsLoadedOnceOffTheMainThreadAndTakenByTheLoad) {
  NoteFile("a", R"({"text": "hello"})");
  // Two requests and two loads of one name must come to a single read, so noteLoads ends at 1.
  Resources::Prefetch<Note>("a");
  Resources::Prefetch<Note>("a");
  Resources::FinishPrefetches();
  auto first = Resources::Load<Note>("a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "hello");
  EXPECT_FALSE(first->onMainThread);
  EXPECT_EQ(Resources::Load<Note>("a"), first) << "kept like any loaded asset";
  EXPECT_EQ(Resources::NameOf(first.get()), "a");
  EXPECT_EQ(noteLoads, 1);

  // Asked for ahead once it is loaded: nothing more is read.
  Resources::Prefetch<Note>("a");
  Resources::FinishPrefetches();
  EXPECT_EQ(noteLoads, 1);

  // Forgotten, a copy read ahead is forgotten too, and the file is read again.
  Resources::Prefetch<Note>("b");
  NoteFile("b", R"({"text": "old"})");
  Resources::FinishPrefetches();
  NoteFile("b", R"({"text": "new"})");
  Resources::Forget<Note>("b");
  EXPECT_EQ(Resources::Load<Note>("b")->text, "new");
}

TEST_F(ResourcePrefetchTest, WhatALoadAheadLogsOrFailsIsToldByTheLoadThatTakesIt) {
  NoteFile("old", R"({"text": "x", "warn": true})");
  Resources::Prefetch<Note>("old");
  Resources::Prefetch<Note>("missing");
  Resources::FinishPrefetches();
  EXPECT_FALSE(log.Contains("is old")) << "nothing is said before the asset is taken";
  EXPECT_FALSE(log.Contains("missing"));

  std::vector<bool> onMain;
  // Notes for each message whether it came from the main thread; the messages held back from the
  // load ahead must come from there too.
  const int sink = Log::AddSink([&](LogLevel, std::string_view, bool main) { onMain.push_back(main); });
  ASSERT_NE(Resources::Load<Note>("old"), nullptr);
  EXPECT_EQ(Resources::Load<Note>("missing"), nullptr);
  // The sink writes to onMain by reference, so it has to go before that vector does.
  Log::RemoveSink(sink);
  EXPECT_TRUE(log.Contains("note old is old"));
  EXPECT_TRUE(log.Contains("No resource named 'notes/missing'"));
  // One warning from the old note and one error from the missing one, although both were tried
  // ahead first.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Errors(), 1) << "a failure is reported once, by the main thread's own try";
  for (bool main : onMain) EXPECT_TRUE(main);
}

TEST_F(ResourcePrefetchTest, AnAssetThatNeedsTheMainThreadIsLoadedThereAndMainOnlyKindsAreNotAskedAhead) {
  NoteFile("deep", R"({"text": "y", "main": true})");
  Resources::Prefetch<Note>("deep");
  // MainOnly is registered without the any-thread macro, so this request must neither fail nor
  // load it elsewhere.
  Resources::Prefetch<MainOnly>("alone");
  Resources::FinishPrefetches();
  auto deep = Resources::Load<Note>("deep");
  ASSERT_NE(deep, nullptr);
  ASSERT_NE(deep->inner, nullptr);
  EXPECT_TRUE(deep->onMainThread) << "the load ahead needed a main-thread asset, so it was done again here";
  EXPECT_TRUE(deep->inner->onMainThread);
  EXPECT_TRUE(Resources::Load<MainOnly>("alone")->onMainThread);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ResourcePrefetchTest, ASceneLoadAsksAheadForWhatItsFieldsAndWakesLoad) {
  NoteFile("field", R"({"text": "by field"})");
  NoteFile("wake", R"({"text": "by wake"})");
  Template("Holder", R"({"name": "Holder", "components": [{"type": "quor.testing.prefetch.NoteHolder",
      "Held": "field", "Later": "wake"}]})");
  // Two objects from one template: both wake, giving 2 wakes, but the template is asked once,
  // giving 1 ask. The notes "field" and "wake" are read once each and shared, giving 2 loads.
  Scene("Notes", R"({"objects": [{"template": "Holder"}, {"template": "Holder", "name": "Second"}]})");
  auto op = SceneManager::Get().LoadAdditive("Notes");
  FramesWhileLoading("Notes");
  ASSERT_TRUE(op.IsDone());
  ASSERT_FALSE(op.Failed());
  auto* holder = Object::FindFirst<NoteHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->Held, nullptr);
  ASSERT_NE(holder->Loaded, nullptr);
  EXPECT_EQ(holder->Held->text, "by field");
  EXPECT_FALSE(holder->Held->onMainThread);
  EXPECT_EQ(holder->Loaded->text, "by wake");
  EXPECT_FALSE(holder->Loaded->onMainThread) << "asked for ahead by the component's own hook";
  EXPECT_EQ(NoteHolder::wakes, 2) << "the stand-ins the hook is asked on never wake";
  EXPECT_EQ(NoteHolder::asks, 1) << "a template's assets are asked for once";
  EXPECT_EQ(noteLoads, 2);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::prefetch
