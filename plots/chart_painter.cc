/*
 * Draws a chart in two stages. A Layout first measures the texts and settles the fonts, the plot
 * rectangle, both axes and the legend; the draw functions then read it and change nothing in it.
 * paintChart calls them from back to front, so that the grid lies under the data and the frame and
 * texts lie on top. chartGeometry builds the same Layout without painting, so its rectangles come
 * from the same computation as the picture.
 */
#include "plots/chart_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "plots/axis_ticks.h"
#include "plots/chart_style.h"

namespace marlowen {
namespace {

// Shifts bind tighter than the mask: 0x336699 gives 0x33, 0x66 and 0x99. Alpha runs from 0, clear,
// to 255, opaque.
QColor colourOf(std::uint32_t rgb, int alpha = 255) {
  return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                static_cast<int>(rgb & 0xFF), alpha);
}

QString qText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Sized in pixels, not points, so that the device's resolution does not change the proportions of
// text and drawing. Qt takes whole pixel sizes above 0, hence the rounding and the lower limit of
// 1.
QFont chartFont(double pixels, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  return font;
}

// The smallest and largest finite value seen.
struct Extent {
  // The ends start the wrong way round, so the first value sets both. An extent that saw no finite
  // value keeps low above high, which axisTicks turns into 0 to 1.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double value) {
    // One infinity let through would make axisTicks give up the data's range for 0 to 1.
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  void add(const std::vector<double>& values) {
    for (const double value : values) add(value);
  }
  void add(const std::optional<double>& value) {
    if (value) add(*value);
  }
};

// Qt measures dash patterns in pen widths, so dashes grow with the line and need no scaling of
// their own. The flat cap keeps dashes at their stated length; round caps would reach into the
// gaps, so only the solid line has them.
QPen seriesPen(const SeriesStyle& style, double scale) {
  QPen pen(colourOf(style.colour), style.lineWidth * scale, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  switch (style.dash) {
    case Dash::solid:
      pen.setCapStyle(Qt::RoundCap);
      break;
    case Dash::dashed:
      pen.setDashPattern({5, 3});
      break;
    case Dash::dotted:
      pen.setDashPattern({1, 2});
      break;
    case Dash::dashDot:
      pen.setDashPattern({6, 2.5, 1, 2.5});
      break;
    case Dash::dashDotDot:
      pen.setDashPattern({6, 2.5, 1, 2.5, 1, 2.5});
      break;
  }
  return pen;
}

// Used for the lines in the plot and for their legend sample, which keeps the two alike.
QPen marksPen(double scale) {
  QPen pen(colourOf(palette::grey), 1.2 * scale, Qt::SolidLine, Qt::FlatCap);
  pen.setDashPattern({2, 3});
  return pen;
}

// Adds the shape to `path` without painting it, so a caller can gather many markers and fill them
// at once. `c` is the centre and `r` the circle's radius; the other shapes scale from it by their
// own factors, a square with r = 3 being 5.1 wide.
void addMarker(QPainterPath& path, Marker marker, QPointF c, double r) {
  switch (marker) {
    case Marker::none:
      return;
    case Marker::circle:
      path.addEllipse(c, r, r);
      return;
    case Marker::square:
      path.addRect(QRectF(c.x() - 0.85 * r, c.y() - 0.85 * r, 1.7 * r, 1.7 * r));
      return;
    case Marker::triangleUp:
    case Marker::triangleDown: {
      // Downwards is positive in the painter's coordinates, so with sign 1 the tip lies above the
      // centre.
      const double sign = marker == Marker::triangleUp ? 1.0 : -1.0;
      path.moveTo(c.x(), c.y() - sign * 1.2 * r);
      path.lineTo(c.x() + 1.1 * r, c.y() + sign * 0.8 * r);
      path.lineTo(c.x() - 1.1 * r, c.y() + sign * 0.8 * r);
      path.closeSubpath();
      return;
    }
    case Marker::diamond:
      path.moveTo(c.x(), c.y() - 1.25 * r);
      path.lineTo(c.x() + 1.0 * r, c.y());
      path.lineTo(c.x(), c.y() + 1.25 * r);
      path.lineTo(c.x() - 1.0 * r, c.y());
      path.closeSubpath();
      return;
  }
}

// The marks share one legend entry and have no object of their own in the chart to point to, so
// this type carries the name.
struct MarksEntry {
  std::string name;
};
using LegendEntry = std::variant<const Series*, const Band*, MarksEntry>;

std::string entryName(const LegendEntry& entry) {
  if (const auto* series = std::get_if<const Series*>(&entry)) return (*series)->name;
  if (const auto* band = std::get_if<const Band*>(&entry)) return (*band)->name;
  return std::get<MarksEntry>(entry).name;
}

// The lines of a legend entry's name: one, or more where the name breaks
// with "\n".
QStringList entryLines(const LegendEntry& entry) { return qText(entryName(entry)).split(QLatin1Char('\n')); }

// Where the parts of the chart go, in the painter's coordinates.
class Layout {
 public:
  // Keeps a reference to `chart`, and the legend holds pointers into it, so the chart must outlive
  // the layout and its vectors must not change meanwhile. Fonts, sizes and legend entries have to
  // be set before layOut, which measures them.
  Layout(const Chart& chart, const QRectF& area) : chart_(chart), area_(area) {
    // 1 at 960 x 600, and the tighter side decides: 480 x 600 gives 0.5. The limits keep text
    // legible on a small area and moderate on a large one.
    scale_ = std::clamp(std::min(area.width() / 960.0, area.height() / 600.0), 0.5, 3.0);
    titleFont = chartFont(19 * scale_, true);
    subtitleFont = chartFont(13 * scale_);
    labelFont = chartFont(14 * scale_);
    tickFont = chartFont(12 * scale_);
    margin = 14 * scale_;
    tickLength = 5 * scale_;
    markSize = 4.5 * scale_;
    // The tick labels stand below the ticks and below the marks' triangles.
    belowAxis = std::max(tickLength, chart.xMarks.empty() ? 0.0 : 1.6 * markSize) + 3 * scale_;
    // Bands, series, then marks: this is the order of the legend's rows, for drawing and for
    // chartGeometry.
    for (const Band& band : chart.bands) legend.emplace_back(&band);
    for (const Series& series : chart.series) legend.emplace_back(&series);
    if (!chart.xMarks.empty()) legend.emplace_back(MarksEntry{chart.xMarksName});
    layOut();
  }

  double scale() const { return scale_; }
  // The height of a legend entry: a row, and less for each further line.
  double entryHeight(const LegendEntry& entry) const {
    // A name of three lines takes 1 + 0.75 * 2 = 2.5 rows. An empty name still splits into one
    // line, so the count never falls below a full row.
    return legendRow * (1 + continuationRow * static_cast<double>(entryLines(entry).size() - 1));
  }
  // Maps the axis range linearly onto the plot. axisTicks widens a range of no width, which keeps
  // the divisor from being zero.
  double px(double x) const { return plot.left() + (x - xAxis.low) / (xAxis.high - xAxis.low) * plot.width(); }
  // Measured up from the bottom, since the painter's y grows downwards.
  double py(double y) const { return plot.bottom() - (y - yAxis.low) / (yAxis.high - yAxis.low) * plot.height(); }

  QFont titleFont, subtitleFont, labelFont, tickFont, legendFont;
  double margin = 0, tickLength = 0, markSize = 0, belowAxis = 0;
  double titleTop = 0, subtitleTop = 0;
  QRectF plot;
  AxisTicks xAxis, yAxis;
  // In drawing order from the top; the pointers lead into chart_.
  std::vector<LegendEntry> legend;
  QRectF legendArea;
  // The height of a one-line entry and the width of the sample beside its text.
  double legendRow = 0, legendSample = 0;

 private:
  // Each step needs the ones before it. Font heights give the plot's top and bottom; these bound
  // the legend and set the number of vertical ticks; the tick labels' width and the legend's width
  // leave the plot its width; and that decides the horizontal ticks.
  void layOut() {
    const QFontMetricsF titleMetrics(titleFont), subtitleMetrics(subtitleFont), labelMetrics(labelFont),
        tickMetrics(tickFont);
    double top = area_.top() + margin;
    titleTop = top;
    // An empty title or subtitle takes no height, and what follows moves up.
    if (!chart_.title.empty()) top += titleMetrics.height();
    subtitleTop = top;
    if (!chart_.subtitle.empty()) top += subtitleMetrics.height();
    top += 10 * scale_;
    // Sets aside the room below the plot that drawAxes fills: the gap to the tick labels, the
    // labels, 3 scaled pixels and the axis label. The two sums must stay in step.
    const double bottom =
        area_.bottom() - margin - labelMetrics.height() - 3 * scale_ - tickMetrics.height() - belowAxis;

    const double legendWidth = layOutLegend(top, bottom);

    // Coordinates are gathered one by one, so a point left out for a y that is not finite still
    // widens the x range by its x.
    Extent xs, ys;
    for (const Series& series : chart_.series) {
      xs.add(series.x);
      xs.add(series.pointX);
      ys.add(series.y);
      ys.add(series.pointY);
    }
    for (const Band& band : chart_.bands) {
      xs.add(band.x);
      ys.add(band.lower);
      ys.add(band.upper);
    }
    xs.add(chart_.xMarks);
    xs.add(chart_.x.low);
    xs.add(chart_.x.high);
    ys.add(chart_.y.low);
    ys.add(chart_.y.high);

    const double plotHeight = bottom - top;
    // One tick per 2.4 label heights, within 2 to 11: a plot 480 high with labels 14 high has room
    // for 14, so 11 are asked for. This axis is extended to its ticks, for which axisTicks raises
    // a limit of 2 to 3.
    yAxis = axisTicks(ys.low, ys.high, std::clamp(static_cast<int>(plotHeight / (tickMetrics.height() * 2.4)), 2, 11),
                      true);
    double tickWidth = 0;
    for (const double tick : yAxis.ticks) {
      tickWidth = std::max(tickWidth, tickMetrics.horizontalAdvance(QString::fromStdString(tickText(tick, yAxis))));
    }
    // From the left: margin, the turned axis label, a gap, the widest tick label, the tick and a
    // last gap.
    const double left = area_.left() + margin + labelMetrics.height() + 8 * scale_ + tickWidth + tickLength +
                        4 * scale_;
    const double right = area_.right() - margin - (legend.empty() ? 0.0 : legendWidth + 16 * scale_);
    // At least one pixel wide, even where labels and legend use up the area; px and the tick
    // search rely on a positive width.
    plot = QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), bottom));

