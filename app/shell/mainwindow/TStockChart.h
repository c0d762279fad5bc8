#pragma once

#include <QWidget>

// The stock chart of the goods panel: one horizontal bar stacked to 100 %, the warning level
// in the first colour and the stock above it in the second.
class TStockChart : public QWidget {
 public:
  explicit TStockChart(QWidget* parent = nullptr);

  // The warning level is raised to 0.5 when lower; the second value is stock minus level.
  void SetValues(double warnLevel, double stock);
  double WarnValue() const { return m_Warn; }
  double StockValue() const { return m_Rest; }
  // The share of the bar the first value takes (0..1): values at or below zero take none.
  static double WarnShare(double warn, double rest);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double m_Warn = 0.5;
  double m_Rest = 0;
};
