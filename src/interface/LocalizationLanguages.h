#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/text/FontAsset.h"

// The font sets by language: the resource "LocalizationLanguages", loaded on first need
// and kept by the resources.
struct LocalizationLanguages {
  // One font set.
  struct CharacterSet {
    std::vector<std::string> Languages;
    // How the set's atlas is built; not read by the game.
    std::string FontPath;
    int AtlasWidth = 0;
    int AtlasHeight = 0;
    int Padding = 5;
    std::shared_ptr<quor::FontAsset> FontAsset;

    // The languages joined with one blank between them.
    std::string Name() const;
    void Fields(quor::FieldVisitor& f);
  };

  static constexpr const char* ResourceName = "LocalizationLanguages";

  std::vector<CharacterSet> LanguageSets;
  std::shared_ptr<quor::FontAsset> FallbackFont;
  bool CopyPropertiesFromMaterial = false;
  bool ReallySpecificFixesForTitles = false;

  void Fields(quor::FieldVisitor& f);
};
