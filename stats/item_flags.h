#pragma once

#include <cstdint>
#include <vector>

#include "project/project_items.h"
#include "stats/curve_table.h"
#include "stats/item_statistics.h"

// Which items of an analysed test deserve a second look, by fixed rules.
namespace marlowen {

// The thresholds of the rules, with their defaults.
struct FlagThresholds {
  double weakItemRest = 0.20;      // item-rest correlation below it: weak
  double reversedItemRest = 0.0;   // below it: reversed (and weak too when below that threshold)
  double easyProportion = 0.95;    // proportion right above it: too easy
  // The chance-level rule applies to multiple-choice items whose examinees
  // choose from at least this many answers: with fewer there is no
  // guessing worth the name (a right/wrong task is solved or not).
  int chanceMinimumAnswers = 3;
  double omittedProportion = 0.05; // omitted answers above it
  double rightAnswerFall = 0.05;   // the right answer's curve falls by more than it
  double wrongOptionRise = 0.05;   // a wrong option's curve rises by more than it over the upper third
  // A wrong option's option-rest correlation flags it only when above the
  // floor and significantly above 0 (one-sided p below distractorPValue).
  double distractorRestFloor = 0.05;
  double distractorPValue = 0.05;
};

enum class FlagRule {
  weak,                // item-rest correlation below the weak threshold
  reversed,            // item-rest correlation below the reversed threshold
  tooEasy,             // proportion right above the easy threshold
  belowChance,         // proportion right below 1 / choices, with enough choices
  manyOmitted,         // more examinees omitted than the threshold allows
  wrongOptionPositive, // a wrong option with a clearly positive option-rest correlation
  wrongOptionRises,    // a wrong option whose curve rises over the upper third of the display values
  rightAnswerFalls,    // the right answer's curve falls from one display value to a higher one
  unchosenOption,      // nobody chose the option
};

// Every rule, in the order flags are listed.
inline constexpr FlagRule allFlagRules[] = {
    FlagRule::weak,        FlagRule::reversed,         FlagRule::tooEasy,          FlagRule::belowChance,
    FlagRule::manyOmitted, FlagRule::wrongOptionPositive, FlagRule::wrongOptionRises, FlagRule::rightAnswerFalls,
    FlagRule::unchosenOption};

// One rule an item breaks; for the option rules, the option (an index into
// the item's options), otherwise -1.
struct ItemFlag {
  FlagRule rule;
  int option = -1;

  bool operator==(const ItemFlag&) const = default;
};

// The number of different answers an examinee can give to `item`: its
// distinct option codes (options that share a code are one answer).
int answerChoices(const ItemView& item);

// The one-sided p-value of a Pearson correlation `r` over `n` pairs against
// no correlation, from Fisher's z: 1 - Phi(atanh(r) sqrt(n - 3)). Returns 1
// when n < 4, where the test says nothing; 0 for r = 1.
double correlationPValue(double r, std::uint64_t n);

// The flags of every item, in project order and, per item, in the order of
// FlagRule, then option. Every rule an item breaks is named: an item-rest
// correlation below both thresholds flags it weak and reversed. The rules on
// the right answer, on wrong options and on the proportion right concern
// multiple-choice items only; the chance level is 1 / answerChoices. The
// curve rules read each option's smoothed curve (thousandths) over the first
// `displayCount` display values, so `items` must hold an analysis's results.
// Requires `analysis` computed for `items`.
std::vector<std::vector<ItemFlag>> flagItems(const ItemAnalysis& analysis, const ProjectItems& items,
                                             int displayCount, const FlagThresholds& thresholds = {});

// flagItems with the curve rules reading `smoothed` (one row per option of
// `items`, thousandths, as the analysis computed them) in place of the
// curves stored in the options' records.
std::vector<std::vector<ItemFlag>> flagItems(const ItemAnalysis& analysis, const ProjectItems& items,
                                             const CurveTable<int>& smoothed, const FlagThresholds& thresholds = {});

}  // namespace marlowen
