// Fuzz target: the HTML template engine with values. The bytes up to the first 0xFF are the
// template; each piece after a further 0xFF is a value. Every value is put into rows and the
// page between the marks 0x01 and 0x02 (which the template cannot hold), so the page shows
// where each value stands: each stretch between the marks must be a value exactly as it was
// put in, never changed by a later substitution.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzInputFile.h"
#include "printing/THtml.h"

namespace {

std::vector<std::string> Pieces(const std::string& bytes) {
  std::vector<std::string> pieces(1);
  for (const char c : bytes) {
    if (c == '\xFF') {
      pieces.emplace_back();
    } else if (c != '\x01' && c != '\x02') {
      pieces.back() += c;
    }
  }
  return pieces;
}

// Each value of the page between its marks is one that was put in.
bool ValuesStandWhole(const std::string& page, const std::set<std::string>& values) {
  size_t at = 0;
  while ((at = page.find_first_of("\x01\x02", at)) != std::string::npos) {
    if (page[at] == '\x02') return false;
    const size_t end = page.find_first_of("\x01\x02", at + 1);
    if (end == std::string::npos || page[end] != '\x02') return false;
    if (values.count(page.substr(at, end + 1 - at)) == 0) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> pieces =
      Pieces(std::string(reinterpret_cast<const char*>(data), size));
  const std::string path = FuzzInputFile::Write(reinterpret_cast<const uint8_t*>(pieces[0].data()),
                                                pieces[0].size(), "template.htm");
  if (path.empty()) return 0;
  std::vector<std::string> values;
  for (size_t i = 1; i < pieces.size(); ++i) values.push_back("\x01" + pieces[i] + "\x02");
  while (values.size() < 4) values.push_back("\x01[$Name][$Title][$Records][$TDCellClass]\x02");
  std::set<std::string> expected;
  for (const std::string& value : values) expected.insert(THtml::EscapeHtml(value));

  THtml html(path);
  const std::string rowNames[] = {"[$Name]", "[$Count]"};
  const std::string pageNames[] = {"[$Title]", "[$Note]"};
  std::string first[] = {values[0], values[1]};
  std::string second[] = {values[2], values[3]};
  html.AddRecord(rowNames, first, 2, 1);
  html.AddRecord(rowNames, second, 2, 2);
  html.SetValues(pageNames, values.data() + 1, 2);
  if (!ValuesStandWhole(html.GetHtml(), expected)) __builtin_trap();
  return 0;
}
