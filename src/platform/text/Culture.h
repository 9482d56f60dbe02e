#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// How numbers look to the player: the decimal and group separators of the current culture.
// Invariant until the localisation sets another. Stored numbers always use Invariant().
//
// The formats round as the game's number formatting does: the value is taken to 15
// significant digits, then halves round away from zero.
class Culture {
 public:
  std::string DecimalSeparator = ".";
  std::string GroupSeparator = ",";

  static const Culture& Invariant();
  static const Culture& Current();
  static void SetCurrent(Culture culture);

  // The general format with at most `digits` significant digits: plain digits while the
  // exponent lies between -5 and `digits` (exclusive), else a mantissa and "E+07", "E-05".
  std::string FormatGeneral(double value, int digits) const;
  // "0.##"-style: at most maxDecimals decimals, trailing zeros dropped, no grouping.
  std::string FormatDecimals(double value, int maxDecimals) const;
  // "#,##0"-style: rounded to a whole number, thousands grouped.
  std::string FormatGrouped(double value) const;

  // Reads a number written in any culture's plain or general form: "1.5", "1,5", "-2E+07",
  // "1,234.5", "1.234.567". A lone '.' or ',' is the decimal separator; where both appear the
  // last one is; a separator that repeats groups thousands. Blanks around are allowed.
  static std::optional<double> ParseTolerant(std::string_view text);
};

}  // namespace quor
