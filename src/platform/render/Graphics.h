#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Rect.h"

namespace quor {

class GraphicsDevice;
class RenderTexture;
class Texture;

// The running engine's device, for code outside a camera's pass.
class Graphics {
 public:
  // None when no engine with a renderer runs.
  static GraphicsDevice* Device();
  static void SetDevice(GraphicsDevice* device);
  // A scaled copy of the whole source into the whole target.
  static void Blit(const Texture& source, RenderTexture& target);
  // A rectangle of the active render target (the screen when none is active).
  static std::vector<uint8_t> ReadPixels(const RectInt& rect, int channels);
};

}  // namespace quor
