#pragma once

#include <string>

namespace quor {

// The key-value preferences store: one file, prefs.json, in the persistent data folder,
// read on first use and written whole (atomically, mode 0600) by Save.
class Preferences {
 public:
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store to disk; false (logged) when it could not.
  static bool Save();

  static std::string FilePath();
  // Forgets what was read, so the next use reads the file again.
  static void Forget();
};

}  // namespace quor
