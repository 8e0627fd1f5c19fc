#pragma once

#include <cmath>
#include <string>
#include <vector>

// Small data files of statistics packages, written through ReadStat's
// writer, for the tests and benchmarks of the import.
namespace marlowen::testing {

enum class StatisticalKind { spss, stata, sas };

// One variable: its values by case (NaN: system-missing; a value listed in
// `taggedMissing` is written as Stata's tagged missing .a), or strings.
struct StatisticalColumn {
  std::string name;
  std::string label;
  std::vector<double> numbers;
  std::vector<std::string> texts;  // for a string variable, when `numbers` is empty
  std::vector<std::pair<double, std::string>> valueLabels;
  std::vector<double> userMissing;    // SPSS: declared missing values
  std::vector<double> taggedMissing;  // Stata: values written as .a
};

// Writes the variables `columns`, every one with as many cases, as a data
// file of kind `kind` to `path`. Returns false when ReadStat refuses.
bool writeStatisticalFile(const std::string& path, StatisticalKind kind, const std::vector<StatisticalColumn>& columns);

// The same for `cases` cases whose values `value(case, column)` gives, all
// numeric without labels: for files too large to hold as columns.
bool writeNumericStatisticalFile(const std::string& path, StatisticalKind kind, const std::vector<std::string>& names,
                                 long cases, double (*value)(long, std::size_t));

}  // namespace marlowen::testing
