/*
 * Draws the start-up pictures at run time with QPainter: each starts from a vertical gradient band
 * over a flat light colour, then gets the stacked-box mark and, on the splash and login pictures,
 * the name in white.
 */
#include "shell/ShellPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr QColor kTop(28, 86, 150);
constexpr QColor kBottom(232, 240, 250);

void PaintBoxes(QPainter& painter, int left, int top, int size) {
  // Three stacked boxes: the warehouse mark of the program.
  painter.setPen(QPen(QColor(255, 255, 255), 2));
  painter.setBrush(QColor(255, 196, 64));
  painter.drawRect(left, top + size, size, size);
  painter.drawRect(left + size, top + size, size, size);
  // With size 40 at (40, 70): two boxes side by side from y 110 to 150, and the top one at x 60 to
  // 100, centred over them.
  painter.drawRect(left + size / 2, top, size, size);
}

QPixmap Gradient(int width, int height, int bandHeight) {
  QPixmap picture(width, height);
  QPainter painter(&picture);
  // The band runs from y 0 to bandHeight; AboutPicture passes its full height, so the flat part
  // below is empty.
  QLinearGradient band(0, 0, 0, bandHeight);
  band.setColorAt(0, kTop.lighter(115));
  band.setColorAt(1, kTop);
  painter.fillRect(0, 0, width, bandHeight, band);
  painter.fillRect(0, bandHeight, width, height - bandHeight, kBottom);
  return picture;
}

void PaintName(QPainter& painter, int left, int top, int pixelSize) {
  QFont font = painter.font();
  font.setPixelSize(pixelSize);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  // The y given is the text's baseline, not its top.
  painter.drawText(left, top, QString::fromUtf8("Vantry 库存管理"));
}

}  // namespace

QPixmap SplashPicture() {
  QPixmap picture = Gradient(480, 300, 236);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintBoxes(painter, 40, 70, 40);
  PaintName(painter, 170, 130, 34);
  QFont font = painter.font();
  font.setPixelSize(14);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(172, 160, QString::fromUtf8("入库 · 出库 · 库存 · 报表"));
  return picture;
}

QPixmap LoginPicture() {
  QPixmap picture = Gradient(600, 400, 110);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintBoxes(painter, 30, 22, 32);
  PaintName(painter, 140, 68, 30);
  return picture;
}

QPixmap AboutPicture() {
  QPixmap picture = Gradient(180, 344, 344);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintBoxes(painter, 42, 120, 48);
  return picture;
}
