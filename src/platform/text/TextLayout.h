#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/text/RichText.h"

namespace quor {

class FontAsset;

enum class HorizontalAlignment { Left, Center, Right, Justified };
enum class VerticalAlignment { Top, Middle, Bottom, Baseline };

// A text's alignment, written in data as one name: "TopLeft", "MiddleCenter",
// "BaselineJustified"...
struct TextAlignment {
  HorizontalAlignment Horizontal = HorizontalAlignment::Left;
  VerticalAlignment Vertical = VerticalAlignment::Top;

  std::string Name() const;
  // False when the name is none of the sixteen.
  static bool FromName(const std::string& name, TextAlignment& out);
  bool operator==(const TextAlignment&) const = default;
};

struct TextSettings {
  float FontSize = 36.0f;
  // Takes the largest size in [FontSizeMin, FontSizeMax] at which the text fits its rect.
  bool AutoSize = false;
  float FontSizeMin = 18.0f;
  float FontSizeMax = 72.0f;
  // Added to every character's advance and to every line's, in hundredths of an em.
  float CharacterSpacing = 0.0f;
  float LineSpacing = 0.0f;
  TextAlignment Alignment;
  bool WordWrap = true;
  // The rect in the text's own units, placed around the origin by Pivot; a zero side is unbounded.
  glm::vec2 RectSize{0.0f};
  glm::vec2 Pivot{0.5f};
};

// One glyph where it is drawn: its baseline origin in the text's units.
struct PlacedGlyph {
  int face = 0;
  uint32_t glyph = 0;
  glm::vec2 pen{0.0f};
  float size = 0.0f;  // the em in the text's units
  glm::vec4 color{1.0f};
  bool bold = false;
  int charIndex = 0;  // the first character of its cluster in RichText::text
};

struct TextLine {
  int start = 0;  // characters [start, end) of RichText::text, in logical order
  int end = 0;
  float baseline = 0.0f;
  float width = 0.0f;
  // The line's characters from left to right as drawn (each cluster by its first character).
  std::vector<int> visualOrder;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float fontSize = 0.0f;  // after auto-size
  glm::vec2 min{0.0f};    // the box the lines take
  glm::vec2 max{0.0f};
};

// Lays a text out: for each paragraph the right-to-left levels (FriBidi), runs of one
// direction and one face shaped as a whole (HarfBuzz), lines broken on the logical text
// (at blanks, between East Asian characters, or anywhere in a word too long for a line),
// each line put into visual order on its own, then aligned.
class TextLayout {
 public:
  static TextLayoutResult Build(const FontAsset& font, const RichText& text, const TextSettings& settings);
};

}  // namespace quor
