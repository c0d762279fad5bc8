#pragma once

#include <string>
#include <vector>

class THtml;

// Placeholder names and their values, in the order they are passed to the engines.
struct TValuePairs {
  std::vector<std::string> names;
  std::vector<std::string> values;
  void Add(const std::string& name, const std::string& value) {
    names.push_back(name);
    values.push_back(value);
  }
  int Count() const { return static_cast<int>(names.size()); }
};

// Values and files shared by the prints and exports of documents and lists.

// The language text of the key with "%s" replaced by the detail; the detail alone when
// no language file is loaded.
std::string Described(const std::string& key, const std::string& detail);

// A count, price or money with the configured number of decimals.
std::string PrintNumber(double value);
// A date value as "yyyy-mm-dd", without its time.
std::string PrintDate(double date);
// "yyyy-mm-dd HH:MM:SS", as the list prints show the time they were made.
std::string PrintDateTime(double value);
// A money amount in Chinese capital words. The amount is rounded to whole fen and kept in
// 64 bits with its sign; the empty text when it is beyond 64 bits of fen.
std::string MoneyInWords(double money);
// The name of the business that uses the program, printed in every header: the key
// "CompanyName" of section "Other" of GlobalConfig.ini; empty when it is not set.
std::string UserCompanyName();

// The name with "/", "\" and control characters replaced by "_", so that it names one
// file inside its folder; "_" for a name that is empty or only dots.
std::string SafeFileName(const std::string& name);
// The page of a print in the temporary folder: prefix + the safe name + ".htm" (the
// browser engine takes the extension for HTML).
std::string PrintFilePath(const std::string& prefix, const std::string& name);
// A new workbook of the program folder's "Exports/" (made when missing): the safe name,
// the current local time as "_yyyymmddHHMMss", a counter ("_2", "_3", ...) when that name
// is taken, and ".xlsx". The file is made empty to take its name, so no export replaces
// another. Exports stay there after the program ends, unlike the temporary folder. Empty,
// with an error box, when the folder or the file cannot be made.
std::string ExportFilePath(const std::string& name);
// Completes the page and writes it to the path in the temporary folder (made again when
// missing). A page that would pass THtml's largest page is refused (RefusePage) without a
// word here: the preview says why it shows nothing. On any other failure an error box says
// what failed (the template that could not be read, the folder, or the file that could not
// be written). False when no page was written.
bool SavePrintPage(THtml& html, const std::string& templatePath, const std::string& path);
// SavePrintPage, for a print that goes to the preview: the path to show, that of the page
// written or refused; empty when the page failed otherwise.
std::string SavePreviewPage(THtml& html, const std::string& templatePath, const std::string& path);

// A page too large to be written: no page stands at its path (an older one there is
// removed), and the path is kept as refused, with the template that made the page, until a
// page is written there again. Window thread only.
void RefusePage(const std::string& path, const std::string& templatePath);
// The template of the page refused at the path; empty when the page there was not refused.
std::string RefusedPageTemplate(const std::string& path);
