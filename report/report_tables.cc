/*
 * Writes a project's records as CSV tables and passes them to a callback piece by piece, so a
 * caller can store each one without holding them all. forEachReportTable() sets the order and
 * stops as soon as the callback returns false; reportTables() uses it to collect whole tables in
 * memory. curves.csv is the one table that comes in several pieces, its header and then the rows
 * of each item, which must be joined in the order they come. The code checks no sizes: logistics
 * needs an entry per item, and binSizes one per display point.
 */
#include "report/report_tables.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "analysis/item_names.h"
#include "number_text/number_writing.h"
#include "project/project_items.h"
#include "report/display_scale.h"
#include "report/report_layout.h"
#include "result_files/csv_text.h"

namespace marlowen {
namespace {

using Row = std::vector<std::string>;

// These overloads let a row mix numbers of different types. An unsigned 32-bit value converts
// equally well to all three and would not compile as ambiguous, which is why curvesRows() calls
// std::to_string for the bin sizes.
std::string text(float value) { return shortestText(value); }
std::string text(int value) { return std::to_string(value); }
std::string text(std::size_t value) { return std::to_string(value); }

// A value stored in thousandths as the exact decimal it stands for: 1000
// gives "1", 5 gives "0.005", -25 gives "-0.025".
std::string thousandthsText(std::int32_t value) {
  // Widened before the sign is turned, because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  // Adding 1000 and cutting the first digit keeps leading zeros: 5 gives "1005", then "005". The
  // loop below drops trailing zeros, so 250 ends as "25" and a whole number leaves nothing.
  std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // The sign is written separately because the whole part may be 0 and would lose it: -25 has
  // magnitude 25, whole part "0" and fraction "025".
  return (value < 0 ? "-" : "") + std::to_string(magnitude / 1000) + (fraction.empty() ? "" : "." + fraction);
}

// The first columns of every table over the display points.
const Row pointColumns = {"point", "normal", "expected_score", "arc_length"};

// The cells must keep the order of pointColumns. The index j counts from 0, the printed point from
// 1.
Row pointCells(const QVScale& header, std::size_t j) {
  return {text(j + 1), text(header.normalPoints[j]), text(header.expectedScorePoints[j]),
          text(header.arcLengthPoints[j])};
}

// Takes the first row by value and extends that copy, so shared beginnings such as pointColumns or
// an option's cells can be used again for the next row.
Row joined(Row first, const Row& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::string scalesTable(const QVScale& header) {
  std::string out;
  appendCsvRow(out, {"point", "normal", "normal_density", "expected_score", "expected_score_density",
                     "arc_length", "arc_length_density"});
  // displayCount says how many entries of each array are in use. It must not be negative, as the
  // cast would turn it into a huge count.
  for (std::size_t j = 0; j < static_cast<std::size_t>(header.displayCount); ++j) {
    appendCsvRow(out, {text(j + 1), text(header.normalPoints[j]), text(header.normalDensityValues[j]),
                       text(header.expectedScorePoints[j]), text(header.expectedScoreDensity[j]),
                       text(header.arcLengthPoints[j]), text(header.arcLengthDensity[j])});
  }
  return out;
}

std::string referencesTable(const QVScale& header) {
  constexpr const char* percents[] = {"5", "25", "50", "75", "95"};
  std::string out;
  appendCsvRow(out, {"percent", "standard_normal_quantile", "observed_test_score_quantile",
                     "arc_length_at_normal_quantile"});
  // The loop follows the size of normalReference, so percents needs a label for each of its
  // entries, in the same order.
  for (std::size_t k = 0; k < header.normalReference.size(); ++k) {
    appendCsvRow(out, {percents[k], text(header.normalReference[k]), text(header.expectedScoreReference[k]),
                       text(header.arcLengthReference[k])});
  }
  return out;
}

std::string informationTable(const QVScale& header) {
  const auto count = static_cast<std::size_t>(header.displayCount);
  std::string out;
  appendCsvRow(out, joined(pointColumns, {"information_normal", "information_expected_score"}));
  for (std::size_t j = 0; j < count; ++j) {
    // testInformation holds two runs of count values, first for the normal scale, then for the
    // expected score. With 11 points, the second row (j = 1) reads entries 1 and 12.
    appendCsvRow(out, joined(pointCells(header, j),
                             {text(header.testInformation[j]), text(header.testInformation[count + j])}));
  }
  return out;
}

std::string itemTable(const QVScale& header, const ItemView& item) {
  Row columns = joined(pointColumns, {"expected_item_score", "standard_error_milli"});
  // Each option adds two columns, smoothed before binned, and the loop over item.options below
  // adds its cells in the same order. Header and rows have the same width as long as optionCount()
  // equals the number of options.
  for (int k = 1; k <= item.optionCount(); ++k) {
    const std::string option = "option_" + std::to_string(k);
    columns.push_back(option + "_smoothed_milli");
    columns.push_back(option + "_binned_milli");
  }
  std::string out;
  appendCsvRow(out, columns);
  for (std::size_t j = 0; j < static_cast<std::size_t>(header.displayCount); ++j) {
    Row cells = joined(pointCells(header, j),
                       {text(item.record->expectedItemScore[j]), text(item.record->expectedScoreError[j])});
    for (const QVOptions& option : item.options) {
      // Written as the stored thousandths, as the column names say; curvesRows() turns the same
      // values into decimals.
      cells.push_back(text(option.curve[j]));
      cells.push_back(text(option.binnedCurve[j]));
    }
    appendCsvRow(out, cells);
  }
  return out;
}

// The curves as one long table: a row per option and display point. Its
// header row, then the rows of item `i`.
std::string curvesHeader() {
  std::string out;
  appendCsvRow(out, {"item", "item_label", "option", "option_label", "code", "display_value",
                     "standard_normal_score", "expected_total_score", "arc_length", "smoothed_probability",
                     "binned_proportion", "examinees_in_bin"});
  return out;
}

// Gives one row per option and display point, so three options at 11 points make 33 rows, and an
// item without options gives an empty text. The bin sizes depend on the point alone and repeat for
// each option.
std::string curvesRows(const QVScale& header, const ProjectItems& items, const ShownLabels& labels,
                       std::span<const std::uint32_t> binSizes, std::size_t i) {
  const auto count = static_cast<std::size_t>(header.displayCount);
  std::string out;
  for (std::size_t o = 0; o < items[i].options.size(); ++o) {
    const QVOptions& option = items[i].options[o];
    const Row optionCells = {text(i + 1), labels.items[i], text(o + 1), labels.options[i][o],
                             codeText(option.code)};
    for (std::size_t j = 0; j < count; ++j) {
      appendCsvRow(out, joined(optionCells, {text(j + 1), text(header.normalPoints[j]),
                                             text(header.expectedScorePoints[j]), text(header.arcLengthPoints[j]),
                                             thousandthsText(option.curve[j]), thousandthsText(option.binnedCurve[j]),
                                             std::to_string(binSizes[j])}));
    }
  }
  return out;
}

std::string parametersTable(const ProjectItems& items, std::span<const ItemLogistic> logistics,
                            const ShownLabels& labels) {
  std::string out;
  appendCsvRow(out, {"item", "item_label", "item_type", "option_count", "key", "biserial", "logistic_a",
                     "logistic_b", "logistic_c", "option", "option_label", "code", "weight", "normal_a",
                     "normal_b", "normal_c", "expected_score_a", "expected_score_b", "expected_score_c"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const QVItems& record = *item.record;
    // The key is written counting from 1 and left blank for items that are not multiple choice, so
    // that no scale item seems to have a right answer.
    Row itemCells = {text(i + 1), labels.items[i], utf8FromProjectText({&record.itemType, 1}),
                     text(item.optionCount()), item.multipleChoice() ? text(item.key() + 1) : "",
                     text(record.biserial)};
    // An item without a logistic fit gets three blank cells, which keeps the later columns in
    // place and cannot be mistaken for coefficients of 0.
    for (std::size_t k = 0; k < 3; ++k) itemCells.push_back(logistics[i] ? text((*logistics[i])[k]) : "");
    if (item.options.empty()) {
      // An item without options still gets a row. Its 9 item cells and 10 blanks fill the 19
      // columns; the 10 must change along with the option columns of the header.
      appendCsvRow(out, joined(itemCells, Row(10)));
      continue;
    }
    for (std::size_t o = 0; o < item.options.size(); ++o) {
      const QVOptions& option = item.options[o];
      Row cells = joined(itemCells, {text(o + 1), labels.options[i][o], codeText(option.code),
                                     text(option.weight)});
      // Six coefficients are needed to fill the last columns, the three for the normal scale
      // first, then the three for the expected score.
      for (const float coefficient : option.quadCoefficients) cells.push_back(text(coefficient));
      appendCsvRow(out, cells);
    }
  }
  return out;
}

}  // namespace

bool forEachReportTable(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                        std::span<const std::uint32_t> binSizes, const ShownLabels* labels,
                        const std::function<bool(const ReportFile& piece, bool continued)>& take) {
  const QVScale& header = records.header;
  const ProjectItems items(records.items, records.options);
  ShownLabels own;
  // Labels are worked out here when the caller gives none. own is declared outside the condition
  // because shown may refer to it until the end of the function.
  if (!labels) own = shownLabels(items, nullptr);
  const ShownLabels& shown = labels ? *labels : own;
  // The || operators run from left to right and stop at the first refusal, so tables after it are
  // not even built.
  if (!take({"scales.csv", scalesTable(header)}, false) || !take({"references.csv", referencesTable(header)}, false) ||
      !take({"test-information.csv", informationTable(header)}, false) ||
      !take({"parameters.csv", parametersTable(items, logistics, shown)}, false) ||
      !take({"curves.csv", curvesHeader()}, false)) {
    return false;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // These pieces directly follow the header of curves.csv, with no other table between them, so
    // a receiver can append each to the table it took last.
    if (!take({"curves.csv", curvesRows(header, items, shown, binSizes, i)}, true)) return false;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!take({itemStem(i, items.size()) + ".csv", itemTable(header, items[i])}, false)) return false;
  }
  return true;
}

std::vector<ReportFile> reportTables(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                                     std::span<const std::uint32_t> binSizes, const ShownLabels* labels) {
  std::vector<ReportFile> tables;
  forEachReportTable(records, logistics, binSizes, labels, [&tables](const ReportFile& piece, bool continued) {
    if (continued) {
      // The last table is the one being continued, since the pieces of a table come one after
      // another. back() has an element here because the first piece is passed with continued
      // false.
      tables.back().bytes += piece.bytes;
    } else {
      tables.push_back(piece);
    }
    return true;
  });
  return tables;
}

}  // namespace marlowen
