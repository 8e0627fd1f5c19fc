/*
 * Writes a group comparison as CSV tables and as a printed summary, and reads the four tables back
 * into a GroupTables. The readers build on each other through that shared object: the curves table
 * gives the group names and display values, the settings table is checked against them and gives
 * the reference group, and the items and options tables are then matched to both. Running them in
 * another order makes the checks compare against empty or stale data. A refusal comes back as
 * text, with an empty string for success, and may leave the tables partly filled.
 */
#include "result_files/group_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>

#include "analysis/item_names.h"
#include "number_text/number_reading.h"
#include "number_text/number_writing.h"
#include "result_files/csv_text.h"

namespace marlowen {

std::string groupRulesText() {
  return "areas: focal minus reference expected item score, weighted by the focal group's examinees per "
         "display value; p: share of replicates without a difference reaching the area; area class (either "
         "area, p < 0.05): B from 0.05, C from 0.10 times the item's score range, A otherwise; "
         "without a sign the curves cross\n"
         "Mantel-Haenszel (right answers of multiple-choice items, strata = total scores): "
         "delta = -2.35 ln(alpha); A: |delta| < 1 or |delta| <= 1.96 se; "
         "C: |delta| >= 1.5 and |delta| - 1 > 1.645 se; B: otherwise; "
         "- favours the reference group, + the focal group\n"
         "logistic regression (right answers; total score, + group, + score x group): A: delta R2 < 0.035 or "
         "the 2-df test p >= 0.05; C: delta R2 >= 0.070; B: otherwise\n"
         "Mantel (scale items, scores = option weights, strata = total scores) with SMD over the item's SD: "
         "AA: p >= 0.05 or |SMD/SD| <= 0.17; CC: |SMD/SD| > 0.25; BB: otherwise; - harder for the focal group\n";
}

// The numbers (from 1) of the items `comparison` left out of the matching,
// separated by blanks.
std::string leftOutText(const GroupComparison& comparison) {
  std::string text;
  for (std::size_t i = 0; i < comparison.leftOut.size(); ++i) {
    // The blank goes before each number but the first, so items 2 and 4 give "2 4" with none
    // trailing. With no item left out the text is empty, which readGroupSettingsCsv takes as an
    // empty list.
    if (comparison.leftOut[i]) text += (text.empty() ? "" : " ") + std::to_string(i + 1);
  }
  return text;
}

// readGroupSettingsCsv finds the rows by the keys in the first column, so their order is free but
// a renamed key must be changed there as well.
std::string groupSettingsCsv(const GroupTableSettings& scale, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison) {
  std::string out;
  appendCsvRow(out, {"setting", "value"});
  appendCsvRow(out, {"smoothing", shortestText(scale.smoothing)});
  appendCsvRow(out, {"display_values", std::to_string(scale.grid.size())});
  // An empty grid has no front or back to read, so the limits are then left as empty cells.
  appendCsvRow(out, {"lower_limit", scale.grid.empty() ? "" : shortestText(scale.grid.front())});
  appendCsvRow(out, {"upper_limit", scale.grid.empty() ? "" : shortestText(scale.grid.back())});
  appendCsvRow(out, {"monotone", scale.monotoneRightAnswer ? "yes" : "no"});
  appendCsvRow(out, {"scores", scale.inputScores ? "input" : "computed"});
  // The reference is used as an index unchecked: it must be a valid position in groups.names, and
  // a negative one would turn into a huge index.
  appendCsvRow(out, {"reference", groups.names[static_cast<std::size_t>(settings.reference)]});
  appendCsvRow(out, {"replicates", std::to_string(settings.replicates)});
  appendCsvRow(out, {"seed", std::to_string(settings.seed)});
  appendCsvRow(out, {"purification", settings.purify ? "on" : "off"});
  appendCsvRow(out, {"comparisons", std::to_string(comparison.rounds)});
  appendCsvRow(out, {"left_out_of_matching", leftOutText(comparison)});
  return out;
}

std::string groupItemsCsv(const ShownLabels& labels, const GroupAssignment& groups,
                          int reference, const GroupComparison& comparison) {
  return tableCsv(groupItemsTable(labels, groups, reference, comparison));
}

// readGroupCurvesCsv works out the item, group and display value from a row's position, so the
// table's rows must be nested in that order, display value fastest.
std::string groupCurvesCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                           std::span<const float> grid, const GroupComparison& comparison) {
  return tableCsv(groupCurvesTable(items, labels, groups, grid, comparison));
}

