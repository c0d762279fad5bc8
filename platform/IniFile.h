#pragma once

#include <string>
#include <vector>

namespace Platform {

// A small INI file reader and writer. Sections and keys match without regard to ASCII
// letter case. Every read looks at the file as it is on disk; every write goes to disk at
// once, changes only its own line (adding the section or the key when missing) and keeps
// all other lines and comments. A missing file reads as empty. Files are read as UTF-8,
// or as GBK when they are not valid UTF-8; writes store UTF-8.
class TIniFile {
 public:
  explicit TIniFile(std::string path);

  const std::string& FileName() const { return m_Path; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSection(const std::string& section) const;

  // False when the file could not be written.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int value);

 private:
  std::vector<std::string> LoadLines(std::string* eol) const;
  bool StoreLines(const std::vector<std::string>& lines, const std::string& eol) const;

  std::string m_Path;
};

}  // namespace Platform
