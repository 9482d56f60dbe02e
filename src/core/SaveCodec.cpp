#include "core/SaveCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/Culture.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string SaveCodec::EncodeInt(int32_t value) { return std::to_string(value); }

std::optional<int32_t> SaveCodec::ParseInt(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string SaveCodec::EncodeFloat(float value) {
  const quor::Culture& invariant = quor::Culture::Invariant();
  std::string text = invariant.FormatGeneral(value, 7);
  // Seven digits, as always, when the float they read back as is written with the same text
  // again: the value settles at the first save. Near some powers of ten it would drift from
  // save to save instead; there the fewest digits that read back exactly are written (nine
  // always do).
  if (!std::isfinite(value) || invariant.FormatGeneral(DecodeFloat(text), 7) == text) return text;
  for (int digits = 8; digits <= 9; ++digits) {
    text = invariant.FormatGeneral(value, digits);
    if (DecodeFloat(text) == value) break;
  }
  return text;
}

float SaveCodec::DecodeFloat(std::string_view text) {
  const double value = quor::Culture::ParseTolerant(text).value_or(0.0);
  // Past the float range the value is infinite, as a float parse would give.
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

std::optional<quor::DateTime> SaveCodec::DecodeDate(std::string_view text) {
  return quor::DateTime::ParseInvariant(text, quor::DateTime::Kind::Local);
}

std::string SaveCodec::EncodeIntList(const std::vector<int32_t>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += EncodeInt(values[i]);
  }
  return text;
}

bool SaveCodec::DecodeIntList(std::string_view text, std::vector<int32_t>& values) {
  values.clear();
  bool complete = true;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (entry.empty()) continue;
    if (const auto value = ParseInt(entry)) {
      values.push_back(*value);
    } else {
      complete = false;
    }
  }
  return complete;
}