    // As many ticks on the horizontal axis as their labels leave room for.
    for (int most = std::clamp(static_cast<int>(plot.width() / (70 * scale_)), 2, 11);; --most) {
      // Not extended, so the plot begins and ends with the data's own range.
      xAxis = axisTicks(xs.low, xs.high, most, false);
      double widest = 0;
      for (const double tick : xAxis.ticks) {
        widest = std::max(widest, tickMetrics.horizontalAdvance(QString::fromStdString(tickText(tick, xAxis))));
      }
      // How wide the labels are depends on the ticks chosen, so each limit is tried and measured,
      // with 14 scaled pixels between labels. At 2 the search ends whether they fit or not.
      if (most == 2 || (widest + 14 * scale_) * static_cast<double>(xAxis.ticks.size()) <= plot.width()) break;
    }
    // layOutLegend left the legend at x = 0, because the plot's right edge was not known before
    // the legend's width.
    legendArea.moveLeft(plot.right() + 16 * scale_);
  }

  // Sizes the legend to fit between `top` and `bottom`, shrinking its text
  // while its rows do not fit; returns its width.
  double layOutLegend(double top, double bottom) {
    double rows = 0;  // an entry's further lines take rows of their own, closer together
    for (const LegendEntry& entry : legend) {
      rows += 1 + continuationRow * static_cast<double>(entryLines(entry).size() - 1);
    }
    double pixels = 13 * scale_;
    for (;;) {
      legendFont = chartFont(pixels);
      legendRow = QFontMetricsF(legendFont).height() * 1.35;
      // Below a size of 6 the text would be unreadable, so the shrinking stops there even if rows
      // still run past the bottom.
      if (legendRow * rows <= bottom - top || pixels <= 6) break;
      // chartFont rounds to whole pixels, so two steps in a row can give the same font.
      pixels -= 0.5;
    }
    const QFontMetricsF metrics(legendFont);
    legendSample = 34 * scale_;
    double textWidth = 0;
    for (const LegendEntry& entry : legend) {
      for (const QString& line : entryLines(entry)) textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    }
    // The legend takes at most 34 percent of the area's width, and drawLegend shortens the names
    // that do not fit.
    const double width = std::min(legendSample + 8 * scale_ + textWidth + 4 * scale_, area_.width() * 0.34);
    legendArea = QRectF(0, top, width, legendRow * rows);
    return width;
  }

  const Chart& chart_;
  QRectF area_;
  double scale_ = 1;

 public:
  static constexpr double continuationRow = 0.75;  // of a legend row, for an entry's further lines
};

