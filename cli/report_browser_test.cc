// The report page opened in a real browser: headless Chromium from the
// machine's packages (scripts/install-deps installs it). Skipped, with a
// notice, only where no Chromium is installed.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "cli/program_style.h"
#include "cli/report_program.h"
#include "project/project_file.h"
#include "report/report_folder.h"
#include "tests/support/analysed_project.h"
#include "tests/support/headless_chromium.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Every image once loaded (lazy ones too) and decoded, and every in-page
// link whose target is missing.
constexpr const char* inspectPage = R"((async () => {
  const images = [...document.images];
  images.forEach(image => { image.loading = 'eager'; });
  await Promise.all(images.map(image => image.decode().catch(() => null)));
  return {
    images: images.map(image => {
      const box = image.getBoundingClientRect();
      return {alt: image.alt, complete: image.complete, naturalWidth: image.naturalWidth,
              naturalHeight: image.naturalHeight, width: box.width, height: box.height};
    }),
    brokenLinks: [...document.querySelectorAll('a[href^="#"]')]
        .map(link => link.getAttribute('href'))
        .filter(target => !document.getElementById(target.slice(1))),
  };
})())";

// An empty result means the page logged nothing; otherwise the failed comparison prints every
// logged line.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Every image of `result` (inspectPage's) loaded with a size, and no link
// broken.
void expectEveryImageShown(const QJsonObject& result) {
  // Without images this loop checks nothing, so the tests compare the number of images themselves.
  for (const QJsonValue value : result.value("images").toArray()) {
    const QJsonObject image = value.toObject();
    const std::string name = image.value("alt").toString().toStdString();
    // A browser also calls an image complete when loading it failed, so this only rules out one
    // still loading. The natural size tells a broken image, where it is 0, and the box size one
    // that loaded but takes no room on the page.
    EXPECT_TRUE(image.value("complete").toBool()) << name;
    EXPECT_GT(image.value("naturalWidth").toDouble(), 0) << name;
    EXPECT_GT(image.value("naturalHeight").toDouble(), 0) << name;
    EXPECT_GT(image.value("width").toDouble(), 0) << name;
    EXPECT_GT(image.value("height").toDouble(), 0) << name;
  }
  // A failure prints the missing targets as JSON.
  EXPECT_EQ(result.value("brokenLinks").toArray().size(), 0)
      << QJsonDocument(result.value("brokenLinks").toArray()).toJson().toStdString();
}

// Gives each test the browser's path and a temporary folder of its own. `visit` runs inspectPage
// on a page; a test that needs another script calls visitPage itself.
class ReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    browser = testing::chromiumPath();
    // Skipping in SetUp also keeps the test's body from running, so no test works with an empty
    // `browser`.
    if (browser.empty()) {
      GTEST_SKIP() << "Chromium is not installed (scripts/install-deps installs the package chromium); "
                      "the report page was not opened in a browser";
    }
  }
  // The path goes into the URL as it is, so it must be absolute and hold no characters such as #
  // or %, which mean something else in a URL.
  testing::PageVisit visit(const fs::path& page) const {
    return testing::visitPage(browser, "file://" + page.string(), inspectPage, std::chrono::seconds(90));
  }
  std::string browser;
  testing::TempDir dir;
};

TEST_F(ReportInBrowser, EveryImageLoadsAndThePageLogsNoError) {
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "browse", testing::mixedProject(4, 3, 400, ""), 400);
  // Filled by hand instead of parsed, so every member but the project keeps its default. The empty
  // outFolder is what puts the report into browse-report, beside the project named browse.
  ReportCommandLine line;
  line.projectPath = project;
  std::ostringstream out, err;
  ASSERT_EQ(runReport(line, out, err), exitFinished) << err.str();

  const testing::PageVisit page = visit(dir.path() / "browse-report" / "index.html");
  ASSERT_EQ(page.failure, "");
  EXPECT_EQ(joined(page.errors), "");
  const QJsonObject result = page.result.toObject();
  // The project has 4 + 3 = 7 items, so 21 images are expected.
  EXPECT_EQ(result.value("images").toArray().size(), 7 + 2 * 7);  // the whole test, the observed scores, two per item
  expectEveryImageShown(result);
}

