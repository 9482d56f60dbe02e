/*
 * Upper-cases a first letter and hashes UTF-16 code units, in unsigned arithmetic so that overflow
 * wraps.
 */
#include "core/ExtendString.h"

#include "platform/text/Utf.h"

std::string ExtendString::ToCamelCase(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// Even positions feed h1, odd ones h2. For "A", h1 is (5381 * 33) ^ 65 = 177636 and h2 stays 5381.
int32_t ExtendString::MyGetHashCode(std::u16string_view units) {
  uint32_t h1 = 5381;
  uint32_t h2 = 5381;
  for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = (h1 * 33) ^ units[i];
    if (i + 1 == units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33) ^ units[i + 1];
  }
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t ExtendString::MyGetHashCode(std::string_view utf8) { return MyGetHashCode(quor::Utf::ToUtf16(utf8)); }

// Takes two units per step, 961 being 31 * 31: "AB" gives 65 * 31 + 66 = 2081.
int32_t ExtendString::GetHashCodeNet35(std::string_view utf8) {
  const std::u16string units = quor::Utf::ToUtf16(utf8);
  uint32_t hash = 0;
  size_t i = 0;
  for (; i + 1 < units.size(); i += 2) hash = hash * 961 + units[i] * 31u + units[i + 1];
  if (i < units.size()) hash = hash * 31 + units[i];
  return static_cast<int32_t>(hash);
}
