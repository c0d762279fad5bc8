#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

// A small INI file reader and writer. Sections and keys match without regard to ASCII
// letter case. Every read sees the file as it is on disk (the parsed file is kept while
// the file's identity, size and modification time stay the same); every write goes to disk at
// once, changes only its own line (adding the section or the key when missing) and keeps
// all other lines and comments. A missing file reads as empty. Files are read as UTF-8,
// or as GBK when they are not valid UTF-8; writes store UTF-8. Only a regular file of at
// most kMaxFileBytes is read; anything else (a folder, a pipe, a device) reads as empty,
// with ReadError saying why, and is never written over.
class TIniFile {
 public:
  // Settings and language files are a few kilobytes; this leaves room for any language.
  static constexpr unsigned long long kMaxFileBytes = 8ull << 20;

  explicit TIniFile(std::string path);

  const std::string& FileName() const { return m_Path; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSection(const std::string& section) const;
  // Why the file, which is there, was not read (naming the file); empty when it was read
  // or is missing.
  std::string ReadError() const;

  // False when the file could not be written, when it is there but could not be read, or
  // when the section, key or value holds a line break (the file is then left as it is).
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int value);

 private:
  // The file as last read: its lines and, by lower-case section and key, the first value.
  struct Parsed {
    std::vector<std::string> lines;
    std::string eol = "\n";
    std::map<std::string, std::map<std::string, std::string>> values;
    std::map<std::string, std::vector<std::string>> keys;
    std::string error;
  };
  struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };

  // The parsed file, read again when it changed on disk.
  std::shared_ptr<const Parsed> Load() const;
  // The file's lines; false, with the reason in `error`, when it is there but refused.
  bool LoadLines(std::vector<std::string>& lines, std::string* eol, std::string* error) const;
  bool StoreLines(const std::vector<std::string>& lines, const std::string& eol) const;

  std::string m_Path;
  mutable std::mutex m_CacheMutex;
  mutable std::shared_ptr<const Parsed> m_Cache;
  mutable FileStamp m_CacheStamp;
};

}  // namespace Platform
