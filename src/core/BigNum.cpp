#include "core/BigNum.h"

#include <cmath>
#include <unordered_map>

#include "core/NumberScale.h"
#include "platform/text/Culture.h"

namespace {

struct Terms {
  BigNum::TermLookup lookup;
  std::unordered_map<std::string, std::string> translations;
};

Terms& T() {
  static Terms terms;
  return terms;
}

const std::string& Translate(const std::string& term) {
  Terms& t = T();
  auto it = t.translations.find(term);
  if (it == t.translations.end()) {
    it = t.translations.emplace(term, t.lookup ? t.lookup(term) : term).first;
  }
  return it->second;
}

std::string Plain(double value) {
  const quor::Culture& culture = quor::Culture::Current();
  return value < 1000 ? culture.FormatDecimals(value, 2) : culture.FormatGrouped(value);
}

}  // namespace

double BigNum::Round() const { return std::nearbyint(Value); }
double BigNum::Floor() const { return std::floor(Value); }

BigNum operator^(BigNum a, BigNum b) { return std::pow(a.Value, b.Value); }

int BigNum::GetScale() const {
  const auto& list = NumberScale::List();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Multiple > Value) return static_cast<int>(i) - 1;
  }
  return static_cast<int>(list.size()) - 1;
}

std::string BigNum::ToString() const { return Text(false); }
std::string BigNum::ToShortString() const { return Text(true); }

std::string BigNum::Text(bool shortName) const {
  if (Value == Inf.Value) return "Infinity";
  const int s = GetScale();
  if (s < 0) return Plain(Value);
  const NumberScale& scale = NumberScale::List()[s];
  const double v = Value / scale.Multiple;
  if (v > 1e6) return quor::Culture::Current().FormatGeneral(v, 4);
  const std::string n = Plain(v);
  const std::string term = shortName ? scale.ShortNameKey() : n == "1" ? scale.SingularNameKey() : scale.PluralNameKey();
  return n + " " + Translate(term);
}

void BigNum::SetTermLookup(TermLookup lookup) {
  T().lookup = std::move(lookup);
  T().translations.clear();
}
