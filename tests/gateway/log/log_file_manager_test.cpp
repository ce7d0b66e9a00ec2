/*
 * Exercises the log writer against real files in a temporary folder, comparing the exact bytes
 * left on disk. An entry is converted and appended to the file its name leads to; a file already
 * at the size limit is first renamed aside under a name carrying the time, and a new one takes the
 * entry. The tests cover both sides of that limit, name clashes and failed renames, files changed
 * by others between two entries, paths that cannot be opened, and the permissions of new files.
 */
#include "gateway/log/log_file_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "temp_folder.h"

namespace kavet {
namespace {

using testing_support::ReadFile;
using testing_support::TTempFolder;
using testing_support::WriteFile;

TEST(LogFileManagerTest, EntryIsOneWindows1251LineEndedByCrLf) {
  TTempFolder folder;
  const std::string log = folder.File("gateway.log");
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "a\r\nb", kMaxLogFileSize, true));
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "Грешка\rx\ny 中", kMaxLogFileSize, true));
  // The message's own final CR LF becomes "|", and the entry then gets its line end like the
  // others.
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "„ж“\r\n", kMaxLogFileSize, true));
  // With the last argument false the message's CR LF pairs stay, and its final one is the only
  // line end in the file.
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "raw\r\n„ж“\r\n", kMaxLogFileSize, false));
  // A lone CR or LF inside a line is written escaped; without ReplaceCRLF
  // the message's control characters go as they are. Either way a character
  // whose Windows-1251 byte is 0x80 to 0x9F is written as its code point.
  EXPECT_EQ(ReadFile(log),
            "a|b\r\n\xC3\xF0\xE5\xF8\xEA\xE0\\rx\\ny ?\r\n"
            "\\u201E\xE6\\u201C|\r\n"
            "raw\r\n\\u201E\xE6\\u201C\r\n");
}

TEST(LogFileManagerTest, RotatedNameCarriesTheTime) {
  // The stamp is day, month, two-digit year, then the time: 15 January 2024 at 13:45:01 gives
  // 150124_134501.
  EXPECT_EQ(TLogFileManager::RotatedFileName("/var/log/gateway.log",
                                             rtl::EncodeDateTime(2024, 1, 15, 13, 45, 1, 0)),
            "/var/log/gateway.log.150124_134501.log");
}

TEST(LogFileManagerTest, FileReachingTheLimitIsRenamedAsideWhole) {
  TTempFolder folder;
  const std::string log = folder.File("gateway.log");
  // Exactly the limit, the smallest size that must rotate.
  const std::string full(kMaxLogFileSize, 'x');
  WriteFile(log, full);

  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "first of the new file", kMaxLogFileSize, true));
  EXPECT_EQ(ReadFile(log), "first of the new file\r\n");
  const auto rotated = folder.OtherFiles("gateway.log");
  ASSERT_EQ(rotated.size(), 1u);
  EXPECT_EQ(ReadFile(rotated[0]), full);
  const std::string name = std::filesystem::path(rotated[0]).filename().string();
  // The stamp is the current time, so only its shape can be checked. The length is asserted before
  // the fixed offsets are used: 12 for the prefix, 6 date digits, "_" at 18, 6 time digits, ".log"
  // at 25.
  ASSERT_EQ(name.size(), std::string("gateway.log.150124_134501.log").size()) << name;
  EXPECT_EQ(name.substr(0, 12), "gateway.log.");
  EXPECT_TRUE(std::all_of(name.begin() + 12, name.begin() + 18, ::isdigit)) << name;
  EXPECT_EQ(name.substr(18, 1), "_");
  EXPECT_EQ(name.substr(25), ".log");
}

TEST(LogFileManagerTest, FileBelowTheLimitTakesTheEntry) {
  TTempFolder folder;
  const std::string log = folder.File("gateway.log");
  WriteFile(log, std::string(kMaxLogFileSize - 1, 'x'));
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "over", kMaxLogFileSize, true));
  // "over" and CR LF add 6 bytes, so the file ends 5 above the limit: the size is judged before
  // the entry is written, not with it.
  EXPECT_EQ(std::filesystem::file_size(log), static_cast<uintmax_t>(kMaxLogFileSize - 1 + 6));
  EXPECT_TRUE(folder.OtherFiles("gateway.log").empty());
}

