/*
 * Checks the conversion between UTF-8 and UTF-16 and the repair of malformed text. Good text must
 * survive a round trip unchanged. Bad bytes and lone surrogates must come out as U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/text/Utf.h"

namespace quor::testing {
namespace {

TEST(UtfTest, RoundTripsEveryPlane) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80";  // a, e acute, euro, rocket
  const std::u16string units = Utf::ToUtf16(text);
  // The rocket is U+1F680: less 0x10000 it is 0xF680, whose top ten bits 0x3D give 0xD83D and low
  // ten bits 0x280 give 0xDE80.
  EXPECT_EQ(units, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE80}));
  EXPECT_EQ(Utf::ToUtf8(units), text);
  // Valid text stays as it is, whether it starts plain or not.
  for (const std::string& t : {text, "key" + text, std::string("plain"), std::string()}) EXPECT_EQ(Utf::Valid(t), t);
}

TEST(UtfTest, MalformedInputReadsAsReplacement) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"\xFF", replacement},
      {"\xC0\xAF", replacement + replacement},          // overlong
      {"\xED\xA0\x80", replacement + replacement + replacement},  // surrogate
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // past U+10FFFF
      {"ab\xE2\x82", "ab" + replacement + replacement},  // cut short
      {"\x80x", replacement + "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf::ToUtf8(Utf::ToUtf16(c.in)), c.out);
    EXPECT_EQ(Utf::Valid(c.in), c.out);
    // With a plain start the bad bytes come later, so a check that skips ahead over ASCII must
    // still find them.
    EXPECT_EQ(Utf::Valid("key" + c.in), "key" + c.out);
  }
  EXPECT_EQ(Utf::ToUtf8(std::u16string{0xD800, u'x'}), replacement + "x");
  EXPECT_EQ(Utf::ToUtf8(std::u16string{0xDC00}), replacement);
}

}  // namespace
}  // namespace quor::testing
