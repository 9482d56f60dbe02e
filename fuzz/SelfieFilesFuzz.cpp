// Feeds arbitrary bytes to the readers of a selfie's files: the size record, the raw
// thumbnail it sizes, and the picture's PNG. Each either answers within its limits or
// refuses; a record that reads writes back the same bytes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collection/SelfieMetadata.h"
#include "collection/SelfiePixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  // The first 28 bytes as a size record, the rest as the thumbnail it sizes.
  const size_t recordLength = size < SelfieMetadata::Size ? size : SelfieMetadata::Size;
  if (const auto record = SelfieMetadata::Decode(data, recordLength, why)) {
    const auto again = SelfieMetadata::Encode(record->Width, record->Height);
    // Members may come in either order; a width-first record must write back as it was.
    if (data[5] == 5 && std::memcmp(again.data(), data, SelfieMetadata::Size) != 0) std::abort();
    const size_t rest = size - recordLength;
    if (SelfiePixels::ThumbnailFits(record->Width, record->Height, rest, why)) {
      std::vector<uint8_t> pixels(data + recordLength, data + size);
      if (pixels.size() != static_cast<size_t>(record->Width) * static_cast<size_t>(record->Height) * 3) std::abort();
    }
  }

  std::vector<uint8_t> pixels(1);
  int width = 0, height = 0;
  std::atomic<bool> canceled{size > 0 && data[0] == 0x89 && size % 7 == 0};
  const auto result = SelfiePixels::DecodePng(data, size, pixels, width, height, &canceled, why);
  if (result == SelfiePixels::Result::Done) {
    if (width < 1 || height < 1 || width > SelfiePixels::MaxPictureSide || height > SelfiePixels::MaxPictureSide) std::abort();
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) std::abort();
  }
  return 0;
}
