/*
 * Wraps libzip to write a ZIP archive from files on disk, or to read one entry at a time, holding
 * one zip_t in m_Archive between Create or Open and Close. Writing is deferred: AddFile only
 * records a source and its compression, and zip_close inside Close reads the files, writes the
 * archive and reports progress through m_Progress. Reading streams each entry to a Sink while
 * checking it against its declared size, and ExtractEntry runs ReadEntry with a Sink that writes
 * to a file. ZipReason turns libzip failures into user text, sending system errors to SystemReason
 * and libzip's own codes to a language key.
 */
#include "ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "PlatformText.h"

namespace Platform {

namespace {

// Callers may pass a null error when they do not want the text.
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Writes every byte despite short writes and retries after a signal interrupts. Returns 0, or the
// errno of the failing write, which ExtractEntry later turns into text.
int WriteTo(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

// The entry's statistics when the archive holds the entry and knows the `wanted` ones.
bool StatEntry(zip_t* archive, long long index, zip_uint64_t wanted, zip_stat_t* stat) {
  // Cleared first, so the caller's stat is defined even when the index is out of range or no
  // archive is open.
  zip_stat_init(stat);
  return archive && index >= 0 &&
         zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, stat) == 0 &&
         (stat->valid & wanted) == wanted;
}

// The language key of a failure of libzip that is not the system's.
const char* ZipReasonKey(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_MULTIDISK:
      return "Zip_NotArchive";
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "Zip_Encrypted";
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
      return "Zip_NotSupported";
    case ZIP_ER_OPNOTSUPP:
      return "Zip_NotAFile";
    // libzip tells a missing archive by a code of its own, without the system's.
    case ZIP_ER_NOENT:
      return "Sys_NotFound";
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
      return "Zip_Damaged";
    default:
      return "Zip_Other";
  }
}

// libzip's account of a failure as the user reads it: a failure of the system in the words
// for its errno value, any other in those for libzip's code; libzip's words as detail.
std::string ZipReason(zip_error_t* error) {
  const std::string words = zip_error_strerror(error);
  // A system-type error with code 0 has no errno to explain, so it falls through to libzip's own
  // code.
  if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
    return SystemReason(zip_error_code_system(error), words);
  return Reason(ZipReasonKey(zip_error_code_zip(error)), words);
}

// Builds a zip_error_t from the bare code that zip_open gives back, so both kinds of failure share
// the mapping above.
std::string ZipReason(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = ZipReason(&error);
  zip_error_fini(&error);
  return text;
}

// The state pointer is the address of m_Progress passed in Close. It is cast back and called with
// the fraction done.
void ReportProgress(zip_t*, double done, void* progress) {
  (*static_cast<std::function<void(double)>*>(progress))(done);
}

}  // namespace

// Unlike ZipReason, gives libzip's own words without mapping them to a language key.
std::string ZipArchive::ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

ZipArchive::~ZipArchive() {
  // zip_discard frees the archive without writing it.
  if (m_Archive) zip_discard(m_Archive);
}

bool ZipArchive::Create(const std::string& path, std::string* error) {
  // Any previous archive is dropped unwritten. On failure m_Archive ends null, so later calls
  // report that no archive is open.
  if (m_Archive) zip_discard(m_Archive);
  int code = 0;
  // ZIP_TRUNCATE makes an existing file at path start empty instead of being added to.
  m_Archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!m_Archive) SetError(error, ZipReason(code));
  return m_Archive != nullptr;
}

bool ZipArchive::AddFile(const std::string& file, const std::string& entryName,
                         std::string* error) {
  if (!m_Archive) {
    SetError(error, "no archive is open");
    return false;
  }
  // Start 0 and length -1 take the whole file; libzip reads it only during zip_close.
  zip_source_t* source = zip_source_file(m_Archive, file.c_str(), 0, -1);
  if (!source) {
    SetError(error, ZipReason(zip_get_error(m_Archive)));
    return false;
  }
  const zip_int64_t index =
      zip_file_add(m_Archive, entryName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    SetError(error, ZipReason(zip_get_error(m_Archive)));
    // libzip takes ownership of the source only when zip_file_add succeeds, so it is freed here
    // and not after the later failure.
    zip_source_free(source);
    return false;
  }
  // Level 1 is deflate's fastest level.
  if (zip_set_file_compression(m_Archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) !=
      0) {
    SetError(error, ZipReason(zip_get_error(m_Archive)));
    return false;
  }
  return true;
}

bool ZipArchive::Open(const std::string& path, std::string* error) {
  if (m_Archive) zip_discard(m_Archive);
  // Cleared at once, so a failed Open leaves no earlier archive in use.
  m_Archive = nullptr;
  // libzip tells a folder only as an operation it does not support.
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    SetError(error, SystemReason(EISDIR));
    return false;
  }
  int code = 0;
  // ZIP_CHECKCONS makes libzip check the archive's consistency at open, so a damaged directory
  // fails here.
  m_Archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!m_Archive) SetError(error, ZipReason(code));
  return m_Archive != nullptr;
}

