#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace quor {

enum class TextureFormat { RGB24, RGBA32 };

// An 8-bit RGB or RGBA image without mipmaps, kept on the CPU side. Pixels are stored from
// the bottom row up, each row left to right, with no padding. Changes reach the GPU copy
// after Apply. Loaded by name from data/resources/textures/<name>.png.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  TextureFormat Format() const { return format_; }
  int Channels() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

  const std::vector<uint8_t>& GetRawTextureData() const { return pixels_; }
  // Takes bytes of exactly this size and format; false (nothing changed) otherwise.
  bool LoadRawTextureData(const std::vector<uint8_t>& bytes);
  // The same from the front of a longer buffer (a pooled one), without a copy of its own.
  bool LoadRawTextureData(const uint8_t* bytes, size_t size);
  // A new size and format; the pixels become black.
  void Reinitialize(int width, int height, TextureFormat format);
  void Reinitialize(int width, int height) { Reinitialize(width, height, format_); }
  // The same, taking `pixels` (made elsewhere, e.g. on another thread) when they are the
  // size asked for, or zeros when not.
  void Reinitialize(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);

  // Colours in 0..1; outside the image, GetPixel answers the nearest edge pixel and SetPixel does nothing.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::vec4& color);
  // Lets the GPU copy pick up the changes.
  void Apply();
  uint64_t Version() const { return version_; }
  // Lets the GPU copy pick up changes to rows [first, first + count) alone: far less to send
  // than the whole of a large texture (a font atlas gaining glyphs).
  void ApplyRows(int first, int count);
  struct RowChange {
    uint64_t version;
    int first;
    int count;
  };
  // The row changes since the last Apply, oldest first.
  const std::vector<RowChange>& RowChanges() const { return rowChanges_; }

  // Copies a rectangle of the active render target (the screen when none is active) to
  // (destX, destY) of this texture; parts outside either image are left out.
  void ReadPixels(const RectInt& source, int destX, int destY);

  // Replaces the image with a PNG or JPEG picture (taking its size and, by its alpha, its
  // format); on an error the texture stays as it was.
  bool LoadImage(const std::vector<uint8_t>& bytes, std::string& error);
  std::vector<uint8_t> EncodeToPng() const;

  // A copy of another size, filtered bilinearly.
  Texture2D Scaled(int width, int height) const;

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = ResourceId::Next();
  std::vector<RowChange> rowChanges_;
};

// Bilinear resampling of tightly packed, bottom-up pixel rows (shared with the null renderer's copies).
std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                                 int newWidth, int newHeight);

}  // namespace quor
