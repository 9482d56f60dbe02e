#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace quor {
class TextMesh;
}

// The East Asian fonts by language.
class LocalizeUtil {
 public:
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> AsianLanguageFonts{{
      {"Japanese", "Arial Unicode SDF Japanese"},
      {"Chinese (Traditional)", "Arial Unicode SDF Chinese Trad"},
      {"Chinese (Simplified)", "Arial Unicode SDF Chinese Simp"},
      {"Korean", "Arial Unicode SDF Korean"},
  }};
  // Fonts whose name begins so are kept by LocalizeFont.
  static constexpr std::string_view KeptFontPrefix = "amarurgt";

  static bool IsJapanese();
  static bool IsAsianLanguage();
  // The font of the table for the current language, unless the text's font is a kept one.
  static void LocalizeFont(quor::TextMesh& text);
};
