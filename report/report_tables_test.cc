/*
 * Checks the CSV tables of a project by reading them back and comparing their cells with the
 * records they were made from. The tests get a project, either built from mixedItems or read from
 * the golden cases, and pass it to tablesOf, which runs reportTables and parses each file into
 * rows of text cells. Reals are compared as float bits, so a cell that lost the last digit fails.
 * Row 0 is the header, so display point j is found in row j + 1. Options lie in one list over the
 * items, which is why the tests carry a running option index.
 */
#include "report/report_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>

#include "number_text/number_writing.h"
#include "analysis/stored_analysis.h"
#include "tests/support/project_builder.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Reads CSV text: fields split at commas, quoted fields with doubled quotes,
// every row ended by "\n".
Table parseCsv(const std::string& text) {
  // There is always an open row with an open field, so a character has somewhere to go from the
  // start. A comma opens the next field and a newline the next row: "a,b\n" gives {a, b} and then
  // a fresh row of one empty field.
  Table rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    // Taken anew for each character, because adding a field or a row can move the strings and
    // leave an older reference dangling.
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        // Inside quotes commas and newlines are plain text, which is how the label Q,1 stays one
        // field.
        field.push_back(c);
      } else if (k + 1 < text.size() && text[k + 1] == '"') {
        // Two quotes inside a quoted field stand for one. The second is skipped here, or it would
        // be taken for the closing quote.
        field.push_back('"');
        ++k;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else {
      field.push_back(c);
    }
  }
  // Text that ends in a newline leaves one untouched row with a single empty field. It is checked
  // and then dropped, so the caller sees just the real rows; empty text gives no rows.
  EXPECT_EQ(rows.back(), std::vector<std::string>(1)) << "the last row is not ended";
  rows.pop_back();
  return rows;
}

// The whole text has to be one number: an empty cell or trailing characters fail the expectation.
// Comparing bits instead of values also tells -0 from 0.
std::uint32_t floatBits(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << '"' << text << '"';
  return std::bit_cast<std::uint32_t>(value);
}
std::uint32_t floatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

std::map<std::string, Table> tablesOf(const ProjectRecords& records) {
  std::map<std::string, Table> tables;
  // The tables are complete strings once reportTables returns, so the stored results made for the
  // call need not outlive it.
  for (const ReportFile& file :
       reportTables(records, storedResultsOf(records).logistics, storedResultsOf(records).binSizes)) {
    // A file name that comes twice makes emplace report false, so a table can't silently hide
    // another of the same name.
    EXPECT_TRUE(tables.emplace(file.name, parseCsv(file.bytes)).second) << file.name;
  }
  return tables;
}

// Two multiple-choice items and a scale item with and without options, with
// labels that need quoting and decoding.
std::vector<testing::ItemPlan> mixedItems() {
  // The option counts are 4, 3, 2 and 0, nine options in total. The last item has none, which
  // exercises the places where a table has no option columns or needs a row of its own for the
  // item.
  std::vector<testing::ItemPlan> items = {testing::multipleChoiceItem(4, 2), testing::scaleItem(3),
                                          testing::multipleChoiceItem(2, 0), testing::scaleItem(0)};
  items[0].label = "Q,1";
  items[0].options[1].label = "say \"b\"";
  // The byte E9 alone is not valid UTF-8, so the label shows whether the tables decode it; the
  // parameters test expects the two bytes C3 A9.
  items[1].label = "caf\xE9";
  return items;
}

