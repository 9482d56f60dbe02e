/*
 * Turns tagged UTF-8 into two parallel arrays, one of characters and one of styles. Parse scans
 * for angle brackets and hands what lies between them to Parser::Apply, which either changes the
 * style stack, adds a character, or refuses, in which case the bracket is shown as text. Each
 * appended character copies the style on top of the stack. Escape works the other way, wrapping a
 * value so that Parse gives it back unchanged.
 */
#include "platform/text/RichText.h"

#include <cstdlib>

#include "platform/text/FontAsset.h"
#include "platform/text/Utf.h"

namespace quor {

namespace {

constexpr std::string_view NoParseOpen = "<noparse>";
constexpr std::string_view NoParseClose = "</noparse>";

bool ReadHexColor(std::string_view v, glm::vec4& out) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
  unsigned parts[4] = {255, 255, 255, 255};
  // Each step reads the two digits after position i: "#ff8000" gives pairs at i = 0, 2 and 4, and
  // the fourth part keeps its 255, so the colour is opaque.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    char digits[3] = {v[i + 1], v[i + 2], 0};
    char* end = nullptr;
    parts[i / 2] = static_cast<unsigned>(std::strtoul(digits, &end, 16));
    if (end != digits + 2) return false;
  }
  out = glm::vec4(parts[0], parts[1], parts[2], parts[3]) / 255.0f;
  return true;
}

// The stack starts with the base style and is never emptied, so back() is valid throughout. text
// and styles must grow together, one style per character.
struct Parser {
  const FontAsset* font;
  float fontSize;
  RichText out;
  std::vector<TextStyle> stack;

  void Append(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
      out.text.push_back(Utf::DecodeUtf8(utf8, pos));
      out.styles.push_back(stack.back());
    }
  }
  void AppendChar(char32_t c) {
    out.text.push_back(c);
    out.styles.push_back(stack.back());
  }
  // Removes the innermost style, whichever closing tag asked for it. A closing tag with nothing
  // open leaves the base style in place.
  void Pop() {
    if (stack.size() > 1) stack.pop_back();
  }
  // True when the tag was understood (and applied).
  bool Apply(std::string_view tag) {
    std::string_view name = tag, value;
    if (auto eq = tag.find('='); eq != std::string_view::npos) {
      name = tag.substr(0, eq);
      value = tag.substr(eq + 1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    }
    TextStyle s = stack.back();
    if (name == "b" && value.empty()) {
      s.bold = true;
    } else if (name == "color") {
      if (!ReadHexColor(value, s.color)) return false;
      // Alpha multiplies with the enclosing style's, so a faded text stays faded inside a colour
      // tag: 0.5 outside and 0.5 in the tag give 0.25.
      s.color.a *= stack.back().color.a;
    } else if (name == "size") {
      if (value.empty()) return false;
      char* end = nullptr;
      const std::string v(value);
      const float n = std::strtof(v.c_str(), &end);
      if (end == v.c_str() || n <= 0.0f) return false;
      // A percentage builds on the enclosing size, a plain number replaces it. Inside a scale of
      // 2, 50% gives 1, while 18 with a fontSize of 36 gives 0.5.
      if (*end == '%') s.sizeScale = stack.back().sizeScale * n / 100.0f;
      else if (*end == 0) s.sizeScale = fontSize > 0.0f ? n / fontSize : 1.0f;
      else return false;
    } else if (name == "sprite") {
      const int index = std::atoi(std::string(value).c_str());
      const char32_t c = font ? font->SpriteCodePoint(index) : 0;
      if (value.empty() || c == 0) return false;
      AppendChar(c);
      return true;
    } else if (name == "br" && value.empty()) {
      AppendChar(U'\n');
      return true;
    } else if ((name == "/b" || name == "/color" || name == "/size") && value.empty()) {
      Pop();
      return true;
    } else {
      return false;
    }
    stack.push_back(s);
    return true;
  }
};

}  // namespace

RichText RichText::Parse(std::string_view utf8, const FontAsset* font, const TextStyle& base, float fontSize,
                         bool richText) {
  Parser p{font, fontSize, {}, {base}};
  if (!richText) {
    p.Append(utf8);
    return std::move(p.out);
  }
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t open = utf8.find('<', i);
    if (open == std::string_view::npos) {
      p.Append(utf8.substr(i));
      break;
    }
    p.Append(utf8.substr(i, open - i));
    if (utf8.substr(open, NoParseOpen.size()) == NoParseOpen) {
      const size_t start = open + NoParseOpen.size();
      size_t close = utf8.find(NoParseClose, start);
      if (close == std::string_view::npos) close = utf8.size();
      p.Append(utf8.substr(start, close - start));
      i = std::min(utf8.size(), close + NoParseClose.size());
      continue;
    }
    const size_t end = utf8.find('>', open + 1);
    // Another opening bracket before the closing one means this one starts no tag. Only the
    // bracket itself is then shown, and scanning resumes right after it, so a real tag further on
    // is still found.
    const size_t nextOpen = utf8.find('<', open + 1);
    if (end == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < end) ||
        !p.Apply(utf8.substr(open + 1, end - open - 1))) {
      p.AppendChar(U'<');
      i = open + 1;
      continue;
    }
    i = end + 1;
  }
  return std::move(p.out);
}

std::string RichText::Escape(std::string_view text) {
  // A closing tag inside the value ends one wrapped piece and, outside any, shows as text.
  std::string out(NoParseOpen);
  size_t i = 0;
  for (size_t at; (at = text.find(NoParseClose, i)) != std::string_view::npos; i = at + NoParseClose.size()) {
    // The first closing tag ends the current piece, the second stands outside any piece and so
    // shows as text, and the opening tag wraps what follows.
    out.append(text.substr(i, at - i)).append(NoParseClose).append(NoParseClose).append(NoParseOpen);
  }
  out.append(text.substr(i)).append(NoParseClose);
  return out;
}

}  // namespace quor
