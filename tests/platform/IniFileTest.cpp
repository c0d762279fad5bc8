/*
 * Exercises TIniFile and the QUOR::TIniConfiguration wrapper against real files in a temporary
 * folder. Reads are checked for case-insensitive lookup of sections and keys, for trimmed values,
 * and for defaults. Writes are compared byte for byte with the expected file, so each test fixes
 * which lines change and which comments, blank lines, line endings and file modes survive. Some
 * tests also fix which inputs must leave the file untouched. The last test keeps one TIniFile
 * across rewrites made outside it, so each read must see the file as it now stands.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "IniFile.h"
#include "TIniConfiguration.h"
#include "TestSupport.h"

using Platform::TIniFile;

TEST(TIniFileRead, CaseInsensitiveSectionsAndKeys) {
  vtest::TempDir dir;
  // The leading bytes and the comment line come before any section and must be skipped. The spaces
  // around key and value are trimmed, so the expected value is C:/x/ alone. The same key under
  // [other] is never returned, which shows that the section is matched before the key.
  vtest::WriteFile(dir.File("a.ini"),
                   "\xEF\xBB\xBF; comment\r\n[DataBase]\r\n DataPath = C:/x/ \r\n"
                   "[other]\r\nDataPath=wrong\r\n");
  TIniFile ini(dir.File("a.ini"));
  EXPECT_EQ(ini.ReadString("database", "DATAPATH", "-"), "C:/x/");
  EXPECT_EQ(ini.ReadString("DataBase", "Missing", "-"), "-");
  EXPECT_EQ(ini.ReadString("Nowhere", "DataPath", "-"), "-");
}

TEST(TIniFileWrite, ChangesOnlyItsOwnLine) {
  vtest::TempDir dir;
  const std::string original = "; top comment\n[A]\nx=1\n; inner comment\ny=2\n\n[B]\nz=3\n";
  vtest::WriteFile(dir.File("a.ini"), original);
  TIniFile ini(dir.File("a.ini"));
  // Section and key are given in another case than the file uses. The write replaces the y=2 line
  // in place with the key spelled as passed, Y, and leaves the inner comment and the blank line
  // around it as they were.
  ASSERT_TRUE(ini.WriteString("a", "Y", "20"));
  EXPECT_EQ(vtest::ReadFile(dir.File("a.ini")),
            "; top comment\n[A]\nx=1\n; inner comment\nY=20\n\n[B]\nz=3\n");
  // A key new to an existing section goes after that section's last key line. A missing section is
  // added at the end, after an empty line, as the expected text shows for [C].
  ASSERT_TRUE(ini.WriteString("B", "new", "v"));
  ASSERT_TRUE(ini.WriteInteger("C", "n", -5));
  EXPECT_EQ(vtest::ReadFile(dir.File("a.ini")),
            "; top comment\n[A]\nx=1\n; inner comment\nY=20\n\n[B]\nz=3\nnew=v\n\n[C]\nn=-5\n");
  EXPECT_EQ(ini.ReadInteger("c", "N", 0), -5);
}

TEST(TIniFileWrite, KeepsWindowsLineEndingsAndCreatesMissingFiles) {
  vtest::TempDir dir;
  vtest::WriteFile(dir.File("crlf.ini"), "[A]\r\nx=1\r\n");
  TIniFile crlf(dir.File("crlf.ini"));
  // The replaced line keeps the file's existing \r\n ending instead of getting a bare \n.
  crlf.WriteString("A", "x", "2");
  EXPECT_EQ(vtest::ReadFile(dir.File("crlf.ini")), "[A]\r\nx=2\r\n");

  // A file that does not exist reads as empty and is created by the first write. A write into a
  // folder that does not exist returns false.
  TIniFile fresh(dir.File("new.ini"));
  EXPECT_EQ(fresh.ReadString("A", "x", "none"), "none");
  ASSERT_TRUE(fresh.WriteString("A", "x", "1"));
  EXPECT_EQ(fresh.ReadString("A", "x", ""), "1");
  EXPECT_FALSE(TIniFile(dir.File("no/such/folder.ini")).WriteString("A", "x", "1"));
}

// A line break would write what follows it as sections and keys of their own.
TEST(TIniFileWrite, SectionsKeysAndValuesWithLineBreaksAreRefused) {
  vtest::TempDir dir;
  const std::string original = "[A]\nx=1\n";
  vtest::WriteFile(dir.File("a.ini"), original);
  TIniFile ini(dir.File("a.ini"));
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"A", "x", "2\n[Security]\nDESKey=k"},
      {"A", "x", "2\rDESKey=k"},
      {"A", "x\ny", "2"},
      {"A\r\n[B]", "x", "2"},
  };
  // Every refused write returns false, and the next check shows that none of them touched the
  // file. Tabs and spaces inside a value are still accepted.
  for (const auto& c : cases) EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.value;
  EXPECT_EQ(vtest::ReadFile(dir.File("a.ini")), original);
  EXPECT_TRUE(ini.WriteString("A", "x", "2 and\ttab"));
  EXPECT_EQ(ini.ReadString("A", "x", ""), "2 and\ttab");
}

TEST(TIniFileWrite, KeepsTheFileModeAndLeavesReadOnlyFilesAlone) {
  vtest::TempDir dir;
  const std::string path = dir.File("a.ini");
  // Masks st_mode to the permission and special bits, dropping the file type bits so the result
  // compares with 0600 or 0444.
  const auto mode = [&] {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
  };
  vtest::WriteFile(path, "[A]\nx=1\n");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteString("A", "x", "2"));
  EXPECT_EQ(vtest::ReadFile(path), "[A]\nx=2\n");
  EXPECT_EQ(mode(), 0600u) << "a private file stays private";

  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // With the file read-only, TIniFile reports failure. TIniConfiguration's setter gives no result
  // to check, so the file's content and mode are what show it left the file alone.
  EXPECT_FALSE(ini.WriteString("A", "x", "3"));
  QUOR::TIniConfiguration(path).SetStringValue("A", "y", "4");
  EXPECT_EQ(vtest::ReadFile(path), "[A]\nx=2\n") << "a read-only file is not replaced";
  EXPECT_EQ(mode(), 0444u);
  chmod(path.c_str(), 0600);
}

TEST(TIniConfigurationValues, IntegersAndMissingValues) {
  vtest::TempDir dir;
  vtest::WriteFile(dir.File("c.ini"), "[S]\nnum=42\nbad=abc\nneg=-3\n");
  QUOR::TIniConfiguration config(dir.File("c.ini"));
  EXPECT_EQ(config.GetIntValue("S", "num"), 42);
  EXPECT_EQ(config.GetIntValue("S", "neg"), -3);
  // GetIntValue returns -1 both for a value that does not parse and for a missing key.
  // GetStringValue returns an empty string for a missing key.
  EXPECT_EQ(config.GetIntValue("S", "bad"), -1);
  EXPECT_EQ(config.GetIntValue("S", "none"), -1);
  EXPECT_EQ(config.GetStringValue("S", "none"), "");
  QUOR::TIniConfiguration missing(dir.File("missing.ini"));
  EXPECT_EQ(missing.GetStringValue("S", "num"), "");
  EXPECT_EQ(missing.GetIntValue("S", "num"), -1);
}

TEST(TIniFileRead, SeesChangesMadeBehindItsBack) {
  vtest::TempDir dir;
  const std::string path = dir.File("a.ini");
  vtest::WriteFile(path, "[A]\nx=1\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
  // Same size, same file, rewritten at once: the coarse file time may not have moved.
  vtest::WriteFile(path, "[A]\nx=2\n");
  EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
  // A write through a second TIniFile on the same path must show up in the first object's next
  // read. ReadSection finds the section under a lower-case name.
  TIniFile other(path);
  ASSERT_TRUE(other.WriteString("A", "x", "3"));
  EXPECT_EQ(ini.ReadString("A", "x", ""), "3");
  EXPECT_EQ(ini.ReadSection("a"), std::vector<std::string>{"x"});
}
