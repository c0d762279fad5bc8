/*
 * Passes each export notice to the shower the program has set, and without one writes the
 * message's text and its detail line to standard error.
 */
#include "printing/ExportNotice.h"

#include <iostream>

#include "TGlobal.h"

namespace {

// A function-local static, so the shower exists from its first use and stays empty until SetShower
// is called.
TExportNotice::TShower& Shower() {
  static TExportNotice::TShower shower;
  return shower;
}

}  // namespace

void TExportNotice::Show(int messageId, const std::string& detail) {
  if (Shower()) {
    Shower()(messageId, detail);
    return;
  }
  std::cerr << g.GetMessageInfo(messageId) << '\n' << detail << '\n';
}

TExportNotice::TShower TExportNotice::SetShower(TShower shower) {
  TShower previous = std::move(Shower());
  Shower() = std::move(shower);
  return previous;
}
