#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/SaveCodec.h"
#include "platform/text/Culture.h"

namespace quor::testing::save {

TEST(SaveCodecTest, AFloatIsWrittenWithSevenDigitsUnlessItsValueWouldDrift) {
  struct Case {
    const char* read;     // the stored text the float came from
    const char* written;  // what a save writes for it
  };
  const Case cases[] = {
      // Both decode to the float just above 1E+28; "1E+28" reads back as the float below it,
      // which is written "9.999999E+27".
      {"010000000809999999999999999900", "1.0000001E+28"},
      {"0000000000010000000800000000100000000003", "1.0000001E+28"},
      {"1.0000002E+28", "1.0000002E+28"},
      {"1.0000001E-38", "1.0000001E-38"},
      {"-1.0000004E-38", "-1.0000004E-38"},
      // Values whose seven digits settle are written as they always were.
      {"9.999999E+27", "9.999999E+27"},
      {"1E+28", "9.999999E+27"},
      {"12345.678", "12345.68"},
      {"0.1", "0.1"},
      {"1.234568E+07", "1.234568E+07"},
      {"3.4028234E+38", "3.402823E+38"},  // the largest float
      {"1.401298E-45", "1.401298E-45"},
      {"-0", "0"},
      {"Infinity", "Infinity"},
      {"NaN", "NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    const float value = SaveCodec::DecodeFloat(c.read);
    const std::string text = SaveCodec::EncodeFloat(value);
    EXPECT_EQ(text, c.written);
    EXPECT_EQ(SaveCodec::EncodeFloat(SaveCodec::DecodeFloat(text)), text);
  }
}

// Every float near each power of ten, and every float close to 1E+28, where float steps are
// coarser than seven digits: written once, read and written again, the text stays;
// a text longer than seven digits reads back exactly, with no more digits than that needs.
TEST(SaveCodecTest, NoFloatDriftsFromSaveToSave) {
  const Culture& invariant = Culture::Invariant();
  std::vector<float> values;
  for (int exponent = -45; exponent <= 38; ++exponent) {
    float v = static_cast<float>(std::pow(10.0, exponent));
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 17; ++i, v = std::nextafter(v, INFINITY)) values.push_back(v);
  }
  for (float v = 9.99e27f; v < 1.001e28f; v = std::nextafter(v, INFINITY)) values.push_back(v);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  int longer = 0;
  for (const float value : values) {
    for (const float v : {value, -value}) {
      const std::string text = SaveCodec::EncodeFloat(v);
      ASSERT_EQ(SaveCodec::EncodeFloat(SaveCodec::DecodeFloat(text)), text) << invariant.FormatGeneral(v, 9);
      const std::string seven = invariant.FormatGeneral(v, 7);
      if (text == seven) continue;
      ASSERT_NE(SaveCodec::DecodeFloat(seven), v) << "a seven-digit text that reads back exactly is kept";
      ++longer;
      ASSERT_EQ(SaveCodec::DecodeFloat(text), v) << text;
      const std::string eight = invariant.FormatGeneral(v, 8);
      ASSERT_EQ(text, SaveCodec::DecodeFloat(eight) == v ? eight : invariant.FormatGeneral(v, 9));
    }
  }
  EXPECT_EQ(longer, 16);  // 1E-38 and 1E+28, four floats above each, of either sign
}

}  // namespace quor::testing::save
