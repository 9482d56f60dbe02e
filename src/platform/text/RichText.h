#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace quor {

class FontAsset;

// What one character of a text looks like, set by the tags around it.
struct TextStyle {
  glm::vec4 color{1.0f};
  float sizeScale = 1.0f;
  bool bold = false;
};

// A text with its tags taken out: the characters to lay out and each one's style.
// Tags: <b> </b>, <color=#rrggbb(aa)> </color>, <size=N> (in the text's units) or
// <size=N%> and </size>, <sprite=N> (a picture of the font), <br> (a line break), and
// <noparse>...</noparse>, inside which nothing is a tag. Anything else in angle brackets,
// and a </noparse> outside one, is shown as it stands.
struct RichText {
  std::u32string text;
  std::vector<TextStyle> styles;

  // Without rich text every character shows as it is.
  static RichText Parse(std::string_view utf8, const FontAsset* font, const TextStyle& base, float fontSize,
                        bool richText = true);
  // Wraps text so that none of it is read as a tag.
  static std::string Escape(std::string_view text);
};

}  // namespace quor
