#include <gtest/gtest.h>

#include <algorithm>

#include "platform/storage/Resources.h"
#include "platform/text/FontAsset.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf.h"

namespace quor {
namespace {

std::shared_ptr<FontAsset> Font(const std::string& name) {
  auto font = Resources::Load<FontAsset>(name);
  EXPECT_TRUE(font) << name;
  return font;
}

TextLayoutResult Lay(const FontAsset& font, const std::string& text, TextSettings settings = {}) {
  return TextLayout::Build(font, RichText::Parse(text, &font, {}, settings.FontSize), settings);
}

std::u32string U32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out.push_back(Utf::DecodeUtf8(s, i));
  return out;
}

// The characters of a line as drawn, left to right.
std::u32string Visual(const std::string& text, const TextLine& line) {
  const std::u32string chars = U32(text);
  std::u32string out;
  for (int i : line.visualOrder) out.push_back(chars[i]);
  return out;
}

std::vector<uint32_t> GlyphIds(const TextLayoutResult& r) {
  std::vector<uint32_t> ids;
  for (const auto& g : r.glyphs) ids.push_back(g.glyph);
  return ids;
}

TEST(TextShaping, ArabicLettersJoinIntoOtherGlyphsThanTheirIsolatedForms) {
  auto font = Font("LocalFont Arabic");
  // Beh, yeh, teh: initial, medial and final forms.
  const std::string word = "\u0628\u064A\u062A";
  const auto joined = Lay(*font, word);
  std::vector<uint32_t> isolated;
  for (const std::string letter : {"\u0628", "\u064A", "\u062A"}) {
    const auto ids = GlyphIds(Lay(*font, letter));
    isolated.insert(isolated.end(), ids.begin(), ids.end());
  }
  const auto ids = GlyphIds(joined);
  ASSERT_EQ(ids.size(), 3u);
  for (uint32_t id : ids) EXPECT_EQ(std::count(isolated.begin(), isolated.end(), id), 0) << id;
  // Lam and alef make one ligature.
  EXPECT_EQ(GlyphIds(Lay(*font, "\u0633\u0644\u0627\u0645")).size(), 3u);
  // Right to left: the first letter is drawn rightmost.
  ASSERT_EQ(joined.lines.size(), 1u);
  EXPECT_EQ(joined.lines[0].visualOrder.back(), 0);
}

TEST(TextShaping, MixedArabicLatinAndDigitsComeOutInVisualOrder) {
  auto font = Font("LocalFont Arabic");
  struct Case {
    std::string text;
    std::u32string visual;
  } cases[] = {
      // An Arabic paragraph: the Latin name and the number read left to right inside it.
      {"\u0645\u0631\u062D\u0628\u0627 Max 123", U"Max 123 \u0627\u0628\u062D\u0631\u0645"},
      // A Latin paragraph with an Arabic word: the word is reversed, and a number after it
      // belongs to it.
      {"Hi \u0645\u0631\u062D\u0628\u0627 42", U"Hi 42 \u0627\u0628\u062D\u0631\u0645"},
      {"Hi \u0645\u0631\u062D\u0628\u0627, Max", U"Hi \u0627\u0628\u062D\u0631\u0645, Max"},
      // Digits in Arabic text keep their order.
      {"\u0645 2024 \u0628", U"\u0628 2024 \u0645"},
  };
  for (const Case& c : cases) {
    const auto r = Lay(*font, c.text);
    ASSERT_EQ(r.lines.size(), 1u) << c.text;
    EXPECT_EQ(Visual(c.text, r.lines[0]), c.visual) << c.text;
  }
}

TEST(TextShaping, AValueInsideAnArabicTemplateStaysWholeAndInPlace) {
  auto font = Font("LocalFont Arabic");
  // "You got {Character}!" with the value put in before layout.
  const std::string text = "\u062D\u0635\u0644\u062A \u0639\u0644\u0649 Max!";
  const auto r = Lay(*font, text);
  ASSERT_EQ(r.lines.size(), 1u);
  // (Lam and alef maksura are one ligature, shown by its first letter.)
  EXPECT_EQ(Visual(text, r.lines[0]), U"!Max \u0644\u0639 \u062A\u0644\u0635\u062D");
  // The Latin name falls back to the Latin face.
  const auto m = std::find_if(r.glyphs.begin(), r.glyphs.end(), [](const PlacedGlyph& g) { return g.charIndex == 10; });
  ASSERT_NE(m, r.glyphs.end());
  EXPECT_EQ(m->face, 1);
}

TEST(TextShaping, TwoLineArabicWrapsInReadingOrder) {
  auto font = Font("LocalFont Arabic");
  const std::string first = "\u0643\u0644\u0645\u0629 \u0623\u0648\u0644\u0649";   // "first word"
  const std::string second = "\u0643\u0644\u0645\u0629 \u062B\u0627\u0646\u064A\u0629";  // "second word"
  const std::string text = first + " " + second;
  TextSettings settings;
  settings.FontSize = 10.0f;
  const float oneLine = Lay(*font, first, settings).lines[0].width;
  settings.RectSize = {oneLine * 1.2f, 0.0f};
  settings.Alignment.Horizontal = HorizontalAlignment::Right;
  const auto r = Lay(*font, text, settings);
  ASSERT_EQ(r.lines.size(), 2u);
  // The top line holds the text's beginning, with its first letter at the right edge.
  EXPECT_GT(r.lines[0].baseline, r.lines[1].baseline);
  EXPECT_EQ(r.lines[0].start, 0);
  EXPECT_EQ(r.lines[0].visualOrder.back(), 0);
  EXPECT_EQ(r.lines[1].visualOrder.back(), static_cast<int>(U32(first).size()) + 1);
}

TEST(TextLayout, LinesBreakAtBlanksBetweenEastAsianCharactersOrInsideLongWords) {
  auto latin = Font("Sans");
  auto japanese = Font("Arial Unicode SDF Japanese");
  struct Case {
    const FontAsset* font;
    std::string text;
    float widthInEms;
    bool wrap;
    std::vector<std::u32string> lines;
  } cases[] = {
      {latin.get(), "one two three", 5.0f, true, {U"one two", U"three"}},
      {latin.get(), "one two three", 5.0f, false, {U"one two three"}},
      {latin.get(), "aaaaaaaaaaaa", 3.0f, true, {U"aaaaa", U"aaaaa", U"aa"}},
      // No blanks, yet lines break; a full stop never starts one.
      {japanese.get(), "\u3053\u308C\u306F\u65E5\u672C\u8A9E\u3067\u3059\u3002", 4.5f, true,
       {U"\u3053\u308C\u306F\u65E5", U"\u672C\u8A9E\u3067", U"\u3059\u3002"}},
  };
  for (const Case& c : cases) {
    TextSettings s;
    s.FontSize = 1.0f;
    s.WordWrap = c.wrap;
    s.RectSize = {c.widthInEms, 0.0f};
    if (c.text == "aaaaaaaaaaaa") s.RectSize.x = Lay(*c.font, "aaaaa", {.FontSize = 1.0f}).lines[0].width * 1.01f;
    const auto r = Lay(*c.font, c.text, s);
    std::vector<std::u32string> lines;
    for (const auto& line : r.lines) lines.push_back(Visual(c.text, line));
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST(TextLayout, AlignmentPlacesLinesInTheRect) {
  auto font = Font("Sans");
  struct Case {
    std::string alignment;
    float left;   // where the first line starts, as a share of the free width
    float top;    // where the block's top is, as a share of the free height (from the top)
  } cases[] = {
      {"TopLeft", 0.0f, 0.0f},   {"TopRight", 1.0f, 0.0f},    {"MiddleCenter", 0.5f, 0.5f},
      {"BottomLeft", 0.0f, 1.0f}, {"BottomCenter", 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    TextSettings s;
    s.FontSize = 10.0f;
    s.RectSize = {200.0f, 100.0f};
    s.Pivot = {0.0f, 0.0f};
    ASSERT_TRUE(TextAlignment::FromName(c.alignment, s.Alignment));
    const auto r = Lay(*font, "Hi", s);
    const float width = r.max.x - r.min.x, height = r.max.y - r.min.y;
    EXPECT_NEAR(r.min.x, c.left * (200.0f - width), 0.01f) << c.alignment;
    EXPECT_NEAR(r.max.y, 100.0f - c.top * (100.0f - height), 0.01f) << c.alignment;
  }
  // Justified lines fill the rect, except a paragraph's last.
  TextSettings s;
  s.FontSize = 10.0f;
  s.RectSize = {100.0f, 0.0f};
  s.Alignment.Horizontal = HorizontalAlignment::Justified;
  const auto r = Lay(*font, "aa bb cc dd ee ff gg hh ii", s);
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_FLOAT_EQ(r.lines[0].width, 100.0f);
  EXPECT_LT(r.lines.back().width, 100.0f);
}

TEST(TextLayout, AutoSizeTakesTheLargestSizeThatFitsUpToTheMaximum) {
  auto font = Font("Sans");
  TextSettings s;
  s.AutoSize = true;
  s.FontSizeMin = 5.0f;
  s.FontSizeMax = 40.0f;
  s.RectSize = {100.0f, 30.0f};
  const auto big = Lay(*font, "a long line of text that cannot fit", s);
  EXPECT_LT(big.fontSize, 40.0f);
  EXPECT_GE(big.fontSize, 5.0f);
  EXPECT_LE(big.max.y - big.min.y, 30.0f + 0.01f);
  s.RectSize = {1000.0f, 1000.0f};
  EXPECT_FLOAT_EQ(Lay(*font, "short", s).fontSize, 40.0f);
}

TEST(RichText, TagsSetStylesAndAnythingElseShowsAsItStands) {
  auto font = Font("Sans");
  struct Case {
    std::string text;
    std::u32string plain;
  } cases[] = {
      {"<b>a</b>b", U"ab"},
      {"<color=#ff0000>r</color>", U"r"},
      {"<sprite=0> Tap", U"\u261D Tap"},
      {"a<br>b", U"a\nb"},
      {"<unknown>x", U"<unknown>x"},
      {"<size=50%>s</size>", U"s"},
      {"1 < 2 > 0", U"1 < 2 > 0"},
      {"<noparse><b></noparse>", U"<b>"},
      {"<sprite=9>", U"<sprite=9>"},
      {"<color=red>x", U"<color=red>x"},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, font.get(), {}, 10.0f).text, c.plain) << c.text;
  const auto styled = RichText::Parse("<b>a</b><color=#ff000080>b</color><size=200%>c</size>d", font.get(), {}, 10.0f);
  EXPECT_TRUE(styled.styles[0].bold);
  EXPECT_FALSE(styled.styles[1].bold);
  EXPECT_EQ(styled.styles[1].color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_FLOAT_EQ(styled.styles[2].sizeScale, 2.0f);
  EXPECT_FLOAT_EQ(styled.styles[3].sizeScale, 1.0f);
}

TEST(RichText, AnEscapedValueIsNeverReadAsTags) {
  for (const std::string value : {"<size=99>big", "a</noparse><b>b", "{T}</noparse>", "<sprite=0>"}) {
    EXPECT_EQ(RichText::Parse(RichText::Escape(value), nullptr, {}, 10.0f).text, U32(value)) << value;
  }
}

}  // namespace
}  // namespace quor
