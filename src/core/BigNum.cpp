/*
 * Rounds, raises and formats a BigNum, choosing the scale by its size and taking the scale's name
 * from the localisation.
 */
#include "core/BigNum.h"

#include <cmath>

#include "core/NumberScale.h"
#include "platform/text/Culture.h"
#include "platform/text/Localization.h"

namespace {

// Scale names in the current language, through the localisation; without one a term reads as itself.
std::string Translate(const std::string& term) {
  auto* localization = quor::Localization::Instance();
  return localization ? localization->Translate(term) : term;
}

// Two decimals below 1000, grouped digits from there on.
std::string Plain(double value) {
  const quor::Culture& culture = quor::Culture::Current();
  return value < 1000 ? culture.FormatDecimals(value, 2) : culture.FormatGrouped(value);
}

}  // namespace

double BigNum::Round() const { return std::nearbyint(Value); }
double BigNum::Floor() const { return std::floor(Value); }

// In C++ this operator binds more loosely than + and *, so a + b ^ c means (a + b) ^ c; use
// brackets.
BigNum operator^(BigNum a, BigNum b) { return std::pow(a.Value, b.Value); }

int BigNum::GetScale() const {
  const auto& list = NumberScale::List();
  // Relies on the list rising: for 1.5 million the second scale is the first one above, so the
  // index is 0.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Multiple > Value) return static_cast<int>(i) - 1;
  }
  return static_cast<int>(list.size()) - 1;
}

std::string BigNum::ToString() const { return Text(false); }
std::string BigNum::ToShortString() const { return Text(true); }

std::string BigNum::Text(bool shortName) const {
  // Checked first, since infinity would otherwise be given the last scale.
  if (Value == Inf.Value) return "Infinity";
  const int s = GetScale();
  if (s < 0) return Plain(Value);
  const NumberScale& scale = NumberScale::List()[s];
  const double v = Value / scale.Multiple;
  if (v > 1e6) return quor::Culture::Current().FormatGeneral(v, 4);
  const std::string n = Plain(v);
  // The singular depends on the formatted text, so the name agrees with the digits shown.
  const std::string term = shortName ? scale.ShortNameKey() : n == "1" ? scale.SingularNameKey() : scale.PluralNameKey();
  return n + " " + Translate(term);
}
