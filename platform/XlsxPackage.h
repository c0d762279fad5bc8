#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The parts of an OOXML package (a ZIP archive), held in memory in archive order.
class XlsxPackage {
 public:
  // What the parts of a package may unpack to, together. Workbook templates are small; an
  // archive that unpacks to more is damaged or made to exhaust memory.
  static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{256} << 20;

  // False, with the reason in `error`, when the file cannot be read as a ZIP archive or
  // unpacks to more than kMaxUnpackedBytes.
  bool Load(const std::string& path, std::string* error);
  // The same for an archive held in memory; `error` names it `name`.
  bool LoadBuffer(const std::string& bytes, const std::string& name, std::string* error);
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
