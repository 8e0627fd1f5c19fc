#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/item_names.h"
#include "project/project_items.h"
#include "report/item_report.h"

// The item analysis as parts of the report page (HTML, UTF-8).
namespace marlowen {

// The headings of the item statistics columns of the items table, and the
// cells of item `item` under them (a statistic that is undefined or does not
// apply is an empty cell; the flags in short words). Without an analysis the
// headings and cells are none.
std::vector<std::string_view> itemStatisticsHeadings(const ItemReport& report);
std::string itemStatisticsCells(const ItemReport& report, std::size_t item);

// Whether item `item` has any flag.
bool itemFlagged(const ItemReport& report, std::size_t item);

// The section on the test score: examinees, items, mean, standard deviation,
// Cronbach's alpha and the standard error of measurement, what the criterion
// is, then `figureHtml` (the plot of the observed scores); without an
// analysis, why there is none.
std::string testSummaryHtml(const ItemReport& report, const std::string& figureHtml);

// The rules of the flags in words with the thresholds the report's flags
// were raised by, for the first page; nothing without an analysis.
std::string flagRulesHtml(const ItemReport& report);

// Item `index`'s answers: per option (and for the omitted answers) the count,
// proportion, mean criterion and option-rest correlation, the right answer
// marked; then its flags in words. Nothing without an analysis. Options are
// named by `labels` when given (shownLabels), by the project's own otherwise.
std::string itemAnswersHtml(const ItemReport& report, const ItemView& item, std::size_t index,
                            const ShownLabels* labels = nullptr);

// The few lines of script that sort a table of class "sortable" by the
// column whose heading is clicked (again: the other way round), numbers as
// numbers and empty cells last, using a cell's data-sort attribute where it
// has one. The page reads the same without it.
std::string_view tableSortingScript();

}  // namespace marlowen
