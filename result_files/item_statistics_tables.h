#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/item_names.h"
#include "project/project_items.h"

// The item analysis as tables and words, for the batch run's companion files
// and the report alike.
namespace marlowen {

// The item table: a header row
//   item,item_name,item_label,item_type,option_count,key,answered,omitted,
//   mean,sd,proportion_right,item_total,item_rest,alpha_if_deleted,flags
// then one row per item: its number from 1, name, label (without surrounding
// blanks, as the option labels), type letter, option
// count, right answer (option number from 1, multiple choice only), the
// statistics (a statistic that is undefined or does not apply is empty) and
// its flags in words, joined by "; ". Reals in fixed notation, 6 decimals.
// Items and options are labelled by `labels` when given (shownLabels of
// the same items), by the project's own labels otherwise. The flags' words
// name the thresholds they were raised with.
std::string itemStatisticsCsv(const ProjectItems& items, const ItemAnalysisResults& analysis,
                              const ShownLabels* labels = nullptr);

// The option table: a header row
//   item,item_name,item_label,option,option_label,code,weight,right_answer,count,
//   proportion,mean_criterion,option_rest,flags
// then per item one row per option (right_answer 1 for a multiple-choice
// item's right answer, else 0) and a last row "omitted" for the answers that
// match no option (its label, code, weight and right_answer empty), with the
// option's flags in words. Numbers and labels as in the item table.
std::string optionStatisticsCsv(const ProjectItems& items, const ItemAnalysisResults& analysis,
                                const ShownLabels* labels = nullptr);

// The test table: a header row
//   examinees,items,mean,sd,alpha,sem,omitted
// then one row: the test score's statistics of `analysis` (reals with 6
// decimals; alpha and sem empty where undefined) and how an answer that
// matches no option of its item was scored ("zero").
std::string testStatisticsCsv(const ItemAnalysisResults& analysis);

// Reads back the test table `text`, the file `name` (used only in messages),
// by its columns' names into `test`. Returns why it was refused, empty when
// it was read: a missing column (readCsvColumns), or "NAME line 2 does not
// fit the project" for a number that does not read or another count of rows
// than one. Writing what it read again gives `text` back.
std::string readTestStatisticsCsv(std::string_view text, const std::string& name, TestStatistics& test);

// Reads back the item table `text`, the file `name` (used only in messages)
// that itemStatisticsCsv wrote for `items`, by its columns' names: into
// `analysis` every item's name, label and statistics, and the flags of the
// rules on the whole item (weak, reversed, too easy, too hard, omitted) with
// the thresholds their words name; the option rules' flags are read from the
// option table. Thresholds no flag names keep their defaults; the criterion
// and the test's statistics are not in the table. Returns why the table was
// refused, empty when it was read: a missing column (readCsvColumns), or
// "NAME line N does not fit the project" for a row of another item or
// number of options, a number that does not read, or a flag it does not
// know. Writing `analysis` again with its labels gives `text` back.
std::string readItemStatisticsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                  StoredItemAnalysis& analysis);

// Reads back the option table `text` (the file `name`) that
// optionStatisticsCsv wrote for `items`, as readItemStatisticsCsv does: into
// `analysis` every option's label and statistics, the omitted answers'
// statistics and the flags of the option rules (wrong options, the right
// answer's curve, unchosen options) with their thresholds, after the item
// rules' flags in the order flagItems gives them. Refuses as
// readItemStatisticsCsv does, also a table without every option of `items`
// and its omitted row.
std::string readOptionStatisticsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                    StoredItemAnalysis& analysis);

}  // namespace marlowen
