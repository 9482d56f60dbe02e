/*
 * Looks the current language up in the fixed font table and, when it is listed, gives a text that
 * font with a matching material. A language outside the table leaves the text untouched.
 */
#include "interface/LocalizeUtil.h"

#include <string>

#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Resources.h"
#include "platform/text/FontAsset.h"
#include "platform/text/Localization.h"
#include "platform/text/TextMesh.h"

namespace {

std::string CurrentLanguage() {
  auto* localization = quor::Localization::Instance();
  return localization ? localization->CurrentLanguage() : quor::Localization::English;
}

// The pointer leads into the static table and so stays valid; null means the language is not
// listed.
const std::string_view* FontOf(const std::string& language) {
  for (const auto& [name, font] : LocalizeUtil::AsianLanguageFonts) {
    if (name == language) return &font;
  }
  return nullptr;
}

}  // namespace

bool LocalizeUtil::IsJapanese() { return CurrentLanguage() == "Japanese"; }

bool LocalizeUtil::IsAsianLanguage() { return FontOf(CurrentLanguage()) != nullptr; }

void LocalizeUtil::LocalizeFont(quor::TextMesh& text) {
  const std::string_view* fontName = FontOf(CurrentLanguage());
  if (!fontName) return;
  if (text.Font && quor::Resources::NameOf(text.Font.get()).starts_with(KeptFontPrefix)) return;
  auto font = quor::Resources::Load<quor::FontAsset>(std::string(*fontName));
  // Tested before the first change, so a failed load leaves the text as it was.
  if (!font) return;
  text.Font = font;
  if (text.SharedMaterial) {
    // The atlas belongs to the new font, and a copy keeps other users of the shared material
    // unaffected.
    auto copy = std::make_shared<quor::Material>(*text.SharedMaterial);
    copy->SetMainTexture(font->Atlas());
    if (copy->GetFloat("_FaceDilate") > 0.0f) copy->SetFloat("_FaceDilate", 0.0f);
    text.SharedMaterial = copy;
  }
  text.Bold = false;
  text.LineSpacing = 0.0f;
  text.CharacterSpacing = 0.0f;
  text.MarkForRebuild();
}
