#pragma once

#include <span>
#include <string>

#include "analysis/analysis_results.h"
#include "project/project_items.h"

// The item analysis's flags in words, the same in the result files, the
// report, the desktop and the library.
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

}  // namespace marlowen
