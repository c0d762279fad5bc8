#pragma once

#include <functional>
#include <string>

class QWidget;

// Shows a written print page in the preview above the owner. The windows that print hold
// one: ShowPrintPreview, unless a test puts its own in its place.
using PreviewShower = std::function<void(const std::string& path, QWidget* owner)>;
