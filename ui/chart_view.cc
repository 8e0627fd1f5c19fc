/*
 * Paints a stored chart over the whole widget and turns mouse positions back into axis values and
 * series numbers. No layout is kept: painting, pointer moves and clicks each work out the geometry
 * from the chart and the current size, so they still agree after a resize. Results leave through
 * two callbacks, either of which may be unset.
 */
#include "ui/chart_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "plots/chart_painter.h"

namespace marlowen {
namespace {

// A chart with nothing to lay out: the view stays blank.
bool empty(const Chart& chart) { return chart.series.empty() && chart.bands.empty(); }

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is held, and hovering would report
  // nothing.
  setMouseTracking(true);
  setMinimumSize(480, 300);
}

void ChartView::setChart(Chart chart) {
  chart_ = std::move(chart);
  update();
}

void ChartView::setCursorValue(std::optional<double> x) {
  cursor_ = x;
  update();
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area(rect());
  if (empty(chart_)) {
    painter.fillRect(area, Qt::white);
    return;
  }
  paintChart(painter, chart_, area);
  if (!cursor_) return;
  const ChartGeometry geometry = chartGeometry(chart_, area);
  // On an axis from -2 to 2 with a plot 400 wide, a cursor at 1 lies 3/4 along, 300 from the left
  // edge. mouseMoveEvent does the reverse.
  const double x = geometry.plot.left() +
                   (*cursor_ - geometry.xLow) / (geometry.xHigh - geometry.xLow) * geometry.plot.width();
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.0));
  painter.drawLine(QPointF(x, geometry.plot.top()), QPointF(x, geometry.plot.bottom()));
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  if (!onPointer || empty(chart_)) return;
  const ChartGeometry geometry = chartGeometry(chart_, QRectF(rect()));
  const QPointF at = event->position();
  if (!geometry.plot.contains(at)) {
    onPointer(std::nullopt);
    return;
  }
  onPointer(geometry.xLow + (at.x() - geometry.plot.left()) / geometry.plot.width() * (geometry.xHigh - geometry.xLow));
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (!onLegendClick || event->button() != Qt::LeftButton || empty(chart_)) return;
  for (const ChartGeometry::LegendRow& row : chartGeometry(chart_, QRectF(rect())).legend) {
    if (row.series && row.area.contains(event->position())) {
      onLegendClick(*row.series);
      return;
    }
  }
}

void ChartView::leaveEvent(QEvent*) {
  if (onPointer) onPointer(std::nullopt);
}

}  // namespace marlowen