// readGroupOptionsCsv expects the rows nested by item, option, group and display value, the last
// changing fastest.
std::string groupOptionsCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                            std::span<const float> grid, const GroupComparison& comparison) {
  return tableCsv(groupOptionsTable(items, labels, groups, grid, comparison));
}

std::string groupSummaryText(const std::string& projectPath, const ProjectItems& items, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison) {
  std::string out = "project: " + projectPath + "\n";
  std::size_t grouped = 0;
  for (std::size_t size : groups.sizes) grouped += size;
  // The subtraction is unsigned, so groupOf must be filled and at least as long as the sizes' sum.
  // With 100 examinees and groups of 40 and 55, 5 are in no group.
  out += "examinees: " + std::to_string(groups.groupOf.size()) + " (" +
         std::to_string(groups.groupOf.size() - grouped) + " in no group)\n";
  out += "groups:";
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    // Gives a list such as "F" 40, "M" 55, with the quotes around the names.
    out += (g == 0 ? " \"" : ", \"") + groups.names[g] + "\" " + std::to_string(groups.sizes[g]);
  }
  out += "\nreference: \"" + groups.names[static_cast<std::size_t>(settings.reference)] + "\"\n";
  out += "strata: " + std::to_string(comparison.strata) + " matching scores\n";
  const std::string leftOut = leftOutText(comparison);
  // With items 2 and 4 left out after three comparisons, this reads "matching: total score without
  // items 2 4 (3 comparisons, purification on)".
  out += "matching: total score" + (leftOut.empty() ? std::string() : " without items " + leftOut) + " (" +
         std::to_string(comparison.rounds) + (comparison.rounds == 1 ? " comparison" : " comparisons") +
         (settings.purify ? ", purification on" : ", purification off") + ")\n";
  out += "bootstrap: " + std::to_string(settings.replicates) + " replicates, seed " + std::to_string(settings.seed) +
         "\n";
  out += groupRulesText();

  // Pointers into comparison.differences, so that sorting neither copies the rows nor changes the
  // caller's order.
  std::vector<const ItemDifference*> rows;
  for (const ItemDifference& row : comparison.differences) {
    if (differenceFound(row)) rows.push_back(&row);
  }
  // Largest unsigned area first; the stable sort keeps rows of equal area in the comparison's own
  // order, so the output is repeatable.
  std::stable_sort(rows.begin(), rows.end(), [](const ItemDifference* a, const ItemDifference* b) {
    return a->unsignedArea > b->unsignedArea;
  });
  out += "flagged: " + std::to_string(rows.size()) + " of " + std::to_string(comparison.differences.size()) +
         " item and focal group pairs\n";
  // When nothing is flagged the "flagged: 0 of N" line above stands alone, without a table header.
  if (!rows.empty()) {
    out += "item\titem_label\tfocal_group\tsigned_area\tunsigned_area\tsigned_area_p\tunsigned_area_p\t"
           "area_class\tmh_delta\tmh_delta_se\tmh_class\tlr_delta_r2\tlr_class\tsmd_effect\tsmd_class\n";
    for (const ItemDifference* row : rows) {
      // Each of the three score-based checks is optional. A check that is absent gives empty cells
      // but keeps its tabs, so later columns stay under their headings.
      const auto& mh = row->mantelHaenszel;
      out += std::to_string(row->item + 1) + "\t" + displayText(items[row->item].record->label) + "\t" +
             groups.names[static_cast<std::size_t>(row->focal)] + "\t" + fixedText(row->signedArea, 4) + "\t" +
             fixedText(row->unsignedArea, 4) + "\t" + (row->signedAreaP ? fixedText(*row->signedAreaP, 3) : "") +
             "\t" + (row->unsignedAreaP ? fixedText(*row->unsignedAreaP, 3) : "") + "\t" + areaClassText(*row) +
             "\t" + (mh ? fixedText(mh->delta, 2) : "") + "\t" +
             (mh ? fixedText(mh->deltaError, 2) : "") + "\t" + (mh ? differenceClassText(*mh) : "") + "\t" +
             (row->logistic ? fixedText(row->logistic->deltaR2, 4) : "") + "\t" +
             (row->logistic ? logisticClassText(*row->logistic) : "") + "\t" +
             (row->ordered ? fixedText(row->ordered->effectSize, 3) : "") + "\t" +
             (row->ordered ? orderedClassText(*row->ordered) : "") + "\n";
    }
  }
  return out + "\n";
}

