#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/text/Culture.h"

namespace quor {

// A language the game is translated into, as data/localization/languages.json lists it:
//   {"name": "German", "code": "de", "decimal": ",", "group": "."}
struct Language {
  std::string Name;
  std::string Code;
  Culture NumberCulture;
};

// The game's translations: a table from term to text for every language (one file a
// language, data/localization/terms/<code>.json), and the current language: the player's
// stored choice, else the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else English.
// Numbers shown follow the current language's culture; what is stored never does.
//
// Texts stay in logical order here: right-to-left ordering and shaping happen in the text
// layout, line by line, so the right-to-left fix asked of a translation leaves it as it is.
class Localization : public EngineModule {
 public:
  static constexpr const char* English = "English";
  static constexpr const char* LanguageKey = "Language";

  Localization();
  ~Localization() override;

  // The current engine's, or none.
  static Localization* Instance();

  // Decided on first need (the stored choice is read then), at the latest by the first frame.
  const std::string& CurrentLanguage() const;
  void BeginFrame() override { CurrentLanguage(); }
  // A language of the table; false (nothing changes) for another. Stored unless told not to.
  bool SetCurrentLanguage(const std::string& name, bool store = true);
  const std::vector<Language>& Languages() const { return languages_; }
  const Language* FindLanguage(const std::string& name) const;

  // The term's text in the current language; none when the term is missing or empty.
  std::optional<std::string> Translation(const std::string& term, bool rightToLeftFix = true) const;
  // The same, in English.
  std::optional<std::string> EnglishTranslation(const std::string& term) const;
  std::optional<std::string> TranslationIn(const std::string& language, const std::string& term) const;
  // The text to show for a term: its translation, else the term itself (logged once a run).
  std::string Translate(const std::string& term, bool rightToLeftFix = true);
  // Every term of a language's table.
  std::vector<std::string> Terms(const std::string& language) const;
  // Starts reading the current language's terms on a loading thread, unless they are read.
  void PrefetchTerms() const;
  bool RightToLeft() const { return CurrentLanguage() == "Arabic"; }

  // The language the environment asks for, by the codes of the table; empty when none matches.
  std::string SystemLanguage() const;

 private:
  void LoadLanguages();
  void Decide() const;
  void Use(const std::string& name) const;
  const std::map<std::string, std::string>* Table(const std::string& language) const;

  std::vector<Language> languages_;
  mutable std::map<std::string, std::map<std::string, std::string>> tables_;  // by language, on first use
  mutable std::string current_;  // empty until decided
  std::set<std::string> reportedMissing_;
};

}  // namespace quor
