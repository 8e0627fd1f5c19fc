/*
 * Makes PDF reports of small projects with reportPdf(), reads them back with qpdf and compares the
 * number of pages and the page each outline entry leads to. pdfOf() prepares the plots and hands
 * them over, readPdf() reduces the document to what is compared, and withOutline() is also called
 * directly for its edge cases. Drawing needs a QGuiApplication, so one must exist before these
 * tests run.
 */
#include "report/report_pdf.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "report/pdf_outline.h"
#include "analysis/stored_analysis.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

// A PDF document's pages and its outline as titles with the page (from 0)
// each leads to.
struct ReadPdf {
  std::size_t pages = 0;
  std::vector<PdfBookmark> outline;
};

ReadPdf readPdf(const std::string& bytes) {
  QPDF pdf;
  // QPDF reads from the caller's buffer and does not own it, so bytes must outlive pdf. A document
  // it cannot read makes it throw, which fails the test.
  pdf.processMemoryFile("report.pdf", bytes.data(), bytes.size());
  ReadPdf read;
  const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
  read.pages = pages.size();
  for (QPDFOutlineObjectHelper& entry : QPDFOutlineDocumentHelper(pdf).getTopLevelOutlines()) {
    const QPDFObjectHandle target = entry.getDestPage();
    // Stays -1 when the entry leads to none of the document's pages.
    int page = -1;
    for (std::size_t k = 0; k < pages.size(); ++k) {
      // Handles refer to objects in the document, so a page is recognised by its object and
      // generation numbers.
      if (pages[k].getObjectHandle().getObjGen() == target.getObjGen()) page = static_cast<int>(k);
    }
    read.outline.push_back({entry.getTitle(), page});
  }
  return read;
}

// The PDF of `records` with every plot of projectCharts.
std::string pdfOf(const ProjectRecords& records, const PageContext& context) {
  const std::vector<ReportChart> charts =
      projectCharts(records, DisplayScale::normal, storedResultsOf(records).binSizes);
  std::vector<ReportChart> wholeTest;
  for (const ReportChart& chart : charts) {
    if (!chart.item) wholeTest.push_back(chart);
  }
  const ItemChartsOf itemCharts = [&](std::size_t item) {
    std::vector<ReportChart> of;
    for (const ReportChart& chart : charts) {
      // An empty optional equals no index, so plots of the whole test are left out here.
      if (chart.item == item) of.push_back(chart);
    }
    return of;
  };
  return reportPdf(records, wholeTest, itemCharts, storedResultsOf(records).logistics, context);
}

// A title page, the items table, the whole test's six plots two to a page,
// then each item from a page of its own.
TEST(ReportPdf, PagesInOrderWithAnOutlineByItem) {
  const ProjectRecords records =
      testing::resultRecords({testing::multipleChoiceItem(3, 0), testing::scaleItem(2), testing::scaleItem(0)}, 21);
  const std::string pdf = pdfOf(records, {"test.qv", DisplayScale::normal, "test 1", {}});
  // reportPdf() returns an empty string on failure, which stops the test here before qpdf is given
  // it.
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  const ReadPdf read = readPdf(pdf);
  EXPECT_EQ(read.pages, 1u + 1u + 3u + 3u);
  // Pages count from 0: title 0, items table 1, plots 2 to 4, so the first item starts on page 5.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Analysis", 0},     {"Items", 1},        {"The whole test", 2},
      {"Item 1: item", 5}, {"Item 2: item", 6}, {"Item 3: item", 7}};
  ASSERT_EQ(read.outline.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(read.outline[k].title, expected[k].first);
    EXPECT_EQ(read.outline[k].page, expected[k].second) << expected[k].first;
  }
}

TEST(PdfOutline, LeavesOutPagesTheDocumentLacksAndRefusesWhatIsNoPdf) {
  const ProjectRecords records = testing::resultRecords({testing::scaleItem(2)}, 5);
  const std::string pdf = pdfOf(records, {"t.qv", DisplayScale::normal, "t", {}});
  const ReadPdf read = readPdf(withOutline(pdf, {{"caf\xC3\xA9", 0}, {"beyond", 99}}));
  // The report already had an outline of its own, so a single entry shows both that withOutline()
  // replaced it and that page 99 was dropped.
  ASSERT_EQ(read.outline.size(), 1u);
  EXPECT_EQ(read.outline[0].title, "caf\xC3\xA9");
  EXPECT_EQ(withOutline("not a pdf", {{"a", 0}}), "");
}

}  // namespace
}  // namespace marlowen
