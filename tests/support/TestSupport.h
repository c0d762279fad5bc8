#pragma once

#include <string>

namespace vtest {

// A fresh private folder that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // With a trailing "/".
  const std::string& Path() const { return m_Path; }
  std::string File(const std::string& name) const { return m_Path + name; }

 private:
  std::string m_Path;
};

// A folder that holds only `bytes` (a small filesystem of its own mounted on it) or that
// refuses every write, for as long as the object lives. Mounting needs the right to mount;
// without it a read-only folder is one without write permission (which binds only a user
// who is not root), and Usable() tells whether the folder is what was asked for.
class LimitedFolder {
 public:
  enum Kind { kSmall, kReadOnly };
  LimitedFolder(const std::string& folder, Kind kind, size_t bytes = 1 << 20);
  ~LimitedFolder();
  LimitedFolder(const LimitedFolder&) = delete;
  LimitedFolder& operator=(const LimitedFolder&) = delete;

  bool Usable() const { return m_Mounted || m_Protected; }

 private:
  std::string m_Folder;
  bool m_Mounted = false;
  bool m_Protected = false;
};
// Things that may stand where a program reads a file whole.
enum class NotAFile { kFolder, kPipe, kLinkToDevZero };
inline constexpr NotAFile kNotAFileKinds[] = {NotAFile::kFolder, NotAFile::kPipe,
                                              NotAFile::kLinkToDevZero};
const char* NotAFileName(NotAFile kind);
// Puts a folder, a named pipe with no writer, or a link to /dev/zero at `path`.
void MakeNotAFile(const std::string& path, NotAFile kind);
// Whether `path` is still that kind of thing: nothing was written over it.
bool IsStillNotAFile(const std::string& path, NotAFile kind);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// A file of the source tree, by its path relative to the repository root.
std::string SourcePath(const std::string& relative);

}  // namespace vtest
