/*
 * Lays text out in two stages, so that trying several sizes stays cheap. Shape does the work that
 * is independent of size once, splitting the text into paragraphs and runs and storing advances in
 * ems. Placer then scales those advances to break lines, test whether a size fits and position
 * glyphs. Build joins the two, searching for a size first when auto-size is on. Breaking works on
 * logical character order; visual order is worked out afterwards for each line.
 */
#include "platform/text/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text/FontAsset.h"
#include "platform/text/FontFace.h"

namespace quor {

namespace {

constexpr float BoldAdvance = 0.02f;  // ems a bold glyph takes more

// Both arrays are indexed by the enum values, so their order must follow the enums'. Name and
// FromName share them, which keeps the two inverse to each other.
constexpr std::array<const char*, 4> HorizontalNames{"Left", "Center", "Right", "Justified"};
constexpr std::array<const char*, 4> VerticalNames{"Top", "Middle", "Bottom", "Baseline"};

// Blanks allow a break after them and are left out of a line's width at its end. A no-break space
// is not among them, so it does neither.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B; }

// Scripts written without blanks between words: a line may break between any two of their characters.
bool IsEastAsian(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that never begin a line, and those that never end one.
bool NeverStartsLine(char32_t c) {
  static constexpr std::u32string_view set = U"、。，．！？：；）」』】〉》ーっゃゅょッャュョ!),.:;?]}";
  return set.find(c) != std::u32string_view::npos;
}
bool NeverEndsLine(char32_t c) {
  static constexpr std::u32string_view set = U"（「『【〈《([{";
  return set.find(c) != std::u32string_view::npos;
}

// Joiners, variation selectors and combining marks must be shaped in the same run as the character
// before them, or they could not combine with it.
bool SticksToPrevious(char32_t c) {
  if (c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F)) return true;
  const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

struct ShapedGlyph {
  uint32_t glyph;
  int cluster;  // index into the text
  float advance;
  glm::vec2 offset;
};

// An odd level means right to left. A run may span several lines, since it is shaped before lines
// are broken.
struct Run {
  int start;
  int end;
  int level;
  int face;
  std::vector<ShapedGlyph> glyphs;  // in visual order, as shaped
};

// Everything about a text that does not depend on its size.
struct Shaped {
  const std::u32string* text;
  std::vector<float> advance;  // ems, on the first character of each cluster
  std::vector<bool> head;      // first character of a cluster
  std::vector<int> level;
  std::vector<Run> runs;
  std::vector<std::pair<int, int>> paragraphs;
};

void ShapeRun(const FontAsset& font, const std::u32string& text, int paraStart, int paraEnd, Run& run,
              hb_buffer_t* buffer, Shaped& out) {
  const FontFace& face = font.Face(run.face);
  hb_buffer_clear_contents(buffer);
  // HarfBuzz gets the whole paragraph with the run marked inside it, so letters at the run's edges
  // can take the joining forms their neighbours call for. Clusters therefore count from the
  // paragraph's start.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data() + paraStart), paraEnd - paraStart,
                      static_cast<unsigned>(run.start - paraStart), run.end - run.start);
  hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Fills in only what is still unset, here script and language; the direction set above is kept.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const float em = face.unitsPerEm;
  run.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    const int cluster = paraStart + static_cast<int>(info[i].cluster);
    const float advance = static_cast<float>(pos[i].x_advance) / em;
    run.glyphs.push_back({info[i].codepoint, cluster, advance,
                          {static_cast<float>(pos[i].x_offset) / em, static_cast<float>(pos[i].y_offset) / em}});
    // Adds up, because a cluster may have several glyphs, such as a base and its mark. In a
    // ligature the characters after the first keep an advance of 0.
    out.advance[cluster] += advance;
  }
}

Shaped Shape(const FontAsset& font, const RichText& rich) {
  const std::u32string& text = rich.text;
  const int n = static_cast<int>(text.size());
  Shaped s{&text, std::vector<float>(n, 0.0f), std::vector<bool>(n, false), std::vector<int>(n, 0), {}, {}};
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<int> faces(n, 0);
  for (int i = 0; i < n; ++i) {
    // Blanks also take the previous character's face, so that a space does not split a run.
    const bool follow = i > 0 && (SticksToPrevious(text[i]) || IsBlank(text[i]));
    faces[i] = follow ? faces[i - 1] : font.FaceFor(text[i]);
  }
  int start = 0;
  // Running up to and including n gives an empty text one empty paragraph, and a text ending in a
  // line break an empty last one: "a\n" gives [0,1) and [2,2).
  while (start <= n) {
    int end = start;
    while (end < n && text[end] != U'\n') ++end;
    s.paragraphs.emplace_back(start, end);
    const int len = end - start;
    if (len > 0) {
      const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(text.data() + start);
      types.resize(len);
      brackets.resize(len);
      levels.resize(len);
      fribidi_get_bidi_types(chars, len, types.data());
      fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
      // The neutral type lets FriBidi take the paragraph's direction from its first strong
      // character.
      FriBidiParType base = FRIBIDI_PAR_ON;
      if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data())) {
        std::fill(levels.begin(), levels.end(), 0);
      }
      for (int i = 0; i < len; ++i) s.level[start + i] = levels[i];
      int runStart = start;
      for (int i = start + 1; i <= end; ++i) {
        // The test for the end comes first, because level and faces may have no element at end. It
        // also closes the paragraph's last run.
        if (i == end || s.level[i] != s.level[runStart] || faces[i] != faces[runStart]) {
          Run run{runStart, i, s.level[runStart], faces[runStart], {}};
          ShapeRun(font, text, start, end, run, buffer, s);
          s.runs.push_back(std::move(run));
          runStart = i;
        }
      }
    }
    start = end + 1;
  }
  hb_buffer_destroy(buffer);
  for (const Run& run : s.runs) {
    for (const ShapedGlyph& g : run.glyphs) s.head[g.cluster] = true;
  }
  return s;
}

