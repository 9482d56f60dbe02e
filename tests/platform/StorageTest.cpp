/*
 * Checks the Preferences store and the file layer under it: what reaches the disk, what survives a
 * failed write, and what happens to a file the store cannot use. Values live in memory until a
 * save writes them to prefs.json through a temporary file and a rename. The store reads that file
 * at its first access, so tests put a file in place first, then ask for a key. Restart, or Forget
 * for the store alone, makes the next access read from disk again. Switches in Files simulate
 * failing writes and must be turned off after use.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/storage/FileWriter.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/EngineTest.h"

namespace quor::testing::storage {

class PreferencesTest : public EngineTest {
 protected:
  std::string PrefsFile() const { return Preferences::FilePath(); }
  // The store's file as another program, or another version of the game, left it.
  void WriteFile(const std::string& text) {
    Files::CreateDirectories(DataDir());
    ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), text));
    // Drops the values held in memory; otherwise the next access would answer from them and never
    // see the new file.
    Preferences::Forget();
  }
  // The copies kept beside the store with this tag (".corrupt-", ".kept-"), oldest first.
  std::vector<std::string> Copies(const std::string& tag) {
    std::vector<std::string> texts;
    for (auto& name : Files::List(DataDir())) {
      // Searching backwards from position 0 can only match at the start of the name, so this is a
      // prefix test.
      if (name.rfind("prefs.json" + tag, 0) == 0) texts.push_back(*Files::ReadText(DataDir() + "/" + name));
    }
    return texts;
  }
  int Warnings() const { return log.Count(LogLevel::Warning); }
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
  // The mask strips the file type bits; 0600 lets the owner read and write and gives others
  // nothing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, WritesInTheBackgroundLeaveTheNewestTextOnDisk) {
  // Each case: how many background saves, then whether a save that waits comes last.
  struct Case {
    int background;
    bool waitingSaveLast;
  };
  for (const Case c : {Case{1, false}, Case{40, false}, Case{40, true}}) {
    SCOPED_TRACE(std::to_string(c.background) + (c.waitingSaveLast ? " then a save that waits" : ""));
    // Number and text change together, the text growing by 100 characters a round, so an older
    // write landing last shows in both: after 40 rounds n is 40 and the text is 4000 long.
    for (int i = 1; i <= c.background; ++i) {
      Preferences::SetInt("n", i);
      Preferences::SetString("text", std::string(static_cast<size_t>(i) * 100, 'x'));
      Preferences::SaveInBackground();
    }
    int newest = c.background;
    if (c.waitingSaveLast) {
      newest = 1000;
      Preferences::SetInt("n", newest);
      ASSERT_TRUE(Preferences::Save());
      // No older text still waiting may land after it.
      EXPECT_EQ(nlohmann::json::parse(*Files::ReadText(PrefsFile()))["values"]["n"], newest);
      Preferences::WaitForWrites();
      EXPECT_EQ(nlohmann::json::parse(*Files::ReadText(PrefsFile()))["values"]["n"], newest);
    }
    // The end of the run waits for what is still being written.
    Restart();
    EXPECT_EQ(Preferences::GetInt("n"), newest);
    EXPECT_EQ(Preferences::GetString("text").size(), static_cast<size_t>(c.background) * 100);
    // A temporary file left behind by one of the many saves would show up here.
    for (const auto& name : Files::List(DataDir())) EXPECT_TRUE(name == "prefs.json" || name == "lock") << name;
  }
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(PreferencesTest, ABackgroundWriteThatFailsIsToldOnTheMainThreadOnceAndKeepsThePreviousFile) {
  std::vector<bool> errorOnMainThread;
  // Records for each error whether it was logged on the main thread. The sink refers to a local
  // list, so it is removed before the test ends.
  const int sink = Log::AddSink([&](LogLevel level, std::string_view, bool mainThread) {
    if (level == LogLevel::Error) errorOnMainThread.push_back(mainThread);
  });
  Preferences::SetString("savegame", "old");
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetString("savegame", "new");
  Files::SetFailBeforeRenameForTesting(true);
  Preferences::SaveInBackground();
  Preferences::WaitForWrites();
  // Turned off only after the wait: the write runs in the background, and an earlier reset could
  // let it succeed.
  Files::SetFailBeforeRenameForTesting(false);
  EXPECT_TRUE(log.Contains("could not be saved"));
  Frames(3);  // the failure was also handed to the frame: it is not told twice
  EXPECT_EQ(errorOnMainThread, std::vector<bool>{true});
  Log::RemoveSink(sink);
  Restart();
  EXPECT_EQ(Preferences::GetString("savegame"), "old");
}

TEST_F(PreferencesTest, FilesWrittenBehindTheFrameReadBackAndAFailedOneStopsWhatFollowsIt) {
  const std::string a = DataDir() + "/a.txt", b = DataDir() + "/b.txt", blocked = DataDir() + "/blocked";
  // A folder where the file should go: its write fails at the rename.
  ASSERT_TRUE(Files::CreateDirectories(blocked + "/inside"));
  for (int i = 0; i < 20; ++i) {
    FileWriter::Write(a, "a" + std::to_string(i));
    FileWriter::Write(b, "b" + std::to_string(i));
  }
  // Read at once: each read sees the newest text asked for its file.
  EXPECT_EQ(Files::ReadText(a), "a19");
  EXPECT_EQ(Files::ReadText(b), "b19");
  std::vector<FileWriter::File> pair;
  // The order matters: the files of one batch are written in sequence, and the blocked one has to
  // come first to show that the second is given up.
  pair.push_back({blocked, "first"});
  pair.push_back({a, "second"});
  FileWriter::Write(std::move(pair), 0644, "The pair could not be written");
  FileWriter::Wait();
  EXPECT_EQ(Files::ReadText(a), "a19") << "what follows a failed file is not written";
  EXPECT_TRUE(log.Contains("Cannot replace " + blocked));
  EXPECT_TRUE(log.Contains("The pair could not be written"));
  Frames(2);
  // One error comes from the failed replace and one from the batch's own message; the extra frames
  // add none.
  EXPECT_EQ(log.Errors(), 2) << "told once";
}

TEST_F(PreferencesTest, AWriteInterruptedBeforeTheRenameLeavesThePreviousFile) {
  Preferences::SetString("savegame", "old");
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetString("savegame", "new");
  Files::SetFailBeforeRenameForTesting(true);
  EXPECT_FALSE(Preferences::Save());
  Files::SetFailBeforeRenameForTesting(false);
  Restart();
  // Memory held "new" after the failed save; only the restart shows what the file holds.
  EXPECT_EQ(Preferences::GetString("savegame"), "old");
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  Files::CreateDirectories(DataDir());
  ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), std::string("{\"values\": {\"savegame\": \"tru")));
  // This first access reads the file, finds the JSON cut off inside a string and moves it aside.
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

TEST_F(PreferencesTest, AFileThatExistsButCannotBeReadIsNeverWrittenOver) {
  // A folder where the file should be: it is there, and reading it fails.
  ASSERT_TRUE(Files::CreateDirectories(PrefsFile() + "/inside"));
  EXPECT_FALSE(Preferences::HasKey("savegame"));
  EXPECT_TRUE(log.Contains("cannot be read"));
  EXPECT_NE(Preferences::Problem(), "");
  Preferences::SetString("savegame", "{\"coins\":\"1\"}");
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(Files::Exists(PrefsFile() + "/inside"));
  // Unreadable is not the same as corrupt: the entry stays where it is, no copy is made, and Save
  // refuses.
  EXPECT_TRUE(Copies(".corrupt-").empty());
}

TEST_F(PreferencesTest, ACorruptFileThatCannotBeKeptAsideIsNotWrittenOver) {
  WriteFile("{\"values\": {\"savegame\": \"tru");
  Files::SetFailRenameForTesting(true);
  EXPECT_FALSE(Preferences::HasKey("savegame"));
  // Turned off before the save below, so that Save fails because the store remembers the unsaved
  // corrupt file, not because the rename still fails.
  Files::SetFailRenameForTesting(false);
  EXPECT_FALSE(log.Contains("it was kept as"));
  EXPECT_TRUE(log.Contains("failed"));
  Preferences::SetInt("fresh", 1);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(*Files::ReadText(PrefsFile()), "{\"values\": {\"savegame\": \"tru");
}

TEST_F(PreferencesTest, TheNewestThreeCorruptFilesAreKept) {
  for (int i = 1; i <= 4; ++i) {
    WriteFile("broken " + std::to_string(i));
    // The access is what moves the broken file aside. Without it the next round would overwrite
    // the file, and no copy would exist. Of the four, "broken 1" is the one dropped.
    EXPECT_FALSE(Preferences::HasKey("savegame"));
  }
  EXPECT_EQ(Copies(".corrupt-"), (std::vector<std::string>{"broken 2", "broken 3", "broken 4"}));
}

TEST_F(PreferencesTest, NestingAndValuesTheStoreNeverWritesAreLeftOutAndTheFileIsKept) {
  // A million nested arrays, balanced and valid as JSON. A reader that recursed once per level
  // could run out of stack here.
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  const std::string text = "{\"version\":1, \"values\":{\"savegame\":\"s\", \"n\":5, \"x\":0.5, \"deep\":" + deep +
                           ", \"flag\":true, \"none\":null, \"obj\":{\"a\":\"b\"}}}";
  WriteFile(text);
  EXPECT_EQ(Preferences::GetString("savegame"), "s");
  EXPECT_EQ(Preferences::GetInt("n"), 5);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("x"), 0.5f);
  for (const char* gone : {"deep", "flag", "none", "obj"}) EXPECT_FALSE(Preferences::HasKey(gone)) << gone;
  // One warning for each value left out, and no error: the rest of the file is still used.
  EXPECT_EQ(Warnings(), 4);
  EXPECT_EQ(log.Errors(), 0);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(Copies(".kept-"), std::vector<std::string>{text});
  Restart();
  EXPECT_EQ(Preferences::GetString("savegame"), "s");
  // The first save rewrote the file without the odd values, so this one has nothing left to
  // preserve.
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(Copies(".kept-").size(), 1u);  // the file now holds only what the store writes
}

TEST_F(PreferencesTest, FilesOfOtherVersionsAreReadAndKeptBeforeTheyAreWrittenOver) {
  struct Case {
    const char* version;  // the member as the file holds it
    const char* warning;
  };
  const Case cases[] = {
      {"\"version\":1, ", nullptr},
      {"\"version\":2, ", "written by a newer game (version 2)"},
      {"\"version\":\"x\", ", "no version this game knows"},
      {"", "no version this game knows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Copies kept by the case before would otherwise be counted for this one.
    for (const auto& name : Files::List(DataDir())) Files::Delete(DataDir() + "/" + name);
    log.Clear();
    const std::string text = std::string("{") + c.version + "\"values\":{\"savegame\":\"s\", \"later\":\"x\"}}";
    WriteFile(text);
    EXPECT_EQ(Preferences::GetString("savegame"), "s");
    EXPECT_EQ(Preferences::GetString("later"), "x");
    EXPECT_EQ(Warnings(), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning));
    }
    ASSERT_TRUE(Preferences::Save());
    // The original text is kept exactly when loading warned. In either case the saved file then
    // carries the store's own version.
    EXPECT_EQ(Copies(".kept-"), c.warning ? std::vector<std::string>{text} : std::vector<std::string>{});
    EXPECT_EQ(nlohmann::json::parse(*Files::ReadText(PrefsFile()))["version"], Preferences::FileVersion);
  }
}

TEST_F(PreferencesTest, KeysAndTextsAreKeptAsTheFileWillHoldThem) {
  Preferences::SetString("k\xFF", "a");
  // Neither 0xFF nor 0xFE is valid UTF-8. Both become U+FFFD, the bytes EF BF BD, so the two keys
  // turn into one and the second value wins. Lookups convert the key in the same way.
  Preferences::SetString("k\xFE", "b");  // written alike: one key
  Preferences::SetString("t", "x\xC0");
  EXPECT_EQ(Preferences::GetString("k\xFF"), "b");
  // Already converted before any save, so a value reads the same in this run as after a restart.
  EXPECT_EQ(Preferences::GetString("t"), "x\xEF\xBF\xBD");
  ASSERT_TRUE(Preferences::Save());
  Restart();
  EXPECT_EQ(Preferences::GetString("k\xEF\xBF\xBD"), "b");
  EXPECT_EQ(Preferences::GetString("t"), "x\xEF\xBF\xBD");
}

TEST_F(PreferencesTest, EveryWriteHasATemporaryFileOfItsOwn) {
  // Another writer's temporary file, here one that cannot even be opened as a file.
  ASSERT_TRUE(Files::CreateDirectories(PrefsFile() + ".tmp"));
  Preferences::SetInt("a", 1);
  ASSERT_TRUE(Preferences::Save());
  // The second save shows that the first left nothing behind that blocks the next.
  ASSERT_TRUE(Preferences::Save());
  for (const auto& name : Files::List(DataDir())) EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.tmp") << name;
}

TEST_F(PreferencesTest, ASecondGameOnTheSameFolderRunsWithoutSaving) {
  // The first game holds the folder.
  const int other = ::open((DataDir() + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  // A flock belongs to the open file description, so this second open of the lock file conflicts
  // with the store's own even within one process. LOCK_NB makes the call fail at once instead of
  // waiting.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(Preferences::ClaimFolder());
  EXPECT_NE(Preferences::Problem().find("in use by another game"), std::string::npos);
  Preferences::SetInt("a", 1);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_FALSE(Preferences::Save());
  Preferences::SaveInBackground();
  Preferences::WaitForWrites();
  // The refused claim, two saves and a background save together log a single error.
  EXPECT_EQ(log.Errors(), 1);  // told once
  EXPECT_FALSE(Files::Exists(PrefsFile()));
  ::close(other);
  // Closing the descriptor released the lock, so after a restart the folder can be claimed and
  // saving works again.
  Restart();
  EXPECT_TRUE(Preferences::ClaimFolder());
  EXPECT_EQ(Preferences::Problem(), "");
  Preferences::SetInt("a", 1);
  EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, ADataFolderThatCannotBeWrittenIsToldOnceAtStart) {
  const std::string file = DataDir() + "/file";
  ASSERT_TRUE(Files::WriteAtomic(file, std::string("x")));
  // The data folder now points at a plain file, so nothing can be created inside it.
  Paths::SetPersistentData(file);
  EXPECT_FALSE(Preferences::ClaimFolder());
  EXPECT_NE(Preferences::Problem().find(file), std::string::npos);
  EXPECT_EQ(log.Errors(), 1);
  Preferences::SetInt("a", 1);
  EXPECT_FALSE(Preferences::Save());
  // The claim already reported the problem, so the refused save adds no second error.
  EXPECT_EQ(log.Errors(), 1);
  // Puts the path back, so what runs after this test finds the real folder.
  Paths::SetPersistentData(DataDir());
}

}  // namespace quor::testing::storage