// The stretches of consecutive points whose coordinates are all finite.
template <typename Point>
std::vector<std::vector<Point>> finiteStretches(std::size_t count, const auto& pointAt) {
  // At most the last stretch is empty, so several gaps in a row open just one new stretch, and a
  // gap at the end leaves one to remove. Points 0 and 1, two gaps and point 4 give {0, 1} and {4}.
  std::vector<std::vector<Point>> stretches(1);
  for (std::size_t k = 0; k < count; ++k) {
    const std::optional<Point> point = pointAt(k);
    if (point) {
      stretches.back().push_back(*point);
    } else if (!stretches.back().empty()) {
      stretches.emplace_back();
    }
  }
  if (stretches.back().empty()) stretches.pop_back();
  return stretches;
}

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

void drawBands(QPainter& painter, const Chart& chart, const Layout& layout) {
  for (const Band& band : chart.bands) {
    // The shortest vector sets the count, so vectors of unequal length are not read past their
    // end.
    const std::size_t count = std::min({band.x.size(), band.lower.size(), band.upper.size()});
    using Pair = std::pair<QPointF, QPointF>;
    // The first of a pair is the point on the lower edge, the second the one on the upper edge,
    // both at the same x.
    const auto stretches = finiteStretches<Pair>(count, [&](std::size_t k) -> std::optional<Pair> {
      if (!finite(band.x[k], band.lower[k]) || !std::isfinite(band.upper[k])) return std::nullopt;
      const double x = layout.px(band.x[k]);
      return Pair{{x, layout.py(band.lower[k])}, {x, layout.py(band.upper[k])}};
    });
    painter.setPen(Qt::NoPen);
    // At 90 of 255 the fill lets the grid and overlapping bands show through. drawLegend uses the
    // same alpha for its sample.
    painter.setBrush(colourOf(band.colour, 90));
    for (const auto& stretch : stretches) {
      QPolygonF polygon;
      for (const Pair& pair : stretch) polygon << pair.second;
      // Out along the upper edge and back along the lower one; running both in the same direction
      // would make the outline cross itself.
      for (auto k = stretch.rbegin(); k != stretch.rend(); ++k) polygon << k->first;
      painter.drawPolygon(polygon);
    }
  }
  // Clears the last band's fill so that it does not reach later drawing.
  painter.setBrush(Qt::NoBrush);
}

