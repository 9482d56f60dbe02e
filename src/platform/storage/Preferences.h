#pragma once

#include <string>

namespace quor {

// The key-value preferences store: one file, prefs.json, in the persistent data folder,
// read on first use and written whole (atomically, mode 0600) by Save. Values are texts and
// numbers; keys and texts are kept as the file will hold them (bad UTF-8 replaced when set).
class Preferences {
 public:
  // The version of the file this game writes.
  static constexpr int FileVersion = 1;
  // How many copies of unreadable files are kept beside the store, the oldest dropped.
  static constexpr int KeptCopies = 3;

  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static void SetFloat(const std::string& key, float value);
  // A value that is not a text as its JSON text (a number): "" for a text or no value.
  static std::string GetOtherAsText(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store to disk and waits for it; false (logged) when it could not or may not.
  static bool Save();
  // The same without waiting: a snapshot of the store is written by the FileWriter, the
  // newest snapshot winning. A failure is logged on the main thread at a later frame (or at
  // the next wait); the end of the run waits for the write.
  static void SaveInBackground();
  // Waits until every write is on disk and logs what failed.
  static void WaitForWrites();

  // At start-up: makes sure the data folder exists and can be written, and holds it for this
  // game (an advisory lock), so a second game on the same folder runs without saving instead
  // of writing over the first one's files. False when saving is off for this run; Problem
  // then says why.
  static bool ClaimFolder();
  // Why this run saves nothing (the folder cannot be written or is held by another game, or
  // the store could not be read and must not be written over); empty when saving works.
  static std::string Problem();

  static std::string FilePath();
  // Forgets what was read, so the next use reads the file again.
  static void Forget();
};

}  // namespace quor
