#pragma once

class QWebEngineView;

// What the program's small embedded pages (the promotion strip, the document window's
// information strip) look like: no context menu, no frame and no scroll bars.
class TDocHostUIHandlerImpl {
 public:
  // Applies the settings to the view and to every page it loads from now on.
  void Install(QWebEngineView* view) const;
};
