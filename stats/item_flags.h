#pragma once

#include <vector>

#include "project/project_items.h"
#include "stats/item_statistics.h"

// Which items of an analysed test deserve a second look, by fixed rules.
namespace marlowen {

// The thresholds of the rules, with their defaults.
struct FlagThresholds {
  double weakItemRest = 0.20;      // item-rest correlation below it: weak
  double reversedItemRest = 0.0;   // below it: reversed
  double easyProportion = 0.95;    // proportion right above it: too easy
  double omittedProportion = 0.05; // omitted answers above it
  double rightAnswerFall = 0.05;   // the right answer's curve falls by more than it
  double wrongOptionRise = 0.01;   // a wrong option's curve rises by more than it over the upper third
};

enum class FlagRule {
  weak,                // item-rest correlation from 0 to below the weak threshold
  reversed,            // item-rest correlation below 0
  tooEasy,             // proportion right above the easy threshold
  belowChance,         // proportion right below 1 / options
  manyOmitted,         // more examinees omitted than the threshold allows
  wrongOptionPositive, // a wrong option with a positive option-rest correlation
  wrongOptionRises,    // a wrong option whose curve rises over the upper third of the display values
  rightAnswerFalls,    // the right answer's curve falls from one display value to a higher one
  unchosenOption,      // nobody chose the option
};

// One rule an item breaks; for the option rules, the option (an index into
// the item's options), otherwise -1.
struct ItemFlag {
  FlagRule rule;
  int option = -1;

  bool operator==(const ItemFlag&) const = default;
};

// The flags of every item, in project order and, per item, in the order of
// FlagRule, then option. The rules on the right answer, on wrong options and
// on the proportion right concern multiple-choice items only; the curve rules
// read each option's smoothed curve (thousandths) over the first
// `displayCount` display values, so `items` must hold an analysis's results.
// Requires `analysis` computed for `items`.
std::vector<std::vector<ItemFlag>> flagItems(const ItemAnalysis& analysis, const ProjectItems& items,
                                             int displayCount, const FlagThresholds& thresholds = {});

}  // namespace marlowen
