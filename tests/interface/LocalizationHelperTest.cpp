/*
 * Checks how the chosen language reshapes texts: which font set it picks, how a text's font,
 * material and style are replaced, and how right-to-left and wrap settings alter the layout. Most
 * tests write a small scene as JSON, load it and read the text component back; some also overlay
 * their own language-set configuration. The language has to be set before the step that reads it,
 * which is either the scene's first frame or a direct call to LocalizeFont. Cases in a table
 * rebuild the engine, so that language, cached resources and scene start anew.
 */
#include "interface/DisableTextWrapOnLanguage.h"
#include "interface/FlipIfRTL.h"
#include "interface/LocalizationHelper.h"
#include "interface/LocalizeUtil.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Resources.h"
#include "platform/text/FontAsset.h"
#include "platform/text/Localization.h"
#include "platform/text/TextMesh.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

class LocalizationHelperTest : public EngineTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Language(const std::string& name) { ASSERT_TRUE(Localization::Instance()->SetCurrentLanguage(name, false)); }
  // Wraps the given objects in a scene, loads it and runs frames until it is there. The result is
  // looked up by name and dereferenced, so the objects passed in must include one named Label.
  Object& Load(const std::string& objects) {
    Scene("Texts", R"({"objects": [)" + objects + "]}");
    SceneManager::Get().LoadAdditive("Texts");
    FramesWhileLoading("Texts");
    return *Object::FindByName("Label");
  }
  void Config(const std::string& sets, bool copy = true, bool titles = true) {
    // The loaded configuration is dropped before the file is replaced; otherwise a second Config
    // in the same test could still be answered from the first one.
    Resources::Forget<LocalizationLanguages>(LocalizationLanguages::ResourceName);
    Overlay("resources/LocalizationLanguages.json",
            R"({"LanguageSets": [)" + sets + R"(], "CopyPropertiesFromMaterial": )" + (copy ? "true" : "false") +
                R"(, "ReallySpecificFixesForTitles": )" + (titles ? "true" : "false") + "}");
  }
};

TEST_F(LocalizationHelperTest, FontSetsAreFoundInOrderAndNamedByTheirLanguages) {
  // French stands in both sets, and only the second names a font. A null FontAsset in the result
  // therefore proves that the first set was taken.
  Config(R"({"Languages": ["German", "French"]}, {"Languages": ["French"], "FontAsset": "Sans"})");
  const auto french = LocalizationHelper::FindCharacterSet("French");
  ASSERT_TRUE(french);
  EXPECT_EQ(french->Name(), "German French") << "the first set that lists it";
  EXPECT_FALSE(french->FontAsset);
  EXPECT_FALSE(LocalizationHelper::FindCharacterSet("Klingon"));
  // The configuration gives no padding, so 5 is the default.
  EXPECT_EQ(LocalizationHelper::FindCharacterSet("German")->Padding, 5);
}

TEST_F(LocalizationHelperTest, AMissingConfigurationIsWarnedAndTriedAgain) {
  Resources::Forget<LocalizationLanguages>(LocalizationLanguages::ResourceName);
  Overlay("resources/LocalizationLanguages.json", "not json");
  EXPECT_FALSE(LocalizationHelper::FindCharacterSet("English"));
  EXPECT_TRUE(log.Contains(LocalizationHelper::MissingConfig));
  // Nothing is forgotten between the two lookups here, unlike in Config: the failed load itself
  // must not be remembered, or the repaired file would not be read.
  Overlay("resources/LocalizationLanguages.json", R"({"LanguageSets": [{"Languages": ["English"]}]})");
  EXPECT_TRUE(LocalizationHelper::FindCharacterSet("English"));
}