namespace {

std::string misfit(const std::string& name, std::size_t row) {
  return name + " line " + std::to_string(row + 2) + " does not fit the project";
}

// The empty result compares unequal to any float, which lets callers write floatOf(text) == value
// and have unreadable text fail the same test.
std::optional<float> floatOf(const std::string& text) {
  const NumberRead<float> read = readDecimalFloat(text);
  return read.ok() ? std::optional<float>(read.value) : std::nullopt;
}

// Reals that must all be there.
bool readReals(const std::string* cells, std::initializer_list<double*> values) {
  for (double* value : values) {
    const std::optional<double> read = realOf(*cells++);
    if (!read) return false;
    *value = *read;
  }
  return true;
}

// The class letters of `text` ("A", or "B"/"C" followed by a direction
// when `direction` says one, doubled when `doubled`): the class and the
// direction ('-', '+' or 0 for none); nullopt when the text is no class.
std::optional<std::pair<DifferenceClass, char>> classOf(std::string_view text, bool doubled) {
  const std::size_t letters = doubled ? 2 : 1;
  // The length is checked first, so that text[0] and, when doubled, text[1] exist. "BB-" with
  // `doubled` passes and gives class b with '-', while "BA" is refused.
  if (text.size() < letters || text.size() > letters + 1 || (doubled && text[0] != text[1])) return std::nullopt;
  const char direction = text.size() > letters ? text[letters] : 0;
  if (direction != 0 && direction != '-' && direction != '+') return std::nullopt;
  switch (text[0]) {
    case 'A':
      // Class A carries no direction, so "A-" and "A+" are refused.
      if (direction == 0) return std::pair{DifferenceClass::a, direction};
      return std::nullopt;
    case 'B':
      return std::pair{DifferenceClass::b, direction};
    case 'C':
      return std::pair{DifferenceClass::c, direction};
  }
  return std::nullopt;
}

// Whether `direction` is the one the class texts give a class by `value`'s sign.
bool directionFits(char direction, DifferenceClass differenceClass, double value) {
  // Class A fits without a look at the sign, as classOf has already refused a direction on it. For
  // B and C a missing direction does not fit, and a value of exactly 0 counts as '+'. So "C-" fits
  // a delta of -1.63 and "C+" does not.
  return differenceClass == DifferenceClass::a || direction == (value < 0 ? '-' : '+');
}

// The item number `text` (from 1) as an index below `count`.
std::optional<std::size_t> indexOf(const std::string& text, std::size_t count) {
  const std::optional<std::uint64_t> number = countOf(text);
  // Refusing 0 here keeps the subtraction below from wrapping around. With a count of 10, "10"
  // gives index 9 and "11" is refused.
  if (!number || *number < 1 || *number > count) return std::nullopt;
  return static_cast<std::size_t>(*number - 1);
}

// Names are compared exactly, and the position found is the index used for the group's sizes and
// curves.
std::optional<std::size_t> groupOf(const GroupAssignment& groups, const std::string& name) {
  const auto found = std::find(groups.names.begin(), groups.names.end(), name);
  if (found == groups.names.end()) return std::nullopt;
  return static_cast<std::size_t>(found - groups.names.begin());
}

// The end of the last item's options is the total, as the options of the items are numbered in one
// run: a last item with firstOption 36 and 4 options gives 40. An empty project is handled apart,
// since size() - 1 would wrap.
std::size_t optionTotal(const ProjectItems& items) {
  return items.size() == 0 ? 0 : items[items.size() - 1].firstOption + items[items.size() - 1].optionCount();
}

}  // namespace

