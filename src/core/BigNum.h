#pragma once

#include <cstddef>
#include <limits>
#include <string>

// A number that may grow past what a player reads easily, shown with its scale in words
// ("1.5 million"). Arithmetic and comparisons are those of the double it holds.
struct BigNum {
  double Value = 0.0;

  static const BigNum Zero;
  static const BigNum Inf;

  constexpr BigNum() = default;
  constexpr BigNum(double value) : Value(value) {}
  constexpr BigNum(int value) : Value(value) {}

  // Rounded to the nearest whole number, halves to the even neighbour.
  double Round() const;
  double Floor() const;
  static BigNum Min(BigNum a, BigNum b) { return a.Value < b.Value ? a : b; }
  static BigNum Max(BigNum a, BigNum b) { return a.Value > b.Value ? a : b; }

  // Index into NumberScale::List of the largest scale not above the value; -1 below a million.
  int GetScale() const;
  // The number with its scale's singular or plural name, or its short name, in the current
  // language.
  std::string ToString() const;
  std::string ToShortString() const;

  bool Equals(const BigNum& other) const { return Value == other.Value; }
  size_t GetHashCode() const { return std::hash<double>{}(Value); }


 private:
  std::string Text(bool shortName) const;
};

inline constexpr BigNum BigNum::Zero{0.0};
inline constexpr BigNum BigNum::Inf{std::numeric_limits<double>::infinity()};

inline BigNum operator+(BigNum a, BigNum b) { return a.Value + b.Value; }
inline BigNum operator-(BigNum a, BigNum b) { return a.Value - b.Value; }
inline BigNum operator-(BigNum a) { return -a.Value; }
inline BigNum operator*(BigNum a, BigNum b) { return a.Value * b.Value; }
inline BigNum operator/(BigNum a, BigNum b) { return a.Value / b.Value; }
// The first value raised to the second.
BigNum operator^(BigNum a, BigNum b);
inline bool operator<(BigNum a, BigNum b) { return a.Value < b.Value; }
inline bool operator>(BigNum a, BigNum b) { return a.Value > b.Value; }
inline bool operator<=(BigNum a, BigNum b) { return a.Value <= b.Value; }
inline bool operator>=(BigNum a, BigNum b) { return a.Value >= b.Value; }
inline bool operator==(BigNum a, BigNum b) { return a.Value == b.Value; }
inline bool operator!=(BigNum a, BigNum b) { return a.Value != b.Value; }
