#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/EngineTest.h"

namespace quor::testing::storage {

class PreferencesTest : public EngineTest {
 protected:
  std::string PrefsFile() const { return Preferences::FilePath(); }
};

TEST_F(PreferencesTest, ValuesSurviveARestartWithTheirTypes) {
  Preferences::SetString("name", "Max \"the\" lander\n");
  Preferences::SetInt("coins", 42);
  Preferences::SetFloat("volume", 0.25f);
  ASSERT_TRUE(Preferences::Save());
  Restart();
  EXPECT_TRUE(Preferences::HasKey("name"));
  EXPECT_EQ(Preferences::GetString("name"), "Max \"the\" lander\n");
  EXPECT_EQ(Preferences::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
  // A value read as another type answers the fallback.
  EXPECT_EQ(Preferences::GetInt("name", -1), -1);
  EXPECT_EQ(Preferences::GetString("coins", "x"), "x");
  Preferences::DeleteKey("coins");
  EXPECT_FALSE(Preferences::HasKey("coins"));
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("name"));
}

TEST_F(PreferencesTest, TheFileIsPrivateToItsUser) {
  Preferences::SetInt("a", 1);
  ASSERT_TRUE(Preferences::Save());
  struct stat st {};
  ASSERT_EQ(::stat(PrefsFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, AWriteInterruptedBeforeTheRenameLeavesThePreviousFile) {
  Preferences::SetString("savegame", "old");
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetString("savegame", "new");
  Files::SetFailBeforeRenameForTesting(true);
  EXPECT_FALSE(Preferences::Save());
  Files::SetFailBeforeRenameForTesting(false);
  Restart();
  EXPECT_EQ(Preferences::GetString("savegame"), "old");
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  Files::CreateDirectories(DataDir());
  ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), std::string("{\"values\": {\"savegame\": \"tru")));
  EXPECT_FALSE(Preferences::HasKey("savegame"));
  EXPECT_TRUE(log.Contains("could not be read"));
  std::vector<std::string> backups;
  for (auto& name : Files::List(DataDir())) {
    if (name.rfind("prefs.json.corrupt-", 0) == 0) backups.push_back(name);
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(*Files::ReadText(DataDir() + "/" + backups[0]), "{\"values\": {\"savegame\": \"tru");

  // Saving afterwards writes a fresh file and never touches the kept one.
  Preferences::SetInt("fresh", 1);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(*Files::ReadText(DataDir() + "/" + backups[0]), "{\"values\": {\"savegame\": \"tru");
  Restart();
  EXPECT_EQ(Preferences::GetInt("fresh"), 1);
}

}  // namespace quor::testing::storage