TEST_F(LocalizationHelperTest, LocalizeFontSwapsTheFontAndResetsTheStyle) {
  struct Case {
    const char* name;
    // A JSON fragment without a trailing comma; empty leaves the fields at their defaults.
    const char* text;      // the TextMesh's fields
    const char* material;  // its material's properties
    bool titles;
    std::function<void(TextMesh&)> check;
  } cases[] = {
      {"an outline becomes 0.1, and so does the dilate", R"("Bold": true, "LineSpacing": 5, "CharacterSpacing": 3)",
       R"({"_OutlineWidth": 0.3, "_FaceDilate": 0.5})", true,
       [](TextMesh& t) {
         EXPECT_FLOAT_EQ(t.SharedMaterial->GetFloat("_OutlineWidth"), 0.1f);
         EXPECT_FLOAT_EQ(t.SharedMaterial->GetFloat("_FaceDilate"), 0.1f);
         EXPECT_FALSE(t.Bold);
         EXPECT_EQ(t.LineSpacing, 0.0f);
         EXPECT_EQ(t.CharacterSpacing, 0.0f);
       }},
      {"no outline keeps the dilate", "", R"({"_FaceDilate": 0.5})", true,
       [](TextMesh& t) { EXPECT_FLOAT_EQ(t.SharedMaterial->GetFloat("_FaceDilate"), 0.5f); }},
      {"a baseline title is aligned to the top", R"("Alignment": "BaselineLeft")", "{}", true,
       [](TextMesh& t) { EXPECT_EQ(t.Alignment.Name(), "TopLeft"); }},
      {"without the title fixes it stays", R"("Alignment": "BaselineLeft", "FontSizeMax": 250)", "{}", false,
       [](TextMesh& t) {
         EXPECT_EQ(t.Alignment.Name(), "BaselineLeft");
         EXPECT_EQ(t.FontSizeMax, 250.0f);
       }},
      {"a largest size above 200 shrinks", R"("FontSizeMax": 250)", "{}", true,
       [](TextMesh& t) { EXPECT_FLOAT_EQ(t.FontSizeMax, 175.0f); }},
      {"200 stays", R"("FontSizeMax": 200)", "{}", true, [](TextMesh& t) { EXPECT_FLOAT_EQ(t.FontSizeMax, 200.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds even before the first case, so all of them start the same way.
    TearDown();
    SetUp();
    Language("Arabic");
    Config(R"({"Languages": ["Arabic"]})", true, c.titles);
    // The material has to exist before the scene loads, because the text refers to it by the name
    // Styled.
    Overlay("resources/materials/Styled.json", std::string(R"({"shader": "Text/Sdf", "properties": )") + c.material + "}");
    // The comma is added only when the case has fields of its own, since an empty fragment
    // followed by a comma would not be valid JSON. Pivot always closes the component.
    Object& label = Load(std::string(R"({"name": "Label", "components": [{"type": "quor.TextMesh", "Material": "Styled", )") +
                         (*c.text ? std::string(c.text) + ", " : "") + R"("Pivot": [0.5, 0.5]}]})");
    TextMesh& text = *label.GetComponent<TextMesh>();
    const auto old = text.SharedMaterial;
    LocalizationHelper::LocalizeFont(text);
    // The set names no font, so the name is built from the language: "LocalFont " and "Arabic".
    EXPECT_EQ(Resources::NameOf(text.Font.get()), "LocalFont Arabic");
    EXPECT_NE(text.SharedMaterial, old) << "a copy of the old material";
    // The copied material has to point at the new font's atlas; with the old texture the glyphs
    // would be cut from the wrong places.
    EXPECT_EQ(text.SharedMaterial->MainTexture(), text.Font->Atlas());
    c.check(text);
  }
}

TEST_F(LocalizationHelperTest, ALanguageInNoSetOrASetWithoutItsFontChangesNothing) {
  // The current language is not in this set, so no set is found and the text is left as it is.
  Config(R"({"Languages": ["Klingon"]})");
  Object& label = Load(R"({"name": "Label", "components": [{"type": "quor.TextMesh", "Font": "Sans", "Bold": true}]})");
  TextMesh& text = *label.GetComponent<TextMesh>();
  LocalizationHelper::LocalizeFont(text);
  EXPECT_TRUE(text.Bold);
  Language("Russian");
  Config(R"({"Languages": ["Russian"]})");
  // Now a set is found but its font cannot be loaded. Bold must survive, so the font has to be
  // resolved before any style is reset.
  LocalizationHelper::LocalizeFont(text);
  EXPECT_EQ(Resources::NameOf(text.Font.get()), "Sans") << "LocalFont Russian does not exist";
  EXPECT_TRUE(text.Bold);
  EXPECT_TRUE(log.Contains("LocalFont Russian"));
}

TEST_F(LocalizationHelperTest, RightToLeftMirrorsAlignmentsAndFlipsOnce) {
  // Only the horizontal side is swapped, and the vertical part stays; centred and justified texts
  // have no side to swap.
  const std::pair<const char*, const char*> mirror[] = {{"TopLeft", "TopRight"},
                                                        {"MiddleRight", "MiddleLeft"},
                                                        {"MiddleCenter", "MiddleCenter"},
                                                        {"BottomJustified", "BottomJustified"},
                                                        {"BaselineLeft", "BaselineRight"}};
  for (auto [from, to] : mirror) {
    TextAlignment a;
    ASSERT_TRUE(TextAlignment::FromName(from, a));
    EXPECT_EQ(LocalizationHelper::MirroredAlignment(a).Name(), to);
  }
  struct Case {
    const char* name;
    const char* extra;  // more components on the text's object
    const char* alignment;
    // How many FlipIfRTL components the object ends up with, whether the scene or the text source
    // put them there.
    int flips;
    float scaleX;
  } cases[] = {
      {"a text gets its flip and a mirrored alignment", "", "TopRight", 1, -1.0f},
      {"a text with its own flip is neither flipped twice nor mirrored", R"(, {"type": "FlipIfRTL"})", "TopLeft", 1, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Language("Arabic");
    Object& label = Load(std::string(R"({"name": "Label", "components": [{"type": "quor.TextMesh", "Alignment": "TopLeft"},
      {"type": "TextSource", "Text": "x"})") + c.extra + "]}");
    // One frame lets the components start, which is when the flip and the mirrored alignment are
    // applied.
    Frames(1);
    EXPECT_EQ(label.GetComponent<TextMesh>()->Alignment.Name(), c.alignment);
    EXPECT_EQ(static_cast<int>(label.GetComponents<FlipIfRTL>().size()), c.flips);
    // The flip is a local x scale of -1.
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, c.scaleX);
  }
}

TEST_F(LocalizationHelperTest, FlipIfRTLNeedsARectWithItsPivotInTheMiddle) {
  Language("Arabic");
  // A negative x scale mirrors about the pivot, so a text keeps its place only with the pivot at
  // 0.5. With 0 it would swing to the other side, and the flip is refused with an error. The
  // second object has no text and thus no rect at all, which is refused with a message of its own.
  Object& label = Load(R"({"name": "Label", "components": [{"type": "quor.TextMesh", "Pivot": [0, 0.5]}, {"type": "FlipIfRTL"}]},
    {"name": "Plain", "components": [{"type": "FlipIfRTL"}]})");
  Frames(1);
  EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(log.Contains(FlipIfRTL::PivotError));
  EXPECT_FLOAT_EQ(Object::FindByName("Plain")->GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(log.Contains("no rect layout"));
}

TEST_F(LocalizationHelperTest, WrapIsTurnedOffInTheListedLanguages) {
  // German is not in the component's list; it shows that wrap is on by default and that the
  // component leaves it alone there.
  for (const char* language : {"Japanese", "German"}) {
    SCOPED_TRACE(language);
    TearDown();
    SetUp();
    Language(language);
    Object& label = Load(R"({"name": "Label", "components": [{"type": "quor.TextMesh"},
      {"type": "DisableTextWrapOnLanguage", "Languages": ["Japanese", "Korean"]}]})");
    Frames(1);
    EXPECT_EQ(label.GetComponent<TextMesh>()->WordWrap, std::string(language) != "Japanese");
  }
}

TEST_F(LocalizationHelperTest, TermsByNameAndTheEastAsianTable) {
  Language("Japanese");
  EXPECT_TRUE(LocalizeUtil::IsJapanese());
  EXPECT_TRUE(LocalizeUtil::IsAsianLanguage());
  EXPECT_EQ(ScriptLocalization::ThankYou(), "ありがとう！");
  EXPECT_EQ(ScriptLocalization::Get("CharacterMax"), "マックス");
  // Each font named in the table must load, so a language added there needs its font asset as
  // well.
  for (const auto& [language, font] : LocalizeUtil::AsianLanguageFonts) {
    EXPECT_TRUE(Resources::Load<FontAsset>(std::string(font))) << font;
  }
  // Korean separates the two questions: it is in the East Asian table but is not Japanese.
  Language("Korean");
  EXPECT_FALSE(LocalizeUtil::IsJapanese());
  EXPECT_TRUE(LocalizeUtil::IsAsianLanguage());
  Language("Arabic");
  EXPECT_TRUE(LocalizationHelper::RTL());
  EXPECT_FALSE(LocalizeUtil::IsAsianLanguage());
  // An unknown term comes back as its own name, so a missing translation shows up as text and not
  // as a blank.
  EXPECT_EQ(ScriptLocalization::Get("NoSuchTerm"), "NoSuchTerm");
}

}  // namespace
}  // namespace quor::testing
