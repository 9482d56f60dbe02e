/*
 * Resolves terms to text in one current language. The list of languages is read at construction,
 * while the current language is decided on the first request and applied through Use, which also
 * switches the number culture. Lookups go through Table, which reads a language's terms the first
 * time they are wanted and keeps them in tables_. The reading itself is an asset loader, so
 * PrefetchTerms can start it early on another thread and Table collects the result later. Const
 * methods fill these caches, which is why the members are mutable.
 */
#include "platform/text/Localization.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/storage/Content.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"

namespace quor {

QUOR_ENGINE_MODULE(Localization, 5, [](const EngineConfig&) { return std::make_unique<Localization>(); });

namespace {

constexpr const char* LanguagesFile = "localization/languages.json";

std::string TermsFile(const std::string& code) { return "localization/terms/" + code + ".json"; }

// A language's terms as its file gave them, read on any thread, or why they could not be read.
struct TermsRead {
  std::map<std::string, std::string> terms;
  bool missing = false;
  std::string broken;  // what is wrong with the file
};

// Success and failure both come back in the returned object. The error string is left untouched,
// and Table does the logging because it knows which language was wanted.
std::shared_ptr<TermsRead> ReadTerms(const std::string& code, std::string&) {
  auto read = std::make_shared<TermsRead>();
  const auto text = Content::Read(TermsFile(code));
  if (!text) {
    read->missing = true;
    return read;
  }
  try {
    const auto json = nlohmann::json::parse(*text);
    for (const auto& [term, value] : json.items()) read->terms[term] = value.get<std::string>();
  } catch (const std::exception& e) {
    // A value that is not a string throws midway, when earlier terms are already stored. Clearing
    // them makes a broken file yield no terms instead of some of them.
    read->terms.clear();
    read->broken = e.what();
  }
  return read;
}

}  // namespace

QUOR_ASSET_LOADER_ON_ANY_THREAD(TermsRead, ReadTerms);

Localization::Localization() { LoadLanguages(); }

const std::string& Localization::CurrentLanguage() const {
  if (current_.empty()) Decide();
  return current_;
}

void Localization::Decide() const {
  std::string chosen = Preferences::GetString(LanguageKey);
  if (!chosen.empty() && !FindLanguage(chosen)) {
    Log::Warning("The stored language " + chosen + " is not one of the game's; using the system's");
    chosen.clear();
  }
  if (chosen.empty()) chosen = SystemLanguage();
  // English is the last resort even when the list is empty or lacks it; Use then finds no entry
  // and falls back to the invariant culture.
  if (chosen.empty() || !FindLanguage(chosen)) chosen = English;
  Use(chosen);
}

// The one place that assigns current_, so the language and the number culture change together.
void Localization::Use(const std::string& name) const {
  current_ = name;
  const Language* language = FindLanguage(name);
  Culture::SetCurrent(language ? language->NumberCulture : Culture::Invariant());
}

// The culture is set outside this object and would otherwise keep the last language's separators
// after it is gone.
Localization::~Localization() { Culture::SetCurrent(Culture::Invariant()); }

Localization* Localization::Instance() { return Engine::Exists() ? Engine::Current().Module<Localization>() : nullptr; }

void Localization::LoadLanguages() {
  const auto text = Content::Read(LanguagesFile);
  if (!text) {
    Log::Error(std::string("Missing ") + LanguagesFile + "; only the terms' own names can be shown");
    return;
  }
  try {
    for (const auto& entry : nlohmann::json::parse(*text)) {
      Language language;
      // A missing name or code throws and rejects the whole list, entries already read included,
      // while the two separators have defaults.
      language.Name = entry.at("name").get<std::string>();
      language.Code = entry.at("code").get<std::string>();
      language.NumberCulture.DecimalSeparator = entry.value("decimal", ".");
      language.NumberCulture.GroupSeparator = entry.value("group", ",");
      languages_.push_back(std::move(language));
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("Broken ") + LanguagesFile + ": " + e.what());
    languages_.clear();
  }
}

// The pointer stays valid for this object's life, because languages_ is filled only during
// construction.
const Language* Localization::FindLanguage(const std::string& name) const {
  for (const Language& l : languages_) {
    if (l.Name == name) return &l;
  }
  return nullptr;
}

bool Localization::SetCurrentLanguage(const std::string& name, bool store) {
  const Language* language = FindLanguage(name);
  // English is accepted even when it is not listed, matching the fallback in Decide.
  if (!language && name != English) return false;
  Use(name);
  if (store) {
    Preferences::SetString(LanguageKey, name);
    Preferences::SaveInBackground();
  }
  return true;
}

std::string Localization::SystemLanguage() const {
  // LANGUAGE may list several ("de:en"); the others hold one locale ("de_DE.UTF-8").
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string list = value;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string locale = list.substr(start, end - start);
      // For example "de-AT.UTF-8" loses its suffix, becomes "de_AT", and is then looked up as
      // "de_AT" and after that as "de".
      locale = locale.substr(0, locale.find_first_of(".@"));
      for (char& c : locale) c = c == '-' ? '_' : c;
      // The most specific code first: "zh_TW" before "zh".
      for (const std::string& code : {locale, locale.substr(0, locale.find('_'))}) {
        for (const Language& l : languages_) {
          if (!code.empty() && l.Code == code) return l.Name;
        }
      }
      start = end + 1;
    }
    // The first variable that is not empty settles the matter: when none of its locales match, the
    // later variables are not consulted.
    return {};
  }
  return {};
}