TEST(LogFileManagerTest, RotationsWithinOneSecondKeepEveryFile) {
  TTempFolder folder;
  const std::string log = folder.File("g.log");
  const int entries = 4;
  for (int i = 0; i < entries; ++i) {
    // An entry takes 9 bytes with its line end, above the limit of 5, so each write after the
    // first rotates. The stamp counts whole seconds, so these quick rotations would collide on one
    // name if nothing kept them apart.
    ASSERT_TRUE(TLogFileManager::WriteToLog(log, "entry " + std::to_string(i), 5, true));
  }
  const auto rotated = folder.OtherFiles("g.log");
  ASSERT_EQ(rotated.size(), static_cast<size_t>(entries - 1));
  std::string all;
  // The files are joined and searched as a whole, so the order in which the folder lists them does
  // not matter.
  for (const auto& file : rotated) all += ReadFile(file);
  all += ReadFile(log);
  for (int i = 0; i < entries; ++i) {
    EXPECT_NE(all.find("entry " + std::to_string(i) + "\r\n"), std::string::npos) << i;
  }
}

TEST(LogFileManagerTest, FailedRenameKeepsTheFullFileAndStillWrites) {
  TTempFolder folder;
  // The rotated name would pass the longest file name a folder can hold.
  const std::string log = folder.File(std::string(245, 'l'));
  // The stamp and ending add 18 characters, and 245 + 18 = 263 passes the usual limit of 255. The
  // 64 bytes equal the size limit passed below, so a rename is really attempted.
  const std::string full(64, 'x');
  WriteFile(log, full);
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "still written", 64, true));
  EXPECT_EQ(ReadFile(log), full + "still written\r\n");
  EXPECT_TRUE(folder.OtherFiles(std::string(245, 'l')).empty());
}

// The file stays open between entries; whatever happens to its name in
// between, the next entry goes to the file the name leads to.
TEST(LogFileManagerTest, EntryFollowsTheNameWhenTheFileIsChangedBetweenEntries) {
  struct TCase {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(const std::string& log);
    std::string expected;
  };
  const TCase cases[] = {
      {"removed", [](const std::string& log) { std::filesystem::remove(log); }, "second\r\n"},
      {"renamed aside", [](const std::string& log) { std::filesystem::rename(log, log + ".old"); },
       "second\r\n"},
      {"replaced by another file",
       [](const std::string& log) {
         // Renaming over the log leaves the name in place but leads it to a different file, so
         // checking that the name exists would not notice the change.
         WriteFile(log + ".new", "other\r\n");
         std::filesystem::rename(log + ".new", log);
       },
       "other\r\nsecond\r\n"},
      {"emptied in place", [](const std::string& log) { WriteFile(log, ""); }, "second\r\n"},
  };
  for (const TCase& c : cases) {
    TTempFolder folder;
    const std::string log = folder.File("gateway.log");
    ASSERT_TRUE(TLogFileManager::WriteToLog(log, "first", kMaxLogFileSize, true)) << c.what;
    c.change(log);
    ASSERT_TRUE(TLogFileManager::WriteToLog(log, "second", kMaxLogFileSize, true)) << c.what;
    EXPECT_EQ(ReadFile(log), c.expected) << c.what;
    // Only the renamed case leaves this file; it must not receive the second entry through a
    // descriptor still open on it.
    if (std::filesystem::exists(log + ".old")) {
      EXPECT_EQ(ReadFile(log + ".old"), "first\r\n") << c.what;
    }
  }
}

TEST(LogFileManagerTest, NothingIsWrittenWithoutTheFolder) {
  TTempFolder folder;
  const std::string missing = folder.File("missing/sub/gateway.log");
  EXPECT_FALSE(TLogFileManager::WriteToLog(missing, "lost", kMaxLogFileSize, true));
  // The writer does not create even the first missing folder.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
  EXPECT_FALSE(TLogFileManager::WriteToLog("", "lost", kMaxLogFileSize, true));
  // A folder in place of the file is no log file either.
  EXPECT_FALSE(TLogFileManager::WriteToLog(folder.Path().string(), "lost", kMaxLogFileSize, true));
}

TEST(LogFileManagerTest, CreateLogFileEmptiesAnExistingFile) {
  TTempFolder folder;
  const std::string log = folder.File("gateway.log");
  WriteFile(log, "old content");
  EXPECT_TRUE(TLogFileManager::CreateLogFile(log));
  EXPECT_EQ(ReadFile(log), "");
  EXPECT_FALSE(TLogFileManager::CreateLogFile(folder.File("missing/gateway.log")));
}

// The log holds what clients sent: a new file, first or after a rotation, is
// for its owner and group only.
TEST(LogFileManagerTest, NewLogFilesAreNotWorldReadable) {
  TTempFolder folder;
  const std::string log = folder.File("gateway.log");
  // With the mask at 0 the file's mode is exactly what the writer asks for; a stricter mask could
  // hide a request that is too wide.
  const mode_t old_mask = ::umask(0);
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "first", 5, true));
  // "first" and CR LF are 7 bytes, above the limit of 5, so this write rotates and the mode
  // checked below is that of the new file.
  ASSERT_TRUE(TLogFileManager::WriteToLog(log, "after rotation", 5, true));
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace kavet
