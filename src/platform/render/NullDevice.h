#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/GraphicsDevice.h"

namespace quor {

// The headless backend: cameras draw nothing. Copies into render textures are made on
// the CPU, so a picture copied and read back arrives; the screen and anything a camera
// "drew" read back black.
class NullDevice : public GraphicsDevice {
 public:
  bool DrawsPixels() const override { return false; }
  void SetTarget(RenderTexture*) override {}
  void SetViewport(const RectInt&) override {}
  void Clear(bool, bool, const glm::vec4&) override {}
  void SetView(const ViewState&) override {}
  void Draw(const DrawItem&) override {}
  std::vector<uint8_t> ReadPixels(RenderTexture* source, const RectInt& rect, int channels) override;
  void Blit(const Texture& source, RenderTexture& target) override;
  void Present() override {}
  void Forget(const RenderTexture& texture) override;

 private:
  // RGBA pixels of the render textures that copies wrote into.
  std::unordered_map<uint64_t, std::vector<uint8_t>> copies_;
};

}  // namespace quor
