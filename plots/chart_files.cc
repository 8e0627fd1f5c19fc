#include "plots/chart_files.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <memory>
#include <new>

#include "plots/chart_painter.h"

namespace marlowen {
namespace {

const QRectF chartArea(0, 0, chartWidth, chartHeight);

// `image` (RGB32) as rows of three bytes per pixel, the same pixels. Copied
// here rather than by QImage::convertToFormat, which may hand parts of a
// large image to Qt's thread pool and wait for them: with no memory left for
// a thread's stack that wait would never end.
QImage rgbRowsOf(const QImage& image) {
  QImage rows(image.width(), image.height(), QImage::Format_RGB888);
  if (rows.isNull()) throw std::bad_alloc();
  for (int y = 0; y < image.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* to = rows.scanLine(y);
    for (int x = 0; x < image.width(); ++x, to += 3) {
      to[0] = static_cast<uchar>(qRed(from[x]));
      to[1] = static_cast<uchar>(qGreen(from[x]));
      to[2] = static_cast<uchar>(qBlue(from[x]));
    }
  }
  return rows;
}

// Paints on `device` with `paint(QPainter&)` and ends the painting; false
// when the painting could not begin or end. Qt throws std::bad_alloc where
// it runs out of memory, QPainter::end included, which a painter's
// destructor calls: thrown again during the unwinding, that would end the
// program. So the painter of a painting that ran out of memory is left
// undestroyed (a small loss on the way to the program's error) and the
// bad_alloc passes on.
template <typename Paint>
bool paintOn(QPaintDevice& device, const Paint& paint) {
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&device)) return false;
  try {
    paint(*painter);
    return painter->end();
  } catch (const std::bad_alloc&) {
    static_cast<void>(painter.release());
    throw;
  }
}

std::string bytesOf(const QBuffer& buffer) {
  return std::string(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
}

}  // namespace

std::string chartSvg(const Chart& chart) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(chartWidth, chartHeight));
  generator.setViewBox(chartArea);
  generator.setResolution(96);
  // No title or description: the generator writes them without escaping
  // markup characters. The title is drawn as text anyway.
  if (!paintOn(generator, [&chart](QPainter& painter) { paintChart(painter, chart, chartArea); })) return {};
  return bytesOf(buffer);
}

std::string chartPng(const Chart& chart) {
  QImage drawing(chartWidth, chartHeight, QImage::Format_RGB32);
  // Qt leaves an image null when it cannot have its pixels.
  if (drawing.isNull()) throw std::bad_alloc();
  drawing.fill(Qt::white);
  if (!paintOn(drawing, [&chart](QPainter& painter) { paintChart(painter, chart, chartArea); })) return {};
  // Rows of three bytes go into the PNG without conversion, and quality 80
  // means light compression: two fifths less time than the defaults for a
  // file a few percent larger.
  QImage rows = rgbRowsOf(drawing);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!rows.save(&buffer, "PNG", 80)) return {};
  return bytesOf(buffer);
}

std::string chartsPdf(const std::vector<const Chart*>& charts, const std::string& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QString::fromStdString(title));
  writer.setCreator(QStringLiteral("marlowen-report"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                   QPageLayout::Millimeter));
  writer.setResolution(96);
  const QRectF page(0, 0, writer.width(), writer.height());
  bool pagesBegun = true;
  const bool painted = paintOn(writer, [&](QPainter& painter) {
    for (std::size_t k = 0; k < charts.size(); ++k) {
      if (k > 0 && !writer.newPage()) {
        pagesBegun = false;
        return;
      }
      paintChart(painter, *charts[k], page);
    }
  });
  if (!painted || !pagesBegun) return {};
  return bytesOf(buffer);
}

}  // namespace marlowen
