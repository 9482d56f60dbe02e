/*
 * Names the configuration's fields for the field visitor and builds each set's name.
 */
#include "interface/LocalizationLanguages.h"

std::string LocalizationLanguages::CharacterSet::Name() const {
  std::string name;
  // "Russian" and "Greek" give "Russian Greek". LocalizationHelper appends this to its font
  // prefix, so the order of the languages is part of the font's resource name.
  for (const std::string& language : Languages) name += (name.empty() ? "" : " ") + language;
  return name;
}

void LocalizationLanguages::CharacterSet::Fields(quor::FieldVisitor& f) {
  f("Languages", Languages);
  f("FontPath", FontPath);
  f("AtlasWidth", AtlasWidth);
  f("AtlasHeight", AtlasHeight);
  f("Padding", Padding);
  f("FontAsset", FontAsset);
}

void LocalizationLanguages::Fields(quor::FieldVisitor& f) {
  f("LanguageSets", LanguageSets);
  f("FallbackFont", FallbackFont);
  f("CopyPropertiesFromMaterial", CopyPropertiesFromMaterial);
  f("ReallySpecificFixesForTitles", ReallySpecificFixesForTitles);
}
