/*
 * Tests that each failing backup or restore reports its reason in the language file's words. Each
 * row sets up one failing state in the fixture's database folder, runs TBackup's Backup or
 * Restore, and checks LastError against LanguageText or BackupText for a key; system and libzip
 * words must come after that reason. Some rows change the global g.m_DBFile or the file modes and
 * put them back before the next row. The permission test runs the tool in a child process, which
 * drops root to uid and gid 65534 when it has root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "BackupFixture.h"
#include "ChildProcess.h"
#include "PlatformText.h"
#include "TBackup.h"

namespace {

using vtest::BackupFixture;

// The reasons the tool gives are the language file's texts: every fixed part of the key's
// text, in order, with the paths, sizes and the words of the libraries in between.
class ToolMessagesTest : public BackupFixture {
 protected:
  // Splits the key's text at each "%s" and looks for every non-empty fixed part in the error, in
  // order, each search starting after the previous match. For example, "Cannot open %s: %s" gives
  // the parts "Cannot open ", ": " and a last empty part, so "Cannot open /a/b: No such file"
  // passes. A key with no text returns false, so a missing key cannot pass.
  static bool FollowsKey(const std::string& error, const std::string& key) {
    const std::string text = LanguageText(key);
    if (text.empty()) return false;
    size_t at = 0;
    // The bound is "<=" so the part after the last "%s" is checked as well; it is empty when the
    // text ends in "%s".
    for (size_t from = 0; from <= text.size();) {
      // A search that finds nothing returns npos, and min turns it into the end of the text, so
      // the rest of the text becomes the last part.
      const size_t to = std::min(text.find("%s", from), text.size());
      const std::string part = text.substr(from, to - from);
      // Matches must appear in order: a part found before the previous match does not count.
      if (!part.empty() && (at = error.find(part, at)) == std::string::npos) return false;
      at += part.size();
      from = to + 2;
    }
    return true;
  }

  // The archive lies in the fixture's folder, so each test starts without one.
  std::string Archive() const { return database.Folder() + "tool.VSBK"; }
};

// Each row names a state, a lambda that brings it about and returns LastError, and the key whose
// fixed parts the error must contain.
TEST_F(ToolMessagesTest, EachStateOfTheToolSaysWhyInTheLanguageFilesWords) {
  const struct {
    const char* state;
    std::function<std::string()> run;
    const char* key;
  } rows[] = {
      {"backup without an archive",
       [] {
         TBackup backup("");
         backup.Backup();
         return backup.LastError();
       },
       "Bak_NoArchiveGiven"},
      {"restore without an archive",
       [] {
         TBackup backup("");
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NoArchiveGiven"},
      {"backup over the database itself",
       [] {
         TBackup backup(g.m_DBFile);
         backup.Backup();
         return backup.LastError();
       },
       "Bak_OverDatabase"},
      {"restore while a main program runs",
       [this] {
         // A shared lock, as a running main program would hold it. It lives until the lambda
         // returns, so it is held for the whole of Restore.
         QUOR::DatabaseLock running(database.DatabaseFile());
         running.Share();
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_InUse"},
      {"no temporary file can be made",
       [this] {
         // Every name the restore would try is taken by this (running) process.
         const std::string folder = database.Folder();
         // The names are "restore" and then "restore-2" up to "restore-100". They are removed
         // after Restore so that later rows see a clean folder.
         for (int n = 1; n <= 100; ++n)
           vtest::WriteFile(QUOR::BackupArchive::TemporaryName(
                                folder, n == 1 ? "restore" : "restore-" + std::to_string(n)),
                            "");
         TBackup backup(Archive());
         backup.Restore();
         for (int n = 1; n <= 100; ++n)
           std::filesystem::remove(QUOR::BackupArchive::TemporaryName(
               folder, n == 1 ? "restore" : "restore-" + std::to_string(n)));
         return backup.LastError();
       },
       "Bak_NoTemporaryFile"},
      {"archive that unpacks to more than it declares",
       [this] {
         // 4 << 20 is 4 MiB and 1 << 20 is 1 MiB. The next row reverses the relation with 1 MiB
         // against 2 MiB.
         ArchiveBomb(Archive(), 4 << 20, 1 << 20);
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_UnpacksTooLarge"},
      {"archive that unpacks to less than it declares",
       [this] {
         ArchiveBomb(Archive(), 1 << 20, 2 << 20);
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_EndsEarly"},
      {"archive without a database",
       [this] {
         const std::string text = database.Folder() + "notes.txt";
         // 5000 bytes of 'z' make an entry that is plainly no SQLite file.
         vtest::WriteFile(text, std::string(5000, 'z'));
         ArchiveFile(text, Archive());
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NoSQLiteDatabase"},
      {"archive with no entry",
       [this] {
         // 22 bytes: the ZIP end-of-central-directory signature with all counts and offsets zero,
         // which makes a well-formed archive with no entry.
         vtest::WriteFile(Archive(), std::string("PK\5\6", 4) + std::string(18, '\0'));
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NoDatabaseInArchive"},
      {"database of a newer version",
       [this] {
         // The archived copy's stored DBVersion is raised, so it reads as newer than the tool's.
         ArchiveNewDatabase(
             "UPDATE T_SysConfig SET T_KeyValue = '107' WHERE T_KeyName = 'DBVersion';", Archive());
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NewerVersion"},
      {"database with an empty dictionary",
       [this] {
         ArchiveNewDatabase("DELETE FROM T_Dict;", Archive());
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_DictEmpty"},
      {"restore with no database configured",
       [this] {
         // g.m_DBFile is global, so it is put back before returning. Later rows and tests need the
         // configured path.
         const std::string configured = g.m_DBFile;
         g.m_DBFile.clear();
         TBackup backup(Archive());
         backup.Restore();
         g.m_DBFile = configured;
         return backup.LastError();
       },
       "Bak_NoDatabaseFile"},
  };
  // EXPECT rather than ASSERT lets every row run, and SCOPED_TRACE labels each failure with its
  // state.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    const std::string error = row.run();
    EXPECT_TRUE(FollowsKey(error, row.key)) << row.key << ": " << error;
  }
}

// An archive of the database whose entry's headers (local at 0, central after "PK\1\2")
// are changed by `patch` at the offset each gives for a field.
std::string PatchedArchive(const std::string& archive, int localAt, int centralAt,
                           const std::function<void(std::string&, size_t)>& patch) {
  // The local header of the only entry starts at offset 0. rfind finds the last central header,
  // which is that entry's, so both copies of the field get the same change.
  std::string bytes = vtest::ReadFile(archive);
  patch(bytes, static_cast<size_t>(localAt));
  patch(bytes, bytes.rfind(std::string("PK\1\2", 4)) + static_cast<size_t>(centralAt));
  vtest::WriteFile(archive, bytes);
  return archive;
}

// The words of the system and of libzip come after the language file's reason for them.
TEST_F(ToolMessagesTest, WordsOfTheSystemAndTheLibrariesFollowAReasonOfTheLanguageFile) {
  // Both helpers return only the error text. These rows care about the reason, not the return
  // value.
  const auto restore = [](const std::string& archive) {
    TBackup backup(archive);
    backup.Restore();
    return backup.LastError();
  };
  const auto backUp = [](const std::string& archive) {
    TBackup backup(archive);
    backup.Backup();
    return backup.LastError();
  };
  const struct {
    const char* state;
    std::function<std::string()> run;
    const char* key;
    const char* words;
  } rows[] = {
      {"restore from a file that is no ZIP archive",
       [&] {
         vtest::WriteFile(Archive(), std::string(5000, 'z'));
         return restore(Archive());
       },
       "Zip_NotArchive", "Not a zip archive"},
      {"restore from an archive whose entry has a password",
       [&] {
         ArchiveFile(g.m_DBFile, Archive());
         // General purpose flag bit 0: the entry is encrypted.
         return restore(PatchedArchive(Archive(), 6, 8, [](std::string& b, size_t at) {
           // Sets bit 0 in the low byte of the little-endian flag field and leaves the other flags
           // as they are.
           b[at] = static_cast<char>(b[at] | 1);
         }));
       },
       "Zip_Encrypted", "No password provided"},
      {"restore from an archive packed in a way that is not supported",
       [&] {
         ArchiveFile(g.m_DBFile, Archive());
         return restore(PatchedArchive(Archive(), 8, 10, [](std::string& b, size_t at) {
           b[at] = 97;  // a compression method no reader here knows
           // The method field is two bytes, little-endian, so the high byte must be zero as well.
           b[at + 1] = 0;
         }));
       },
       "Zip_NotSupported", "not supported"},
      {"restore from a folder", [&] { return restore(database.Folder()); }, "Sys_IsADirectory",
       "Is a directory"},
      {"backup below a file",
       [&] {
         vtest::WriteFile(database.Folder() + "plain", "x");
         // One part of the path is a regular file, so opening fails with ENOTDIR rather than
         // ENOENT.
         return backUp(database.Folder() + "plain/tool.VSBK");
       },
       "Sys_NotADirectory", "Not a directory"},
      {"backup below a file, further down",
       [&] {
         vtest::WriteFile(database.Folder() + "plain", "x");
         // With two levels below the file, the reason must still be "not a directory", not "no
         // such file".
         return backUp(database.Folder() + "plain/deeper/tool.VSBK");
       },
       "Sys_NotADirectory", "Not a directory"},
      {"backup into a missing folder",
       [&] { return backUp(database.Folder() + "missing/tool.VSBK"); }, "Sys_NotFound",
       "No such file"},
      {"restore from a missing archive", [&] { return restore(database.Folder() + "gone.VSBK"); },
       "Sys_NotFound", "No such file"},
      {"restore from a missing folder",
       [&] { return restore(database.Folder() + "missing/tool.VSBK"); }, "Sys_NotFound",
       "No such file"},
      {"restore from below a file",
       [&] {
         vtest::WriteFile(database.Folder() + "plain", "x");
         return restore(database.Folder() + "plain/tool.VSBK");
       },
       "Sys_NotADirectory", "Not a directory"},
  };
  // Unlike FollowsKey, this loop needs the key's whole text verbatim. The library's words are
  // searched from where that text starts, so they must not come before it.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    const std::string error = row.run();
    const std::string reason = LanguageText(row.key);
    ASSERT_FALSE(reason.empty()) << row.key;
    const size_t at = error.find(reason);
    EXPECT_NE(at, std::string::npos) << row.key << ": " << error;
    EXPECT_NE(error.find(row.words, at), std::string::npos) << error;
  }
}

// A folder cannot be an archive, however its path is written (the file dialog gives the
// database's own folder with a trailing "/"): the reason says so, names the path once, and
// nothing is written.
TEST_F(ToolMessagesTest, BackupIntoAFolderSaysThatAFolderIsNoArchive) {
  // The targets write the same folder kinds in six ways: with and without a trailing "/", through
  // "..", and through a symlink. substr drops the "/" that Folder ends with. Each must return 0,
  // name the target exactly as given, and write nothing.
  const std::string folder = database.Folder();
  std::filesystem::create_directory(folder + "DataBackup");
  std::filesystem::create_directory_symlink(folder + "DataBackup", folder + "link");
  // A snapshot of the folder's entries, to prove that no partial archive or temporary file is left
  // behind.
  const auto names = FolderNames();
  const std::string targets[] = {
      folder,
      folder.substr(0, folder.size() - 1),
      folder + "DataBackup",
      folder + "DataBackup/",
      folder + "DataBackup/..",
      folder + "link",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    TBackup backup(target);
    EXPECT_EQ(backup.Backup(), 0);
    EXPECT_EQ(backup.LastError(), QUOR::BackupText("Bak_ArchiveIsFolder", {target}));
    EXPECT_EQ(FolderNames(), names);
    EXPECT_TRUE(std::filesystem::is_empty(folder + "DataBackup"));
  }
}

TEST_F(ToolMessagesTest, BackupOntoAFullDiskSaysThatTheDiskIsFull) {
  // A 64k file system is mounted so that writing the archive runs out of space. Mounting needs
  // rights the runner may lack, hence the skip.
  vtest::SmallFilesystem disk("64k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
  TBackup backup(disk.Path() + "tool.VSBK");
  EXPECT_EQ(backup.Backup(), 0);
  const std::string error = backup.LastError();
  EXPECT_NE(error.find(LanguageText("Sys_NoSpace")), std::string::npos) << error;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

// A database file that the user may only read, or that lies in a folder where the user
// may not write (and so cannot keep its log): neither a backup nor a restore touches it,
// and both say why in the language file's words. Root may write any file, so the tool runs
// as nobody then.
TEST_F(ToolMessagesTest, DatabaseTheUserMayNotWriteIsLeftAloneWithAReason) {
  // A marker database is archived first, so the restore has a real archive to put in place.
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  const std::string folder = database.Folder();
  // The file's bytes and the folder's names are kept, to show afterwards that neither call changed
  // anything.
  const std::string bytes = vtest::ReadFile(file);
  const auto names = FolderNames();
  const std::string archive = Archive();
  const struct {
    const char* state;
    mode_t fileMode;
    mode_t folderMode;
    std::string reason;
  } rows[] = {
      {"read-only file", 0444, 0777,
       QUOR::BackupText("Bak_DatabaseNotWritable", {file, Platform::SystemReason(EACCES)})},
      {"read-only folder", 0666, 0555, QUOR::BackupText("Bak_FolderNotWritable", {file, folder})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    // The rows differ in one mode each: the file 0444 with the folder 0777, then the file 0666
    // with the folder 0555.
    ASSERT_EQ(::chmod(file.c_str(), row.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), row.folderMode), 0);
    const vtest::ChildResult child = vtest::RunInChild(
        [&archive] {
          // The group is set before the user, since after setuid the process may no longer change
          // its group. If the drop fails, the child prints nothing and the output check fails.
          if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return;
          // If nobody cannot read the database at all, the row would test something else, so the
          // child reports that and the test skips.
          if (::access(g.m_DBFile.c_str(), R_OK) != 0) return (void)std::puts("unreachable");
          // The backup goes to a different name, so it cannot replace the archive that the restore
          // reads next.
          TBackup backup(archive + ".new");
          const int archived = backup.Backup();
          std::printf("backup %d\n%s\n", archived, backup.LastError().c_str());
          TBackup restore(archive);
          const bool restored = restore.Restore();
          std::printf("restore %d\n%s\n", restored ? 1 : 0, restore.LastError().c_str());
        },
        std::chrono::seconds(20));
    ::chmod(folder.c_str(), 0700);
    ::chmod(file.c_str(), 0644);
    // The modes are put back before any assertion, so a failing row still leaves the folder
    // writable for cleanup.
    ASSERT_TRUE(child.finished);
    if (child.output == "unreachable\n")
      GTEST_SKIP() << "the test folder is out of reach of nobody";
    // Both calls must fail: Backup returns 0 and Restore false. Each prints the same reason,
    // followed by a newline.
    EXPECT_EQ(child.output, "backup 0\n" + row.reason + "\nrestore 0\n" + row.reason + "\n");
    EXPECT_EQ(vtest::ReadFile(file), bytes);
    EXPECT_EQ(FolderNames(), names);
  }
}

}  // namespace
