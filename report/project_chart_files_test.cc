/*
 * Tests the chart files by reading them back: the SVG as XML, the PNG as pixels and the PDF as raw
 * bytes. The fixture builds the charts of a synthetic two-item test through projectCharts, so the
 * tests cover the chart contents together with the file writers. The SVG tests go through readSvg,
 * which reduces a document to its polylines and texts so that colours, point counts and positions
 * can be compared.
 */
#include "plots/chart_files.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QXmlStreamReader>
#include <regex>

#include "analysis/item_names.h"
#include "plots/chart_style.h"
#include "report/project_charts.h"
#include "analysis/stored_analysis.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

// What an SVG document draws: every polyline with the stroke colour it is
// drawn in, and every text with its position.
struct SvgDrawing {
  struct Line {
    QString stroke;
    std::vector<QPointF> points;
  };
  struct Text {
    QString text;
    double x, y, size;
  };
  std::vector<Line> lines;
  std::vector<Text> texts;
  QString error;  // empty when the document is well-formed
};

SvgDrawing readSvg(const std::string& svg) {
  SvgDrawing drawing;
  QXmlStreamReader reader(QByteArray::fromStdString(svg));
  // Works as a stack, one entry per open element, over a base entry that keeps back() valid at the
  // root. A child without a stroke of its own takes its parent's, as SVG inherits it.
  std::vector<QString> strokes = {QString()};  // the stroke each open element draws with
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isEndElement()) strokes.pop_back();
    if (!reader.isStartElement()) continue;
    const auto attributes = reader.attributes();
    strokes.push_back(attributes.hasAttribute("stroke") ? attributes.value("stroke").toString() : strokes.back());
    if (reader.name() == QStringLiteral("polyline")) {
      SvgDrawing::Line line{strokes.back(), {}};
      // Points are pairs separated by spaces: "10,20 30,40" gives (10, 20) and (30, 40).
      for (const QString& pair : attributes.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
        line.points.emplace_back(pair.section(',', 0, 0).toDouble(), pair.section(',', 1, 1).toDouble());
      }
      drawing.lines.push_back(std::move(line));
    } else if (reader.name() == QStringLiteral("text")) {
      const double x = attributes.value("x").toDouble(), y = attributes.value("y").toDouble();
      const double size = attributes.value("font-size").toDouble();
      drawing.texts.push_back({reader.readElementText(), x, y, size});
      strokes.pop_back();  // readElementText consumed the end of the element
    }
  }
  // A parse error also ends the loop, so the drawing then holds what was read up to that point.
  if (reader.hasError()) drawing.error = reader.errorString();
  return drawing;
}

// QColor's name has the form "#rrggbb", so 0x0000ff becomes "#0000ff", the form the stroke
// attributes are compared in.
QString hexColour(std::uint32_t rgb) { return QColor(QRgb(rgb)).name(); }

// Item 1: multiple choice with 4 options; item 2: a scale item with 20.
class ChartFiles : public ::testing::Test {
 protected:
  ProjectRecords records = testing::resultRecords({testing::multipleChoiceItem(4, 2), testing::scaleItem(20)}, 51);
  // Must stay declared after records, since members are initialised in order of declaration and
  // this one reads records.
  std::vector<ReportChart> charts = projectCharts(records, DisplayScale::normal, storedResultsOf(records).binSizes);
  const Chart& optionChart(std::size_t item) const {
    for (const ReportChart& chart : charts) {
      // Charts of the whole test carry no item and so compare unequal to every index. The returned
      // reference points into charts and lasts as long as the fixture.
      if (chart.item == item && chart.stem.ends_with("-options")) return chart.chart;
    }
    throw std::logic_error("no option chart");
  }
};

