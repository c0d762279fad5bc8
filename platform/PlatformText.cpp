/*
 * Turns language keys into texts: SetTextSource installs the lookup, Message falls back to a given
 * text when the lookup finds none and fills in %1 to %9, and Reason and SystemReason put a
 * failure's details after the wording of a key chosen by errno.
 */
#include "PlatformText.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace Platform {
namespace {

std::atomic<TextSource> s_source{nullptr};

std::string Fill(const std::string& text, const std::vector<std::string>& args) {
  std::string filled;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool mark = text[i] == '%' && i + 1 < text.size() &&
                      std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
    // One digit only: "%1" is args[0], so "%12" is args[0] then "2"; "%0" wraps to a huge index
    // and, like a mark past the arguments, stays as written. With args {"a","b"}, "%2 of %3" gives
    // "b of %3".
    const size_t index = mark ? static_cast<size_t>(text[i + 1] - '1') : args.size();
    if (index < args.size()) {
      filled += args[index];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

// The language key of each system failure the backups and restores meet.
const char* SystemReasonKey(int errnum) {
  switch (errnum) {
    case ENOSPC:
    case EDQUOT:
      return "Sys_NoSpace";
    case ENOTDIR:
      return "Sys_NotADirectory";
    case EISDIR:
      return "Sys_IsADirectory";
    case EOPNOTSUPP:
    case ENOSYS:
      return "Sys_NotSupported";
    case EACCES:
    case EPERM:
      return "Sys_NoPermission";
    case EROFS:
      return "Sys_ReadOnlyDisk";
    case ENOENT:
      return "Sys_NotFound";
    case EIO:
      return "Sys_DiskFault";
    case ENAMETOOLONG:
      return "Sys_NameTooLong";
    default:
      return "Sys_Other";
  }
}

}  // namespace

void SetTextSource(TextSource source) { s_source = source; }

std::string Message(const std::string& key, const std::string& fallback,
                    const std::vector<std::string>& args) {
  // Read once, so the null check and the call use the same source.
  const TextSource source = s_source;
  const std::string wording = source != nullptr ? source(key) : std::string();
  return Fill(wording.empty() ? fallback : wording, args);
}

}  // namespace Platform

namespace Platform {

std::string Reason(const std::string& key, const std::string& words) {
  const std::string reason = Message(key, "");
  if (reason.empty()) return words;
  // With reason "No space" and words "disk full", the default pattern gives "No space (disk
  // full)".
  return Message("Reason_Detail", "%1 (%2)", {reason, words});
}

std::string SystemReason(int errnum, const std::string& words) {
  return Reason(SystemReasonKey(errnum), words.empty() ? std::strerror(errnum) : words);
}

}  // namespace Platform
