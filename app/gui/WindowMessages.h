#pragma once

#include <QEvent>

// The window messages of the main window as event types (QEvent::User + the offset from
// WM_APP).
constexpr QEvent::Type WM_KEYAGENT_CHAR = QEvent::Type(QEvent::User + 0x190);
constexpr QEvent::Type WM_REFRESH_VIEWS = QEvent::Type(QEvent::User + 0x192);
constexpr QEvent::Type WM_LOCATE_ITEM = QEvent::Type(QEvent::User + 0x194);
constexpr QEvent::Type WM_ADVISE_READY = QEvent::Type(QEvent::User + 0x1A4);

// A window message with its two parameters.
class TWindowMessage : public QEvent {
 public:
  TWindowMessage(QEvent::Type type, long long wParam, long long lParam)
      : QEvent(type), m_WParam(wParam), m_LParam(lParam) {}
  long long m_WParam;
  long long m_LParam;
};
