#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "PlatformText.h"

namespace Platform {
namespace {

TFileRead Refuse(const std::string& reason, std::string& bytes, std::string* error) {
  bytes.clear();
  if (error) *error = reason;
  return TFileRead::kRefused;
}

// Why something that is not a regular file is not read.
std::string KindReason(const std::string& path, mode_t mode) {
  if (S_ISDIR(mode)) return Message("File_IsFolder", "%1: is a folder, not a file", {path});
  if (S_ISFIFO(mode)) return Message("File_IsPipe", "%1: is a pipe, not a file", {path});
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return Message("File_IsDevice", "%1: is a device, not a file", {path});
  return Message("File_NotRegular", "%1: is not a regular file", {path});
}

std::string SizeReason(const std::string& path, std::uint64_t limit) {
  return Message("File_TooLarge", "%1: is larger than %2 bytes, more than such a file may hold",
                 {path, std::to_string(limit)});
}

// The system's own reason follows the program's words.
std::string SystemReason(const std::string& path, int error) {
  return Message("File_CannotRead", "%1: %2", {path, std::strerror(error)});
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_Fd(fd) {}
  ~FileDescriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_Fd; }

 private:
  int m_Fd;
};

}  // namespace

TFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& bytes,
                          std::string* error) {
  bytes.clear();
  struct stat st {};
  // Looked at before it is opened: opening a device may already act on it.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return TFileRead::kMissing;
    return Refuse(SystemReason(path, errno), bytes, error);
  }
  if (!S_ISREG(st.st_mode)) return Refuse(KindReason(path, st.st_mode), bytes, error);
  if (static_cast<std::uint64_t>(st.st_size) > limit)
    return Refuse(SizeReason(path, limit), bytes, error);
  // Not blocking: a pipe put in the file's place since the look above opens at once and is
  // refused below instead of waiting for a writer.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) {
    if (errno == ENOENT) return TFileRead::kMissing;
    return Refuse(SystemReason(path, errno), bytes, error);
  }
  if (::fstat(file.Get(), &st) != 0) return Refuse(SystemReason(path, errno), bytes, error);
  if (!S_ISREG(st.st_mode)) return Refuse(KindReason(path, st.st_mode), bytes, error);
  // The file may grow while it is read: at most one byte beyond the limit is taken, which
  // is enough to know that it is too large.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const std::uint64_t room = limit + 1 - bytes.size();
    const size_t want = room < sizeof buffer ? static_cast<size_t>(room) : sizeof buffer;
    const ssize_t n = ::read(file.Get(), buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refuse(SystemReason(path, errno), bytes, error);
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > limit) return Refuse(SizeReason(path, limit), bytes, error);
  }
  return TFileRead::kRead;
}

}  // namespace Platform
