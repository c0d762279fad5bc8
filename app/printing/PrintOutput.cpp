#include "printing/PrintOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "DateTime.h"
#include "Exceptions.h"
#include "LanguageText.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "TIniConfiguration.h"
#include "TextUtil.h"
#include "printing/THtml.h"

namespace {

// 2^63 fen: the first amount that no longer fits.
constexpr double kFenLimit = 9223372036854775808.0;

void ShowError(const std::string& key, const std::string& detail) {
  g.ShowException(QUOR::Exception(Described(key, detail)));
}

// Refused pages by path, with the template that made each.
std::map<std::string, std::string>& RefusedPages() {
  static std::map<std::string, std::string> refused;
  return refused;
}

}  // namespace

std::string Described(const std::string& key, const std::string& detail) {
  const std::string text = LanguageText(key);
  if (text.find("%s") == std::string::npos) return text.empty() ? detail : text + detail;
  return QUOR::TextUtil::ReplaceAll(text, "%s", detail);
}

std::string PrintNumber(double value) { return QUOR::TUtil::FormatDouble(value, -1); }

std::string PrintDate(double date) { return QUOR::DateTime::ToDateText(date); }

std::string PrintDateTime(double value) {
  const QUOR::DateParts p = QUOR::DateTime::Decode(value);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return text;
}

std::string MoneyInWords(double money) {
  const double fen = std::round(money * 100);
  if (!(std::fabs(fen) < kFenLimit)) return {};
  return QUOR::TUtil::ShowBigMoney(static_cast<int64_t>(fen));
}

std::string UserCompanyName() {
  return QUOR::TIniConfiguration(g.m_ConfigFile).GetStringValue("Other", "CompanyName");
}

std::string SafeFileName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) c = '_';
  }
  if (safe.find_first_not_of('.') == std::string::npos) return "_";
  return safe;
}

std::string PrintFilePath(const std::string& prefix, const std::string& name) {
  return g.m_TempFolder + prefix + SafeFileName(name) + ".htm";
}

std::string ExportFilePath(const std::string& name) {
  const std::string folder = g.m_AppPath + "Exports/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    ShowError("Export_FolderFailed", folder + " (" + error.message() + ")");
    return {};
  }
  const QUOR::DateParts p = QUOR::DateTime::Decode(QUOR::DateTime::Now());
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d%02d%02d%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  const std::string stem = folder + SafeFileName(name) + stamp;
  // The name is taken by making the file, so no two exports (of this program or another
  // on the same folder) ever share it; a later one in the same second gets a counter.
  for (int copy = 1;; ++copy) {
    const std::string path = stem + (copy > 1 ? "_" + std::to_string(copy) : "") + ".xlsx";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const int cause = errno;
    if (file >= 0) {
      close(file);
      return path;
    }
    if (cause != EEXIST) {
      ShowError("Export_FileFailed", path + " (" + std::strerror(cause) + ")");
      return {};
    }
  }
}

bool SavePrintPage(THtml& html, const std::string& templatePath, const std::string& path) {
  // Whatever became of an earlier page at the path, this one decides.
  RefusedPages().erase(path);
  if (!html.HasTemplate()) {
    ShowError("Print_TemplateFailed", templatePath);
    return false;
  }
  // Pages go into the temporary folder, made again when it went since the start.
  if (!g.EnsureTempFolder()) return false;
  errno = 0;
  if (html.SaveToFile(path)) return true;
  if (html.TooLarge()) {
    RefusePage(path, templatePath);
    return false;
  }
  const int cause = errno;
  ShowError("Print_WriteFailed",
            path + (cause ? " (" + std::string(std::strerror(cause)) + ")" : ""));
  return false;
}

std::string SavePreviewPage(THtml& html, const std::string& templatePath, const std::string& path) {
  if (SavePrintPage(html, templatePath, path) || !RefusedPageTemplate(path).empty()) return path;
  return {};
}

void RefusePage(const std::string& path, const std::string& templatePath) {
  // A page of an earlier print at the same path (the same document's number) would
  // otherwise be shown in place of the one refused.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  RefusedPages()[path] = templatePath;
}

std::string RefusedPageTemplate(const std::string& path) {
  const auto refused = RefusedPages().find(path);
  return refused == RefusedPages().end() ? std::string() : refused->second;
}
