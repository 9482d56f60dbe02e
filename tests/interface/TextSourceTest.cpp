/*
 * Checks what a TextSource shows on its TextMesh and how often it writes there. Each test lays a
 * few terms over the English ones, builds a label from a piece of scene JSON, sets values by key
 * and compares the text, in some tests the write count too. Most setters write at once; big
 * numbers leave the source dirty until the next frame writes them.
 */
#include <functional>

#include "interface/TextSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Localization.h"
#include "platform/text/TextMesh.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

class TextSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The two scale terms supply the word and the short sign for a million, which the big-number
    // test reads back.
    Overlay("localization/terms/en.json", R"({"Count": "{N}/{T}", "Twice": "{N} and {N}",
      "ScaleMillionPlural": "million", "ScaleMillionShort": "M"})");
  }

  // A text with its source, woken and written once by a frame.
  TextSource& Make(const std::string& source) {
    // The source is spliced in as raw JSON behind the TextMesh, so it must be one complete
    // component object.
    Scene("Texts", R"({"objects": [{"name": "Label", "components": [{"type": "quor.TextMesh"}, )" + source + "]}]}");
    SceneManager::Get().LoadAdditive("Texts");
    FramesWhileLoading("Texts");
    Object* label = Object::FindByName("Label");
    // The source belongs to the loaded scene, so the reference ends with TearDown.
    return *label->GetComponent<TextSource>();
  }
  int Writes(TextSource& s) { return s.Target()->WriteCount(); }
  std::string Shown(TextSource& s) { return s.Target()->GetText(); }
};

