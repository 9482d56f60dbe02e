/*
 * Checks and decodes selfie image data in plain memory, with no texture involved, which lets a job
 * thread do the work. ThumbnailFits tests a raw file's size, and DecodePng turns a PNG into
 * tightly packed RGB rows. Both give the reason for a refusal in whyNot.
 */
#include "collection/SelfiePixels.h"

#include <algorithm>

#include "platform/storage/Png.h"

bool SelfiePixels::ThumbnailFits(int64_t width, int64_t height, size_t fileLength, std::string& whyNot) {
  if (width < 1 || height < 1 || width > MaxThumbnailSide || height > MaxThumbnailSide) {
    whyNot = "the thumbnail's size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
    return false;
  }
  // The range check comes first, so the product cannot overflow: it is at most 4096 x 4096 x 3 =
  // 50331648.
  if (static_cast<size_t>(width * height * 3) != fileLength) {
    whyNot = "the thumbnail file holds " + std::to_string(fileLength) + " bytes, not " +
             std::to_string(width * height * 3);
    return false;
  }
  return true;
}

SelfiePixels::Result SelfiePixels::DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels,
                                             int& width, int& height, const std::atomic<bool>* canceled,
                                             std::string& whyNot) {
  quor::PngReader reader(data, size, MaxPictureSide, MaxPicturePixels);
  if (!reader.Ok()) {
    whyNot = reader.Error();
    return Result::Failed;
  }
  const size_t columns = static_cast<size_t>(reader.Width());
  const size_t rows = static_cast<size_t>(reader.Height());
  const size_t rowBytes = columns * 3;
  // A larger buffer keeps its length, so callers must go by width and height, not by
  // pixels.size().
  if (pixels.size() < rowBytes * rows) pixels.assign(rowBytes * rows, 0);
  std::vector<uint8_t> row(reader.RowBytes());
  for (size_t y = 0; y < rows; ++y) {
    if (!reader.ReadRow(row.data())) {
      whyNot = reader.Error();
      return Result::Failed;
    }
    // The file's first row is the picture's top: it goes last.
    uint8_t* to = pixels.data() + rowBytes * (rows - 1 - y);
    if (reader.Channels() == 3) {
      std::copy(row.begin(), row.end(), to);
    } else {
      // Four bytes a pixel here: the first three are copied and the fourth is dropped.
      for (size_t x = 0; x < columns; ++x) std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(x * 4), 3, to + x * 3);
    }
    if (canceled && canceled->load(std::memory_order_acquire)) return Result::Canceled;
  }
  // Set on success only; a failed or canceled decode leaves the caller's values alone.
  width = static_cast<int>(columns);
  height = static_cast<int>(rows);
  return Result::Done;
}
