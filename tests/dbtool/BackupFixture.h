#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "BackupArchive.h"
#include "BackupText.h"
#include "DatabaseLock.h"
#include "LanguageText.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TestDatabase.h"
#include "ZipArchive.h"

namespace vtest {

// A small file system of its own (tmpfs) on a fresh folder, for a full or read-only disk.
// Mounting needs the right to mount; tests skip what needs it when it is missing.
class SmallFilesystem {
 public:
  explicit SmallFilesystem(const std::string& size) {
    const std::string options = "size=" + size + ",mode=0755";
    m_Mounted = ::mount("tmpfs", m_Dir.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFilesystem() {
    if (m_Mounted) ::umount2(m_Dir.Path().c_str(), MNT_DETACH);
  }
  bool Mounted() const { return m_Mounted; }
  const std::string& Path() const { return m_Dir.Path(); }
  bool MakeReadOnly() {
    return ::mount(nullptr, m_Dir.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  bool MakeWritable() {
    return ::mount(nullptr, m_Dir.Path().c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
  }

 private:
  TempDir m_Dir;
  bool m_Mounted = false;
};

// How many times `part` occurs in `text`.
inline int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The text of a language key between two of its "%s" (the `n`-th part): the words that
// the reason always has, whatever goes in its places.
inline std::string TextPart(const std::string& key, int n) {
  const std::string text = LanguageText(key);
  size_t from = 0;
  for (int i = 0; i < n && from != std::string::npos; ++i) {
    from = text.find("%s", from);
    if (from != std::string::npos) from += 2;
  }
  if (from == std::string::npos) return "<no part " + std::to_string(n) + " of " + key + ">";
  const size_t to = text.find("%s", from);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// A fresh database that g uses, the program's language file, and helpers to make archives
// and look at databases.
class BackupFixture : public testing::Test {
 protected:
  BackupFixture() { g.m_Language = &language; }
  ~BackupFixture() override { g.m_Language = nullptr; }

  // An archive at `archive` whose entry is the given file, written as the programs write it.
  void ArchiveFile(const std::string& file, const std::string& archive) {
    std::string error;
    ASSERT_TRUE(QUOR::BackupArchive::WriteArchive(file, archive, &error)) << error;
  }

  // A fresh database with the extra SQL, archived at `archive`; its bytes.
  std::string ArchiveNewDatabase(const std::string& extraSql, const std::string& archive) {
    const std::string file = database.CreateDatabase("source.db", extraSql);
    ArchiveFile(file, archive);
    std::string bytes = ReadFile(file);
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".extra.sql");
    return bytes;
  }

  // An archive whose entry begins as a database does and unpacks to `size` bytes (zeros
  // after the header), at a few kilobytes on disk; `declared` is the size its headers give
  // (the true size when 0).
  std::string ArchiveBomb(const std::string& archive, uint32_t size, uint32_t declared = 0) {
    const std::string file = database.Folder() + "bomb.db";
    {
      std::string header(100, '\0');
      header.replace(0, 16, std::string("SQLite format 3\0", 16));
      WriteFile(file, header);
      std::filesystem::resize_file(file, size);
    }
    Platform::ZipArchive zip;
    EXPECT_TRUE(zip.Create(archive, nullptr) && zip.AddFile(file, "bomb.VSBK", nullptr) &&
                zip.Close(nullptr));
    std::filesystem::remove(file);
    std::string bytes = ReadFile(archive);
    if (declared != 0) {
      // The unpacked size in the local header (at 22) and in the central directory's entry
      // (at 24 from its signature), which must agree.
      const auto put = [&bytes, declared](size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((declared >> (8 * i)) & 0xFF);
      };
      put(22);
      put(bytes.rfind(std::string("PK\1\2", 4)) + 24);
      WriteFile(archive, bytes);
    }
    return archive;
  }

  // The names of the files in the database's folder.
  std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(database.Folder()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // The first column of the first row of a query on a database file, as text.
  static std::string Query(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string value = "<no database>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      value = "<error>";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        if (sqlite3_step(statement) == SQLITE_ROW) {
          const unsigned char* text = sqlite3_column_text(statement, 0);
          value = text ? reinterpret_cast<const char*>(text) : "<null>";
        } else {
          value = "<no row>";
        }
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
  }

  // The files of SQLite (its logs and the log's index) that lie beside the database, by
  // their endings: empty when there are none.
  static std::string FilesBeside(const std::string& file) {
    std::string found;
    for (const char* suffix : {"-wal", "-journal", "-shm"})
      if (std::filesystem::exists(file + suffix)) found += suffix;
    return found;
  }

  // The database file is the restored one, sound, and nothing of the old file lies beside it.
  static void ExpectRestoredAlone(const std::string& file, const std::string& restored) {
    EXPECT_EQ(ReadFile(file), restored);
    EXPECT_EQ(FilesBeside(file), "");
    EXPECT_EQ(Marker(file), "new");
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  }

  static std::string Marker(const std::string& file) {
    return Query(file, "SELECT T_KeyValue FROM T_SysConfig WHERE T_KeyName = 'Marker'");
  }

  static std::string MarkerSql(const std::string& value) {
    return "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('Marker', '" + value + "');";
  }

  TestDatabase database{MarkerSql("old")};
  QUOR::TLanguageIni language{SourcePath("resources/QNLanguage_zhCN.ini")};
};

}  // namespace vtest
