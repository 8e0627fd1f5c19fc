/*
 * Checks the HTML of reportPage on a small made-up project: what the page embeds, where its links
 * lead and how texts are escaped. Each test renders the page anew through the fixture and searches
 * the string with find or regular expressions, without parsing the HTML.
 */
#include "project_report/report_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "project_report/base64.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

// Collects the first capture group of each match in text order, so the pattern needs at least one
// group.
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
  ReportPage() {
    // Markup characters in the title and in a label let the escaping test tell raw text from
    // escaped text.
    records.header.titleLine1 = "Maths <b>& \"more\"";
    records.items[1].label = "S<1>";
    // One plot for the whole test and one each for the first two items; the third item has none.
    figures = {{"Expected total score", "<svg>total</svg>", 960, 600, "plots/t.svg", "plots/t.png", std::nullopt},
               {"Item 1: options", "<svg>one</svg>", 960, 600, "plots/1.svg", "plots/1.png", 0},
               {"Item 2: options", "<svg>two</svg>", 960, 600, "plots/2.svg", "plots/2.png", 1}};
  }
  std::string page() const { return reportPage(records, threeParameterLogistics(records), {"maths.qv", DisplayScale::arcLength, "test 1", figures}); }

  // The last item has no options, which brings up the sentence shown in place of its table.
  ProjectRecords records = testing::resultRecords(
      {testing::multipleChoiceItem(3, 1), testing::scaleItem(2), testing::scaleItem(0)}, 11);
  std::vector<PageFigure> figures;
};

TEST_F(ReportPage, EmbedsEveryPlotAndLoadsNothingElse) {
  const std::string html = page();
  // The backslash before the last quote keeps the raw string from ending at the group's closing
  // parenthesis; the expression still matches a plain quote.
  const auto sources = allMatches(html, std::regex(R"(src="([^"]*)\")"));
  ASSERT_EQ(sources.size(), figures.size());
  for (std::size_t k = 0; k < figures.size(); ++k) {
    EXPECT_EQ(sources[k], "data:image/svg+xml;base64," + base64Encode(figures[k].svg));
  }
  EXPECT_NE(html.find("default-src 'none'; img-src data:"), std::string::npos);
  // No absolute address may occur anywhere in the page, links included.
  EXPECT_EQ(html.find("://"), std::string::npos);
  EXPECT_EQ(allMatches(html, std::regex(R"(<(?:script|iframe|object)( ))")).size(), 0u);
}

TEST_F(ReportPage, ItemLinksLeadToTheItemsPlots) {
  const std::string html = page();
  const auto links = allMatches(html, std::regex(R"(href="#([^"]*)\")"));
  const auto ids = allMatches(html, std::regex(R"(id="([^"]*)\")"));
  EXPECT_EQ(links, (std::vector<std::string>{"item-1", "item-2", "item-3"}));
  // The ids are compared as sets, so each link has a target and no id is without a link.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), std::set<std::string>(links.begin(), links.end()));
  // Item 2's plot lies in its own section, after its heading.
  const std::size_t section = html.find("id=\"item-2\"");
  const std::size_t plot = html.find(base64Encode("<svg>two</svg>"));
  EXPECT_LT(section, plot);
  // A plot that is not found has position npos, the largest value, and fails here.
  EXPECT_LT(plot, html.find("id=\"item-3\""));
  EXPECT_NE(html.find("This item has no options."), std::string::npos);
}

TEST_F(ReportPage, ShowsTheSettingsAndEscapesTheProjectsTexts) {
  const std::string html = page();
  EXPECT_NE(html.find("<h1>Maths &lt;b&gt;&amp; &quot;more&quot;</h1>"), std::string::npos);
  EXPECT_NE(html.find("Item 2: S&lt;1&gt;"), std::string::npos);
  // Covers the title element as well as the heading, as both carry the project's title.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  // The last text shows the shift in numbering: key index 1 appears as option 2, with its label
  // "o1".
  for (const char* shown : {"<th>Examinees</th><td>500</td>", "<th>Smoothing parameter</th><td>0.45</td>",
                            "<td>11, standard normal scores from -2.5 to 2.5</td>",
                            "<td>3 (1 multiple choice, 2 scale)</td>", "<td>Arc length</td>",
                            "2 o1 (right answer)"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace marlowen
