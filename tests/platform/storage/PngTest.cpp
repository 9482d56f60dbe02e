/*
 * Sends made-up pixels through Png::Encode and reads them back with Png::Decode or row by row with
 * PngReader. Pictures that survive the trip must match byte for byte. Broken input must give no
 * image and an error text that contains the expected reason, while bad arguments to the encoder
 * give an empty result.
 */
#include <gtest/gtest.h>

#include "platform/storage/Png.h"

namespace quor::testing {
namespace {

// Steps of 7 modulo 251 repeat only after 251 bytes, so the pictures of 45, 60 and 72 bytes hold
// no value twice, and a swapped channel or a shifted row shows.
std::vector<uint8_t> Gradient(int width, int height, int channels) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  return pixels;
}

TEST(PngTest, WritesAndReadsBackEveryPixel) {
  for (int channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const auto pixels = Gradient(5, 3, channels);
    const auto png = Png::Encode(5, 3, channels, pixels.data());
    ASSERT_FALSE(png.empty());
    std::string error;
    auto image = Png::Decode(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width, 5);
    EXPECT_EQ(image->Height, 3);
    EXPECT_EQ(image->Channels, channels);
    EXPECT_EQ(image->Pixels, pixels);
  }
}

TEST(PngTest, ReadsRowByRowFromTheTop) {
  const auto pixels = Gradient(4, 6, 3);
  const auto png = Png::Encode(4, 6, 3, pixels.data());
  PngReader reader(png.data(), png.size());
  ASSERT_TRUE(reader.Ok()) << reader.Error();
  EXPECT_EQ(reader.RowBytes(), 12u);
  std::vector<uint8_t> row(reader.RowBytes());
  for (int y = 0; y < 6; ++y) {
    ASSERT_TRUE(reader.ReadRow(row.data()));
    EXPECT_TRUE(std::equal(row.begin(), row.end(), pixels.begin() + y * 12)) << "row " << y;
  }
  EXPECT_FALSE(reader.ReadRow(row.data())) << "no seventh row";
}

TEST(PngTest, BrokenPicturesAreRefusedWithAReason) {
  const auto pixels = Gradient(16, 16, 3);
  const auto png = Png::Encode(16, 16, 3, pixels.data());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<uint8_t> corrupt = png;
  corrupt[20] ^= 0xff;  // inside the header, so its checksum fails
  // The signature takes 8 bytes and the header chunk 25, so the cut at 40 leaves a whole header
  // and ends inside the next chunk.
  const std::vector<Case> cases = {
      {"empty", {}, "not a PNG picture"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'}, "not a PNG picture"},
      {"cut short", std::vector<uint8_t>(png.begin(), png.begin() + 40), "broken PNG picture"},
      {"corrupt header", corrupt, "broken PNG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Png::Decode(c.bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(PngTest, RefusesPicturesWiderThanTheLimit) {
  // One pixel too wide; the encoder takes it, so the refusal comes from the reading side.
  const int wide = PngReader::MaxSide + 1;
  const std::vector<uint8_t> row(static_cast<size_t>(wide) * 3, 128);
  const auto png = Png::Encode(wide, 1, 3, row.data());
  ASSERT_FALSE(png.empty());
  std::string error;
  EXPECT_FALSE(Png::Decode(png, error));
  EXPECT_NE(error.find("broken PNG picture"), std::string::npos) << error;
}

TEST(PngTest, EncodingNonsenseGivesNothing) {
  const uint8_t pixel[4] = {};
  // Each call has one bad argument: a zero width, two channels, or no pixels.
  EXPECT_TRUE(Png::Encode(0, 1, 3, pixel).empty());
  EXPECT_TRUE(Png::Encode(1, 1, 2, pixel).empty());
  EXPECT_TRUE(Png::Encode(1, 1, 3, nullptr).empty());
}

}  // namespace
}  // namespace quor::testing