// An item's own page shows its plots from the files in the folder, which its
// content security policy lets load.
TEST_F(ReportInBrowser, AnItemsOwnPageShowsThePlotFiles) {
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "split", testing::mixedProject(2, 1, 400, ""), 400);
  ProjectRecords records;
  ASSERT_TRUE(readProject(project, ProjectAccess::readOnly, records).ok());
  ReportRequest request{DisplayScale::normal, false, false, "split.qv", "test", nullptr, {}};
  // The project's 2 + 1 = 3 items exceed this limit, so each gets a page of its own without a
  // project of more than 100 items. The command line has no option for the limit, which is why the
  // test calls writeProjectReport directly.
  request.itemsOnOnePage = 1;
  ASSERT_TRUE(writeProjectReport(records, request, dir.path() / "report").ok());

  const testing::PageVisit page = visit(dir.path() / "report" / "item-001.html");
  ASSERT_EQ(page.failure, "");
  EXPECT_EQ(joined(page.errors), "");
  const QJsonObject result = page.result.toObject();
  // The item's option curves and its expected score.
  EXPECT_EQ(result.value("images").toArray().size(), 2);
  expectEveryImageShown(result);
}

// Clicking a heading of the items table sorts it by that column, again the
// other way round; numbers as numbers.
constexpr const char* sortItems = R"((() => {
  const table = document.querySelector('table.sortable');
  const headings = [...table.tHead.rows[0].cells];
  const column = headings.findIndex(heading => heading.textContent === 'Item-rest');
  const values = at => [...table.tBodies[0].rows].map(row => row.cells[at].getAttribute('data-sort') ||
                                                             row.cells[at].textContent.trim());
  headings[column].click();
  const up = values(column);
  headings[column].click();
  const down = values(column);
  headings[0].click();
  return {up, down, items: values(0)};
})())";

TEST_F(ReportInBrowser, ItemsTableSortsByAnyColumn) {
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "sort", testing::mixedProject(9, 3, 400, ""), 400);
  ReportCommandLine line;
  line.projectPath = project;
  std::ostringstream out, err;
  ASSERT_EQ(runReport(line, out, err), exitFinished) << err.str();

  // Calls visitPage directly because `visit` would run inspectPage instead of sortItems.
  const testing::PageVisit page = testing::visitPage(
      browser, "file://" + (dir.path() / "sort-report" / "index.html").string(), sortItems, std::chrono::seconds(90));
  ASSERT_EQ(page.failure, "");
  EXPECT_EQ(joined(page.errors), "");
  const QJsonObject result = page.result.toObject();
  // The script returns the cells as text. Text that is no number becomes 0 here without an error,
  // which the checks below have to allow for.
  const auto numbers = [&result](const char* name) {
    std::vector<double> out;
    for (const QJsonValue value : result.value(name).toArray()) out.push_back(value.toString().toDouble());
    return out;
  };
  const std::vector<double> up = numbers("up");
  const std::vector<double> down = numbers("down");
  // One row for each of the 9 + 3 items. The test must stop here on a wrong count, since an empty
  // list would pass as sorted.
  ASSERT_EQ(up.size(), 12u);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  // Read from its end, the falling list must rise; equal neighbours are allowed.
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  // A list sorted both ways holds one value throughout, for example all zeros from cells without
  // numbers. This check rules that out, and with it a second click that changes nothing.
  EXPECT_NE(up, down);
  const std::vector<double> items = numbers("items");
  // The third click sorted by the first column. Sorted as text, 10, 11 and 12 would come before 2,
  // so this order shows that numbers are compared as numbers.
  EXPECT_EQ(items, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// The check itself sees what it looks for: a broken image, a failed load and
// an error on the console.
TEST_F(ReportInBrowser, SeesBrokenImagesAndLoggedErrors) {
  // No missing.png is written and no element has the id "nowhere", so the page has one failed
  // load, one broken link and one console error.
  testing::writeFile(dir.path() / "broken.html",
                     "<!DOCTYPE html><html><head><link rel=\"icon\" href=\"data:,\"></head><body>"
                     "<img src=\"missing.png\" alt=\"missing\"><a href=\"#nowhere\">x</a>"
                     "<script>console.error('drawn wrong')</script></body></html>");
  const testing::PageVisit page = visit(dir.path() / "broken.html");
  // The page itself still opens: a picture that fails to load belongs in `errors`, not in
  // `failure`.
  ASSERT_EQ(page.failure, "");
  const std::string errors = joined(page.errors);
  EXPECT_NE(errors.find("console.error: drawn wrong"), std::string::npos) << errors;
  EXPECT_NE(errors.find("missing.png"), std::string::npos) << errors;
  const QJsonObject result = page.result.toObject();
  // inspectPage swallows the failed decode, so the broken image is still listed, with a natural
  // width of 0.
  EXPECT_EQ(result.value("images").toArray().at(0).toObject().value("naturalWidth").toDouble(), 0);
  EXPECT_EQ(result.value("brokenLinks").toArray().size(), 1);
}

}  // namespace
}  // namespace marlowen