// The part that depends on size. It holds references only, so the font, text, settings and shaped
// data must outlive it.
class Placer {
 public:
  Placer(const FontAsset& font, const RichText& rich, const TextSettings& settings, const Shaped& shaped)
      : font_(font), rich_(rich), settings_(settings), shaped_(shaped) {}

  float CharWidth(int i, float size) const {
    if (!shaped_.head[i]) return 0.0f;
    const TextStyle& style = rich_.styles[i];
    const float em = size * style.sizeScale;
    // Character spacing follows the text's size, not the tag's scale. With size 40, scale 0.5,
    // advance 0.6 and spacing 5, the width is 12 + 2 = 14, and bold adds 0.4. PlaceLine advances
    // the pen by the same amounts, and the two must agree or lines would be drawn wider or
    // narrower than measured.
    return shaped_.advance[i] * em + settings_.CharacterSpacing / 100.0f * size + (style.bold ? BoldAdvance * em : 0.0f);
  }

  bool CanBreakAfter(int i) const {
    const std::u32string& t = rich_.text;
    if (i + 1 >= static_cast<int>(t.size())) return false;
    if (IsBlank(t[i])) return true;
    if (!IsEastAsian(t[i]) && !IsEastAsian(t[i + 1])) return false;
    // Punctuation rules apply only to breaks without a blank, and a break never falls inside a
    // cluster.
    return !NeverStartsLine(t[i + 1]) && !NeverEndsLine(t[i]) && shaped_.head[i + 1];
  }

  // Lines as character ranges, each wider than maxWidth only when one cluster is.
  std::vector<std::pair<int, int>> Break(float size, float maxWidth) const {
    std::vector<std::pair<int, int>> lines;
    const std::u32string& t = rich_.text;
    for (auto [ps, pe] : shaped_.paragraphs) {
      int lineStart = ps;
      int lastBreak = -1;
      float width = 0.0f;  // without the blanks at its end
      float blanks = 0.0f;
      for (int i = ps; i < pe; ++i) {
        const float w = CharWidth(i, size);
        if (IsBlank(t[i])) {
          blanks += w;
        } else {
          // Blanks count only once a visible character follows them, so those at a line's end
          // never cause a break.
          const float next = width + blanks + w;
          // A maxWidth of 0 means no limit. Requiring i to be past lineStart leaves at least one
          // character on each line, so the loop cannot produce empty lines when the width is too
          // small.
          if (maxWidth > 0.0f && next > maxWidth && i > lineStart && shaped_.head[i]) {
            // Goes back to the last permitted break, or cuts the word just before i. With
            // characters 10 wide and a limit of 50, "aaa bbb" overflows at the second b: the line
            // becomes [0,4), and the first b is measured again below for the new line.
            int end = lastBreak >= lineStart ? lastBreak + 1 : i;
            lines.emplace_back(lineStart, end);
            lineStart = end;
            lastBreak = -1;
            width = blanks = 0.0f;
            for (int j = lineStart; j < i; ++j) {
              const float wj = CharWidth(j, size);
              if (IsBlank(t[j])) {
                blanks += wj;
              } else {
                width += blanks + wj;
                blanks = 0.0f;
              }
            }
            // Blanks that began the new line are dropped with the break.
            if (width == 0.0f) blanks = 0.0f;
            width += blanks + w;
          } else {
            width = next;
          }
          blanks = 0.0f;
        }
        if (CanBreakAfter(i)) lastBreak = i;
      }
      // Added even for an empty paragraph, so consecutive line breaks keep their height. The break
      // character itself belongs to no line.
      lines.emplace_back(lineStart, pe);
    }
    return lines;
  }