// Goes through the rows twice: the leading rows of item 1 first, to learn the layout, then the
// whole table, to check each row against that layout and store it.
std::string readGroupCurvesCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                               GroupTables& tables) {
  static constexpr std::string_view columns[] = {"item",          "item_name",     "item_label",
                                                 "group",         "display_value", "expected_score"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  GroupAssignment& groups = tables.groups;
  std::vector<float>& grid = tables.scale.grid;
  // Both lists are built by appending, so whatever an earlier read left must go first.
  groups.names.clear();
  grid.clear();
  // The first item names the groups, and its first group the display values.
  for (std::size_t r = 0; r < read.rows.size() && read.rows[r][0] == "1"; ++r) {
    const std::vector<std::string>& cells = read.rows[r];
    // Adding the name before the display value is looked at guarantees that names.front() exists
    // below.
    if (!groupOf(groups, cells[3])) groups.names.push_back(cells[3]);
    const std::optional<float> x = floatOf(cells[4]);
    if (!x) return misfit(name, r);
    // Other groups repeat the same display values, so just the first group's are collected; the
    // second pass checks the repeats.
    if (cells[3] == groups.names.front()) grid.push_back(*x);
  }
  const std::size_t perItem = groups.names.size() * grid.size();
  // A zero perItem must be refused here, because the loop below divides by it and by the grid's
  // size. With 3 items, 2 groups and 51 display values, an item takes 102 rows and the table must
  // have 306.
  if (perItem == 0 || read.rows.size() != items.size() * perItem) return name + " does not hold every item's curves";
  tables.comparison.expectedScores.assign(groups.names.size(),
                                          CurveTable<float>(items.size(), static_cast<int>(grid.size())));
  tables.labels.names.assign(items.size(), {});
  tables.labels.items.assign(items.size(), {});
  for (std::size_t r = 0; r < read.rows.size(); ++r) {
    const std::vector<std::string>& cells = read.rows[r];
    // The row number is split into its three positions. With 2 groups and 51 display values, row
    // 160 gives item 160 / 102 = 1, group 160 / 51 % 2 = 1 and display value 160 % 51 = 7, all
    // from 0.
    const std::size_t i = r / perItem;
    const std::size_t g = r / grid.size() % groups.names.size();
    const std::size_t k = r % grid.size();
    const std::optional<float> x = floatOf(cells[4]);
    const std::optional<float> y = floatOf(cells[5]);
    // The display value is compared exactly, since the same number text gives the same float in
    // each group and item. This also catches rows that are swapped or doubled while their count
    // still matches.
    if (cells[0] != std::to_string(i + 1) || cells[3] != groups.names[g] || !x || *x != grid[k] || !y) {
      return misfit(name, r);
    }
    tables.comparison.expectedScores[g].row(i)[k] = *y;
    // The name and label stand on each of the item's rows; they are not compared, and the last
    // row's stay.
    tables.labels.names[i] = cells[1];
    tables.labels.items[i] = cells[2];
  }
  return {};
}

// Needs the group names and display values from readGroupCurvesCsv. The rows are collected by key
// first, so they may come in a different order than they were written, and unknown settings are
// ignored.
std::string readGroupSettingsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                 GroupTables& tables) {
  static constexpr std::string_view columns[] = {"setting", "value"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  std::map<std::string, std::pair<std::string, std::size_t>, std::less<>> values;  // with their rows
  // The row number is kept for the message. If a setting is given twice, the later row replaces
  // the earlier one.
  for (std::size_t r = 0; r < read.rows.size(); ++r) values[read.rows[r][0]] = {read.rows[r][1], r};
  std::string problem;
  // The value of `setting` made `value` by `read`; false, with the problem, when it does not read.
  const auto setting = [&](const char* key, auto read) {
    // Once a setting has failed, the later calls do nothing, so the problem returned is the first
    // in the order of the calls below, not in the order of the file.
    if (!problem.empty()) return;
    const auto found = values.find(key);
    if (found == values.end()) {
      problem = name + " has no setting \"" + key + "\"";
    } else if (!read(found->second.first)) {
      problem = misfit(name, found->second.second);
    }
  };
  const std::vector<float>& grid = tables.scale.grid;
  // Makes a reader for a two-word setting. Text that is neither word is refused, though `value`
  // has by then been set to false.
  const auto onOff = [](const char* on, const char* off, bool& value) {
    return [=, &value](const std::string& text) {
      value = text == on;
      return text == on || text == off;
    };
  };
  setting("smoothing", [&](const std::string& text) {
    const std::optional<float> value = floatOf(text);
    if (value) tables.scale.smoothing = *value;
    return value.has_value();
  });
  // The count and the two limits are not stored: they must agree with the display values already
  // read, which shows that the two tables belong together.
  setting("display_values", [&](const std::string& text) { return text == std::to_string(grid.size()); });
  setting("lower_limit", [&](const std::string& text) { return !grid.empty() && floatOf(text) == grid.front(); });
  setting("upper_limit", [&](const std::string& text) { return !grid.empty() && floatOf(text) == grid.back(); });
  setting("monotone", onOff("yes", "no", tables.scale.monotoneRightAnswer));
  // Both the scale and the comparison settings hold this flag, so it is copied once the setting
  // above has been read.
  tables.settings.monotoneRightAnswer = tables.scale.monotoneRightAnswer;
  setting("scores", onOff("input", "computed", tables.scale.inputScores));
  // The table holds the group's name, and the settings hold its index among the names from the
  // curves table.
  setting("reference", [&](const std::string& text) {
    const std::optional<std::size_t> reference = groupOf(tables.groups, text);
    if (reference) tables.settings.reference = static_cast<int>(*reference);
    return reference.has_value();
  });
  const auto whole = [](auto& value, std::uint64_t least) {
    return [&value, least](const std::string& text) {
      const std::optional<std::uint64_t> read = countOf(text);
      // The upper bound is the largest 32-bit signed value, checked before the cast so that the
      // number cannot be cut down to a different one. `least` lets replicates be 0 but asks for at
      // least 1 comparison.
      if (!read || *read < least || *read > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
      value = static_cast<std::remove_reference_t<decltype(value)>>(*read);
      return true;
    };
  };
  setting("replicates", whole(tables.settings.replicates, 0));
  // The seed does not go through `whole`, whose 32-bit bound would refuse large seeds.
  setting("seed", [&](const std::string& text) {
    const std::optional<std::uint64_t> seed = countOf(text);
    if (seed) tables.settings.seed = *seed;
    return seed.has_value();
  });
  setting("purification", onOff("on", "off", tables.settings.purify));
  setting("comparisons", whole(tables.comparison.rounds, 1));
  setting("left_out_of_matching", [&](const std::string& text) {
    std::vector<bool>& leftOut = tables.comparison.leftOut;
    leftOut.assign(items.size(), false);
    // Takes one blank-separated piece at a time. For "2 4" the first piece ends at 1 and marks
    // index 1; the next starts at 2, ends at the text's size and marks index 3. Empty text skips
    // the loop and leaves no item marked.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      const std::optional<std::size_t> item = indexOf(text.substr(at, end - at), items.size());
      if (!item) return false;
      leftOut[*item] = true;
      at = end + 1;
    }
    return true;
  });
  return problem;
}

// Needs the names from the curves table and the reference from the settings table. Each row
// becomes one ItemDifference, with its optional checks present just where their cells are filled.
std::string readGroupItemsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                              GroupTables& tables) {
  // The enumerators index the cells, so they must stay in the same order as `columns` below. The
  // reads of several cells at once also rely on each check's columns being neighbours, its class
  // last.
  enum Column {
    item, itemName, itemLabel, focal, reference, focalN, referenceN, signedArea, unsignedArea, signedAreaSe,
    unsignedAreaSe, signedAreaP, unsignedAreaP, areaClass, mhAlpha, mhDelta, mhDeltaSe, mhClass, lrUniformChisq,
    lrUniformP, lrNonuniformChisq, lrNonuniformP, lrDeltaR2, lrClass, mantelChisq, mantelP, smd, smdEffect,
    smdClass, leftOut
  };
  static constexpr std::string_view columns[] = {
      "item", "item_name", "item_label", "focal_group", "reference_group", "focal_n", "reference_n", "signed_area",
      "unsigned_area", "signed_area_se", "unsigned_area_se", "signed_area_p", "unsigned_area_p", "area_class",
      "mh_alpha", "mh_delta", "mh_delta_se", "mh_class", "lr_uniform_chisq", "lr_uniform_p", "lr_nonuniform_chisq",
      "lr_nonuniform_p", "lr_delta_r2", "lr_class", "mantel_chisq", "mantel_p", "smd", "smd_effect", "smd_class",
      "left_out_of_matching"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  GroupAssignment& groups = tables.groups;
  const auto referenceIndex = static_cast<std::size_t>(tables.settings.reference);
  // The sizes come from the rows themselves, so a group that no row mentions keeps 0.
  groups.sizes.assign(groups.names.size(), 0);
  // resize, not assign: it keeps the marks the settings table set and the labels the curves table
  // gave.
  tables.comparison.leftOut.resize(items.size(), false);
  tables.labels.names.resize(items.size());
  tables.labels.items.resize(items.size());
  std::vector<ItemDifference>& differences = tables.comparison.differences;
  differences.clear();
  // Whether the cells from `first` on, `count` of them, are all empty.
  const auto absent = [](const std::vector<std::string>& cells, Column first, std::size_t count) {
    return std::all_of(cells.begin() + first, cells.begin() + first + static_cast<std::ptrdiff_t>(count),
                       [](const std::string& cell) { return cell.empty(); });
  };
  for (std::size_t r = 0; r < read.rows.size(); ++r) {
    const std::vector<std::string>& cells = read.rows[r];
    // The row is added before it is checked, so after a refusal the last element of the list may
    // be incomplete.
    ItemDifference& row = differences.emplace_back();
    const std::optional<std::size_t> index = indexOf(cells[item], items.size());
    const std::optional<std::size_t> focalIndex = groupOf(groups, cells[focal]);
    const std::optional<std::uint64_t> focalCount = countOf(cells[focalN]);
    const std::optional<std::uint64_t> referenceCount = countOf(cells[referenceN]);
    // The order matters: the reference index is tested against the number of names before it is
    // used to look one up.
    if (!index || !focalIndex || referenceIndex >= groups.names.size() ||
        cells[reference] != groups.names[referenceIndex] || !focalCount || !referenceCount ||
        !readReals(&cells[signedArea], {&row.signedArea, &row.unsignedArea}) ||
        !readOptional(cells[signedAreaSe], row.signedAreaError) ||
        !readOptional(cells[unsignedAreaSe], row.unsignedAreaError) ||
        !readOptional(cells[signedAreaP], row.signedAreaP) || !readOptional(cells[unsignedAreaP], row.unsignedAreaP) ||
        (cells[leftOut] != "yes" && !cells[leftOut].empty())) {
      return misfit(name, r);
    }
    row.item = *index;
    row.focal = static_cast<int>(*focalIndex);
    // Each row states both group sizes again; they are not compared with each other, and the last
    // row's are kept.
    groups.sizes[*focalIndex] = *focalCount;
    groups.sizes[referenceIndex] = *referenceCount;
    tables.labels.names[*index] = cells[itemName];
    tables.labels.items[*index] = cells[itemLabel];
    // A "yes" adds a mark, while an empty cell does not clear one set by the settings table.
    if (cells[leftOut] == "yes") tables.comparison.leftOut[*index] = true;
    if (!cells[areaClass].empty()) {
      // With a direction the signed area reached the class; without one
      // only the unsigned area did (the curves cross).
      const auto areaOf = classOf(cells[areaClass], false);
      // A missing direction is accepted here, unlike in the checks below, because it has a meaning
      // of its own for the areas.
      if (!areaOf || (areaOf->second != 0 && !directionFits(areaOf->second, areaOf->first, row.signedArea))) {
        return misfit(name, r);
      }
      row.unsignedAreaClass = areaOf->first;
      // "C-" sets both classes to C, "C" sets the unsigned class to C and the signed one to A, and
      // "A" sets both to A.
      row.signedAreaClass = areaOf->second == 0 && areaOf->first != DifferenceClass::a ? DifferenceClass::a
                                                                                        : areaOf->first;
    }
    // Four cells: three reals and the class. If they are all empty the check was not made and
    // stays absent; if just some are filled, the row is refused.
    if (!absent(cells, mhAlpha, 4)) {
      MantelHaenszel& mh = row.mantelHaenszel.emplace();
      const auto classRead = classOf(cells[mhClass], false);
      if (!readReals(&cells[mhAlpha], {&mh.alpha, &mh.delta, &mh.deltaError}) || !classRead ||
          !directionFits(classRead->second, classRead->first, mh.delta)) {
        return misfit(name, r);
      }
      mh.differenceClass = classRead->first;
    }
    // Six cells: five reals and the class. A direction on the class is refused, as this check has
    // none.
    if (!absent(cells, lrUniformChisq, 6)) {
      LogisticDif& lr = row.logistic.emplace();
      const auto classRead = classOf(cells[lrClass], false);
      if (!readReals(&cells[lrUniformChisq],
                     {&lr.uniformChiSquare, &lr.uniformP, &lr.nonUniformChiSquare, &lr.nonUniformP, &lr.deltaR2}) ||
          !classRead || classRead->second != 0) {
        return misfit(name, r);
      }
      lr.differenceClass = classRead->first;
    }
    // Five cells: four reals and the class, written with doubled letters. Its direction is checked
    // against the sign of the standardized mean difference.
    if (!absent(cells, mantelChisq, 5)) {
      OrderedDifference& ordered = row.ordered.emplace();
      const auto classRead = classOf(cells[smdClass], true);
      if (!readReals(&cells[mantelChisq],
                     {&ordered.chiSquare, &ordered.p, &ordered.standardizedMeanDifference, &ordered.effectSize}) ||
          !classRead || !directionFits(classRead->second, classRead->first, ordered.standardizedMeanDifference)) {
        return misfit(name, r);
      }
      ordered.differenceClass = classRead->first;
    }
  }
  return {};
}

// Needs the group names and display values from readGroupCurvesCsv. The loops walk the order the
// rows must have, and `r` runs along with them through the table.
std::string readGroupOptionsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                GroupTables& tables) {
  static constexpr std::string_view columns[] = {"item", "option", "group", "display_value", "probability"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  const std::vector<std::string>& names = tables.groups.names;
  const std::vector<float>& grid = tables.scale.grid;
  std::vector<CurveTable<int>>& curves = tables.comparison.curves;
  // One table per group, with a row for each option of the whole project and a column for each
  // display value.
  curves.assign(names.size(), CurveTable<int>(optionTotal(items), static_cast<int>(grid.size())));
  std::size_t r = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (int o = 0; o < items[i].optionCount(); ++o) {
      for (std::size_t g = 0; g < names.size(); ++g) {
        for (std::size_t k = 0; k < grid.size(); ++k, ++r) {
          // Checked before each access, as the row count is not compared with the expected total
          // beforehand.
          if (r >= read.rows.size()) return name + " does not hold every option's curves";
          const std::vector<std::string>& cells = read.rows[r];
          const std::optional<double> probability = realOf(cells[4]);
          if (cells[0] != std::to_string(i + 1) || cells[1] != std::to_string(o + 1) || cells[2] != names[g] ||
              floatOf(cells[3]) != grid[k] || !probability) {
            return misfit(name, r);
          }
          // The curves are kept in thousandths.
          curves[g].row(items[i].firstOption + static_cast<std::size_t>(o))[k] =
              static_cast<int>(std::lround(*probability * 1000.0));
        }
      }
    }
  }
  // Surplus rows are refused too, and the message names the first of them.
  if (r != read.rows.size()) return misfit(name, r);
  return {};
}

}  // namespace marlowen
