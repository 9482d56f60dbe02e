/*
 * Writes and reads form bodies such as "a=1&b=2", with names and values percent-escaped. Encode
 * escapes the parts before joining them, and Decode splits before unescaping, so an & or = inside
 * a value survives the round trip. One bad escape makes the whole decoding fail.
 */
#include "platform/net/FormData.h"

#include <algorithm>

namespace quor {
namespace {

bool Plain(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '*';
}

std::string EscapeWith(std::string_view text, const char* blank) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes above 127 give digits from 0 to 15 below: 0xE9 becomes "%E9".
  for (unsigned char c : text) {
    if (Plain(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += blank;
    } else {
      out += '%';
      out += Digits[c >> 4];
      out += Digits[c & 0xf];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For example, "a%2Bb+c" gives "a+b c".
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Two digits must follow the percent sign, so "%4" at the end fails.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string FormData::Escape(std::string_view text) { return EscapeWith(text, "+"); }

// In a path a plus sign stands for itself, so a blank needs %20.
std::string FormData::EscapePathPart(std::string_view text) { return EscapeWith(text, "%20"); }

std::string FormData::Encode(const Fields& fields) {
  std::string body;
  for (auto& [name, value] : fields) {
    // An empty body means the first pair, since even an empty name and value add "=".
    if (!body.empty()) body += '&';
    body += Escape(name) + "=" + Escape(value);
  }
  return body;
}

std::optional<FormData::Fields> FormData::Decode(std::string_view body) {
  Fields fields;
  if (body.empty()) return fields;
  size_t start = 0;
  for (;;) {
    // Without a further &, find gives npos, and min turns that into the end of the body.
    const size_t end = std::min(body.find('&', start), body.size());
    const std::string_view pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    auto name = Unescape(pair.substr(0, eq));
    // A pair with no = is a name with an empty value: "a=1&b" gives b as "".
    auto value = Unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    fields.emplace_back(std::move(*name), std::move(*value));
    if (end == body.size()) return fields;
    start = end + 1;
  }
}

}  // namespace quor