  float LineAdvance(float size) const { return font_.LineHeight() * size + settings_.LineSpacing / 100.0f * size; }

  bool Fits(float size) const {
    const glm::vec2 rect = settings_.RectSize;
    const auto lines = Break(size, settings_.WordWrap ? rect.x : 0.0f);
    if (rect.y > 0.0f) {
      // There is at least one line, as Shape makes at least one paragraph, so the unsigned
      // subtraction does not wrap.
      const float height = (font_.Ascender() - font_.Descender()) * size + (lines.size() - 1) * LineAdvance(size);
      if (height > rect.y) return false;
    }
    if (rect.x > 0.0f) {
      for (auto [s, e] : lines) {
        // Needed with wrapping too, since a single cluster can be wider than the rect.
        if (VisibleWidth(s, e, size) > rect.x) return false;
      }
    }
    return true;
  }

  int VisibleEnd(int s, int e) const {
    while (e > s && IsBlank(rich_.text[e - 1])) --e;
    return e;
  }

  float VisibleWidth(int s, int e, float size) const {
    float w = 0.0f;
    for (int i = s, end = VisibleEnd(s, e); i < end; ++i) w += CharWidth(i, size);
    return w;
  }

  TextLayoutResult Place(float size) const {
    TextLayoutResult result;
    result.fontSize = size;
    const glm::vec2 rect = settings_.RectSize;
    const auto ranges = Break(size, settings_.WordWrap ? rect.x : 0.0f);
    // The pivot lies at the origin and y grows upwards: a rect of 200 by 100 with a pivot of 0.5
    // has its left edge at -100 and its top at 50.
    const float x0 = -settings_.Pivot.x * rect.x;
    const float yTop = (1.0f - settings_.Pivot.y) * rect.y;
    const float yMid = yTop - rect.y * 0.5f;
    const float advance = LineAdvance(size);
    const float ascent = font_.Ascender() * size;
    const float block = (font_.Ascender() - font_.Descender()) * size + (ranges.size() - 1) * advance;
    float top = yTop;
    // top is the upper edge of the first line. With the rect above and a block 40 high, Middle
    // gives 20 and Bottom gives -10, so the block ends at -50. Baseline puts the first line's
    // baseline on the middle.
    switch (settings_.Alignment.Vertical) {
      case VerticalAlignment::Top: top = yTop; break;
      case VerticalAlignment::Middle: top = yMid + block * 0.5f; break;
      case VerticalAlignment::Bottom: top = yTop - rect.y + block; break;
      case VerticalAlignment::Baseline: top = yMid + ascent; break;
    }
    result.min = glm::vec2(1e30f);
    result.max = glm::vec2(-1e30f);
    for (size_t li = 0; li < ranges.size(); ++li) {
      const auto [s, e] = ranges[li];
      const bool lastOfParagraph = e >= static_cast<int>(rich_.text.size()) || rich_.text[e] == U'\n';
      TextLine line{s, e, top - ascent - static_cast<float>(li) * advance, VisibleWidth(s, e, size), {}};
      float extra = 0.0f;
      if (settings_.Alignment.Horizontal == HorizontalAlignment::Justified && !lastOfParagraph && rect.x > 0.0f) {
        int blanks = 0;
        for (int i = s, end = VisibleEnd(s, e); i < end; ++i) blanks += IsBlank(rich_.text[i]) ? 1 : 0;
        // The space left over is shared among the blanks inside the line: 170 in a rect of 200
        // with 3 blanks adds 10 to each. A paragraph's last line is not stretched.
        if (blanks > 0) extra = (rect.x - line.width) / static_cast<float>(blanks);
        if (blanks > 0) line.width = rect.x;
      }
      float x = x0;
      switch (settings_.Alignment.Horizontal) {
        case HorizontalAlignment::Left:
        // Without a rect width the origin itself is the anchor: the line starts there, is centred
        // on it, or ends there.
        case HorizontalAlignment::Justified: x = rect.x > 0.0f ? x0 : 0.0f; break;
        case HorizontalAlignment::Center: x = rect.x > 0.0f ? x0 + (rect.x - line.width) * 0.5f : -line.width * 0.5f; break;
        case HorizontalAlignment::Right: x = rect.x > 0.0f ? x0 + rect.x - line.width : -line.width; break;
      }
      // The box is built from line width and font height at the text's size, not from the glyphs'
      // outlines.
      result.min = glm::min(result.min, glm::vec2(x, line.baseline + font_.Descender() * size));
      result.max = glm::max(result.max, glm::vec2(x + line.width, line.baseline + ascent));
      PlaceLine(line, size, x, extra, result);
      result.lines.push_back(std::move(line));
    }
    if (ranges.empty() || result.min.x > result.max.x) result.min = result.max = glm::vec2(0.0f);
    return result;
  }

