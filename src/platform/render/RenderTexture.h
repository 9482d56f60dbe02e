#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace quor {

// An image on the GPU that cameras render into and copies write to: RGBA colour and,
// with depthBits above 0, a depth buffer. Its pixels reach the CPU through
// Texture2D::ReadPixels while it is the active render target.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int DepthBits() const { return depthBits_; }

  // The target that ReadPixels reads; none means the screen.
  static std::shared_ptr<RenderTexture> Active();
  static void SetActive(std::shared_ptr<RenderTexture> texture);

 private:
  int width_;
  int height_;
  int depthBits_;
};

}  // namespace quor
