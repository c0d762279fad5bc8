#pragma once

#include <QEvent>

// The document window's promotion news as an event type (QEvent::User + the offset from
// WM_APP), posted to itself.
constexpr QEvent::Type WM_ADVISE_READY = QEvent::Type(QEvent::User + 0x1A4);

// A window message with its two parameters.
class TWindowMessage : public QEvent {
 public:
  TWindowMessage(QEvent::Type type, long long wParam, long long lParam)
      : QEvent(type), m_WParam(wParam), m_LParam(lParam) {}
  long long m_WParam;
  long long m_LParam;
};