 private:
  struct Piece {
    const Run* run;
    int start;
    int end;
  };

  // The line's runs from left to right: the highest levels reversed first.
  std::vector<Piece> VisualPieces(int s, int e) const {
    std::vector<Piece> pieces;
    for (const Run& run : shaped_.runs) {
      const int a = std::max(s, run.start), b = std::min(e, run.end);
      if (a < b) pieces.push_back({&run, a, b});
    }
    // With no odd level, lowestOdd stays above every real level and nothing is reversed. For
    // levels 1, 2, 1 the pass at 2 reverses the middle piece alone and the pass at 1 reverses all
    // three, so the last comes first. Glyphs within a run are already in visual order, so only
    // whole pieces move.
    int highest = 0, lowestOdd = 1000;
    for (const Piece& p : pieces) {
      highest = std::max(highest, p.run->level);
      if (p.run->level & 1) lowestOdd = std::min(lowestOdd, p.run->level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
      for (size_t i = 0; i < pieces.size();) {
        if (pieces[i].run->level < level) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < pieces.size() && pieces[j].run->level >= level) ++j;
        std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i), pieces.begin() + static_cast<ptrdiff_t>(j));
        i = j;
      }
    }
    return pieces;
  }

  void PlaceLine(TextLine& line, float size, float x, float extra, TextLayoutResult& result) const {
    const int end = VisibleEnd(line.start, line.end);
    for (const Piece& piece : VisualPieces(line.start, end)) {
      for (const ShapedGlyph& g : piece.run->glyphs) {
        // The run's glyphs cover its whole length; those that belong to other lines are skipped.
        if (g.cluster < piece.start || g.cluster >= piece.end) continue;
        const TextStyle& style = rich_.styles[g.cluster];
        const float em = size * style.sizeScale;
        // Glyphs of one cluster follow each other, so comparing with the last entry is enough to
        // count spacing, bold width and justification once per cluster, as CharWidth does.
        const bool first = line.visualOrder.empty() || line.visualOrder.back() != g.cluster;
        if (first) line.visualOrder.push_back(g.cluster);
        result.glyphs.push_back({piece.run->face, g.glyph, {x + g.offset.x * em, line.baseline + g.offset.y * em}, em,
                                 style.color, style.bold, g.cluster});
        x += g.advance * em;
        if (first) {
          x += settings_.CharacterSpacing / 100.0f * size + (style.bold ? BoldAdvance * em : 0.0f);
          if (IsBlank(rich_.text[g.cluster])) x += extra;
        }
      }
    }
  }

  const FontAsset& font_;
  const RichText& rich_;
  const TextSettings& settings_;
  const Shaped& shaped_;
};

}  // namespace

std::string TextAlignment::Name() const {
  return std::string(VerticalNames[static_cast<int>(Vertical)]) + HorizontalNames[static_cast<int>(Horizontal)];
}

bool TextAlignment::FromName(const std::string& name, TextAlignment& out) {
  for (int v = 0; v < 4; ++v) {
    for (int h = 0; h < 4; ++h) {
      if (name == std::string(VerticalNames[v]) + HorizontalNames[h]) {
        out = {static_cast<HorizontalAlignment>(h), static_cast<VerticalAlignment>(v)};
        return true;
      }
    }
  }
  return false;
}

TextLayoutResult TextLayout::Build(const FontAsset& font, const RichText& text, const TextSettings& settings) {
  const Shaped shaped = Shape(font, text);
  const Placer placer(font, text, settings, shaped);
  float size = settings.FontSize;
  if (settings.AutoSize) {
    // Keeps the lower bound from exceeding the upper one when the settings are reversed.
    float lo = std::min(settings.FontSizeMin, settings.FontSizeMax), hi = settings.FontSizeMax;
    if (placer.Fits(hi)) {
      size = hi;
    } else {
      // Ten halvings narrow a range of 18 to 72 to about 0.05. lo is either a size that was found
      // to fit or the minimum, which is used even when the text does not fit at it.
      for (int i = 0; i < 10; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (placer.Fits(mid) ? lo : hi) = mid;
      }
      size = lo;
    }
  }
  return placer.Place(size);
}

}  // namespace quor
