/*
 * Keeps fuzz inputs as files in one private temporary folder per process: a function-local static
 * Folder makes it on first use and removes it, with its contents, at exit. Path clears any old
 * file of that name and gives its path; Write then fills it with the bytes. Both give an empty
 * path when the folder could not be made.
 */
#include "FuzzInputFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class Folder {
 public:
  Folder() {
    const char* env = std::getenv("TMPDIR");
    std::string pattern =
        std::string(env != nullptr && *env != '\0' ? env : "/tmp") + "/vantry-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; on failure m_Path stays empty, the sign Path checks.
    if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern + "/";
  }
  ~Folder() {
    std::error_code error;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, error);
  }
  const std::string& Path() const { return m_Path; }

 private:
  std::string m_Path;
};

const Folder& TheFolder() {
  static const Folder folder;
  return folder;
}

}  // namespace

std::string FuzzInputFile::Path(const std::string& name) {
  if (TheFolder().Path().empty()) return {};
  const std::string path = TheFolder().Path() + name;
  std::error_code error;
  std::filesystem::remove(path, error);
  return path;
}

std::string FuzzInputFile::Write(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = Path(name);
  if (path.empty()) return {};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Empty when the file could not be opened or written.
  return out ? path : std::string();
}
