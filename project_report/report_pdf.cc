#include "project_report/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <memory>
#include <new>
#include <optional>

#include "plots/chart_files.h"
#include "plots/chart_painter.h"
#include "project/project_items.h"
#include "project_report/html_text.h"
#include "project_report/item_statistics_html.h"
#include "project_report/pdf_outline.h"
#include "reports/project_text.h"

namespace marlowen {
namespace {

constexpr std::string_view styleSheet = R"(
h1 { font-size: 18pt; margin-bottom: 2px; }
h2 { font-size: 14pt; margin-top: 4px; }
h3 { font-size: 11pt; }
table { border-collapse: collapse; margin-top: 4px; margin-bottom: 8px; }
th, td { border: 1px solid #999999; padding: 2px 5px; }
th { background-color: #eeeeee; }
td.number { text-align: right; }
.subtitle { font-size: 12pt; color: #555555; }
)";

// One piece of the flow: a stretch of HTML or a plot, optionally starting a
// page and giving a bookmark.
struct Piece {
  std::unique_ptr<QTextDocument> text;
  const Chart* chart = nullptr;
  bool newPage = false;
  std::optional<std::string> bookmark;
  // Where the layout put it.
  int page = 0;
  double top = 0;
};

class Flow {
 public:
  Flow(QPaintDevice& device, QSizeF page) : device_(device), page_(page) {}

  void html(const std::string& html, bool newPage = false, std::optional<std::string> bookmark = {}) {
    auto text = std::make_unique<QTextDocument>();
    text->documentLayout()->setPaintDevice(&device_);
    text->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    text->setDefaultStyleSheet(QString::fromUtf8(styleSheet.data(), static_cast<qsizetype>(styleSheet.size())));
    text->setDocumentMargin(0);
    text->setHtml(QString::fromStdString(html));
    text->setTextWidth(page_.width());
    pieces_.push_back({std::move(text), nullptr, newPage, std::move(bookmark)});
  }

  void chart(const Chart& chart) { pieces_.push_back({nullptr, &chart, false, std::nullopt}); }

  // Places every piece: a piece goes below the one before when it fits,
  // otherwise on a new page; a text longer than a page runs over as many
  // pages as it needs, and the next piece starts a new page. Returns the
  // number of pages.
  int layOut() {
    int page = 0;
    double y = 0;
    for (Piece& piece : pieces_) {
      const double height = heightOf(piece);
      if (y > 0 && (piece.newPage || y + height > page_.height())) {
        ++page;
        y = 0;
      }
      piece.page = page;
      piece.top = y;
      if (piece.text && height > page_.height()) {
        piece.text->setPageSize(page_);
        page += piece.text->pageCount() - 1;
        y = page_.height();
      } else {
        y += height + gap;
      }
    }
    return page + 1;
  }

  // Draws every piece on `painter`, whose device is the writer, page after
  // page, with `pageCount` pages numbered at their foot.
  void draw(QPainter& painter, QPdfWriter& writer, int pageCount) {
    int page = 0;
    drawPageNumber(painter, page, pageCount);
    const auto toPage = [&](int target) {
      while (page < target) {
        writer.newPage();
        drawPageNumber(painter, ++page, pageCount);
      }
    };
    for (const Piece& piece : pieces_) {
      toPage(piece.page);
      if (piece.chart != nullptr) {
        const QRectF area(0, piece.top, page_.width(), chartHeight());
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(area.width() / chartWidth, area.height() / marlowen::chartHeight);
        paintChart(painter, *piece.chart, QRectF(0, 0, chartWidth, marlowen::chartHeight));
        painter.restore();
        continue;
      }
      const int pages = piece.text->pageSize().isValid() ? piece.text->pageCount() : 1;
      for (int k = 0; k < pages; ++k) {
        toPage(piece.page + k);
        painter.save();
        const double offset = k * page_.height();
        painter.translate(0, piece.top - offset);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, offset, page_.width(), page_.height());
        piece.text->documentLayout()->draw(&painter, context);
        painter.restore();
      }
    }
    toPage(pageCount - 1);
  }

  std::vector<PdfBookmark> bookmarks() const {
    std::vector<PdfBookmark> marks;
    for (const Piece& piece : pieces_) {
      if (piece.bookmark) marks.push_back({*piece.bookmark, piece.page});
    }
    return marks;
  }

 private:
  static constexpr double gap = 8;  // between pieces

  // A plot takes the page's width at its own proportions.
  double chartHeight() const { return page_.width() * marlowen::chartHeight / chartWidth; }

  double heightOf(const Piece& piece) const {
    return piece.chart != nullptr ? chartHeight() : piece.text->documentLayout()->documentSize().height();
  }

  void drawPageNumber(QPainter& painter, int page, int pageCount) const {
    painter.save();
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRectF(0, page_.height(), page_.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1 of %2").arg(page + 1).arg(pageCount));
    painter.restore();
  }

 public:
  static constexpr double footer = 22;  // below the page's flow, for its number

 private:
  QPaintDevice& device_;
  QSizeF page_;
  std::vector<Piece> pieces_;
};

std::string heading(const std::string& text) { return "<h2>" + escapedHtml(text) + "</h2>\n"; }

}  // namespace

std::string reportPdf(const ProjectRecords& records, const std::vector<ReportChart>& charts,
                      std::span<const ItemLogistic> logistics, const PageContext& context) {
  const QVScale& header = records.header;
  const std::string title1 = displayText(header.titleLine1);
  const std::string title = title1.empty() ? context.projectName : title1;

  // The buffer, the writer and the painter are left behind, not destroyed,
  // when memory runs out while drawing: destroying an active painter ends the
  // document, which needs memory again, inside a destructor. The program
  // ends soon after such a failure (see ReportOutcome::guiUnsettled).
  auto buffer = std::make_unique<QBuffer>();
  buffer->open(QIODevice::WriteOnly);
  auto ownedWriter = std::make_unique<QPdfWriter>(buffer.get());
  QPdfWriter& writer = *ownedWriter;
  writer.setTitle(QString::fromStdString(title));
  writer.setCreator(QString::fromStdString(context.generator));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 18, 12),
                                   QPageLayout::Millimeter));
  writer.setResolution(96);
  Flow flow(writer, QSizeF(writer.width(), writer.height() - Flow::footer));

