#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns the bytes of a selfie's files into 8-bit RGB pixels, rows from the bottom up, as
// textures take them. Files may have been changed outside the game, so sizes are checked
// before anything is copied: a raw thumbnail must be exactly its record's width x height
// pixels, within MaxThumbnailSide; a picture of any PNG kind is read as 8-bit RGB, within
// MaxPictureSide and MaxPicturePixels.
class SelfiePixels {
 public:
  static constexpr int MaxThumbnailSide = 4096;
  static constexpr int MaxPictureSide = 8192;
  static constexpr size_t MaxPicturePixels = size_t{8192} * 4608;

  enum class Result { Done, Canceled, Failed };

  // The record's size fits a thumbnail file of fileLength bytes.
  static bool ThumbnailFits(int64_t width, int64_t height, size_t fileLength, std::string& whyNot);

  // Decodes a PNG into `pixels`, grown to exactly width x height x 3 bytes when smaller
  // (a larger buffer is used as it is). A set `canceled` stops the decoding after a row.
  static Result DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width, int& height,
                          const std::atomic<bool>* canceled, std::string& whyNot);
};
