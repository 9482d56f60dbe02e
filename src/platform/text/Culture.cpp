/*
 * Turns doubles into text with a culture's separators and reads such text back. Each format breaks
 * the value into Digits with ToDigits, cuts it with RoundTo and writes it through Fixed, except
 * that FormatGeneral writes a mantissa and exponent itself when the value is too large or small
 * for plain digits. ParseTolerant uses no culture: it finds the decimal separator from the text
 * itself and rebuilds the number in one normal form for from_chars.
 */
#include "platform/text/Culture.h"
#include "platform/app/RunState.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quor {
namespace {

// A finite value as 0.<digits> x 10^point; digits has no leading or trailing zeros and is
// empty for zero.
struct Digits {
  bool negative = false;
  std::string digits;
  int point = 0;
};

void StripTrailingZeros(Digits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Prints one digit, a separator and 14 more, then drops the separator by position, so the C
// locale's choice of it does not matter. 1234.5 prints as 1.23450000000000e+03 and becomes digits
// "12345" with point 4.
Digits ToDigits(double value) {
  Digits d;
  d.negative = std::signbit(value);
  if (value == 0.0) return d;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  d.digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
  d.point = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` digits, rounding the rest away from zero at a half.
void RoundTo(Digits& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The value is below a tenth of the last kept place, so it cannot round up: 0.004 to one decimal
  // has point -2 and keep -1, and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    // The carry ran past the first digit. 9.96 to one decimal keeps "99", which turns to "00" and
    // gains a leading 1 while point goes from 1 to 2, giving 10. With keep at 0 the same branch
    // turns 0.05 into 0.1.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[i];
    }
  }
  StripTrailingZeros(d);
}

// A value that is zero, or was rounded to zero, gets no minus sign, so -0.0 and -0.004 at two
// decimals both print "0".
std::string Sign(const Digits& d) { return d.negative && !d.digits.empty() ? "-" : ""; }

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

std::string Grouped(const std::string& integer, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < integer.size(); ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three: "1234567"
    // gets one before the 2 and one before the 5.
    if (i > 0 && (integer.size() - i) % 3 == 0) out += separator;
    out += integer[i];
  }
  return out;
}

// Plain digits with a decimal separator where needed; groups thousands when `group` is given.
std::string Fixed(const Digits& d, const Culture& culture, bool group) {
  const int n = static_cast<int>(d.digits.size());
  std::string integer = "0";
  std::string fraction;
  // Digits "12345" with point 4 split into "1234" and "5"; "5" with point 3 is filled up to "500";
  // "5" with point -1 becomes "0" and "05".
  if (d.point > 0) {
    integer = d.digits.substr(0, std::min(d.point, n)) + std::string(std::max(0, d.point - n), '0');
    if (d.point < n) fraction = d.digits.substr(d.point);
  } else {
    fraction = std::string(-d.point, '0') + d.digits;
  }
  // Rounding to zero leaves point as it was, so the zeros made from it must go or the result would
  // end in a bare "0.00".
  if (d.digits.empty()) fraction.clear();
  if (group) integer = Grouped(integer, culture.GroupSeparator);
  return Sign(d) + integer + (fraction.empty() ? "" : culture.DecimalSeparator + fraction);
}

struct Chosen {
  Culture culture;
};

// Current and SetCurrent share this one slot, so Current hands out a reference into it, not a
// copy.
Culture& CurrentSlot() { return RunState::Get<Chosen>().culture; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

const Culture& Culture::Invariant() {
  static const Culture invariant;
  return invariant;
}

const Culture& Culture::Current() { return CurrentSlot(); }

void Culture::SetCurrent(Culture culture) { CurrentSlot() = std::move(culture); }

std::string Culture::FormatGeneral(double value, int digits) const {
  if (!std::isfinite(value)) return NonFinite(value);
  if (digits <= 0) digits = 15;
  Digits d = ToDigits(value);
  // Rounding comes before the exponent is read because a carry can raise it: 999999.5 at 6 digits
  // becomes 1 with exponent 6, which no longer fits plain digits and prints "1E+06".
  RoundTo(d, digits);
  if (d.digits.empty()) return "0";
  const int exponent = d.point - 1;
  if (exponent > -5 && exponent < digits) return Fixed(d, *this, false);
  std::string out = Sign(d) + d.digits.substr(0, 1);
  if (d.digits.size() > 1) out += DecimalSeparator + d.digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + tail;
}

std::string Culture::FormatDecimals(double value, int maxDecimals) const {
  if (!std::isfinite(value)) return NonFinite(value);
  Digits d = ToDigits(value);
  // Point counts the digits before the decimal separator, so adding the decimals gives the number
  // of digits to keep: 3.14159 at two decimals keeps 1 + 2. A negative maxDecimals counts as 0.
  RoundTo(d, d.point + std::max(0, maxDecimals));
  return Fixed(d, *this, false);
}

std::string Culture::FormatGrouped(double value) const {
  if (!std::isfinite(value)) return NonFinite(value);
  Digits d = ToDigits(value);
  // Keeping exactly the integer digits rounds to a whole number: 1234.5 gives "1,235" with the
  // default separator, and 0.5 has point 0 and gives "1".
  RoundTo(d, d.point);
  return Fixed(d, *this, true);
}

std::optional<double> Culture::ParseTolerant(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text == "Infinity" || text == "+Infinity") return HUGE_VAL;
  if (text == "-Infinity") return -HUGE_VAL;
  if (text == "NaN") return std::nan("");

  std::string_view mantissa = text;
  std::string_view exponent;
  // The first e splits the text; a second one ends up in the exponent, where the digit check
  // rejects it.
  if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    mantissa = text.substr(0, e);
    exponent = text.substr(e + 1);
    if (exponent.empty()) return std::nullopt;
  }

  std::string normal;
  // A leading plus is dropped because from_chars does not accept one.
  if (!mantissa.empty() && (mantissa.front() == '-' || mantissa.front() == '+')) {
    if (mantissa.front() == '-') normal += '-';
    mantissa.remove_prefix(1);
  }
  // Which separator is the decimal one.
  const size_t lastDot = mantissa.rfind('.');
  const size_t lastComma = mantissa.rfind(',');
  char decimal = 0;
  if (lastDot != std::string_view::npos && lastComma != std::string_view::npos) {
    // With both present the later one is decimal, so "1,234.5" and "1.234,5" both give 1234.5. A
    // lone separator is always decimal: "1,234" reads as 1.234.
    decimal = lastDot > lastComma ? '.' : ',';
  } else if (lastDot != std::string_view::npos) {
    decimal = mantissa.find('.') == lastDot ? '.' : 0;
  } else if (lastComma != std::string_view::npos) {
    decimal = mantissa.find(',') == lastComma ? ',' : 0;
  }
  const size_t decimalAt = decimal == '.' ? lastDot : decimal == ',' ? lastComma : std::string_view::npos;

  bool anyDigit = false;
  for (size_t i = 0; i < mantissa.size(); ++i) {
    const char c = mantissa[i];
    if (c >= '0' && c <= '9') {
      normal += c;
      anyDigit = true;
    } else if (i == decimalAt) {
      normal += '.';
    } else if ((c == '.' || c == ',') && i < decimalAt && c != decimal) {
      continue;  // a group separator before the decimal one
    } else if ((c == '.' || c == ',') && decimal == 0) {
      continue;  // a repeated separator: groups in a whole number
    } else {
      return std::nullopt;
    }
  }
  // Empty text, a bare sign or a bare separator ends here.
  if (!anyDigit) return std::nullopt;

  if (!exponent.empty()) {
    normal += 'e';
    size_t i = 0;
    if (exponent[0] == '-' || exponent[0] == '+') {
      if (exponent[0] == '-') normal += '-';
      i = 1;
    }
    if (i == exponent.size()) return std::nullopt;
    for (; i < exponent.size(); ++i) {
      if (exponent[i] < '0' || exponent[i] > '9') return std::nullopt;
      normal += exponent[i];
    }
  }

  double value = 0.0;
  const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // Fails on a value a double cannot hold, such as 1e999, and if anything is left unread.
  if (error != std::errc() || end != normal.data() + normal.size()) return std::nullopt;
  return value;
}

}  // namespace quor
