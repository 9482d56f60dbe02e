/*
 * Keeps the CPU pixels of render textures that were copied into, keyed by texture id at four bytes
 * per pixel. Blit fills an entry, ReadPixels crops a rectangle out of it, and Forget drops it. A
 * texture with no entry reads as zeros.
 */
#include "platform/render/NullDevice.h"

#include <algorithm>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace quor {
namespace {

std::vector<uint8_t> ToRgba(const Texture2D& t) {
  if (t.Channels() == 4) return t.GetRawTextureData();
  const auto& rgb = t.GetRawTextureData();
  // Filling with 255 first makes the added alpha opaque; two RGB pixels, 6 bytes, become 8.
  std::vector<uint8_t> out(rgb.size() / 3 * 4, 255);
  for (size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
    out[j] = rgb[i];
    out[j + 1] = rgb[i + 1];
    out[j + 2] = rgb[i + 2];
  }
  return out;
}

}  // namespace

std::vector<uint8_t> NullDevice::ReadPixels(RenderTexture* source, const RectInt& rect, int channels) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(0, rect.Width * rect.Height * channels)), 0);
  if (!source) return out;
  auto it = copies_.find(source->Id());
  if (it == copies_.end()) return out;
  const std::vector<uint8_t>& rgba = it->second;
  for (int y = 0; y < rect.Height; ++y) {
    for (int x = 0; x < rect.Width; ++x) {
      const int sx = rect.X + x, sy = rect.Y + y;
      // Pixels outside the texture keep the zeros out was filled with.
      if (sx < 0 || sy < 0 || sx >= source->Width() || sy >= source->Height()) continue;
      const size_t from = static_cast<size_t>(sy * source->Width() + sx) * 4;
      const size_t to = static_cast<size_t>((y * rect.Width + x) * channels);
      // Takes the leading channels of each RGBA pixel, so 3 drops alpha.
      std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), channels, out.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return out;
}

void NullDevice::Blit(const Texture& source, RenderTexture& target) {
  std::vector<uint8_t> rgba;
  if (auto* picture = dynamic_cast<const Texture2D*>(&source)) {
    rgba = ToRgba(*picture);
  } else if (auto it = copies_.find(source.Id()); it != copies_.end()) {
    rgba = it->second;
  } else {
    rgba.assign(static_cast<size_t>(source.Width()) * static_cast<size_t>(source.Height()) * 4, 0);
  }
  // Stored at the target's size, because ReadPixels finds rows by that texture's width.
  copies_[target.Id()] = ScalePixels(rgba, source.Width(), source.Height(), 4, target.Width(), target.Height());
}

void NullDevice::Forget(const RenderTexture& texture) { copies_.erase(texture.Id()); }

}  // namespace quor
