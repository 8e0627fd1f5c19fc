#include "report/report_pdf.h"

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

#include "analysis/item_names.h"
#include "plots/chart_files.h"
#include "plots/chart_painter.h"
#include "project/project_items.h"
#include "report/html_text.h"
#include "report/item_statistics_html.h"
#include "report/pdf_outline.h"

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

// The report's pieces (stretches of HTML and plots) placed one below the
// other on pages. A flow runs twice over the same pieces: first to lay them
// out, which counts the pages and finds the bookmarks' pages, then to draw
// them with every page's number ("3 of 18"). No piece is kept: each is laid
// out and, in the second run, drawn when it comes, so that the report's size
// does not weigh on memory beyond the piece at hand.
class Flow {
 public:
  static constexpr double footer = 22;  // below the page's flow, for its number

  // A flow that lays pieces out on pages of `page` size for `device`.
  Flow(QPaintDevice& device, QSizeF page) : device_(device), page_(page) {}

  // A flow that draws the same pieces with `painter` on `writer`'s pages, of
  // which the first run counted `pageCount`.
  Flow(QPainter& painter, QPdfWriter& writer, QSizeF page, int pageCount)
      : device_(writer), page_(page), painter_(&painter), writer_(&writer), pageCount_(pageCount) {
    drawPageNumber();
  }

  // A stretch of HTML, starting a page with `newPage`, leading the outline
  // entry `bookmark` there. It goes below the piece before when it fits,
  // otherwise on a new page; one longer than a page runs over as many pages
  // as it needs, and the next piece starts a new page.
  void html(const std::string& html, bool newPage = false, std::optional<std::string> bookmark = {}) {
    QTextDocument text;
    text.documentLayout()->setPaintDevice(&device_);
    text.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    text.setDefaultStyleSheet(QString::fromUtf8(styleSheet.data(), static_cast<qsizetype>(styleSheet.size())));
    text.setDocumentMargin(0);
    text.setHtml(QString::fromStdString(html));
    text.setTextWidth(page_.width());
    const double height = text.documentLayout()->documentSize().height();
    place(height, newPage);
    if (bookmark) bookmarks_.push_back({std::move(*bookmark), pageIndex_});
    if (height <= page_.height()) {
      if (painter_) drawText(text, 0);
      y_ += height + gap;
      return;
    }
    text.setPageSize(page_);
    const int pages = text.pageCount();
    for (int k = 0; k < pages; ++k) {
      if (k > 0) toPage(pageIndex_ + 1);
      if (painter_) drawText(text, k);
    }
    y_ = page_.height();
  }

  // A plot, the page's width at its own proportions, placed as html() places
  // a stretch that fits.
  void chart(const Chart& chart) {
    const double height = page_.width() * chartHeight / chartWidth;
    place(height, false);
    if (painter_) {
      painter_->save();
      painter_->translate(0, y_);
      painter_->scale(page_.width() / chartWidth, height / chartHeight);
      paintChart(*painter_, chart, QRectF(0, 0, chartWidth, chartHeight));
      painter_->restore();
    }
    y_ += height + gap;
  }

  // The pages so far, and the bookmarks so far with their pages.
  int pageCount() const { return pageIndex_ + 1; }
  const std::vector<PdfBookmark>& bookmarks() const { return bookmarks_; }

 private:
  static constexpr double gap = 8;  // between pieces

  // Starts a new page for a piece of `height` when it must.
  void place(double height, bool newPage) {
    if (y_ > 0 && (newPage || y_ + height > page_.height())) toPage(pageIndex_ + 1);
  }

  void toPage(int page) {
    while (pageIndex_ < page) {
      ++pageIndex_;
      if (painter_) {
        writer_->newPage();
        drawPageNumber();
      }
    }
    y_ = 0;
  }

  // Draws page `k` (from 0) of `text`, which starts at the flow's place.
  void drawText(const QTextDocument& text, int k) {
    painter_->save();
    const double offset = k * page_.height();
    painter_->translate(0, y_ - offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, offset, page_.width(), page_.height());
    text.documentLayout()->draw(painter_, context);
    painter_->restore();
  }

  void drawPageNumber() {
    painter_->save();
    painter_->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    painter_->setPen(QColor(0x55, 0x55, 0x55));
    painter_->drawText(QRectF(0, page_.height(), page_.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                       QStringLiteral("%1 of %2").arg(pageIndex_ + 1).arg(pageCount_));
    painter_->restore();
  }

  QPaintDevice& device_;
  QSizeF page_;
  QPainter* painter_ = nullptr;
  QPdfWriter* writer_ = nullptr;
  int pageCount_ = 0;
  int pageIndex_ = 0;  // the page being filled, from 0
  double y_ = 0;        // where on it the next piece goes
  std::vector<PdfBookmark> bookmarks_;
};

std::string heading(const std::string& text) { return "<h2>" + escapedHtml(text) + "</h2>\n"; }

}  // namespace

std::string reportPdf(const ProjectRecords& records, std::span<const ReportChart> testCharts,
                      const ItemChartsOf& itemCharts, std::span<const ItemLogistic> logistics,
                      const PageContext& context) {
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
  const QSizeF page(writer.width(), writer.height() - Flow::footer);

  const ItemReport& report = shownItemReport(context);
  const ProjectItems items(records.items, records.options);
  ShownLabels own;
  const ShownLabels& labels = pageLabels(items, context, own);
  const auto flowReport = [&](Flow& flow) {
    std::string first = "<h1>" + escapedHtml(title) + "</h1>\n";
    const std::string title2 = displayText(header.titleLine2);
    if (!title2.empty()) first += "<p class=\"subtitle\">" + escapedHtml(title2) + "</p>\n";
    first += settingsHtml(records, context);
    first += "<p>Made by " + escapedHtml(context.generator) + " from " + escapedHtml(context.projectName) +
             ".</p>\n";
    first += flagRulesHtml(report);
    flow.html(first, false, "Analysis");
    flow.html(testSummaryHtml(report, "") + itemsHtml(records, labels, logistics, report), true, "Items");
    flow.html(heading("The whole test"), true, "The whole test");
    for (const ReportChart& chart : testCharts) flow.chart(chart.chart);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string name = shownItemName(labels, i);
      flow.html(heading(name), true, name);
      for (const ReportChart& chart : itemCharts(i)) flow.chart(chart.chart);
      flow.html(itemAnswersHtml(report, items[i], i, &labels) + optionsHtml(items, labels, i));
    }
  };

  Flow layout(writer, page);
  flowReport(layout);
  auto painter = std::make_unique<QPainter>(&writer);
  try {
    Flow drawn(*painter, writer, page, layout.pageCount());
    flowReport(drawn);
    if (!painter->end()) return {};
  } catch (const std::bad_alloc&) {
    static_cast<void>(painter.release());
    static_cast<void>(ownedWriter.release());
    static_cast<void>(buffer.release());
    throw;
  }
  return withOutline(buffer->data().toStdString(), layout.bookmarks());
}

}  // namespace marlowen