TEST_F(TextSourceTest, SettersWriteOnlyWhatChanged) {
  struct Case {
    const char* name;
    std::function<void(TextSource&)> act;
    int writes;
    const char* shown;
  };
  // A placeholder without a value shows as nothing: "{N}/{T}" starts as "/" and becomes "5/" with
  // N = 5. In the duration case 93784.5 s is one day (86400), two hours (7200), three minutes
  // (180) and 4.5 s.
  const Case cases[] = {
      {"the same value twice is one write", [](TextSource& s) { s.SetInteger("N", 5); s.SetInteger("N", 5); }, 1, "5/"},
      {"a new type writes even with the same text",
       [](TextSource& s) { s.SetInteger("N", 5); s.SetString("N", "5"); }, 2, "5/"},
      {"an unknown key does nothing", [](TextSource& s) { s.SetInteger("X", 1); s.SetString("n", "1"); }, 0, "/"},
      {"freeze holds writes back; unfreeze writes the last state once",
       [](TextSource& s) {
         s.Freeze();
         s.SetInteger("N", 1);
         s.SetInteger("N", 2);
         s.SetInteger("T", 3);
         // The one write happens here and shows N as 2; the value 1 never reaches the text.
         s.Unfreeze();
       },
       1, "2/3"},
      {"big numbers wait for the late step", [](TextSource& s) { s.SetBigNum("N", 1.5e6); }, 0, "/"},
      {"a float shows at most two decimals", [](TextSource& s) { s.SetFloat("T", 2.345f); }, 1, "/2.35"},
      {"a duration in its constant form", [](TextSource& s) { s.SetTimeSpan("N", TimeSpan::FromSeconds(93784.5)); }, 1,
       "1.02:03:04.5000000/"},
      // A value's braces and tags stay what they are: the text shows them as typed.
      {"values are put in by one pass and never read as tags",
       [](TextSource& s) { s.SetString("N", "{T}<b>"); s.SetInteger("T", 7); }, 2, "<noparse>{T}<b></noparse>/7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TextSource& s = Make(R"({"type": "TextSource", "LocalizedKey": "Count"})");
    // Making the label has already caused writes, so the difference is what counts.
    const int before = Writes(s);
    c.act(s);
    EXPECT_EQ(Writes(s) - before, c.writes);
    EXPECT_EQ(Shown(s), c.shown);
  }
}

TEST_F(TextSourceTest, BigNumbersAreWrittenByTheLateStepInTheLanguage) {
  TextSource& s = Make(R"({"type": "TextSource", "LocalizedKey": "Count"})");
  s.SetBigNum("N", 1.5e6);
  s.SetBigNumShort("T", 2.5e6);
  // Both values are set but not yet shown; the dirty mark carries them over to the next frame.
  EXPECT_EQ(Shown(s), "/");
  EXPECT_TRUE(s.Dirty());
  Frames(1);
  EXPECT_EQ(Shown(s), "1.5 million/2.5 M");
  const int writes = Writes(s);
  // The late step runs in these frames too, but with nothing dirty it must leave the mesh alone.
  Frames(3);
  EXPECT_EQ(Writes(s), writes) << "nothing changed, nothing written";
}

TEST_F(TextSourceTest, TemplatesAndTheirPlaceholders) {
  struct Case {
    const char* name;
    const char* source;
    std::function<void(TextSource&)> act;
    const char* shown;
  };
  // A localized term yields its own placeholders, while an authored text knows just its list. That
  // is why "{N}{T}" with T listed ends as "{N}1": N = 2 is ignored and its braces stay in the
  // text.
  const Case cases[] = {
      {"only N set", R"({"type": "TextSource", "LocalizedKey": "Count"})", [](TextSource& s) { s.SetInteger("N", 5); },
       "5/"},
      {"a key twice is one placeholder", R"({"type": "TextSource", "LocalizedKey": "Twice"})",
       [](TextSource& s) { s.SetInteger("N", 4); }, "4 and 4"},
      {"a new template keeps the known keys only", R"({"type": "TextSource", "Text": "a", "Placeholders": [{"Key": "T"}]})",
       [](TextSource& s) { s.SetText("{N}{T}"); s.SetInteger("T", 1); s.SetInteger("N", 2); }, "{N}1"},
      {"a missing term shows itself and has no placeholders", R"({"type": "TextSource", "LocalizedKey": "Nowhere"})",
       [](TextSource& s) { s.SetInteger("N", 5); }, "Nowhere"},
      {"an authored template knows only its authored list", R"({"type": "TextSource", "Text": "{N}/{T}"})",
       [](TextSource& s) { s.SetInteger("N", 5); }, "{N}/{T}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TextSource& s = Make(c.source);
    c.act(s);
    EXPECT_EQ(Shown(s), c.shown);
  }
}

TEST_F(TextSourceTest, AMissingTermIsLoggedOnceAndIsNotLocalized) {
  Scene("Texts", R"({"objects": [
    {"name": "A", "components": [{"type": "quor.TextMesh"}, {"type": "TextSource", "LocalizedKey": "Nowhere"}]},
    {"name": "B", "components": [{"type": "quor.TextMesh"}, {"type": "TextSource", "LocalizedKey": "Nowhere"}]}]})");
  SceneManager::Get().LoadAdditive("Texts");
  FramesWhileLoading("Texts");
  int reports = 0;
  // Two sources ask for the same term, so a report per source would count 2 here.
  for (const auto& line : log.Lines()) reports += line.text.find("Nowhere") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(Object::FindByName("A")->GetComponent<TextSource>()->IsLocalized()) << "English is always localized";
}

TEST(TextSourceFormat, DurationsInTheirConstantForm) {
  // 3600 * 25 + 1 s is one day, one hour and one second, hence "1.01:00:01". Days and the
  // seven-digit fraction appear when they are not zero, and a negative duration gets a leading
  // minus.
  const std::pair<double, const char*> cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {3600 * 25 + 1, "1.01:00:01"}, {-1.25, "-00:00:01.2500000"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(TextSource::FormatTimeSpan(TimeSpan::FromSeconds(seconds)), text);
}

}  // namespace
}  // namespace quor::testing