// A dotted line across the plot at each mark, and below the axis a
// triangle pointing up at it.
void drawMarks(QPainter& painter, const Chart& chart, const Layout& layout) {
  QPainterPath lines, triangles;
  const double r = layout.markSize;
  const double axis = layout.plot.bottom();
  for (const double mark : chart.xMarks) {
    if (!std::isfinite(mark)) continue;
    const double x = layout.px(mark);
    lines.moveTo(x, layout.plot.top());
    lines.lineTo(x, axis);
    triangles.moveTo(x, axis);
    // The height of 1.6 r is also in belowAxis, which keeps the tick labels clear of the
    // triangles; change both together.
    triangles.lineTo(x + r, axis + 1.6 * r);
    triangles.lineTo(x - r, axis + 1.6 * r);
    triangles.closeSubpath();
  }
  painter.strokePath(lines, marksPen(layout.scale()));
  painter.fillPath(triangles, colourOf(palette::grey));
}

void drawSeries(QPainter& painter, const Series& series, const Layout& layout) {
  // A width of 0 must skip the line here, because Qt draws a pen of width 0 as a line one pixel
  // wide.
  const std::size_t count = series.style.lineWidth > 0 ? std::min(series.x.size(), series.y.size()) : 0;
  const auto stretches = finiteStretches<QPointF>(count, [&](std::size_t k) -> std::optional<QPointF> {
    if (!finite(series.x[k], series.y[k])) return std::nullopt;
    return QPointF(layout.px(series.x[k]), layout.py(series.y[k]));
  });
  painter.setPen(seriesPen(series.style, layout.scale()));
  QPainterPath dots;  // a stretch of one point shows as a dot
  for (const auto& stretch : stretches) {
    // A polyline of one point would show nothing. The dot's radius is the line's width, so it is
    // twice as wide as the line.
    if (stretch.size() == 1) {
      const double r = series.style.lineWidth * layout.scale();
      dots.addEllipse(stretch.front(), r, r);
    } else {
      painter.drawPolyline(stretch.data(), static_cast<int>(stretch.size()));
    }
  }
  if (!dots.isEmpty()) painter.fillPath(dots, colourOf(series.style.colour));

  QPainterPath markers;
  // Markers sized by area are drawn larger at full size, so that a small one
  // still shows.
  const bool sized = !series.pointArea.empty();
  // The radius at full size: 5 scaled pixels for markers sized by area, 3 for plain ones.
  const double r = (sized ? 5.0 : 3.0) * layout.scale();
  const std::size_t points = std::min(series.pointX.size(), series.pointY.size());
  for (std::size_t k = 0; k < points; ++k) {
    if (!finite(series.pointX[k], series.pointY[k])) continue;
    // A point beyond the end of a shorter `pointArea` counts as full size.
    const double area = sized && k < series.pointArea.size() ? series.pointArea[k] : 1.0;
    // Written as a negation so that a NaN is skipped too, along with zero and negative areas.
    if (!(area > 0.0)) continue;
    // Area grows with the square of the radius, hence the root: an area of 0.25 gives a radius of
    // 5 * 0.5 = 2.5. Areas above 1 are drawn as 1.
    addMarker(markers, series.style.marker, {layout.px(series.pointX[k]), layout.py(series.pointY[k])},
              r * std::sqrt(std::min(area, 1.0)));
  }
  if (!markers.isEmpty()) painter.fillPath(markers, colourOf(series.style.colour));
}

