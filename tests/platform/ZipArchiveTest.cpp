/*
 * Tests the zip wrapper by building archives with it and reading them back. The fixture writes
 * each entry's content to a source file, adds the file under its entry name and closes the
 * archive. The tests then reopen the result to check the entry count, entry sizes and extracted
 * bytes. Foreign, truncated, damaged or empty input must fail with an error text and leave no
 * extracted file. A source file that is gone at close must fail the close and leave no archive
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "ZipArchive.h"

namespace {

using Platform::ZipArchive;

class ZipArchiveTest : public testing::Test {
 protected:
  // An archive with the given entries (name, content), written through the class itself.
  std::string MakeArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Every call uses the same path, a.zip, so each test builds at most one archive through this
    // helper.
    const std::string path = dir.File("a.zip");
    ZipArchive archive;
    EXPECT_TRUE(archive.Create(path, nullptr));
    for (size_t i = 0; i < entries.size(); ++i) {
      // Each entry gets its own source file, named by its index, because AddFile takes its content
      // from a file path and not from memory.
      const std::string file = dir.File("source" + std::to_string(i));
      vtest::WriteFile(file, entries[i].second);
      EXPECT_TRUE(archive.AddFile(file, entries[i].first, nullptr));
    }
    EXPECT_TRUE(archive.Close(nullptr));
    return path;
  }

  vtest::TempDir dir;
};

TEST_F(ZipArchiveTest, EntriesComeBackByIndexWithTheirBytes) {
  std::string big(300000, '\0');
  // A repeating byte pattern over 300,000 bytes, not a run of one value, so the extracted copy is
  // checked byte by byte.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  const std::string path = MakeArchive({{"first.VSBK", big}, {"second", "two"}});

  ZipArchive archive;
  ASSERT_TRUE(archive.Open(path, nullptr));
  EXPECT_EQ(archive.EntryCount(), 2);
  EXPECT_EQ(archive.EntrySize(0), static_cast<long long>(big.size()));
  EXPECT_EQ(archive.ExtractEntry(0, dir.File("out0"), nullptr), 0);
  EXPECT_EQ(archive.ExtractEntry(1, dir.File("out1"), nullptr), 0);
  // Index 2 is one past the last entry: the call must return nonzero and, as checked below, create
  // no out2.
  EXPECT_NE(archive.ExtractEntry(2, dir.File("out2"), nullptr), 0);
  EXPECT_TRUE(archive.Close(nullptr));
  EXPECT_EQ(vtest::ReadFile(dir.File("out0")), big);
  EXPECT_EQ(vtest::ReadFile(dir.File("out1")), "two");
  EXPECT_FALSE(std::filesystem::exists(dir.File("out2")));
}

TEST_F(ZipArchiveTest, DamagedArchivesFailAndLeaveNoTarget) {
  std::string content(200000, 'x');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 253);
  const std::string whole = vtest::ReadFile(MakeArchive({{"db", content}}));
  std::string flipped = whole;
  // XORs one byte in the middle of an otherwise sound archive, so Open may still succeed and the
  // damage has to be caught by ExtractEntry.
  flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x55);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not a zip", "SQLite format 3 and then some text that is no archive"},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"damaged data", flipped},
      {"empty", ""},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    const std::string path = dir.File("damaged.zip");
    vtest::WriteFile(path, bytes);
    const std::string target = dir.File("target");
    ZipArchive archive;
    std::string error;
    // Some of these inputs may open; then extracting entry 0 must fail, so either way an error
    // text is set and no target exists.
    if (archive.Open(path, &error)) {
      EXPECT_NE(archive.ExtractEntry(0, target, &error), 0);
      archive.Close(nullptr);
    }
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

TEST_F(ZipArchiveTest, MissingSourceFileFailsTheClose) {
  ZipArchive archive;
  ASSERT_TRUE(archive.Create(dir.File("b.zip"), nullptr));
  std::string error;
  // libzip reads the file at close; a file gone by then must not give a sound-looking archive.
  if (archive.AddFile(dir.File("nothing-here"), "entry", &error)) {
    EXPECT_FALSE(archive.Close(&error));
  }
  EXPECT_FALSE(error.empty());
  // The failed close must not leave a partial b.zip in place.
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.zip")));
}

}  // namespace