TEST(ReportTables, EveryValueIsTheStoredOne) {
  const int n = 7;
  const ProjectRecords records = testing::resultRecords(mixedItems(), n);
  const QVScale& header = records.header;
  const auto tables = tablesOf(records);
  // Five tables for the whole project and one for each of the four items.
  ASSERT_EQ(tables.size(), 5u + 4u);

  const Table& scales = tables.at("scales.csv");
  ASSERT_EQ(scales.size(), 1u + n);
  EXPECT_EQ(scales[0], (std::vector<std::string>{"point", "normal", "normal_density", "expected_score",
                                                 "expected_score_density", "arc_length", "arc_length_density"}));
  const Table& information = tables.at("test-information.csv");
  ASSERT_EQ(information.size(), 1u + n);
  for (int j = 0; j < n; ++j) {
    const auto& row = scales[j + 1];
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], std::to_string(j + 1));
    const float* expected[] = {&header.normalPoints[j],        &header.normalDensityValues[j],
                               &header.expectedScorePoints[j], &header.expectedScoreDensity[j],
                               &header.arcLengthPoints[j],     &header.arcLengthDensity[j]};
    // Column 0 is the point number, so the six arrays, in the order of `expected`, begin at column
    // 1.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(floatBits(row[c + 1]), floatBits(*expected[c])) << j << " " << c;
    // testInformation holds two runs of n values one after the other: the first goes to column 4,
    // the second, from index n, to column 5.
    EXPECT_EQ(floatBits(information[j + 1][4]), floatBits(header.testInformation[j]));
    EXPECT_EQ(floatBits(information[j + 1][5]), floatBits(header.testInformation[n + j]));
  }

  const Table& references = tables.at("references.csv");
  // A header and five reference values; the three scales stand in columns 1 to 3.
  ASSERT_EQ(references.size(), 6u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(floatBits(references[k + 1][1]), floatBits(header.normalReference[k]));
    EXPECT_EQ(floatBits(references[k + 1][2]), floatBits(header.expectedScoreReference[k]));
    EXPECT_EQ(floatBits(references[k + 1][3]), floatBits(header.arcLengthReference[k]));
  }

  // Index of the item's first option in records.options. It moves on by the item's option count,
  // so the four items start at 0, 4, 7 and 9.
  std::size_t firstOption = 0;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    const QVItems& item = records.items[i];
    // Two fixed zeros give the three-digit number because there are fewer than ten items here.
    const Table& table = tables.at("item-00" + std::to_string(i + 1) + ".csv");
    ASSERT_EQ(table.size(), 1u + n);
    // Six leading columns, then a smoothed and a binned column per option: 14 columns for the item
    // with four options and 6 for the item with none.
    ASSERT_EQ(table[0].size(), 6u + 2u * item.optionCount);
    EXPECT_EQ(table[0][6 - 2], "expected_item_score");
    for (int j = 0; j < n; ++j) {
      const auto& row = table[j + 1];
      EXPECT_EQ(floatBits(row[1]), floatBits(header.normalPoints[j]));
      EXPECT_EQ(floatBits(row[3]), floatBits(header.arcLengthPoints[j]));
      EXPECT_EQ(floatBits(row[4]), floatBits(item.expectedItemScore[j]));
      EXPECT_EQ(row[5], std::to_string(item.expectedScoreError[j]));
      for (int o = 0; o < item.optionCount; ++o) {
        const QVOptions& option = records.options[firstOption + o];
        // Option o takes columns 6 + 2o and 7 + 2o, as whole thousandths here, unlike the decimals
        // of curves.csv.
        EXPECT_EQ(row[6 + 2 * o], std::to_string(option.curve[j]));
        EXPECT_EQ(row[7 + 2 * o], std::to_string(option.binnedCurve[j]));
      }
    }
    firstOption += item.optionCount;
  }
}

// A decimal of at most three places as the thousandths it stands for.
std::int32_t thousandthsOf(const std::string& text) {
  // Padding the decimals to three digits makes short forms count correctly: "0.25" becomes "250"
  // and gives 250, and "1", which has no point, gives 1000 + 0.
  const std::size_t point = text.find('.');
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  EXPECT_LE(decimals.size(), 3u) << text;
  return std::stoi(text.substr(0, point)) * 1000 + std::stoi((decimals + "000").substr(0, 3));
}

// The long table holds every stored curve value of every option once, in
// item, option and display order, beside the examinees of its bin.
TEST(ReportTables, LongCurvesTableIsTheStoredCurves) {
  const int n = 7;
  const ProjectRecords records = testing::resultRecords(mixedItems(), n);
  const QVScale& header = records.header;
  const Table curves = tablesOf(records).at("curves.csv");
  EXPECT_EQ(curves[0], (std::vector<std::string>{"item", "item_label", "option", "option_label", "code",
                                                 "display_value", "standard_normal_score", "expected_total_score",
                                                 "arc_length", "smoothed_probability", "binned_proportion",
                                                 "examinees_in_bin"}));
  // Nine options at seven points give 63 rows below the header; the item without options adds
  // none.
  ASSERT_EQ(curves.size(), 1u + records.options.size() * n);
  // `row` and `option` run on over the items, so the loop itself states the order the rows must
  // have: item, then option, then display point.
  std::size_t row = 1;
  std::size_t option = 0;
  std::uint32_t examinees = 0;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    for (int o = 0; o < records.items[i].optionCount; ++o, ++option) {
      const QVOptions& stored = records.options[option];
      for (int j = 0; j < n; ++j, ++row) {
        const auto& cells = curves[row];
        ASSERT_EQ(cells.size(), 12u);
        EXPECT_EQ(cells[0], std::to_string(i + 1));
        EXPECT_EQ(cells[2], std::to_string(o + 1));
        EXPECT_EQ(cells[5], std::to_string(j + 1));
        EXPECT_EQ(floatBits(cells[6]), floatBits(header.normalPoints[j]));
        EXPECT_EQ(floatBits(cells[7]), floatBits(header.expectedScorePoints[j]));
        EXPECT_EQ(floatBits(cells[8]), floatBits(header.arcLengthPoints[j]));
        EXPECT_EQ(thousandthsOf(cells[9]), stored.curve[j]) << cells[9];
        EXPECT_EQ(thousandthsOf(cells[10]), stored.binnedCurve[j]) << cells[10];
        // The bin sizes are repeated for each option, so they are added up over the first option's
        // rows alone; over the nine options the sum would be nine times too large.
        if (option == 0) examinees += static_cast<std::uint32_t>(std::stoul(cells[11]));
      }
    }
  }
  EXPECT_EQ(examinees, static_cast<std::uint32_t>(header.subjectCount));
  EXPECT_EQ(curves[1][1], "Q,1");
  // Row 1 + n is the first row of the second option, the one whose label holds quotes.
  EXPECT_EQ(curves[1 + n][3], "say \"b\"");
}

