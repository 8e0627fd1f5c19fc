#pragma once

#include <QPainter>
#include <QRectF>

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

}  // namespace marlowen
