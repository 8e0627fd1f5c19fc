/*
 * Lays out an analysis as five named tables: items, options, display curves, test curves and test
 * statistics. Each table function walks the analysis and adds cells through TableBuilder, which
 * creates a column when its name first appears. The flat result arrays are addressed by a running
 * option number that counts across items, so the loops must visit items and options in stored
 * order. An empty itemStatistics leaves out the item analysis columns.
 */
#include "marlowen/result_tables.h"

#include <cmath>

namespace marlowen::library {
namespace {

// A table filled row by row: each column by its name, in the order first
// named.
class TableBuilder {
 public:
  explicit TableBuilder(std::string name) { table_.name = std::move(name); }

  void number(const std::string& name, double value) { column(name, ColumnKind::number).numbers.push_back(value); }
  void count(const std::string& name, double value) { column(name, ColumnKind::count).numbers.push_back(value); }
  // `missing` stays empty until the first missing text, then is filled with false for the rows
  // before it. If the third text is the first missing one, the marks become false, false, true.
  // From then on a mark is added for each text, which keeps both vectors the same length.
  void text(const std::string& name, std::string value, bool missing = false) {
    ResultColumn& to = column(name, ColumnKind::text);
    if (missing && to.missing.empty()) to.missing.assign(to.texts.size(), false);
    if (!to.missing.empty()) to.missing.push_back(missing);
    to.texts.push_back(std::move(value));
  }

  // Moves the table out, so this must be the last call on the builder.
  ResultTable take() { return std::move(table_); }

 private:
  // The first call for a name fixes the column's kind; later calls find it by name alone. Nothing
  // pads short columns, so a row has to add one cell to every column. The reference is good only
  // until another column is added, as that may move the columns.
  ResultColumn& column(const std::string& name, ColumnKind kind) {
    for (ResultColumn& column : table_.columns) {
      if (column.name == name) return column;
    }
    ResultColumn& added = table_.columns.emplace_back();
    added.name = name;
    added.kind = kind;
    return added;
  }