TEST(ReportTables, ParametersOfEveryItemAndOption) {
  const ProjectRecords records = testing::resultRecords(mixedItems(), 31);
  const Table parameters = tablesOf(records).at("parameters.csv");
  // One row per option, and one for the item without options.
  ASSERT_EQ(parameters.size(), 1u + 4 + 3 + 2 + 1);
  const auto& header = parameters[0];
  ASSERT_EQ(header.size(), 19u);
  // Cells are looked up by the header's names, so the checks don't depend on where a column
  // stands. The six coefficients are the exception: they must follow one another from normal_a.
  const auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  std::size_t row = 1;
  std::size_t option = 0;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    const QVItems& item = records.items[i];
    // An item without options still takes one row, hence at least one turn of the loop.
    for (int o = 0; o < std::max(1, item.optionCount); ++o, ++row) {
      const auto& cells = parameters[row];
      ASSERT_EQ(cells.size(), 19u);
      EXPECT_EQ(cells[column("item")], std::to_string(i + 1));
      EXPECT_EQ(floatBits(cells[column("biserial")]), floatBits(item.biserial));
      // keyOption counts from 0 and the table from 1. The cell is empty for an item that is not
      // multiple choice, as is the logistic one below.
      EXPECT_EQ(cells[column("key")], item.isMultipleChoice() ? std::to_string(item.keyOption + 1) : "");
      EXPECT_EQ(cells[column("logistic_a")].empty(), !item.isMultipleChoice());
      if (item.optionCount == 0) {
        EXPECT_EQ(cells[column("option")], "");
        // Leaves before `option` is advanced, since this row uses up no stored option; `row` still
        // moves on in the loop header.
        continue;
      }
      const QVOptions& stored = records.options[option++];
      EXPECT_EQ(cells[column("option")], std::to_string(o + 1));
      EXPECT_EQ(cells[column("code")], std::string(1, stored.code));
      EXPECT_EQ(floatBits(cells[column("weight")]), floatBits(stored.weight));
      for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(floatBits(cells[column("normal_a") + k]), floatBits(stored.quadCoefficients[k]));
      }
    }
  }
  // Item 1 fills rows 1 to 4 with its four options, so row 2 is its second option and row 5 the
  // first row of the scale item.
  EXPECT_EQ(parameters[1][column("item_label")], "Q,1");
  EXPECT_EQ(parameters[2][column("option_label")], "say \"b\"");
  EXPECT_EQ(parameters[5][column("item_label")], "caf\xC3\xA9");
  EXPECT_EQ(parameters[5][column("item_type")], "S");
}

// The project file does not store the three-parameter logistic parameters;
// the table recomputes them and must find what the main result file of the
// analysis printed.
TEST(ReportTables, ThreeParameterLogisticAsTheAnalysisPrintedIt) {
  const std::filesystem::path golden = testing::goldenDir() / "mathexam" / "expected" / "default";
  // Without the golden cases the test is skipped and does not fail.
  if (!std::filesystem::exists(golden)) GTEST_SKIP() << "no golden cases in " << golden;
  ProjectRecords records;
  ASSERT_TRUE(readProject((golden / "mathexam.qv").string(), ProjectAccess::readOnly, records).ok());
  const Table parameters = tablesOf(records).at("parameters.csv");

  std::istringstream result(testing::readFile(golden / "mathexam.prb"));
  std::vector<std::string> printed;
  for (std::string line; std::getline(result, line);) {
    if (line.find("Three-parameter logistic parameters") == std::string::npos) continue;
    std::istringstream numbers(line);
    std::string a, b, c;
    // The three parameters are the first three words of a line that carries the phrase. They are
    // kept as text, to be compared as printed.
    numbers >> a >> b >> c;
    printed.push_back(a + " " + b + " " + c);
  }
  // One printed line per item is needed, or the comparison by index below would pair the wrong
  // items.
  ASSERT_EQ(printed.size(), records.items.size());
  std::size_t row = 1;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    const auto& cells = parameters[row];
    std::string shown;
    for (std::size_t k = 6; k < 9; ++k) {
      // The cell is read back to its float and written with realText, so both sides are compared
      // in the form of the result file and not in the longer text of the table.
      shown += (k > 6 ? " " : "") + realText(std::bit_cast<float>(floatBits(cells[k])));
    }
    EXPECT_EQ(shown, printed[i]) << "item " << i + 1;
    // Skips the item's other option rows, which belong to the same item; an item without options
    // has one row.
    row += static_cast<std::size_t>(std::max(1, records.items[i].optionCount));
  }
}

}  // namespace
}  // namespace marlowen
