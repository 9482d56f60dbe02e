#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quor {

// A decoded picture: rows from the top down as in the file, 8 bits a channel.
struct Image {
  int Width = 0;
  int Height = 0;
  int Channels = 0;  // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> Pixels;
};

// Reads a PNG one row at a time from a buffer it does not own. Every colour type is
// expanded to 8-bit RGB, or RGBA when the picture has alpha. A broken or oversized
// picture is not read: Ok() is false and Error() says why.
class PngReader {
 public:
  PngReader(const uint8_t* data, size_t size);
  // The same, refusing a picture wider or taller than maxSide or of more than maxPixels pixels
  // before anything of its size is allocated.
  PngReader(const uint8_t* data, size_t size, int maxSide, size_t maxPixels);
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Channels() const { return channels_; }
  size_t RowBytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(channels_); }
  // The next row, top first, into RowBytes() bytes; false after the last row or on an error.
  bool ReadRow(uint8_t* out);

  // The largest picture side read.
  static constexpr int MaxSide = 16384;

  struct Decoder;  // libpng's state

 private:
  std::unique_ptr<Decoder> decoder_;
  std::string error_;
  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  int row_ = 0;
  std::vector<uint8_t> interlaced_;  // interlaced pictures are decoded whole at the start
};

class Png {
 public:
  static std::optional<Image> Decode(const std::vector<uint8_t>& bytes, std::string& error);
  // The same with the rows stored last first, as textures keep them.
  static std::optional<Image> DecodeBottomUp(const std::vector<uint8_t>& bytes, std::string& error);
  // Rows from the top down; channels 3 or 4. Empty when the picture cannot be written.
  static std::vector<uint8_t> Encode(int width, int height, int channels, const uint8_t* pixels);
};

}  // namespace quor
