/*
 * Renders one small project of three items with reportPage() and itemPage() and searches the
 * finished HTML for exact fragments, so a change of wording, attribute order or spacing in the
 * page shows up here. The fixture holds the records and figures; page() renders them without an
 * item analysis, and tests that need one, or a page per item, build their own PageContext.
 * GoogleTest makes a new fixture for each test, so a test may change records or figures before
 * rendering without touching the others.
 */
#include "report/report_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "analysis/stored_analysis.h"
#include "report/base64.h"
#include "report/item_statistics_html.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

// Gives the first capture group of each match, in the order of the text and with duplicates kept,
// so callers can check order and count as well as content. The pattern needs one group: without it
// (*match)[1] is an unmatched group and each entry comes out empty.
std::vector<std::string> allMatches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
       ++match) {
    found.push_back((*match)[1]);
  }
  return found;
}

class ReportPage : public ::testing::Test {
 protected:
  // The title and the label of the second item (index 1, shown as "Item 2") hold markup
  // characters, so that text reaching the page unescaped can be told from the page's own tags.
  ReportPage() {
    records.header.titleLine1 = "Maths <b>& \"more\"";
    records.items[1].label = "S<1>";
    // The last value is the item's index from 0, or nullopt for a plot of the whole test. The
    // third item gets no figure, so each page is also made with an item that has nothing to draw.
    figures = {{"Expected total score", "<svg>total</svg>", 960, 600, "plots/t.svg", "plots/t.png", std::nullopt},
               {"Item 1: options", "<svg>one</svg>", 960, 600, "plots/1.svg", "plots/1.png", 0},
               {"Item 2: options", "<svg>two</svg>", 960, 600, "plots/2.svg", "plots/2.png", 1}};
  }
  // Renders from the fixture's state at the time of the call. The context ends at the figures, so
  // it carries no item analysis and no plot of observed scores.
  std::string page() const { return reportPage(records, storedResultsOf(records).logistics, {"maths.qv", DisplayScale::arcLength, "test 1", figures}); }

  // The first item has three options with the right one at index 1, which the page shows as "2 o1
  // (right answer)". The last has no options at all, and 11 is the number of display points the
  // settings table reports.
  ProjectRecords records = testing::resultRecords(
      {testing::multipleChoiceItem(3, 1), testing::scaleItem(2), testing::scaleItem(0)}, 11);
  std::vector<PageFigure> figures;
};

