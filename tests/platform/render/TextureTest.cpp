/*
 * Checks how textures store, encode, scale, copy and load their pixels, without a window. The
 * tests write known pixels, send them through one path (PNG, raw bytes, scaling, a render texture
 * or the resource folders) and compare what comes back. Reading back goes through the active
 * render target, a shared setting that the copy test switches between a texture, the screen and a
 * texture that has gone.
 */
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// Headless: the null renderer, which still copies pictures into render textures.
class TextureTest : public EngineTest {};

// Red grows with the column and green with the row, so a shifted or flipped copy does not compare
// equal; blue alternates between 0 and 1 like a chessboard.
Texture2D Checker(int width, int height, TextureFormat format) {
  Texture2D t(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) t.SetPixel(x, y, {x / float(width), y / float(height), (x + y) % 2, 1});
  }
  return t;
}

TEST_F(TextureTest, KeepsRowsFromTheBottomUp) {
  Texture2D t(2, 2, TextureFormat::RGB24);
  t.SetPixel(0, 0, {1, 0, 0, 1});  // lower left
  t.SetPixel(1, 1, {0, 0, 1, 1});  // upper right
  const auto& raw = t.GetRawTextureData();
  ASSERT_EQ(raw.size(), 12u);
  // Byte 0 is the red of pixel (0, 0). Byte 11 is the blue of pixel (1, 1): (1 * 2 + 1) * 3 + 2.
  EXPECT_EQ(raw[0], 255);
  EXPECT_EQ(raw[11], 255);

  // In a PNG the top row comes first; reading it back restores the rows.
  const auto png = t.EncodeToPng();
  // Starts at another size, so the width and format checked below must come from the picture.
  Texture2D back(1, 1);
  std::string error;
  ASSERT_TRUE(back.LoadImage(png, error)) << error;
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Format(), TextureFormat::RGB24);
  EXPECT_EQ(back.GetRawTextureData(), raw);
  EXPECT_EQ(back.GetPixel(1, 1), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(back.GetPixel(5, -3), back.GetPixel(1, 0)) << "outside reads the nearest edge";
}

TEST_F(TextureTest, RawBytesMustFitTheImage) {
  Texture2D t(4, 2, TextureFormat::RGB24);
  const uint64_t version = t.Version();
  // 4 * 2 pixels of 3 bytes need exactly 24 bytes; 23 are refused.
  EXPECT_FALSE(t.LoadRawTextureData(std::vector<uint8_t>(23, 1)));
  EXPECT_TRUE(t.LoadRawTextureData(std::vector<uint8_t>(24, 7)));
  EXPECT_EQ(t.GetRawTextureData()[23], 7);
  EXPECT_EQ(t.Version(), version) << "Apply uploads, not the write";
  t.Apply();
  EXPECT_NE(t.Version(), version);
  // Drops the old pixels: 3 * 3 pixels of 4 bytes give 36 zero bytes.
  t.Reinitialize(3, 3, TextureFormat::RGBA32);
  EXPECT_EQ(t.GetRawTextureData(), std::vector<uint8_t>(36, 0));
}

TEST_F(TextureTest, ScaledCopiesAverageNeighbours) {
  Texture2D t(2, 1, TextureFormat::RGB24);
  t.SetPixel(0, 0, {0, 0, 0, 1});
  t.SetPixel(1, 0, {1, 1, 1, 1});
  const Texture2D wide = t.Scaled(4, 1);
  EXPECT_EQ(wide.Width(), 4);
  const auto& p = wide.GetRawTextureData();
  // The red bytes of the four pixels. Their centres fall at -0.25, 0.25, 0.75 and 1.25 in the
  // source; clamped to its two pixels and blended, that is 0, 63.75, 191.25 and 255 before
  // rounding.
  EXPECT_EQ((std::vector<uint8_t>{p[0], p[3], p[6], p[9]}), (std::vector<uint8_t>{0, 64, 191, 255}));
  const Texture2D one = Checker(8, 8, TextureFormat::RGBA32).Scaled(1, 1);
  // Half of the 64 squares have blue 1. The tolerance is for rounding to a byte, since 0.5 lies
  // between 127 and 128.
  EXPECT_NEAR(one.GetPixel(0, 0).b, 0.5f, 0.01f);
}

TEST_F(TextureTest, CopiedPicturesReadBackFromTheActiveTarget) {
  const Texture2D picture = Checker(16, 8, TextureFormat::RGB24);
  auto target = std::make_shared<RenderTexture>(16, 8, 0);
  Graphics::Blit(picture, *target);
  RenderTexture::SetActive(target);
  Texture2D back(16, 8, TextureFormat::RGB24);
  back.ReadPixels({0, 0, 16, 8}, 0, 0);
  EXPECT_EQ(back.GetRawTextureData(), picture.GetRawTextureData());

  // A rectangle lands where it is told; what falls outside the texture is left out.
  Texture2D part(4, 4, TextureFormat::RGB24);
  // Source (8, 2) lands on (2, 1), so (3, 3) comes from (9, 4). Just 2 columns and 3 rows of the 4
  // by 4 rectangle fit.
  part.ReadPixels({8, 2, 4, 4}, 2, 1);
  EXPECT_EQ(part.GetPixel(2, 1), picture.GetPixel(8, 2));
  EXPECT_EQ(part.GetPixel(3, 3), picture.GetPixel(9, 4));
  // Not reached by the copy, so still black; RGB24 stores no alpha and it reads as 1.
  EXPECT_EQ(part.GetPixel(0, 0), glm::vec4(0, 0, 0, 1));

  // The screen has nothing drawn on it headless.
  RenderTexture::SetActive(nullptr);
  back.ReadPixels({0, 0, 16, 8}, 0, 0);
  EXPECT_EQ(back.GetRawTextureData(), std::vector<uint8_t>(16 * 8 * 3, 0));

  // The active target is not kept alive by being active.
  RenderTexture::SetActive(target);
  target.reset();
  EXPECT_EQ(RenderTexture::Active(), nullptr);
}

TEST_F(TextureTest, LoadsByNameFromTheResources) {
  const auto png = Checker(3, 5, TextureFormat::RGBA32).EncodeToPng();
  Overlay("resources/textures/Checker.png", std::string(png.begin(), png.end()));
  Overlay("resources/textures/Garbage.png", "not a picture");
  auto t = Resources::Load<Texture2D>("Checker");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name, "Checker");
  EXPECT_EQ(t->Height(), 5);
  EXPECT_EQ(t->Format(), TextureFormat::RGBA32);
  // A broken picture and a missing one both give null, and the log tells them apart.
  EXPECT_EQ(Resources::Load<Texture2D>("Garbage"), nullptr);
  EXPECT_TRUE(log.Contains("The texture resources/textures/Garbage.png cannot be read: not a PNG picture"));
  EXPECT_EQ(Resources::Load<Texture2D>("Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("No texture named 'Nothing'"));
}

}  // namespace
}  // namespace quor::testing
