/*
 * Draws a bar split in two: the warning level on the left in red and the stock above it on the
 * right in green, sized by WarnShare.
 */
#include "shell/mainwindow/TStockChart.h"

#include <QPainter>
#include <algorithm>

TStockChart::TStockChart(QWidget* parent) : QWidget(parent) { setObjectName("storagePicChart"); }

void TStockChart::SetValues(double warnLevel, double stock) {
  // Example: warning 0 and stock 10 give a level of 0.5 and a rest of 9.5.
  m_Warn = std::max(warnLevel, 0.5);
  m_Rest = stock - m_Warn;
  update();
}

double TStockChart::WarnShare(double warn, double rest) {
  const double first = std::max(warn, 0.0);
  const double second = std::max(rest, 0.0);
  // A stock at or below the warning level leaves the whole bar to the warning colour.
  if (second <= 0) return first > 0 ? 1.0 : 0.0;
  // Example: warning 2 and rest 6 give 2 / 8 = 0.25 of the bar.
  return first / (first + second);
}

void TStockChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The bar keeps 1 pixel of margin at the sides and 4 at the top and bottom.
  const QRectF bar = QRectF(rect()).adjusted(1, 4, -1, -4);
  const double share = WarnShare(m_Warn, m_Rest);
  const QRectF warn(bar.left(), bar.top(), bar.width() * share, bar.height());
  // The rest starts where the warning part ends and fills the remaining width.
  const QRectF rest(warn.right(), bar.top(), bar.width() - warn.width(), bar.height());
  painter.fillRect(warn, QColor(0xd9, 0x53, 0x4f));
  painter.fillRect(rest, QColor(0x5c, 0xb8, 0x5c));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(bar);
}
