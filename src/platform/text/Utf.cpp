/*
 * Converts between UTF-8 and UTF-16 one code point at a time. DecodeUtf8 and AppendUtf8 are the
 * two halves the other methods are built from: Valid joins both, ToUtf16 uses the decoder and
 * ToUtf8 the encoder. The range checks sit in these two, so bad input turns into Replacement
 * there.
 */
#include "platform/text/Utf.h"

namespace quor {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Needs pos < text.size(), as the lead byte is read without a test. Each path moves pos by at
// least one, which is what lets the callers' loops end.
char32_t Utf::DecodeUtf8(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length;
  char32_t cp;
  // The smallest code point that needs this length. C0 80 would decode to 0, which is below 0x80
  // and so refused as overlong.
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return Replacement;
  }
  // Tested before the loop reads ahead; the subtraction cannot wrap while pos is inside the text.
  if (text.size() - pos < static_cast<size_t>(length)) {
    ++pos;
    return Replacement;
  }
  for (int i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(c)) {
      // Only the lead is skipped, so the byte that broke the sequence is read afresh: E2 41 gives
      // Replacement, then "A".
      ++pos;
      return Replacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return Replacement;
  }
  pos += length;
  return cp;
}

void Utf::AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf::Valid(std::string_view text) {
  // Plain ASCII (every key the game reads each frame) is copied whole.
  size_t pos = 0;
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  std::string out(text.substr(0, pos));
  if (pos == text.size()) return out;
  out.reserve(text.size());
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      out += text[pos++];
    } else {
      AppendUtf8(out, DecodeUtf8(text, pos));
    }
  }
  return out;
}

std::u16string Utf::ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
      // 0x200, give DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Only a starting size: one unit can take up to three bytes.
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    char32_t cp = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      // The low half is used up with the high one; without this step it would be read again as a
      // lone surrogate.
      ++i;
    }
    AppendUtf8(out, cp);  // a lone surrogate becomes the replacement there
  }
  return out;
}

}  // namespace quor
