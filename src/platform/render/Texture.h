#pragma once

#include <cstdint>
#include <string>

#include "platform/render/ResourceId.h"

namespace quor {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// An image the renderer samples: a Texture2D (pixels on the CPU side, uploaded when they
// change) or a RenderTexture (drawn into by cameras and copies).
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Names this texture's GPU copy.
  uint64_t Id() const { return id_.Value(); }

  std::string Name;
  FilterMode Filter = FilterMode::Bilinear;
  WrapMode Wrap = WrapMode::Repeat;

 private:
  ResourceId id_;
};

}  // namespace quor
