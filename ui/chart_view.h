#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include "plots/chart.h"

namespace marlowen {

// A widget that draws a chart with the report's painter, filling itself,
// and tells where the mouse points: at which value of the horizontal axis
// over the plot area, and which legend entry was clicked. It can draw a thin
// vertical line at one value of the horizontal axis (the read-out's point).
class ChartView : public QWidget {
 public:
  explicit ChartView(QWidget* parent = nullptr);

  void setChart(Chart chart);
  const Chart& chart() const { return chart_; }
  void setCursorValue(std::optional<double> x);

  // Called with the horizontal axis' value under the pointer while it moves
  // over the plot area, and with none when it leaves it.
  std::function<void(std::optional<double>)> onPointer;
  // Called with the series whose legend entry was clicked.
  std::function<void(std::size_t)> onLegendClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Chart chart_;
  std::optional<double> cursor_;
};

}  // namespace marlowen
