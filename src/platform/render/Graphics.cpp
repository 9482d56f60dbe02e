/*
 * Forwards texture copies and pixel reads to one shared device pointer, which starts null, is set
 * through SetDevice and is never deleted here.
 */
#include "platform/render/Graphics.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderTexture.h"

namespace quor {
namespace {

GraphicsDevice* device = nullptr;

}  // namespace

GraphicsDevice* Graphics::Device() { return device; }
void Graphics::SetDevice(GraphicsDevice* d) { device = d; }

void Graphics::Blit(const Texture& source, RenderTexture& target) {
  if (!device) {
    Log::Error("Cannot copy a texture: no renderer is running");
    return;
  }
  device->Blit(source, target);
}

std::vector<uint8_t> Graphics::ReadPixels(const RectInt& rect, int channels) {
  if (!device) {
    Log::Error("Cannot read pixels: no renderer is running");
    // Zeros in the size asked for, so callers can still index the result; a negative product gives
    // an empty vector.
    return std::vector<uint8_t>(static_cast<size_t>(std::max(0, rect.Width * rect.Height * channels)), 0);
  }
  return device->ReadPixels(RenderTexture::Active().get(), rect, channels);
}

}  // namespace quor
