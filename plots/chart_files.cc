#include "plots/chart_files.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "plots/chart_painter.h"

namespace marlowen {
namespace {

const QRectF chartArea(0, 0, chartWidth, chartHeight);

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
  QPainter painter(&generator);
  paintChart(painter, chart, chartArea);
  painter.end();
  return bytesOf(buffer);
}

std::string chartPng(const Chart& chart) {
  QImage image(chartWidth, chartHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintChart(painter, chart, chartArea);
  painter.end();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Rows of three bytes go into the PNG without conversion, and quality 80
  // means light compression: two fifths less time than the defaults for a
  // file a few percent larger.
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG", 80);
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
  QPainter painter(&writer);
  const QRectF page(0, 0, writer.width(), writer.height());
  for (std::size_t k = 0; k < charts.size(); ++k) {
    if (k > 0) writer.newPage();
    paintChart(painter, *charts[k], page);
  }
  painter.end();
  return bytesOf(buffer);
}

}  // namespace marlowen
