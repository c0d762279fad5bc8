/*
 * Styles an embedded web view with no context menu, scroll bars switched off in its settings, and
 * no border.
 */
#include "gui/TDocHostUIHandlerImpl.h"

#include <QWebEngineSettings>
#include <QWebEngineView>

void TDocHostUIHandlerImpl::Install(QWebEngineView* view) const {
  view->setContextMenuPolicy(Qt::NoContextMenu);
  view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  view->setStyleSheet("border: none;");
}
