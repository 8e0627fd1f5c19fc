#pragma once

#include <span>
#include <string>
#include <vector>

#include "project/project_items.h"
#include "result_files/project_text.h"
#include "stats/item_flags.h"
#include "stats/item_statistics.h"

// The item analysis as tables and words, for the batch run's companion files
// and the report alike.
namespace marlowen {

// A flag in words: the rule it stands for with its threshold and, for an
// option rule, the option's name, such as "item-rest correlation below 0.20
// (weak)" or "wrong option B (2) drawn by stronger examinees: positive
// option-rest correlation". Requires `flag` raised for `item`. The option
// is named by `optionLabels`, the item's option labels as shown
// (ShownLabels), when given; by the project's own otherwise.
std::string flagText(const ItemFlag& flag, const ItemView& item, const FlagThresholds& thresholds = {},
                     std::span<const std::string> optionLabels = {});

// A rule in words with its threshold, as the report's list of rules and
// --help show it, such as "item-rest correlation below 0.20 (weak)".
std::string flagRuleText(FlagRule rule, const FlagThresholds& thresholds = {});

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
// name the `thresholds` they were raised with.
std::string itemStatisticsCsv(const ProjectItems& items, const ItemAnalysis& analysis,
                              const std::vector<std::vector<ItemFlag>>& flags, const ShownLabels* labels = nullptr,
                              const FlagThresholds& thresholds = {});

// The option table: a header row
//   item,item_name,item_label,option,option_label,code,weight,right_answer,count,
//   proportion,mean_criterion,option_rest,flags
// then per item one row per option (right_answer 1 for a multiple-choice
// item's right answer, else 0) and a last row "omitted" for the answers that
// match no option (its label, code, weight and right_answer empty), with the
// option's flags in words. Numbers and labels as in the item table.
std::string optionStatisticsCsv(const ProjectItems& items, const ItemAnalysis& analysis,
                                const std::vector<std::vector<ItemFlag>>& flags, const ShownLabels* labels = nullptr,
                              const FlagThresholds& thresholds = {});

}  // namespace marlowen
