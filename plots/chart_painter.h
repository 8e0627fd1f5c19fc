#pragma once

#include <QPainter>
#include <QRectF>
#include <vector>

#include "plots/chart.h"

namespace marlowen {

// Draws `chart` into `area` of `painter`'s device in the painter's own
// coordinates, which count as pixels: white background, title and subtitle
// on top, the legend in a column to the right of the plot area (so that it
// never covers a curve), axes with ticks and labels, bands, reference marks,
// then the series. Text sizes follow the area's size (a 960 x 600 area gets
// a 13-pixel legend). Each series' line is drawn as one polyline per stretch
// of finite points and nothing else is drawn as a polyline, so a drawing's
// polylines are its curves. Leaves the painter's state as it found it.
void paintChart(QPainter& painter, const Chart& chart, const QRectF& area);

// Where paintChart puts the parts of `chart` when it draws into `area`: the
// plot area, the values its axes run between, and each row of the legend
// with the series it stands for (an index into chart.series; none for a
// band or the marks). Needs a QGuiApplication, as drawing does.
struct ChartGeometry {
  QRectF plot;
  double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;
  struct LegendRow {
    QRectF area;
    std::optional<std::size_t> series;
  };
  std::vector<LegendRow> legend;
};
ChartGeometry chartGeometry(const Chart& chart, const QRectF& area);

}  // namespace marlowen
