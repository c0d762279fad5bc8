#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

// What the warning about a page too large for the preview offers in its place, from the
// window that asked for the print: the caption of that window's export button, when it has
// one that puts out what the print holds, and the language key of the text that says how a
// narrower print is made there, when it can be narrowed.
struct TPrintAlternatives {
  QString exportButton;
  std::string narrowerKey;
};

// Shows a written print page in the preview above the owner. The windows that print hold
// one: ShowPrintPreview, unless a test puts its own in its place.
using PreviewShower = std::function<void(const std::string& path, QWidget* owner,
                                         const TPrintAlternatives& alternatives)>;
