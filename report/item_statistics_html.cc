/*
 * Turns an ItemReport into HTML fragments that a page can put together: columns for an items
 * table, a test score section, a list of flag rules, an answers table per item, and a sorting
 * script. Each function that reads the statistics first checks that report.analysis is present,
 * because the flags and statistics mean something only with it. An item is addressed by one index
 * into both analysis->items and flags, so the two must run in parallel. The small cell helpers at
 * the top give the items table and the answers tables the same number format. Nothing is kept
 * between calls.
 */
#include "report/item_statistics_html.h"

#include "analysis/flag_texts.h"
#include "analysis/item_names.h"
#include "number_text/number_writing.h"
#include "report/html_text.h"

namespace marlowen {
namespace {

constexpr int decimals = 3;

// The text goes into the markup unescaped, so callers pass only formatted numbers or an empty
// string.
std::string numberCell(const std::string& text) { return "<td class=\"number\">" + text + "</td>"; }
std::string realCell(double value) { return numberCell(fixedText(value, decimals)); }
// An absent value still yields a cell, since leaving it out would shift the later cells of the row
// under the wrong headings.
std::string realCell(const std::optional<double>& value) {
  return numberCell(value ? fixedText(*value, decimals) : "");
}
std::string countCell(std::uint64_t value) { return numberCell(std::to_string(value)); }

// A flag in a word or two, for the items table.
std::string_view shortName(FlagRule rule) {
  // Two rules share the word "distractor", so a caller that lists several flags has to expect the
  // same word twice. The switch has no default; a value outside the listed ones falls through to
  // the empty name below.
  switch (rule) {
    case FlagRule::weak: return "weak";
    case FlagRule::reversed: return "reversed";
    case FlagRule::tooEasy: return "too easy";
    case FlagRule::belowChance: return "too hard";
    case FlagRule::manyOmitted: return "omitted";
    case FlagRule::wrongOptionPositive:
    case FlagRule::wrongOptionRises: return "distractor";
    case FlagRule::rightAnswerFalls: return "not monotone";
    case FlagRule::unchosenOption: return "unchosen option";
  }
  return {};
}

}  // namespace

// The order and number of these eight headings must match what itemStatisticsCells writes: seven
// number cells, then the flags. A column added in one needs its counterpart in the other.
std::vector<std::string_view> itemStatisticsHeadings(const ItemReport& report) {
  if (!report.analysis) return {};
  return {"Omitted", "Mean", "SD", "Proportion right", "Item-total", "Item-rest", "Alpha if deleted", "Flags"};
}

std::string itemStatisticsCells(const ItemReport& report, std::size_t item) {
  if (!report.analysis) return {};
  // The index is not checked here; it must be below the number of analysed items.
  const ItemStatistics& stats = report.analysis->items[item];
  std::string html = countCell(stats.omitted) + realCell(stats.mean) + realCell(stats.standardDeviation) +
                     realCell(stats.proportionRight) + realCell(stats.itemTotal) + realCell(stats.itemRest) +
                     realCell(stats.alphaIfDeleted);
  std::string words;
  for (const ItemFlag& flag : report.flags[item]) {
    const std::string_view name = shortName(flag.rule);
    // Skips a word that is already listed. An item flagged by both wrongOptionPositive and
    // wrongOptionRises shows "distractor" once. The substring search is enough because no short
    // name is contained in another; a new name must keep to that.
    if (words.find(name) != std::string::npos) continue;
    if (!words.empty()) words += ", ";
    words += name;
  }
  return html + "<td>" + escapedHtml(words) + "</td>";
}

// The analysis is tested first, so that flags, which is filled only with an analysis, is not
// indexed without one.
bool itemFlagged(const ItemReport& report, std::size_t item) {
  return report.analysis && !report.flags[item].empty();
}

std::string testSummaryHtml(const ItemReport& report, const std::string& figureHtml) {
  std::string html = "<h2>Test score</h2>\n";
  if (!report.analysis) {
    // The full stop is added here, which is why the message comes without one. The figure is left
    // out on this path.
    return html + "<p>No item statistics: " + escapedHtml(report.missing) + ".</p>\n";
  }
  const TestStatistics& test = report.analysis->test;
  html += "<table>\n";
  // Writes name and value as they are, so both must already be valid HTML; here they are fixed
  // words and formatted numbers.
  const auto row = [&html](std::string_view name, const std::string& value) {
    html += "<tr><th>" + std::string(name) + "</th><td class=\"number\">" + value + "</td></tr>\n";
  };
  row("Examinees", std::to_string(test.examinees));
  row("Items", std::to_string(test.items));
  row("Mean", fixedText(test.mean, decimals));
  row("Standard deviation", fixedText(test.standardDeviation, decimals));
  row("Cronbach's alpha", test.alpha ? fixedText(*test.alpha, decimals) : "");
  row("Standard error of measurement", test.standardError ? fixedText(*test.standardError, decimals) : "");
  html += "</table>\n<p>The test score is the sum of the item scores; an answer that matches none of an item's "
          "codes is omitted and scores 0. The standard deviations divide by n&nbsp;&minus;&nbsp;1. The criterion of "
          "the correlations and of the mean criterion is ";
  // The explanation follows the source of the criterion: with given scores no item's own score is
  // subtracted, so the criterion and the rest score are the same.
  html += report.givenScores ? "the score read from the score file, which is also the rest score."
                             : "the test score; an item's rest score is the test score without the item's own.";
  html += " A correlation with a score that is the same for every examinee is left empty.</p>\n";
  // The figure is appended unescaped, since it is markup rather than text.
  return html + figureHtml;
}

std::string flagRulesHtml(const ItemReport& report) {
  if (!report.analysis) return {};
  std::string html = "<p>Flags and their rules (an item is flagged for every rule it breaks):</p>\n<ul>\n";
  // Each rule gets its own entry even where two share a short name, because their texts explain
  // different conditions.
  for (const FlagRule rule : allFlagRules) {
    html += "<li><strong>" + std::string(shortName(rule)) + "</strong>: " +
            escapedHtml(flagRuleText(rule, report.thresholds)) + "</li>\n";
  }
  return html + "</ul>\n";
}

// The caller must pass the view and the index of the same item: the options come from the view,
// while the statistics, flags and labels are looked up by index.
std::string itemAnswersHtml(const ItemReport& report, const ItemView& item, std::size_t index,
                            const ShownLabels* labels) {
  if (!report.analysis) return {};
  const ItemStatistics& stats = report.analysis->items[index];
  std::string html = "<table>\n<tr><th>Answer</th><th>Count</th><th>Proportion</th><th>Mean criterion</th>"
                     "<th>Option-rest correlation</th></tr>\n";
  // The name is inserted as HTML, so it has to be escaped before the call.
  const auto row = [&html](bool key, const std::string& name, const AnswerStatistics& answer) {
    html += key ? "<tr class=\"key\">" : "<tr>";
    html += "<td>" + name + "</td>" + countCell(answer.count) + realCell(answer.proportion) +
            realCell(answer.meanCriterion) + realCell(answer.restCorrelation) + "</tr>\n";
  };
  for (int o = 0; o < item.optionCount(); ++o) {
    const auto k = static_cast<std::size_t>(o);
    const QVOptions& option = item.options[k];
    // A scale item has no right answer, so the key is compared only for multiple choice.
    const bool key = item.multipleChoice() && o == item.key();
    const std::string name =
        labels ? shownOptionName(*labels, index, k, option.code) : optionName(option.label, option.code, k);
    row(key, escapedHtml(name) + (key ? " (right answer)" : ""), stats.options[k]);
  }
  row(false, "omitted", stats.omittedAnswers);
  html += "</table>\n";
  if (report.flags[index].empty()) return html + "<p>No flags.</p>\n";
  html += "<p>Flags:</p>\n<ul class=\"flags\">\n";
  // An empty span tells flagText that no shown labels were given. Otherwise the span only refers
  // to the strings in labels, which outlive the loop below.
  const auto optionLabels = labels ? std::span<const std::string>(labels->options[index]) : std::span<const std::string>();
  for (const ItemFlag& flag : report.flags[index]) {
    html += "<li>" + escapedHtml(flagText(flag, item, report.thresholds, optionLabels)) + "</li>\n";
  }
  return html + "</ul>\n";
}

// The first activation of a heading sorts upwards, and aria-sort on the heading remembers the
// direction for the next one. Subtracting the two null tests puts empty cells last in both
// directions, because that result is returned before the direction is applied. The rows are moved,
// not copied, by appending them again in sorted order. A heading's position among the matched th
// elements serves as its column number, so the page needs one sortable table with its th cells in
// a single heading row.
std::string_view tableSortingScript() {
  return R"(
document.querySelectorAll('table.sortable th').forEach(function (heading, column) {
  heading.tabIndex = 0;
  heading.title = 'Sort by this column';
  var sort = function () {
    var table = heading.closest('table'), body = table.tBodies[0];
    var ascending = heading.getAttribute('aria-sort') !== 'ascending';
    table.querySelectorAll('th').forEach(function (other) { other.removeAttribute('aria-sort'); });
    heading.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var key = function (row) {
      var cell = row.cells[column], text = cell.getAttribute('data-sort') || cell.textContent.trim();
      return text === '' ? null : (isNaN(Number(text)) ? text.toLowerCase() : Number(text));
    };
    Array.from(body.rows).sort(function (a, b) {
      var x = key(a), y = key(b);
      if (x === null || y === null) return (x === null) - (y === null);
      return (x < y ? -1 : x > y ? 1 : 0) * (ascending ? 1 : -1);
    }).forEach(function (row) { body.appendChild(row); });
  };
  heading.addEventListener('click', sort);
  heading.addEventListener('keydown', function (event) { if (event.key === 'Enter') sort(); });
});
)";
}

}  // namespace marlowen
