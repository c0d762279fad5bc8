#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "RegularFile.h"
#include "TextEncoding.h"

namespace Platform {
namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// The section name of a "[name]" line.
std::optional<std::string> SectionName(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

bool IsComment(const std::string& line) {
  const std::string t = Trim(line);
  return t.empty() || t[0] == ';' || t[0] == '#';
}

// Key and value of a "key=value" line.
bool SplitEntry(const std::string& line, std::string& key, std::string& value) {
  if (IsComment(line)) return false;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty();
}

const char kBom[] = "\xEF\xBB\xBF";

// A line break inside a section, key or value would end its line early and write what
// follows as lines of their own: new sections and keys.
bool HoldsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

namespace {

// The file that the calling thread loads now, if any.
thread_local const TIniFile* t_loading = nullptr;

// Marks the file as loading on this thread while the object lives.
class LoadingMark {
 public:
  explicit LoadingMark(const TIniFile* file) : m_Outer(std::exchange(t_loading, file)) {}
  ~LoadingMark() { t_loading = m_Outer; }
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;

 private:
  const TIniFile* m_Outer;
};

}  // namespace

TIniFile::TIniFile(std::string path) : m_Path(std::move(path)) {}

std::shared_ptr<const TIniFile::Parsed> TIniFile::Load() const {
  FileStamp stamp;
  struct stat st {};
  if (::stat(m_Path.c_str(), &st) == 0) {
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
  }
  // A read of the file that its own load asks for (the language file that words why it
  // cannot be read) finds it empty instead of waiting on itself.
  if (t_loading == this) return std::make_shared<Parsed>();
  std::lock_guard<std::mutex> lock(m_CacheMutex);
  if (m_Cache && stamp == m_CacheStamp) return m_Cache;
  auto parsed = std::make_shared<Parsed>();
  {
    const LoadingMark loading(this);
    LoadLines(parsed->lines, &parsed->eol, &parsed->error);
  }
  std::string section;
  for (const auto& line : parsed->lines) {
    if (auto name = SectionName(line)) {
      section = Lower(*name);
      continue;
    }
    std::string k, v;
    if (!SplitEntry(line, k, v)) continue;
    // The first of repeated keys wins, as a top-down search would find it.
    parsed->values[section].emplace(Lower(k), v);
    parsed->keys[section].push_back(k);
  }
  // File times are coarse: a file changed within the last second may change again without
  // a new stamp, so it is read afresh until it has been quiet for a while.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = now.tv_sec - stamp.seconds > 1;
  m_Cache = settled ? parsed : nullptr;
  m_CacheStamp = stamp;
  return parsed;
}

bool TIniFile::LoadLines(std::vector<std::string>& lines, std::string* eol,
                         std::string* error) const {
  lines.clear();
  std::string content;
  const TFileRead read = ReadRegularFile(m_Path, kMaxFileBytes, content, error);
  if (read == TFileRead::kRefused) return false;
  if (content.compare(0, 3, kBom) == 0) content.erase(0, 3);
  content = DecodeUtf8OrGbk(content);
  if (eol) *eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

bool TIniFile::StoreLines(const std::vector<std::string>& lines, const std::string& eol) const {
  // The renamed file replaces the original whatever the original's permissions, so a
  // read-only file is refused here (a write to it fails, as it always did), and the new
  // file gets the original's mode: GlobalConfig.ini carries keys and may be private.
  mode_t mode = 0644;
  struct stat original {};
  if (::stat(m_Path.c_str(), &original) == 0) {
    if ((original.st_mode & 0222) == 0 || ::access(m_Path.c_str(), W_OK) != 0) return false;
    mode = original.st_mode & 07777;
  }
  std::string text;
  for (const auto& line : lines) text += line + eol;
  // Write a sibling file and rename it over the original, so a failed write never leaves
  // a half-written configuration behind.
  const std::string tmp = m_Path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = ::fchmod(fd, mode) == 0;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) written = false;
  if (!written) {
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), m_Path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const auto parsed = Load();
  const auto inSection = parsed->values.find(Lower(section));
  if (inSection == parsed->values.end()) return defaultValue;
  const auto value = inSection->second.find(Lower(key));
  return value == inSection->second.end() ? defaultValue : value->second;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  const std::string text = ReadString(section, key, "");
  if (text.empty()) return defaultValue;
  size_t pos = 0;
  if (text[0] == '-' || text[0] == '+') pos = 1;
  if (pos == text.size()) return defaultValue;
  for (size_t i = pos; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return defaultValue;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<int>(v);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const std::string marker = "\x01missing\x01";
  return ReadString(section, key, marker) != marker;
}

std::string TIniFile::ReadError() const { return Load()->error; }

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  const auto parsed = Load();
  const auto keys = parsed->keys.find(Lower(section));
  return keys == parsed->keys.end() ? std::vector<std::string>() : keys->second;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) return false;
  std::string eol = "\n";
  std::vector<std::string> lines;
  // What was not read cannot be kept: writing would replace it with this one line.
  if (!LoadLines(lines, &eol, nullptr)) return false;
  const std::string entry = key + "=" + value;
  bool inSection = false;
  std::optional<size_t> sectionEnd;  // index after the last entry of the section
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionName(lines[i])) {
      if (inSection) break;
      inSection = SameText(*name, section);
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    std::string k, v;
    if (SplitEntry(lines[i], k, v)) {
      if (SameText(k, key)) {
        lines[i] = entry;
        return StoreLines(lines, eol);
      }
      sectionEnd = i + 1;
    }
  }
  if (sectionEnd) {
    lines.insert(lines.begin() + static_cast<long>(*sectionEnd), entry);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(entry);
  }
  return StoreLines(lines, eol);
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

}  // namespace Platform
