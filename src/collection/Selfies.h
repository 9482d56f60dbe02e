#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace quor {
class Texture2D;
}

// The selfie file set of a milestone scene, in the "selfies" folder of the data folder:
// <scene>.png (the picture), <scene>.raw (the thumbnail's RGB pixels, bottom row first, no
// header) and <scene>.raw.meta (the thumbnail's size record). Every file is written whole
// and atomically. A name that could leave the folder ('/', '\\', "..", NUL, or nothing) has
// no path: the path queries answer empty and every use of it fails.
class Selfies {
 public:
  static constexpr const char* FolderName = "selfies";

  // Created when missing.
  static std::string BasePath();
  static bool ValidName(std::string_view scene);
  static std::string GetPath(const std::string& scene);
  static std::string GetThumbnailPath(const std::string& scene);
  static std::string MetadataPath(const std::string& thumbPath) { return thumbPath + ".meta"; }

  // False (logged) when the file cannot be written.
  static bool Write(const std::string& scene, const quor::Texture2D& texture);
  static bool WriteThumbnail(const std::string& scene, const quor::Texture2D& thumbnail);
  static bool saveMetadata(const std::string& scene, const quor::Texture2D& thumbnail);

  // The picture decoded into the texture, which takes its size as 8-bit RGB; false (logged)
  // when it is missing or cannot be read.
  static bool Read(const std::string& scene, quor::Texture2D& texture);
  // The file's whole length read into buffer, grown to exactly that length when shorter (a
  // longer buffer keeps its size); the file's length, or none when it cannot be read.
  static std::optional<size_t> ReadFromPath(const std::string& path, std::vector<uint8_t>& buffer);
  // The thumbnail's size from its record; none (logged) when the record is missing or bad.
  static std::optional<glm::ivec2> ReadMetadata(const std::string& thumbPath);

  static bool Exists(const std::string& scene);
  static bool ThumbnailExists(const std::string& scene);
  // Milestones of the catalogue whose picture file exists.
  static int32_t TakenCount();
  // The sum of the catalogue's selfie counts.
  static int32_t Total();
};
