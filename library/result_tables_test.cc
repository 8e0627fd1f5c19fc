/*
 * Runs a small simulated data set through item description and analysis, then compares the result
 * tables with the analysis they came from. Expected numbers are mostly read from the analysis
 * itself at hand-computed indexes, which checks the layout of the tables and not the statistics. A
 * second test clears the item statistics and looks at what remains.
 */
#include "marlowen/result_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "marlowen/item_description.h"

namespace marlowen::library {
namespace {

// 300 examinees answering a multiple-choice item (codes "1", "2", "3", key
// "2") and a scale item of the answers "10" and "20", with omitted answers.
struct Analysed {
  DescribedAnswers described;
  Analysis analysis;
};

Analysed analysed() {
  // The fixed seed repeats the same draws on each run, but normal_distribution may draw
  // differently in another standard library. The checks therefore hold no literal estimates.
  std::mt19937 random(7);
  std::normal_distribution<double> normal;
  AnswerColumn choice, scale;
  choice.name = "choice";
  choice.values = {{"1", 0, false}, {"2", 0, false}, {"3", 0, false}};
  scale.name = "scale";
  scale.values = {{"", 10, true}, {"", 20, true}};
  for (int e = 0; e < 300; ++e) {
    const double ability = normal(random);
    // A cell is an index into `values`, so 1 is the answer "2", the key. An examinee who misses it
    // omits the answer when e is a multiple of 7, and otherwise picks "1" for odd e and "3" for
    // even e: e = 7 omits, 8 picks "3", 9 picks "1".
    choice.cells.push_back(ability + normal(random) > 0 ? 1 : (e % 7 == 0 ? missingCell : (e % 2 ? 0 : 2)));
    // Shares `ability` with the item above, so the two items are related, as the parts of a test
    // are.
    scale.cells.push_back(ability + normal(random) > 0.3 ? 1 : 0);
  }
  DescriptionRequest request;
  request.columns = {choice, scale};
  // One cell per item in column order: the second row belongs to the scale item, whose key is left
  // empty.
  request.itemTable = {{"type", {{Value{"mc", 0, false}}, {Value{"scale", 0, false}}}},
                       {"key", {{Value{"2", 0, false}}, {}}}};
  Analysed out;
  EXPECT_TRUE(describeItems(request, out.described));
  Options options;
  // Eleven display values make the row arithmetic below easy to follow: each option takes 11 rows
  // of the curves table.
  options.displayValues = 11;
  EXPECT_TRUE(analyse(out.described.answers(), out.described.items, options, out.analysis));
  return out;
}

// An unknown name fails the test and yields an empty column. That one is static because the
// function returns a reference.
const ResultColumn& column(const ResultTable& table, const std::string& name) {
  for (const ResultColumn& c : table.columns) {
    if (c.name == name) return c;
  }
  ADD_FAILURE() << table.name << " has no column " << name;
  static const ResultColumn none;
  return none;
}

std::vector<std::string> names(const ResultTable& table) {
  std::vector<std::string> out;
  for (const ResultColumn& c : table.columns) out.push_back(c.name);
  return out;
}

TEST(ResultTables, EveryTableHoldsTheAnalysisOwnValuesInItsColumns) {
  const Analysed a = analysed();
  const std::vector<ResultTable> tables = resultTables(a.analysis, a.described.optionAnswers);
  // Stops the test here on a wrong count, since the tables are then taken by position.
  ASSERT_EQ(tables.size(), 5u);
  const ResultTable& items = tables[0];
  EXPECT_EQ(names(items), (std::vector<std::string>{"item", "type", "key", "options", "a", "b", "c", "answered",
                                                    "omitted", "mean", "sd", "proportion_right", "item_total",
                                                    "item_rest", "alpha_if_deleted", "omitted_proportion",
                                                    "omitted_mean_criterion", "omitted_rest", "omitted_flags",
                                                    "flags"}));
  // The scale item's key is an empty text, and the mark tells it from a key that is really empty.
  EXPECT_EQ(column(items, "key").texts, (std::vector<std::string>{"2", ""}));
  EXPECT_EQ(column(items, "key").missing, (std::vector<bool>{false, true}));
  EXPECT_EQ(column(items, "options").kind, ColumnKind::count);
  // Exact equality holds because the table passes the value on without arithmetic.
  EXPECT_EQ(column(items, "a").numbers[0], a.analysis.results.logistic3[0]);
  EXPECT_TRUE(std::isnan(column(items, "a").numbers[1]));
  EXPECT_EQ(column(items, "omitted").numbers[0], static_cast<double>(a.analysis.itemStatistics[0].omitted));

  const ResultTable& options = tables[1];
  EXPECT_EQ(names(options), (std::vector<std::string>{"item", "option", "code", "answer", "label", "weight",
                                                      "a_normal", "b_normal", "c_normal", "a_expected", "b_expected",
                                                      "c_expected", "count", "proportion", "mean_criterion",
                                                      "option_rest", "flags"}));
  // The scale item's codes are "A" and "B", while its answers remain "10" and "20" in the next
  // column.
  EXPECT_EQ(column(options, "code").texts, (std::vector<std::string>{"1", "2", "3", "A", "B"}));
  EXPECT_EQ(column(options, "answer").texts, (std::vector<std::string>{"1", "2", "3", "10", "20"}));
  // The key "2" weighs 1 among the first three options; the scale's two answers weigh 0 and 1, not
  // 10 and 20.
  EXPECT_EQ(column(options, "weight").numbers, (std::vector<double>{0, 1, 0, 0, 1}));
  // Row 4 is the last of the five options, and c_expected is the sixth coefficient, hence index 4
  // * 6 + 5 = 29.
  EXPECT_EQ(column(options, "c_expected").numbers[4], a.analysis.results.quadraticCoefficients[4 * 6 + 5]);

  const ResultTable& curves = tables[2];
  ASSERT_EQ(column(curves, "probability").numbers.size(), 5u * 11u);
  // Three options of 11 rows come first, so row 33 opens the scale item's first option; row 43,
  // used below, is its last display value.
  EXPECT_EQ(column(curves, "option").texts[3 * 11], "10");
  EXPECT_EQ(column(curves, "display_value").numbers[3 * 11 + 10], a.analysis.results.normalValues[10]);
  EXPECT_EQ(column(curves, "probability").numbers[3 * 11 + 10], a.analysis.results.curves[3 * 11 + 10] / 1000.0);

  const ResultTable& test = tables[3];
  EXPECT_EQ(test.name, "test");
  EXPECT_EQ(names(test).size(), 11u);
  EXPECT_EQ(column(test, "expected_slope").numbers[5], a.analysis.results.expectedSlope[5] / 1000.0);
  EXPECT_EQ(column(test, "information_expected").numbers[10], a.analysis.results.expectedScoreInformation[10]);

  const ResultTable& statistics = tables[4];
  EXPECT_EQ(names(statistics), (std::vector<std::string>{"mean", "sd", "alpha", "sem"}));
  EXPECT_EQ(column(statistics, "alpha").numbers, (std::vector<double>{a.analysis.testStatistics.alpha}));
}

TEST(ResultTables, WithoutTheItemAnalysisTheTablesEndWithTheFits) {
  Analysed a = analysed();
  // This alone turns off the item analysis columns; testStatistics stays filled, yet its table
  // must come out empty.
  a.analysis.itemStatistics.clear();
  const std::vector<ResultTable> tables = resultTables(a.analysis, {});
  EXPECT_EQ(names(tables[0]).back(), "c");
  EXPECT_EQ(names(tables[1]).back(), "c_expected");
  EXPECT_TRUE(tables[4].columns.empty());
  // Without the answers, each option stands for its code.
  EXPECT_EQ(column(tables[1], "answer").texts, column(tables[1], "code").texts);
}

}  // namespace
}  // namespace marlowen::library
