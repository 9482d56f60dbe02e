/*
 * Assembles a PNG in memory: signature, header chunk, an optional data chunk and the end chunk.
 * The claimed size is not compared with the rows, so a test can make the two disagree.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quor::testing {

// A PNG written by hand (stored deflate blocks, no filtering), so tests can make pictures
// of any kind and any claimed size, including ones our encoder never writes.
//   colorType: 0 grey, 2 RGB, 6 RGBA; depth 8 or 16. `rows` are the raw rows, top first.
inline std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, int depth, int colorType,
                                     const std::vector<std::vector<uint8_t>>& rows) {
  auto crc32 = [](const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < bytes.size(); ++i) {
      c ^= bytes[i];
      // The subtraction gives all ones when the low bit is set and zero otherwise, so the
      // polynomial is applied without a branch.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
  };
  auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(out, crc32(out, start));
  };
  std::vector<uint8_t> header;
  be32(header, width);
  be32(header, height);
  header.insert(header.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colorType), 0, 0, 0});
  chunk("IHDR", header);
  // With no rows the data chunk is left out altogether.
  if (!rows.empty()) {
    std::vector<uint8_t> raw;
    for (const auto& row : rows) {
      // Each row starts with its filter type, 0 for none.
      raw.push_back(0);
      raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes: 70000 bytes become blocks of 65535 and 4465, the
    // second marked as last.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
      const size_t n = std::min<size_t>(65535, raw.size() - at);
      z.push_back(at + n >= raw.size() ? 1 : 0);
      z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                         static_cast<uint8_t>(~n >> 8)});
      z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
      if (raw.empty()) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
      a = (a + v) % 65521;
      b = (b + a) % 65521;
    }
    // Adler-32 of the raw bytes, high byte first, unlike the block lengths above.
    be32(z, (b << 16) | a);
    chunk("IDAT", z);
  }
  chunk("IEND", {});
  return out;
}

}  // namespace quor::testing