TEST_F(ChartFiles, SvgIsWellFormedWithOneCurvePerOptionInItsColour) {
  for (const auto& [item, first, count] : {std::tuple{0u, 0u, 4}, std::tuple{1u, 4u, 20}}) {
    const SvgDrawing drawing = readSvg(chartSvg(optionChart(item)));
    ASSERT_TRUE(drawing.error.isEmpty()) << drawing.error.toStdString();
    // The exact count also shows that the two series that exist only for the legend draw no
    // polyline.
    ASSERT_EQ(drawing.lines.size(), static_cast<std::size_t>(count));
    for (int o = 0; o < count; ++o) {
      // Only the multiple choice item has a right answer, its option at index 2, and that option
      // has a style of its own.
      const bool key = item == 0 && o == 2;
      EXPECT_EQ(drawing.lines[o].stroke, hexColour(optionStyle(o, key).colour)) << o;
      EXPECT_EQ(drawing.lines[o].points.size(), 51u);
    }
    // The curves fill the plot from left to right: x rises along each.
    EXPECT_LT(drawing.lines[0].points.front().x(), drawing.lines[0].points.back().x());
  }
}

// The legend of an item with 20 options stands beside the curves, one entry
// under the other, within the picture.
TEST_F(ChartFiles, LegendOfTwentyOptionsOverlapsNothing) {
  const SvgDrawing drawing = readSvg(chartSvg(optionChart(1)));
  double rightmostCurve = 0;
  for (const auto& line : drawing.lines) {
    for (const QPointF& point : line.points) rightmostCurve = std::max(rightmostCurve, point.x());
  }
  std::vector<const SvgDrawing::Text*> entries;
  for (int o = 0; o < 20; ++o) {
    // Item 2's options follow the 4 of item 1 in the shared list, so its option 0 is at index 4.
    const QVOptions& option = records.options[4 + o];
    const QString name = QString::fromStdString(optionName(option.label, option.code, o));
    const auto found = std::find_if(drawing.texts.begin(), drawing.texts.end(),
                                    [&name](const SvgDrawing::Text& text) { return text.text == name; });
    ASSERT_NE(found, drawing.texts.end()) << name.toStdString();
    entries.push_back(&*found);
  }
  for (std::size_t k = 0; k < entries.size(); ++k) {
    EXPECT_GT(entries[k]->x, rightmostCurve + 10);
    EXPECT_LT(entries[k]->y, chartHeight);
    if (k > 0) {
      // Successive baselines must lie at least one font size apart: with size 12, an entry at y
      // 100 needs the next at 112 or below.
      EXPECT_GE(entries[k]->y - entries[k - 1]->y, entries[k]->size) << k;
    }
  }
}

TEST_F(ChartFiles, PngIsAPictureOfTheChart) {
  QImage image;
  ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(chartPng(optionChart(0))), "PNG"));
  EXPECT_EQ(image.size(), QSize(chartWidth, chartHeight));
  const QColor white(Qt::white);
  int drawn = 0, black = 0, blue = 0;
  const QColor optionBlue(QRgb(palette::blue));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      drawn += pixel != white;
      black += pixel.lightness() < 30;
      // Adds 1 when the three channel differences together stay under 30, so blended pixels at a
      // curve's edge mostly do not count.
      blue += std::abs(pixel.red() - optionBlue.red()) + std::abs(pixel.green() - optionBlue.green()) +
                  std::abs(pixel.blue() - optionBlue.blue()) < 30;
    }
  }
  // At least a fiftieth of the picture, 2 percent, must differ from the white background.
  EXPECT_GT(drawn, image.width() * image.height() / 50);
  EXPECT_GT(black, 1000) << "the right answer's thick black curve";
  EXPECT_GT(blue, 100) << "the first option's curve";
}

TEST_F(ChartFiles, PdfHasAPagePerChart) {
  std::vector<const Chart*> pages;
  for (const ReportChart& chart : charts) pages.push_back(&chart.chart);
  const std::string pdf = chartsPdf(pages, "Synthetic test");
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  // The last character class keeps "/Type /Pages", the node of the page tree, from counting as a
  // page. The search needs the page objects to stand uncompressed in the file.
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(static_cast<std::size_t>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                                                   std::sregex_iterator())),
            charts.size());
}

}  // namespace
}  // namespace marlowen
