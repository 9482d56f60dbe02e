/*
 * Chooses a font set by the current language and fits a text to it: font, material, spacing and,
 * when the configuration asks for it, title corrections. LocalizeFont looks up the set, falls back
 * on a font resource named after the set's languages, and changes the text only once it has a font
 * in hand. PrefetchFonts requests the same resources under the same names beforehand, so the two
 * must stay in step.
 */
#include "interface/LocalizationHelper.h"

#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Object.h"
#include "platform/storage/Resources.h"
#include "platform/text/Localization.h"
#include "platform/text/TextMesh.h"

namespace {

constexpr float TitleSizeLimit = 200.0f;
constexpr float TitleSizeScale = 0.7f;
constexpr float LocalOutline = 0.1f;

std::string CurrentLanguage() {
  auto* localization = quor::Localization::Instance();
  // English stands in while there is no Localization instance.
  return localization ? localization->CurrentLanguage() : quor::Localization::English;
}

}  // namespace

bool LocalizationHelper::RTL() { return CurrentLanguage() == "Arabic"; }

std::shared_ptr<LocalizationLanguages> LocalizationHelper::Languages() {
  std::string error;
  auto asset = quor::Resources::LoadErased(typeid(LocalizationLanguages), LocalizationLanguages::ResourceName, error,
                                           quor::RecordLoader<LocalizationLanguages>());
  // The caller gets a null pointer after this warning; FindCharacterSet turns it into an empty
  // answer.
  if (!asset) quor::Log::Warning(MissingConfig);
  return std::static_pointer_cast<LocalizationLanguages>(asset);
}

std::optional<LocalizationLanguages::CharacterSet> LocalizationHelper::FindCharacterSet(const std::string& language) {
  auto languages = Languages();
  if (!languages) return std::nullopt;
  return SetFor(*languages, language);
}

std::optional<LocalizationLanguages::CharacterSet> LocalizationHelper::SetFor(const LocalizationLanguages& languages,
                                                                            const std::string& language) {
  for (const auto& set : languages.LanguageSets) {
    for (const std::string& l : set.Languages) {
      if (l == language) return set;
    }
  }
  return std::nullopt;
}

void LocalizationHelper::PrefetchFonts() {
  if (!quor::Engine::Exists()) return;
  const std::string language = CurrentLanguage();
  // The language is copied into the loader, which therefore does not depend on this function's
  // locals or on a later change of language.
  quor::Resources::PrefetchErased(
      typeid(LocalizationLanguages), LocalizationLanguages::ResourceName,
      [language](const std::string& name, std::string& error) -> std::shared_ptr<void> {
        auto asset = quor::RecordLoader<LocalizationLanguages>()(name, error);
        // A set with no font of its own uses its local font, read here too.
        if (auto languages = std::static_pointer_cast<LocalizationLanguages>(asset)) {
          if (auto set = SetFor(*languages, language); set && !set->FontAsset) {
            std::string fontError;
            // The loaded font and its error are dropped here: the call is made for the resources'
            // sake, and LocalizeFont reports a missing font itself.
            quor::Resources::LoadErased(typeid(quor::FontAsset), FontPrefix + set->Name(), fontError);
          }
        }
        return asset;
      });
}

void LocalizationHelper::LocalizeFont(quor::TextMesh& text) {
  // Tools that wake scenes outside the game leave their texts alone.
  if (!quor::Engine::Exists()) return;
  const auto set = FindCharacterSet(CurrentLanguage());
  if (!set) return;
  auto languages = Languages();
  std::shared_ptr<quor::FontAsset> font = set->FontAsset;
  if (!font) {
    std::string error;
    font = std::static_pointer_cast<quor::FontAsset>(
        quor::Resources::LoadErased(typeid(quor::FontAsset), FontPrefix + set->Name(), error));
    if (!font) {
      quor::Log::Error("No font " + std::string(FontPrefix) + set->Name() + " for " + text.GetObject().Name() +
                       "; it keeps its own: " + error);
      // Nothing of the text has been touched yet, so it stays whole with its old font and
      // material.
      return;
    }
  }
  const std::shared_ptr<quor::Material> old = text.SharedMaterial;
  text.Font = font;
  if (languages->CopyPropertiesFromMaterial && old) {
    // The material may be shared with other texts, so the changes go into a copy.
    auto copy = std::make_shared<quor::Material>(*old);
    copy->SetMainTexture(font->Atlas());
    // Only a material that already has an outline gets the local width; one without stays without.
    if (copy->GetFloat("_OutlineWidth") > 0.0f) {
      copy->SetFloat("_OutlineWidth", LocalOutline);
      copy->SetFloat("_FaceDilate", LocalOutline);
    }
    text.SharedMaterial = copy;
  }
  text.Bold = false;
  text.LineSpacing = 0.0f;
  text.CharacterSpacing = 0.0f;
  if (languages->ReallySpecificFixesForTitles) {
    if (text.Alignment.Vertical == quor::VerticalAlignment::Baseline) text.Alignment.Vertical = quor::VerticalAlignment::Top;
    // A title with a maximum of 300 comes down to about 210, while one of exactly 200 is left as
    // it is.
    if (text.FontSizeMax > TitleSizeLimit) text.FontSizeMax *= TitleSizeScale;
  }
  text.MarkForRebuild();
}

quor::TextAlignment LocalizationHelper::MirroredAlignment(quor::TextAlignment alignment) {
  using H = quor::HorizontalAlignment;
  // The else matters: two separate tests would turn Left to Right and straight back.
  if (alignment.Horizontal == H::Left) alignment.Horizontal = H::Right;
  else if (alignment.Horizontal == H::Right) alignment.Horizontal = H::Left;
  return alignment;
}
