/*
 * Checks the JPEG decoder on one small picture, which must decode to RGB bytes, and on damaged
 * copies of it, which must be refused with an error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/storage/Jpeg.h"
#include "support/JpegBytes.h"

namespace quor::testing {
namespace {

TEST(JpegTest, ReadsAPictureToRgbFromTheTop) {
  std::string error;
  const auto image = Jpeg::Decode(JpegPicture(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->Width, 16);
  EXPECT_EQ(image->Height, 16);
  EXPECT_EQ(image->Channels, 3);
  ASSERT_EQ(image->Pixels.size(), 16u * 16u * 3u);
  // Lossy: near the colours it was made of, away from the seam.
  const auto near = [&](int x, int y, int r, int g, int b) {
    // Three bytes a pixel, row after row of 16: pixel (2, 1) starts at byte (1 * 16 + 2) * 3 = 54.
    const uint8_t* p = &image->Pixels[static_cast<size_t>((y * 16 + x) * 3)];
    return std::abs(p[0] - r) <= 10 && std::abs(p[1] - g) <= 10 && std::abs(p[2] - b) <= 10;
  };
  EXPECT_TRUE(near(2, 1, 242, 140, 40)) << "orange on the left";
  EXPECT_TRUE(near(13, 14, 40, 90, 200)) << "blue on the right";
}

TEST(JpegTest, RefusesWhatIsNotAWholePicture) {
  const std::vector<uint8_t> good = JpegPicture();
  std::vector<uint8_t> garbled = good;
  // The first 20 bytes stay, so the data still begins like a JPEG and the decoder has to notice
  // the damage further in.
  for (size_t i = 20; i < garbled.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 37);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The second case drops just the two-byte end marker that closes a JPEG.
  const std::vector<Case> cases = {
      {"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
      {"without its end", {good.begin(), good.end() - 2}},
      {"only its start", {good.begin(), good.begin() + 3}},
      {"garbled after its start", garbled},
      {"no JPEG at all", {0x89, 'P', 'N', 'G'}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so a message left by an earlier refusal cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(Jpeg::Decode(c.bytes, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace quor::testing
