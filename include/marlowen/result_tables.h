#pragma once

// Marlowen's library: an analysis's results as tables of named columns, the
// one mapping from the results to Python's and R's data frames. Both
// bindings build their frames by looping over these tables, so a column
// added here reaches both.

#include <cstdint>
#include <string>
#include <vector>

#include "marlowen/analysis.h"

namespace marlowen::library {

// What a column holds.
enum class ColumnKind {
  number,  // reals, NaN where a statistic is undefined or does not apply
  count,   // whole numbers (counts and places), as integers in the bindings
  text,    // UTF-8 texts
};

// One column: numbers (kinds number and count) or texts, where `missing`
// marks the rows without one (empty when every row has one).
struct ResultColumn {
  std::string name;
  ColumnKind kind = ColumnKind::number;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::vector<bool> missing;
};

// One table: its name and its columns, all of one length.
struct ResultTable {
  std::string name;
  std::vector<ResultColumn> columns;
};

// The tables of `analysis`, in this order:
// Counts are answered, omitted, options, option and count.
//   "items"    one row per item: item (its label), type ("mc" or "scale"),
//              key (the right answer's code; missing for a scale item),
//              options (their count), a, b, c (the three-parameter logistic;
//              NaN for a scale item); then, when the analysis holds its item
//              analysis, answered, omitted, mean, sd, proportion_right,
//              item_total, item_rest, alpha_if_deleted, omitted_proportion,
//              omitted_mean_criterion, omitted_rest, omitted_flags and flags
//              (flags in words, joined by "; ").
//   "options"  one row per option, item after item: item, option (its place
//              from 1), code, answer (what the code stands for), label,
//              weight, a_normal, b_normal, c_normal, a_expected, b_expected,
//              c_expected (the logistic-quadratic coefficients on both
//              scales); then, with the item analysis, count, proportion,
//              mean_criterion, option_rest and flags.
//   "curves"   one row per option and display value: item, option (its
//              label), code, display_value (standard-normal scale),
//              probability (the smoothed curve) and binned (the proportion
//              observed in the value's bin), proportions of 1.
//   "test"     one row per display value: display_value, normal_density
//              (per unit of the standard-normal scale), expected_total,
//              total_variance and expected_slope (score points, squared
//              score points, score points per unit of the display scale),
//              expected_score_values, expected_score_density, arc_length,
//              arc_length_density, information_normal and
//              information_expected.
//   "test_statistics"  with the item analysis one row: mean, sd, alpha
//              (Cronbach's) and sem (the standard error of measurement), NaN
//              where undefined; without it, no row and no column.
// Codes are texts of one character (a byte above 127 as its Latin-1
// character). `optionAnswers` gives each option's answer, per item in
// option order (as DescribedAnswers::optionAnswers); empty: the codes.
// Requires `optionAnswers` to be empty or to hold one answer per option.
std::vector<ResultTable> resultTables(const Analysis& analysis,
                                      const std::vector<std::vector<std::string>>& optionAnswers);

// How groups of examinees are compared.
struct GroupComparisonRequest {
  std::string reference;      // the reference group's name; empty: the largest group
  int replicates = 200;       // bootstrap replicates; below 2 no standard errors
  std::uint64_t seed = 1;     // of the bootstrap's generator
};

// Compares the groups of the examinees of `analysis` (which analyse made
// from `answers`) on its scale, with its smoothing and display values:
// `groups` names each examinee's group in data order (an empty name: in no
// group). Refuses as the batch run refuses a group file (another number of
// examinees, fewer than two groups, a group of fewer than 50), a reference
// that names no group, an analysis without examinees and answers that are
// not the analysis's own. `tables` gets the comparison as result tables with
// the columns of the files marlowen-batch --compare-groups writes, numbers
// unrounded: "items" (per item and focal group the weighted areas, their
// tests and classes and every other check, as -groups-items.csv), "curves"
// (every group's expected item scores over the display values, as
// -groups-curves.csv) and "options" (every group's option curves, as
// -groups-options.csv).
Status compareGroups(const Answers& answers, const Analysis& analysis, const std::vector<std::string>& groups,
                     const GroupComparisonRequest& request, std::vector<ResultTable>& tables);

}  // namespace marlowen::library
