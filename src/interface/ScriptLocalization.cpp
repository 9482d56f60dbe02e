/*
 * Both entry points go through Lookup and differ only in the right-to-left flag; without a
 * Localization instance the term itself comes back.
 */
#include "interface/ScriptLocalization.h"

#include "platform/text/Localization.h"

namespace {

std::string Lookup(const std::string& term, bool rightToLeftFix) {
  auto* localization = quor::Localization::Instance();
  return localization ? localization->Translate(term, rightToLeftFix) : term;
}

}  // namespace

std::string ScriptLocalization::Get(const std::string& term) { return Lookup(term, false); }

std::string ScriptLocalization::Term(const std::string& term) { return Lookup(term, true); }
