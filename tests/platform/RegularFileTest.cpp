/*
 * Tests Platform::ReadRegularFile and the matching limits inside TIniFile. A file is read only
 * when it is a regular file no larger than the byte limit given. Anything else comes back as
 * missing or refused, with the path in the error text. For TIniFile a refused file reads as empty,
 * reports ReadError, and refuses every write, so the settings it could not read are kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "IniFile.h"
#include "RegularFile.h"
#include "TestSupport.h"

using Platform::ReadRegularFile;
using Platform::TFileRead;

TEST(RegularFileRead, OnlyRegularFilesWithinTheLimitAreRead) {
  vtest::TempDir dir;
  vtest::WriteFile(dir.File("small"), "12345");
  vtest::WriteFile(dir.File("large"), "123456");
  std::string bytes, error;
  // The limit is inclusive: five bytes pass a limit of 5, and six are refused.
  EXPECT_EQ(ReadRegularFile(dir.File("small"), 5, bytes, &error), TFileRead::kRead);
  EXPECT_EQ(bytes, "12345");
  EXPECT_EQ(ReadRegularFile(dir.File("missing"), 5, bytes, &error), TFileRead::kMissing);
  // A path below a regular file cannot exist, so it counts as missing rather than refused.
  EXPECT_EQ(ReadRegularFile(dir.File("small/below"), 5, bytes, &error), TFileRead::kMissing);
  EXPECT_EQ(ReadRegularFile(dir.File("large"), 5, bytes, &error), TFileRead::kRefused);
  // The output string is empty after the refusal, even though an earlier call filled it.
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.find(dir.File("large")), std::string::npos) << error;
  // Each kind is made at the same path in turn. All of them are refused even under a 1 MiB limit,
  // so refusal depends on the file's type and not only on its size.
  for (const vtest::NotAFile kind : vtest::kNotAFileKinds) {
    SCOPED_TRACE(vtest::NotAFileName(kind));
    const std::string path = dir.File("other");
    vtest::MakeNotAFile(path, kind);
    error.clear();
    EXPECT_EQ(ReadRegularFile(path, 1 << 20, bytes, &error), TFileRead::kRefused);
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

// Settings that were not read are never written over: the write would replace them with
// the one line it adds.
TEST(TIniFileRead, FilesThatAreNotTakenReadEmptyAndAreNotWrittenOver) {
  vtest::TempDir dir;
  const std::string path = dir.File("a.ini");
  // The content is kMaxFileBytes semicolons plus the 8 bytes of the section and key lines, so it
  // is 8 bytes over the limit and x is never read.
  vtest::WriteFile(path, "[A]\nx=1\n" + std::string(Platform::TIniFile::kMaxFileBytes, ';'));
  Platform::TIniFile large(path);
  EXPECT_EQ(large.ReadString("A", "x", "none"), "none");
  EXPECT_NE(large.ReadError().find(path), std::string::npos) << large.ReadError();
  EXPECT_FALSE(large.WriteString("A", "y", "2"));
  EXPECT_EQ(vtest::ReadFile(path).size(), Platform::TIniFile::kMaxFileBytes + 8);
  for (const vtest::NotAFile kind : vtest::kNotAFileKinds) {
    SCOPED_TRACE(vtest::NotAFileName(kind));
    vtest::MakeNotAFile(path, kind);
    Platform::TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("A", "x", "none"), "none");
    EXPECT_NE(ini.ReadError().find(path), std::string::npos) << ini.ReadError();
    EXPECT_FALSE(ini.WriteString("A", "x", "2"));
    EXPECT_TRUE(vtest::IsStillNotAFile(path, kind));
  }
  // A missing file is not an error: ReadError stays empty, unlike for a refused file.
  EXPECT_EQ(Platform::TIniFile(dir.File("missing.ini")).ReadError(), "");
}
