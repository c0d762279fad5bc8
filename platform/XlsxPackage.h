#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The parts of an OOXML package (a ZIP archive), held in memory in archive order.
class XlsxPackage {
 public:
  // False, with the reason in `error`, when the file cannot be read as a ZIP archive.
  bool Load(const std::string& path, std::string* error);
  // Writes every part into a new archive beside `path` and renames it over `path`, so the
  // file is either the old one or the complete new one.
  bool Save(const std::string& path, std::string* error) const;

  // Null when the package has no part of that name.
  const std::string* Find(const std::string& name) const;
  // Replaces the part's bytes, or adds the part at the end.
  void Set(const std::string& name, std::string bytes);
  void Remove(const std::string& name);
  std::vector<std::string> Names() const;

 private:
  std::vector<std::pair<std::string, std::string>> m_Parts;
};

}  // namespace Platform