const std::map<std::string, std::string>* Localization::Table(const std::string& language) const {
  auto it = tables_.find(language);
  if (it != tables_.end()) return &it->second;
  const Language* l = FindLanguage(language);
  if (!l) return nullptr;
  // The entry is made before reading, so a failed read leaves an empty table behind: the error is
  // logged once and the file is not tried again. Map nodes do not move, so pointers to other
  // tables stay valid.
  auto& table = tables_[language];
  const std::string file = TermsFile(l->Code);
  std::string error;
  auto read = std::static_pointer_cast<TermsRead>(Resources::LoadErased(typeid(TermsRead), l->Code, error));
  // The table keeps the terms from now on.
  Resources::ForgetErased(typeid(TermsRead), l->Code);
  if (!read || read->missing) {
    Log::Error("Missing " + file + "; " + language + " shows the terms' names");
  } else if (!read->broken.empty()) {
    Log::Error("Broken " + file + ": " + read->broken);
  } else {
    table = std::move(read->terms);
  }
  return &table;
}

void Localization::PrefetchTerms() const {
  const std::string& language = CurrentLanguage();
  if (tables_.count(language)) return;
  if (const Language* l = FindLanguage(language)) Resources::PrefetchErased(typeid(TermsRead), l->Code);
}

std::optional<std::string> Localization::TranslationIn(const std::string& language, const std::string& term) const {
  const auto* table = Table(language);
  if (!table) return std::nullopt;
  auto it = table->find(term);
  // An empty text counts as missing, so Translate shows the term rather than a blank.
  if (it == table->end() || it->second.empty()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Localization::Translation(const std::string& term, bool /*rightToLeftFix*/) const {
  return TranslationIn(CurrentLanguage(), term);
}

std::optional<std::string> Localization::EnglishTranslation(const std::string& term) const {
  return TranslationIn(English, term);
}

std::string Localization::Translate(const std::string& term, bool rightToLeftFix) {
  if (auto text = Translation(term, rightToLeftFix)) return *text;
  // The key holds language and term, so a term missing in two languages is reported once for each.
  if (reportedMissing_.insert(CurrentLanguage() + "\n" + term).second) {
    Log::Warning("No " + CurrentLanguage() + " text for the term " + term);
  }
  return term;
}

std::vector<std::string> Localization::Terms(const std::string& language) const {
  std::vector<std::string> terms;
  if (const auto* table = Table(language)) {
    for (const auto& [term, text] : *table) terms.push_back(term);
  }
  return terms;
}

}  // namespace quor