  std::string first = "<h1>" + escapedHtml(title) + "</h1>\n";
  const std::string title2 = displayText(header.titleLine2);
  if (!title2.empty()) first += "<p class=\"subtitle\">" + escapedHtml(title2) + "</p>\n";
  first += settingsHtml(records, context);
  first += "<p>Made by " + escapedHtml(context.generator) + " from " + escapedHtml(context.projectName) + ".</p>\n";
  flow.html(first, false, "Analysis");
  const ItemReport& report = shownItemReport(context);
  const ShownLabels labels = pageLabels(records, context);
  flow.html(testSummaryHtml(report, "") + itemsHtml(records, labels, logistics, report), true, "Items");

  const ProjectItems items(records.items, records.options);
  flow.html(heading("The whole test"), true, "The whole test");
  for (const ReportChart& chart : charts) {
    if (!chart.item) flow.chart(chart.chart);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string name = shownItemName(labels, i);
    flow.html(heading(name), true, name);
    for (const ReportChart& chart : charts) {
      if (chart.item == i) flow.chart(chart.chart);
    }
    flow.html(itemAnswersHtml(report, items[i], i, &labels) + optionsHtml(records, labels, i));
  }

  const int pageCount = flow.layOut();
  auto painter = std::make_unique<QPainter>(&writer);
  try {
    flow.draw(*painter, writer, pageCount);
    if (!painter->end()) return {};
  } catch (const std::bad_alloc&) {
    static_cast<void>(painter.release());
    static_cast<void>(ownedWriter.release());
    static_cast<void>(buffer.release());
    throw;
  }
  return withOutline(buffer->data().toStdString(), flow.bookmarks());
}

}  // namespace marlowen
