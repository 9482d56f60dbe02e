/*
 * Checks which language a start picks, how a chosen language changes number formats, and whether
 * the translations are complete. A start is replayed with Restart() after the stored preference
 * and the environment variables have been set, and Env puts the variables back afterwards. The
 * last test walks all languages and holds each translation against the English text.
 */
#include <cstdlib>
#include <regex>
#include <set>

#include "core/BigNum.h"
#include "platform/text/Localization.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// Sets an environment variable for one scope.
class Env {
 public:
  // Keeps the name as a pointer, so it must outlive the object; the tests pass literals. A null
  // value unsets the variable for the scope.
  Env(const char* name, const char* value) : name_(name) {
    // The old value is copied, because setenv may make the pointer from getenv invalid.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty if the variable was not set, which is not the same as set to an empty text.
  std::optional<std::string> old_;
};

class LocalizationTest : public EngineTest {
 protected:
  // Looked up on each call, so no test keeps a reference across Restart().
  Localization& L() { return *Localization::Instance(); }
};

TEST_F(LocalizationTest, TheLanguageIsTheStoredChoiceElseTheSystemsElseEnglish) {
  // An unknown stored name such as Klingon falls through to the system's language. LANGUAGE is a
  // list tried in order and goes before LANG: "pt_BR:es" finds no Portuguese and settles on
  // Spanish. The plain "C" locale ends in English.
  struct Case {
    const char* stored;
    const char* language;  // LANGUAGE
    const char* lang;      // LANG
    const char* expected;
  } cases[] = {
      {"", nullptr, "de_DE.UTF-8", "German"},
      {"French", nullptr, "de_DE.UTF-8", "French"},
      {"Klingon", nullptr, "ja_JP.UTF-8", "Japanese"},
      {"", nullptr, "C", "English"},
      {"", "zh_TW:en", "C.UTF-8", "Chinese (Traditional)"},
      {"", "pt_BR:es", nullptr, "Spanish"},
      {"", nullptr, "ar_EG", "Arabic"},
  };
  // Both variables outrank LANG, so a value from the machine running the test would upset the
  // table.
  const Env all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const Env language("LANGUAGE", c.language), lang("LANG", c.lang);
    // No stored choice means no key at all, so the one from the case before is removed.
    if (*c.stored) Preferences::SetString(Localization::LanguageKey, c.stored);
    else Preferences::DeleteKey(Localization::LanguageKey);
    Preferences::Save();
    Restart();
    EXPECT_EQ(L().CurrentLanguage(), c.expected);
  }
}

TEST_F(LocalizationTest, AChosenLanguageIsStoredAndNumbersFollowIt) {
  ASSERT_TRUE(L().SetCurrentLanguage("German"));
  EXPECT_FALSE(L().SetCurrentLanguage("Klingon"));
  EXPECT_EQ(L().CurrentLanguage(), "German");
  EXPECT_EQ(BigNum(1.5e6).ToString(), "1,5 Millionen");
  EXPECT_EQ(BigNum(1234567.0).ToShortString(), "1,23 Mio.");
  EXPECT_EQ(Culture::Invariant().FormatDecimals(1.5, 2), "1.5") << "what is stored keeps its form";
  Restart();
  EXPECT_EQ(L().CurrentLanguage(), "German");
  // The number format must come back with the stored language, not just its name.
  EXPECT_EQ(BigNum(2500.0).ToString(), "2.500");
  L().SetCurrentLanguage("English");
  EXPECT_EQ(BigNum(1.5e6).ToString(), "1.5 million");
}

TEST_F(LocalizationTest, AMissingTermShowsItsKeyAndIsLoggedOnce) {
  EXPECT_EQ(L().Translate("NoSuchTerm"), "NoSuchTerm");
  EXPECT_EQ(L().Translate("NoSuchTerm"), "NoSuchTerm");
  int reports = 0;
  // Two lookups of the same unknown term must leave one line in the log.
  for (const auto& line : log.Lines()) reports += line.text.find("NoSuchTerm") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
  L().SetCurrentLanguage("Japanese", false);
  EXPECT_EQ(L().EnglishTranslation("ThankYou"), "Thank you!");
  EXPECT_NE(L().Translate("ThankYou"), "Thank you!");
}

// Every language has every English term, each with the English text's placeholders.
TEST_F(LocalizationTest, EveryLanguageHasEveryTermWithItsPlaceholders) {
  const std::regex placeholder("\\{[^}]*\\}");
  const auto english = L().Terms(Localization::English);
  // Guards the loops below, which would pass without checking a thing on an empty list.
  ASSERT_GT(english.size(), 90u);
  ASSERT_EQ(L().Languages().size(), 10u);
  for (const Language& language : L().Languages()) {
    const auto terms = L().Terms(language.Name);
    // Compared as sets, so order is free but a missing and an extra term both fail.
    EXPECT_EQ(std::set<std::string>(terms.begin(), terms.end()), std::set<std::string>(english.begin(), english.end()))
        << language.Name;
    for (const std::string& term : english) {
      const std::string source = *L().EnglishTranslation(term);
      const auto text = L().TranslationIn(language.Name, term);
      ASSERT_TRUE(text) << language.Name << " " << term;
      // Placeholders may move within the sentence but must keep their exact spelling, braces
      // included. One that occurs twice in English needs to occur only once in the translation.
      for (auto it = std::sregex_iterator(source.begin(), source.end(), placeholder); it != std::sregex_iterator(); ++it) {
        EXPECT_NE(text->find(it->str()), std::string::npos) << language.Name << " " << term << " lacks " << it->str();
      }
      // The sprite tag has no braces, so the pattern above passes over it.
      if (source.find("<sprite=0>") != std::string::npos) {
        EXPECT_NE(text->find("<sprite=0>"), std::string::npos) << language.Name << " " << term;
      }
    }
  }
}

}  // namespace
}  // namespace quor::testing