  ResultTable table_;
};

// A code byte as a text: itself, or its Latin-1 character in UTF-8.
std::string codeText(char code) {
  // char may be signed, and a byte such as 0xE9 would then be negative and pass the ASCII test
  // below.
  const auto byte = static_cast<unsigned char>(code);
  if (byte < 0x80) return std::string(1, code);
  // The top two bits go into the first byte and the low six into the second: 0xE9 gives 0xC3 0xA9.
  return {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

// Puts "; " between the texts; an empty list gives an empty text, not a missing one.
std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : "; ") + text;
  return out;
}

ResultTable itemsTable(const Analysis& analysis) {
  TableBuilder table("items");
  const bool withStatistics = !analysis.itemStatistics.empty();
  for (std::size_t i = 0; i < analysis.items.size(); ++i) {
    const Item& item = analysis.items[i];
    table.text("item", item.label);
    table.text("type", item.multipleChoice ? "mc" : "scale");
    // The key is a 0-based index into the item's codes. It is looked up for multiple-choice items
    // only; a scale item gets an empty text marked missing.
    table.text("key", item.multipleChoice ? codeText(item.codes[static_cast<std::size_t>(item.key)]) : "",
               !item.multipleChoice);
    table.count("options", static_cast<double>(item.codes.size()));
    for (std::size_t k = 0; k < 3; ++k) {
      // Three parameters are stored per item, scale items included, so b of the third item is at 2
      // * 3 + 1 = 7. Scale items show `undefined` in these columns.
      table.number(std::string(1, "abc"[k]),
                   item.multipleChoice ? static_cast<double>(analysis.results.logistic3[i * 3 + k]) : undefined);
    }
    if (!withStatistics) continue;
    const ItemStatistics& statistics = analysis.itemStatistics[i];
    table.count("answered", static_cast<double>(statistics.answered));
    table.count("omitted", static_cast<double>(statistics.omitted));
    table.number("mean", statistics.mean);
    table.number("sd", statistics.standardDeviation);
    table.number("proportion_right", statistics.proportionRight);
    table.number("item_total", statistics.itemTotal);
    table.number("item_rest", statistics.itemRest);
    table.number("alpha_if_deleted", statistics.alphaIfDeleted);
    table.number("omitted_proportion", statistics.omittedAnswers.proportion);
    table.number("omitted_mean_criterion", statistics.omittedAnswers.meanCriterion);
    table.number("omitted_rest", statistics.omittedAnswers.restCorrelation);
    table.text("omitted_flags", joined(statistics.omittedAnswers.flags));
    table.text("flags", joined(statistics.flags));
  }
  return table.take();
}

// One row per option. `optionAnswers` is either empty, when the code stands in for the answer, or
// holds a text for every option of every item.
ResultTable optionsTable(const Analysis& analysis, const std::vector<std::vector<std::string>>& optionAnswers) {
  static const char* const coefficients[] = {"a_normal", "b_normal", "c_normal", "a_expected", "b_expected", "c_expected"};
  TableBuilder table("options");
  const bool withStatistics = !analysis.itemStatistics.empty();
  // Counts options across all items, while j restarts with each item. After an item with 3
  // options, the next item's first option is number 3 and its six coefficients start at 18.
  std::size_t option = 0;
  for (std::size_t i = 0; i < analysis.items.size(); ++i) {
    const Item& item = analysis.items[i];
    for (std::size_t j = 0; j < item.codes.size(); ++j, ++option) {
      table.text("item", item.label);
      table.count("option", static_cast<double>(j + 1));
      table.text("code", codeText(item.codes[j]));
      table.text("answer", optionAnswers.empty() ? codeText(item.codes[j]) : optionAnswers[i][j]);
      // Labels may be fewer than codes; an option without one shows its code.
      table.text("label", j < item.optionLabels.size() ? item.optionLabels[j] : codeText(item.codes[j]));
      table.number("weight", item.weights[j]);
      for (std::size_t k = 0; k < 6; ++k) {
        table.number(coefficients[k], analysis.results.quadraticCoefficients[option * 6 + k]);
      }
      // The loop header still advances `option` here, so the coefficients stay aligned without
      // statistics.
      if (!withStatistics) continue;
      const AnswerStatistics& statistics = analysis.itemStatistics[i].options[j];
      table.count("count", static_cast<double>(statistics.count));
      table.number("proportion", statistics.proportion);
      table.number("mean_criterion", statistics.meanCriterion);
      table.number("option_rest", statistics.restCorrelation);
      table.text("flags", joined(statistics.flags));
    }
  }
  return table.take();
}

// One row per option and display value, with the display value changing fastest. The curves are
// stored the same way: with 11 display values, the last point of option 3 is at 3 * 11 + 10 = 43.
ResultTable curvesTable(const Analysis& analysis) {
  TableBuilder table("curves");
  const std::vector<float>& values = analysis.results.normalValues;
  std::size_t option = 0;
  for (const Item& item : analysis.items) {
    for (std::size_t j = 0; j < item.codes.size(); ++j, ++option) {
      for (std::size_t d = 0; d < values.size(); ++d) {
        table.text("item", item.label);
        // Holds the option's label, or its code without one, whereas the "option" column of the
        // options table holds a number counted from 1.
        table.text("option", j < item.optionLabels.size() ? item.optionLabels[j] : codeText(item.codes[j]));
        table.text("code", codeText(item.codes[j]));
        table.number("display_value", values[d]);
        // Stored in thousandths: as proportions, the stored integers / 1000.
        table.number("probability", analysis.results.curves[option * values.size() + d] / 1000.0);
        table.number("binned", analysis.results.binnedCurves[option * values.size() + d] / 1000.0);
      }
    }
  }
  return table.take();
}

// One row per display value. All the arrays read here are indexed by the same d, so they must be
// at least as long as normalValues.
ResultTable testTable(const Analysis& analysis) {
  TableBuilder table("test");
  const Results& r = analysis.results;
  for (std::size_t d = 0; d < r.normalValues.size(); ++d) {
    table.number("display_value", r.normalValues[d]);
    table.number("normal_density", r.normalDensity[d]);
    // Kept in thousandths of a score point: in score points here.
    table.number("expected_total", r.expectedTotal[d] / 1000.0);
    table.number("total_variance", r.totalVariance[d] / 1000.0);
    table.number("expected_slope", r.expectedSlope[d] / 1000.0);
    table.number("expected_score_values", r.expectedScoreValues[d]);
    table.number("expected_score_density", r.expectedScoreDensity[d]);
    table.number("arc_length", r.arcLength[d]);
    table.number("arc_length_density", r.arcLengthDensity[d]);
    table.number("information_normal", r.normalInformation[d]);
    table.number("information_expected", r.expectedScoreInformation[d]);
  }
  return table.take();
}

// The test score's statistics of the item analysis: one row, or none for an
// analysis without the item analysis.
ResultTable testStatisticsTable(const Analysis& analysis) {
  TableBuilder table("test_statistics");
  // Columns come into being with their first cell, so without statistics the table has its name
  // but no columns at all.
  if (!analysis.itemStatistics.empty()) {
    const TestStatistics& test = analysis.testStatistics;
    table.number("mean", test.mean);
    table.number("sd", test.standardDeviation);
    table.number("alpha", test.alpha);
    table.number("sem", test.standardError);
  }
  return table.take();
}

}  // namespace

// Callers can find the tables by position, so their order is part of the result.
std::vector<ResultTable> resultTables(const Analysis& analysis,
                                      const std::vector<std::vector<std::string>>& optionAnswers) {
  return {itemsTable(analysis), optionsTable(analysis, optionAnswers), curvesTable(analysis), testTable(analysis),
          testStatisticsTable(analysis)};
}

}  // namespace marlowen::library