void drawGrid(QPainter& painter, const Layout& layout) {
  const QRectF& plot = layout.plot;
  QPainterPath grid;
  for (const double tick : layout.xAxis.ticks) {
    grid.moveTo(layout.px(tick), plot.top());
    grid.lineTo(layout.px(tick), plot.bottom());
  }
  // The vertical axis ends on its ticks, so its outermost grid lines fall on the plot's edges,
  // where the frame covers them later.
  for (const double tick : layout.yAxis.ticks) {
    grid.moveTo(plot.left(), layout.py(tick));
    grid.lineTo(plot.right(), layout.py(tick));
  }
  painter.strokePath(grid, QPen(QColor(0xE3, 0xE3, 0xE3), layout.scale()));
}

void drawAxes(QPainter& painter, const Chart& chart, const Layout& layout) {
  const QRectF& plot = layout.plot;
  const double scale = layout.scale();
  // Frame and tick strokes share one path. It is painted after the series, so it also covers line
  // ends that reach over the plot's edge.
  QPainterPath frame;
  frame.addRect(plot);
  for (const double tick : layout.xAxis.ticks) {
    frame.moveTo(layout.px(tick), plot.bottom());
    frame.lineTo(layout.px(tick), plot.bottom() + layout.tickLength);
  }
  for (const double tick : layout.yAxis.ticks) {
    frame.moveTo(plot.left() - layout.tickLength, layout.py(tick));
    frame.lineTo(plot.left(), layout.py(tick));
  }
  painter.strokePath(frame, QPen(QColor(0x33, 0x33, 0x33), scale));

  painter.setPen(QColor(0x22, 0x22, 0x22));
  painter.setFont(layout.tickFont);
  const QFontMetricsF tickMetrics(layout.tickFont);
  const double labelGap = 3 * scale;
  for (const double tick : layout.xAxis.ticks) {
    const QString text = QString::fromStdString(tickText(tick, layout.xAxis));
    const double width = tickMetrics.horizontalAdvance(text);
    // The box is twice the text's width with the tick in its middle, so the label is centred with
    // room to spare on both sides.
    painter.drawText(QRectF(layout.px(tick) - width, plot.bottom() + layout.belowAxis, 2 * width,
                            tickMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, text);
  }
  for (const double tick : layout.yAxis.ticks) {
    const QString text = QString::fromStdString(tickText(tick, layout.yAxis));
    const double right = plot.left() - layout.tickLength - labelGap;
    // The 2 extra pixels keep rounding of the measured width from squeezing the text.
    const double width = tickMetrics.horizontalAdvance(text) + 2;
    painter.drawText(QRectF(right - width, layout.py(tick) - tickMetrics.height() / 2, width, tickMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }

  painter.setFont(layout.labelFont);
  const QFontMetricsF labelMetrics(layout.labelFont);
  // The same sum that layOut set aside below the plot.
  const double xLabelTop = plot.bottom() + layout.belowAxis + tickMetrics.height() + 3 * scale;
  painter.drawText(QRectF(plot.left(), xLabelTop, plot.width(), labelMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   labelMetrics.elidedText(qText(chart.x.label), Qt::ElideRight, plot.width()));
  // The turned coordinates must not last beyond the vertical label, so they are saved and restored
  // around it.
  painter.save();
  painter.translate(layout.margin, plot.center().y());
  // After a quarter turn to the left the text's own x runs up the page. That is why the box below
  // is as wide as the plot is high and starts half of that before the centre.
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), labelMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   labelMetrics.elidedText(qText(chart.y.label), Qt::ElideRight, plot.height()));
  painter.restore();
}

void drawTitles(QPainter& painter, const Chart& chart, const Layout& layout, const QRectF& area) {
  const double width = area.width() - 2 * layout.margin;
  const double left = area.left() + layout.margin;
  painter.setPen(Qt::black);
  painter.setFont(layout.titleFont);
  const QFontMetricsF titleMetrics(layout.titleFont);
  // A title too long for the width ends in an ellipsis and stays on one line.
  painter.drawText(QRectF(left, layout.titleTop, width, titleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   titleMetrics.elidedText(qText(chart.title), Qt::ElideRight, width));
  painter.setPen(QColor(0x44, 0x44, 0x44));
  painter.setFont(layout.subtitleFont);
  const QFontMetricsF subtitleMetrics(layout.subtitleFont);
  painter.drawText(QRectF(left, layout.subtitleTop, width, subtitleMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   subtitleMetrics.elidedText(qText(chart.subtitle), Qt::ElideRight, width));
}

void drawLegend(QPainter& painter, const Layout& layout) {
  const QRectF& area = layout.legendArea;
  const double scale = layout.scale();
  const QFontMetricsF metrics(layout.legendFont);
  const double textLeft = area.left() + layout.legendSample + 8 * scale;
  // Narrower than the longest name where layOutLegend capped the width; the lines are then
  // shortened to it.
  const double textWidth = area.right() - textLeft;
  painter.setFont(layout.legendFont);
  double top = area.top();
  for (const LegendEntry& entry : layout.legend) {
    // The sample stands level with the first line of the name, not with the middle of an entry of
    // several lines.
    const double middle = top + layout.legendRow / 2;
    const QLineF sample(area.left(), middle, area.left() + layout.legendSample, middle);
    QPainterPath line;
    line.moveTo(sample.p1());
    line.lineTo(sample.p2());
    if (const auto* series = std::get_if<const Series*>(&entry)) {
      const SeriesStyle& style = (*series)->style;
      if (style.lineWidth > 0) painter.strokePath(line, seriesPen(style, scale));
      if (style.marker != Marker::none) {
        QPainterPath marker;
        // Drawn at the plain radius of 3 even for a series whose markers are sized by area.
        addMarker(marker, style.marker, sample.center(), 3.0 * scale);
        painter.fillPath(marker, colourOf(style.colour));
      }
    } else if (const auto* band = std::get_if<const Band*>(&entry)) {
      const double half = layout.legendRow * 0.3;
      painter.fillRect(QRectF(sample.x1(), middle - half, layout.legendSample, 2 * half),
                       colourOf((*band)->colour, 90));
    } else {
      painter.strokePath(line, marksPen(scale));
    }
    painter.setPen(QColor(0x22, 0x22, 0x22));
    const QStringList lines = entryLines(entry);
    for (qsizetype k = 0; k < lines.size(); ++k) {
      // Further lines are 0.75 of a row apart, but their boxes are a full row high with the text
      // centred, so each box moves up by half the difference. With rows of 20 the second line's
      // box starts at 17.5 and the third's at 32.5.
      const double lineTop = top + (k == 0 ? 0.0 : layout.legendRow * (1 + Layout::continuationRow * (k - 1)) -
                                                      layout.legendRow * (1 - Layout::continuationRow) / 2);
      painter.drawText(QRectF(textLeft, lineTop, textWidth, layout.legendRow), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(lines[k], Qt::ElideRight, textWidth));
    }
    // chartGeometry steps by the same height, so its rows match the entries drawn here.
    top += layout.entryHeight(entry);
  }
}

}  // namespace

void paintChart(QPainter& painter, const Chart& chart, const QRectF& area) {
  // Pens, fonts and render hints set on the way are undone by the restore at the end, so the
  // caller's painter keeps its own state.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Covers what was on the area before, so a chart can be painted over an earlier one.
  painter.fillRect(area, Qt::white);
  const Layout layout(chart, area);
  // The order decides what covers what: later calls paint over earlier ones, and a later series
  // over an earlier one.
  drawGrid(painter, layout);
  drawBands(painter, chart, layout);
  drawMarks(painter, chart, layout);
  for (const Series& series : chart.series) drawSeries(painter, series, layout);
  drawAxes(painter, chart, layout);
  drawTitles(painter, chart, layout, area);
  drawLegend(painter, layout);
  painter.restore();
}

ChartGeometry chartGeometry(const Chart& chart, const QRectF& area) {
  const Layout layout(chart, area);
  ChartGeometry geometry{layout.plot, layout.xAxis.low, layout.xAxis.high, layout.yAxis.low, layout.yAxis.high, {}};
  double top = layout.legendArea.top();
  for (const LegendEntry& entry : layout.legend) {
    const double height = layout.entryHeight(entry);
    const QRectF row(layout.legendArea.left(), top, layout.legendArea.width(), height);
    top += height;
    // Stays empty for a band and for the marks' entry.
    std::optional<std::size_t> series;
    if (const auto* drawn = std::get_if<const Series*>(&entry)) {
      // The legend points at the elements of chart.series itself, so the distance from the first
      // is the index. After two bands the first series is the legend's third entry but has index
      // 0.
      series = static_cast<std::size_t>(*drawn - chart.series.data());
    }
    geometry.legend.push_back({row, series});
  }
  return geometry;
}

}  // namespace marlowen
