#pragma once

#include <functional>
#include <string>

struct zip;

namespace Platform {

// One ZIP archive, opened either to write or to read: create an archive, add files from disk
// under entry names, close; or open an archive, extract an entry to a file, close. Every
// operation reports failure with its reason alone: the caller knows which file it concerns
// and names it once. An archive still open when the object goes is discarded (a created one
// is not written).
class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // A new, empty archive that Close writes to `path`, replacing a file of that name.
  bool Create(const std::string& path, std::string* error);
  // Adds the file as an entry compressed with deflate at its fastest level (a database
  // archive is hardly smaller at the strongest level, and takes twice as long). The file is
  // read when the archive is closed, so it must stay in place until then.
  bool AddFile(const std::string& file, const std::string& entryName, std::string* error);
  // An existing archive, read-only; fails when the file is no ZIP archive.
  bool Open(const std::string& path, std::string* error);
  // Number of entries of the open archive.
  long long EntryCount() const;
  // Name of an entry of the open archive; empty when it has no such entry.
  std::string EntryName(long long index) const;
  // Uncompressed size of an entry of the open archive; -1 when it has no such entry.
  long long EntrySize(long long index) const;
  // CRC-32 of an entry's uncompressed bytes as the archive records it; -1 when it has no
  // such entry or records none.
  long long EntryCrc(long long index) const;
  // Hands the entry's content to `sink` piece by piece, in order, never more than the size
  // the archive declares for it: an entry that unpacks to more fails with kTooLarge once
  // its declared size is passed, so a forged size cannot make it write without end. `sink`
  // returns false to stop (kStopped). 0 when the whole entry was read and its checksum is
  // right.
  using Sink = std::function<bool(const char* data, size_t size)>;
  int ReadEntry(long long index, const Sink& sink, std::string* error);
  // Writes the entry's content to `target` (created or truncated) and flushes it to disk.
  // 0 on success; otherwise an error code (kWriteFailed when the target could not be
  // written), and `target` is removed.
  int ExtractEntry(long long index, const std::string& target, std::string* error);
  // Writes a created archive (false when it cannot be written completely) or ends reading.
  bool Close(std::string* error);
  // Called while Close writes a created archive with the part done, from 0 to 1.
  void SetProgress(std::function<void(double)> progress) { m_Progress = std::move(progress); }

  // libzip's text for one of its error codes.
  static std::string ErrorText(int code);

  static constexpr int kNoArchive = 1;
  static constexpr int kNoEntry = 2;
  static constexpr int kReadFailed = 3;
  static constexpr int kWriteFailed = 4;
  static constexpr int kTooLarge = 5;
  static constexpr int kStopped = 6;
  // The entry ends before the size the archive declares for it.
  static constexpr int kEndsEarly = 7;

 private:
  zip* m_Archive = nullptr;
  std::function<void(double)> m_Progress;
};

}  // namespace Platform
