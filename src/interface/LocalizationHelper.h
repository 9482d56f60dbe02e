#pragma once

#include <optional>
#include <string>

#include "interface/LocalizationLanguages.h"
#include "platform/text/TextLayout.h"

namespace quor {
class TextMesh;
}

// Gives texts the font of the current language, and tells whether it reads right to left.
class LocalizationHelper {
 public:
  static constexpr const char* MissingConfig = "Can't find resource LocalizationLanguages";
  static constexpr const char* FontPrefix = "LocalFont ";

  // The current language is exactly "Arabic".
  static bool RTL();
  // The first set listing the language; none (warned, and tried again next time) without
  // the configuration.
  static std::optional<LocalizationLanguages::CharacterSet> FindCharacterSet(const std::string& language);
  static void LocalizeFont(quor::TextMesh& text);
  // Asks ahead for what LocalizeFont loads: the font sets, and the current language's font.
  static void PrefetchFonts();
  // Left and right swapped; the vertical part, centre and justified stay.
  static quor::TextAlignment MirroredAlignment(quor::TextAlignment alignment);

 private:
  static std::shared_ptr<LocalizationLanguages> Languages();
  static std::optional<LocalizationLanguages::CharacterSet> SetFor(const LocalizationLanguages& languages,
                                                                  const std::string& language);
};
