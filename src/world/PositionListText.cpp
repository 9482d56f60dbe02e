/*
 * Writes and reads the line-based text form of a position list. Format writes a header with the
 * count, one line per point through Number, and a footer. Parse walks the text with NextLine,
 * turns each line into a point with ReadPoint and ReadNumber, and returns the list only when the
 * footer comes after exactly the promised number of points. Any other end gives no list and a
 * reason in error.
 */
#include "world/PositionListText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view Header = "positions";
constexpr std::string_view Footer = "end";

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of the text without its end, advancing `at` past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  // Without a further line end the line runs to the end of the text. The position then lands one
  // past the size, which ends Parse's loop; a call with it in that state would make substr throw.
  const size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(at, end - at);
  at = end + 1;
  while (!line.empty() && Blank(line.back())) line.remove_suffix(1);
  while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
  return line;
}

// A decimal number at the front of `s`, advancing past it. Short decimals, all the tool
// writes, take the exact fast path: an integer of at most 15 digits over a power of ten
// of at most 10^10 are both exact doubles, so their quotient is the correctly rounded
// value, as a full parser gives it. Anything else goes to the full parser.
bool ReadNumber(std::string_view& s, float& out) {
  static constexpr double Tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (negative) ++i;
  // A very long number may wrap this unsigned value, but more than 15 digits never use it: they go
  // to the full parser. For "-15.125" it becomes 15125 with 3 decimals, giving -(15125 / 1000).
  uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) mantissa = mantissa * 10 + (s[i] - '0');
  const int whole = digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits, ++decimals) {
      mantissa = mantissa * 10 + (s[i] - '0');
    }
  }
  const bool ends = i == s.size() || Blank(s[i]);
  // A form such as ".5" has no whole digits and "1e3" stops at the e, so both are left to the full
  // parser.
  if (whole > 0 && digits <= 15 && decimals <= 10 && ends) {
    const double v = static_cast<double>(mantissa) / Tens[decimals];
    out = static_cast<float>(negative ? -v : v);
    s.remove_prefix(i);
    return true;
  }
  double v = 0.0;
  const auto [end, problem] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also accepts "inf" and "nan", hence the finite test. The number must end at a blank
  // or the end of the line, so "5x" is refused.
  if (problem != std::errc() || !std::isfinite(v) || (end != s.data() + s.size() && !Blank(*end))) return false;
  out = static_cast<float>(v);
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return true;
}

bool ReadPoint(std::string_view line, glm::vec3& point) {
  for (int k = 0; k < 3; ++k) {
    while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
    if (line.empty() || !ReadNumber(line, point[k])) return false;
  }
  // Anything left over is a fourth field or stray text, as NextLine has already cut trailing
  // blanks. On failure the point may be partly filled.
  return line.empty();
}

}  // namespace

std::string PositionListText::Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  // The fixed four decimals put a point before the zeros, so stripping stops there: 100 goes
  // "100.0000", "100.", "100". A tiny negative such as -0.00001 ends as "-0" and is written as
  // "0".
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? std::string("0") : s;
}

std::string PositionListText::Format(const std::vector<glm::vec3>& points) {
  std::string out = std::string(Header) + " " + std::to_string(points.size()) + "\n";
  for (const glm::vec3& p : points) out += Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + "\n";
  return out + std::string(Footer) + "\n";
}

std::optional<std::vector<glm::vec3>> PositionListText::Parse(std::string_view text, const std::string& path,
                                                              std::string& error) {
  size_t at = 0;
  std::string_view header = NextLine(text, at);
  size_t count = 0;
  const bool named = header.substr(0, Header.size()) == Header;
  header.remove_prefix(named ? Header.size() : 0);
  while (!header.empty() && Blank(header.front())) header.remove_prefix(1);
  const auto [end, problem] = std::from_chars(header.data(), header.data() + header.size(), count);
  // The count must fill the rest of the line: a missing number, a minus sign or trailing text all
  // fail here.
  if (!named || header.empty() || problem != std::errc() || end != header.data() + header.size()) {
    error = "The position list " + path + " is damaged: it does not begin with \"positions <count>\"";
    return std::nullopt;
  }
  std::vector<glm::vec3> points;
  points.reserve(count);
  for (int number = 2; at < text.size(); ++number) {
    // A last line without its line end is where the file was cut.
    const bool whole = text.find('\n', at) != std::string_view::npos;
    const std::string_view line = NextLine(text, at);
    // A cut number can still look complete, as 15.1 left from 15.125, so an unfinished line is not
    // parsed. A footer that lacks only its line end is accepted.
    if (!whole && line != Footer) break;
    if (line == Footer) {
      // The list is returned at the footer, so text after it is not read.
      if (points.size() == count) return points;
      error = "The position list " + path + " is damaged: it ends after " + std::to_string(points.size()) + " of its " +
              std::to_string(count) + " positions";
      return std::nullopt;
    }
    glm::vec3 point;
    if (points.size() == count || !ReadPoint(line, point)) {
      error = "The position list " + path + " is damaged at line " + std::to_string(number) +
              (points.size() == count ? ": more than its " + std::to_string(count) + " positions"
                                      : ": not three numbers");
      return std::nullopt;
    }
    points.push_back(point);
  }
  // Reached when the text runs out before a footer, even if all the points were there.
  error = "The position list " + path + " is cut short after " + std::to_string(points.size()) + " of its " +
          std::to_string(count) + " positions";
  return std::nullopt;
}