long long ZipArchive::EntryCount() const {
  return m_Archive ? zip_get_num_entries(m_Archive, 0) : 0;
}

std::string ZipArchive::EntryName(long long index) const {
  const char* name = m_Archive && index >= 0
                         ? zip_get_name(m_Archive, static_cast<zip_uint64_t>(index), 0)
                         : nullptr;
  return name ? name : "";
}

long long ZipArchive::EntrySize(long long index) const {
  zip_stat_t stat;
  // The size must be marked valid as well. A bad index gives -1, which ReadEntry treats as no
  // entry.
  return StatEntry(m_Archive, index, ZIP_STAT_SIZE, &stat) ? static_cast<long long>(stat.size) : -1;
}

long long ZipArchive::EntryCrc(long long index) const {
  zip_stat_t stat;
  return StatEntry(m_Archive, index, ZIP_STAT_CRC, &stat) ? static_cast<long long>(stat.crc) : -1;
}

int ZipArchive::ReadEntry(long long index, const Sink& sink, std::string* error) {
  // -1 covers both no archive and a bad index; the message and the code below tell the two apart.
  const long long declared = EntrySize(index);
  if (!m_Archive || declared < 0) {
    SetError(error, m_Archive ? "the archive has no entry " + std::to_string(index)
                              : "no archive is open");
    return m_Archive ? kNoEntry : kNoArchive;
  }
  zip_file_t* file = zip_fopen_index(m_Archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    SetError(error, ZipReason(zip_get_error(m_Archive)));
    return kReadFailed;
  }
  // Each zip_fread asks for at most 256 KiB, held on the stack.
  std::array<char, 256 * 1024> buffer;
  const auto size = static_cast<zip_uint64_t>(declared);
  zip_uint64_t total = 0;
  int result = 0;
  for (;;) {
    // One byte more than is left to be read shows an entry that is longer than declared;
    // at its end libzip checks the entry's checksum.
    const zip_uint64_t wanted = std::min<zip_uint64_t>(buffer.size(), size - total + 1);
    const zip_int64_t read = zip_fread(file, buffer.data(), wanted);
    if (read < 0) {
      SetError(error, ZipReason(zip_file_get_error(file)));
      result = kReadFailed;
      break;
    }
    // Zero bytes marks the end of the data. Whether that matches the declared size is checked
    // after the loop.
    if (read == 0) break;
    total += static_cast<zip_uint64_t>(read);
    if (total > size) {
      SetError(error, "the entry unpacks to more than the " + std::to_string(size) +
                          " bytes the archive declares for it");
      result = kTooLarge;
      break;
    }
    if (!sink(buffer.data(), static_cast<size_t>(read))) {
      result = kStopped;
      break;
    }
  }
  // Closed on every path out of the loop, before the size check.
  zip_fclose(file);
  // Checked only when nothing else failed, so an earlier error keeps its own text.
  if (result == 0 && total != size) {
    SetError(error, "the entry ends early");
    result = kEndsEarly;
  }
  return result;
}

int ZipArchive::ExtractEntry(long long index, const std::string& target, std::string* error) {
  // No archive or no such entry: reported without making the target.
  if (EntrySize(index) < 0) return ReadEntry(index, nullptr, error);
  // A new file gets mode 0600, owner only. O_TRUNC empties an existing one.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetError(error, SystemReason(errno));
    return kWriteFailed;
  }
  int written = 0;
  // The sink stores WriteTo's errno in written and returns false on failure, which makes ReadEntry
  // stop with kStopped.
  int result = ReadEntry(
      index,
      [fd, &written](const char* data, size_t size) {
        written = WriteTo(fd, data, size);
        return written == 0;
      },
      error);
  // A failed write replaces kStopped, which carries no text, with kWriteFailed and the system's
  // reason.
  if (written != 0) {
    SetError(error, SystemReason(written));
    result = kWriteFailed;
  }
  // fsync runs only after a complete read, so a result of 0 means the content is on disk.
  if (result == 0 && ::fsync(fd) != 0) {
    SetError(error, SystemReason(errno));
    result = kWriteFailed;
  }
  // The descriptor is always closed. A close failure counts only when nothing failed before it, so
  // the first reason is kept.
  if (::close(fd) != 0 && result == 0) {
    SetError(error, SystemReason(errno));
    result = kWriteFailed;
  }
  // Any failure leaves no partial target behind.
  if (result != 0) std::remove(target.c_str());
  return result;
}

bool ZipArchive::Close(std::string* error) {
  if (!m_Archive) return true;
  zip_t* archive = m_Archive;
  // Cleared before zip_close, so the object ends closed whatever the outcome and the destructor
  // has nothing left to do.
  m_Archive = nullptr;
  if (m_Progress)
    zip_register_progress_callback_with_state(archive, 0.01, ReportProgress, nullptr, &m_Progress);
  if (zip_close(archive) == 0) return true;
  SetError(error, ZipReason(zip_get_error(archive)));
  // A failed zip_close leaves the archive allocated, so it is discarded here without being
  // written.
  zip_discard(archive);
  return false;
}

}  // namespace Platform