TEST_F(ReportPage, EmbedsEveryPlotAndLoadsNothingElse) {
  const std::string html = page();
  // The backslash before the closing quote keeps the characters )" from ending the raw string too
  // early; to the regex an escaped quote is a plain quote.
  const auto sources = allMatches(html, std::regex(R"(src="([^"]*)\")"));
  // An assertion that ends the test, because the loop below indexes sources by the number of
  // figures.
  ASSERT_EQ(sources.size(), figures.size());
  for (std::size_t k = 0; k < figures.size(); ++k) {
    EXPECT_EQ(sources[k], "data:image/svg+xml;base64," + base64Encode(figures[k].svg));
  }
  EXPECT_NE(html.find("default-src 'none'; img-src data:"), std::string::npos);
  // No absolute URL may appear anywhere. The embedded plots cannot cause a false hit: Base64 text
  // may hold slashes but no colon, which also hides any address inside an SVG.
  EXPECT_EQ(html.find("://"), std::string::npos);
  // The group matches the space after the tag name, so this finds tags with attributes, such as a
  // script with a source. The page's own inline script has a bare tag and is not counted.
  EXPECT_EQ(allMatches(html, std::regex(R"(<(?:script|iframe|object)( ))")).size(), 0u);
}

// An item's own page shows its plots from their files, loaded when they near
// the view, the names made safe as URLs; it may load images from its own
// place and nothing else.
TEST_F(ReportPage, ItemPageShowsItsPlotsFromTheirFiles) {
  // Each of these characters would end the attribute, start another part of the URL or be read as
  // an escape. In the expected URL the space becomes %20, the ampersand %26 and the percent sign
  // itself %25, while the slash stays, as it separates the folder from the name.
  figures[1].svgFile = "plots/a b&\"#?:'%.svg";
  const PageContext split{"maths.qv", DisplayScale::normal, "test 1", figures, nullptr, nullptr, nullptr, true};
  const std::string html = itemPage(records, split, 0);
  const std::string url = "plots/a%20b%26%22%23%3F%3A%27%25.svg";
  // Exactly one source: the plots of the whole test and of the second item must not appear on the
  // first item's page.
  EXPECT_EQ(allMatches(html, std::regex(R"(src="([^"]*)\")")), std::vector<std::string>{url});
  EXPECT_NE(html.find("<img src=\"" + url + "\" loading=\"lazy\" alt=\"Item 1: options\" width=\"960\" height=\"600\">"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"" + url + "\">SVG</a>"), std::string::npos);
  EXPECT_EQ(html.find("data:image"), std::string::npos);
  // Matching on into style-src shows that the list of image sources ends after data:.
  EXPECT_NE(html.find("default-src 'none'; img-src 'self' data:; style-src"), std::string::npos);
}

TEST_F(ReportPage, ItemLinksLeadToTheItemsPlots) {
  const std::string html = page();
  const auto links = allMatches(html, std::regex(R"(href="#([^"]*)\")"));
  const auto ids = allMatches(html, std::regex(R"(id="([^"]*)\")"));
  EXPECT_EQ(links, (std::vector<std::string>{"item-1", "item-2", "item-3"}));
  // Compared as sets: each link needs a target and each id needs a link, whatever their order in
  // the page.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), std::set<std::string>(links.begin(), links.end()));
  // Item 2's plot lies in its own section, after its heading.
  const std::size_t section = html.find("id=\"item-2\"");
  const std::size_t plot = html.find(base64Encode("<svg>two</svg>"));
  // A search that fails gives npos, the largest value, so a missing section fails this comparison
  // and a missing plot fails the next one.
  EXPECT_LT(section, plot);
  EXPECT_LT(plot, html.find("id=\"item-3\""));
  EXPECT_NE(html.find("This item has no options."), std::string::npos);
}

TEST_F(ReportPage, ShowsTheSettingsAndEscapesTheProjectsTexts) {
  const std::string html = page();
  EXPECT_NE(html.find("<h1>Maths &lt;b&gt;&amp; &quot;more&quot;</h1>"), std::string::npos);
  EXPECT_NE(html.find("Item 2: S&lt;1&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  for (const char* shown : {"<th>Examinees</th><td>500</td>", "<th>Smoothing parameter</th><td>0.45</td>",
                            "<td>11, standard normal scores from -2.5 to 2.5</td>",
                            "<td>3 (1 multiple choice, 2 scale)</td>", "<td>Arc length</td>",
                            "2 o1 (right answer)"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
}

TEST_F(ReportPage, ShowsTheItemAnalysis) {
  ItemReport report;
  report.analysis.emplace();
  ItemAnalysis& analysis = *report.analysis;
  // These figures are handed in, not computed: 0.8 must appear as alpha 0.800 and 0.559 as the
  // standard error, which agrees with 1.25 times the square root of 1 - 0.8.
  analysis.test = {500, 3, 2.5, 1.25, 0.8, 0.559};
  // One entry for each project item, in the same order, and below as many options as the records
  // have: three, two and none.
  analysis.items.resize(3);
  analysis.items[0].itemRest = 0.1;
  analysis.items[0].proportionRight = 0.4;
  analysis.items[0].options = {{100, 0.2, 1.5, -0.1}, {200, 0.4, 3.0, 0.1}, {200, 0.4, 2.5, 0.05}};
  analysis.items[1].options.resize(2);
  // Flags are set by hand, one list per item, so the test covers how they are shown and not how
  // they are raised. The 2 is an option index from 0, hence the third option, o2.
  report.flags = {{{FlagRule::weak}, {FlagRule::wrongOptionPositive, 2}}, {}, {}};
  report.thresholds.weakItemRest = 0.3;
  const PageFigure distribution{"Observed test scores", "<svg>scores</svg>", 960, 600, "plots/s.svg", "plots/s.png",
                                std::nullopt};
  const std::string html =
      reportPage(records, storedResultsOf(records).logistics,
                 {"maths.qv", DisplayScale::normal, "test 1", figures, &report, &distribution});
  // The empty cell between 0.400 and 0.100 belongs to a value this test leaves unset: it must stay
  // blank and not read as zero.
  for (const char* shown : {"<th>Cronbach's alpha</th><td class=\"number\">0.800</td>",
                            "<th>Standard error of measurement</th><td class=\"number\">0.559</td>",
                            "<th>Item-rest</th>", "<tr class=\"flagged\"><td data-sort=\"1\">",
                            "<td class=\"number\">0.400</td><td class=\"number\"></td><td class=\"number\">"
                            "0.100</td>",
                            "<td>weak, distractor</td>",
                            "<li>wrong option o2 (2) with an option-rest correlation above 0.05 and significantly "
                            "above 0 (one-sided p below 0.05) (draws strong examinees)</li>",
                            // The rules as the flags were raised, before the items table.
                            "<li><strong>weak</strong>: item-rest correlation below 0.30 (weak)</li>",
                            "<td>omitted</td>", "item-statistics.csv"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(html.find("Biserial"), std::string::npos);
  // The plot of the scores in the summary, before the items table.
  EXPECT_LT(html.find(base64Encode("<svg>scores</svg>")), html.find("<h2>Items</h2>"));
  // The right answer's six coefficients are marked as the reference, no other.
  EXPECT_EQ(allMatches(html, std::regex(R"x(class="number (reference)")x")).size(), 6u);
  // Only the header row stays put when the table is sorted.
  EXPECT_NE(html.find("<table class=\"sortable\">\n<thead><tr><th>Item</th>"), std::string::npos);
  EXPECT_NE(html.find("</tr></thead>\n<tbody>\n"), std::string::npos);

  // With a page per item, the items table links there and each item's page
  // shows its answers and flags.
  const PageContext split{"maths.qv", DisplayScale::normal, "test 1", figures, &report, &distribution, nullptr, true};
  const std::string index = reportPage(records, storedResultsOf(records).logistics, split);
  // Index 0 gives item-001.html: the number counts from 1 and is padded to three digits.
  EXPECT_NE(index.find("<tr class=\"flagged\"><td data-sort=\"1\"><a href=\"item-001.html\">"), std::string::npos);
  // The answers' table moves to the item's page, so the index must no longer hold it.
  EXPECT_EQ(index.find("<td>omitted</td>"), std::string::npos);
  const std::string first = itemPage(records, split, 0);
  for (const char* shown : {"<li>wrong option o2 (2) with an option-rest correlation above 0.05", "<td>omitted</td>",
                            "href=\"index.html\""}) {
    EXPECT_NE(first.find(shown), std::string::npos) << shown;
  }
}

TEST_F(ReportPage, WithoutTheAnswersSaysSoAndStillSorts) {
  const std::string html = page();
  EXPECT_NE(html.find("No item statistics: the report was made without the answers."), std::string::npos);
  EXPECT_EQ(html.find("<th>Item-rest</th>"), std::string::npos);
  // The sorting script stands inline in the page, and under default-src 'none' a browser would
  // refuse to run it without this permission.
  EXPECT_NE(html.find("script-src 'unsafe-inline'"), std::string::npos);
  EXPECT_NE(html.find("<script>" + std::string(tableSortingScript()) + "</script>"), std::string::npos);
}

// Estimates are rounded for reading: probabilities and correlations to 3
// decimals, coefficients to 3 significant digits; the reference rows say
// what the values are.
TEST_F(ReportPage, RoundsEstimatesAndNamesTheReferenceValues) {
  const std::string html = page();
  // Three significant digits keep 0.0123 whole but cut 1.0123 to 1.01, whereas a quantile of 0.7
  // is filled up to three decimals.
  for (const char* shown : {"<td class=\"number\">0.0123</td>",  // coefficient 0.0123
                            "<td class=\"number\">1.01</td>",    // coefficient 1.0123
                            "<td>Observed test score quantiles 5, 25, 50, 75, 95%</td><td class=\"number\">0.700</td>",
                            "<td>Standard normal quantiles 5, 25, 50, 75, 95%</td>",
                            "<td>Arc length at the normal quantiles 5, 25, 50, 75, 95%</td>"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
  // The unrounded coefficient may not remain anywhere, not even in an attribute.
  EXPECT_EQ(html.find("1.0123"), std::string::npos);
  EXPECT_EQ(html.find("Expected total score</td><td class"), std::string::npos);
}

}  // namespace
}  // namespace marlowen
