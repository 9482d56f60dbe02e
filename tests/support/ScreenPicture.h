#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Files.h"

namespace quor::testing {

// The last frame drawn to the screen, as RGB rows from the bottom; also written as the PNG
// `name` beside the test for a look.
inline std::vector<uint8_t> ScreenPicture(int width, int height, const std::string& name) {
  RenderTexture::SetActive(nullptr);
  std::vector<uint8_t> rgb = Graphics::ReadPixels({0, 0, width, height}, 3);
  Texture2D picture(width, height, TextureFormat::RGB24);
  picture.LoadRawTextureData(rgb);
  const auto png = picture.EncodeToPng();
  Files::WriteAtomic((std::filesystem::current_path() / name).string(), std::string(png.begin(), png.end()));
  return rgb;
}

}  // namespace quor::testing
