/*
 * Writes the item analysis as three CSV tables, for the test, the items and the options, and reads
 * them back into the structures they came from. Flags are stored only as sentences, so the readers
 * match the sentences against forms made of fixed words and numbers and recover both the rule and
 * its threshold. The item table supplies the flags on whole items and the option table those on
 * single options. Both of these readers fill the same StoredItemAnalysis, each replacing its own
 * share and leaving the other's, so either can run first. A reader returns an empty string on
 * success and otherwise a message for the user.
 */
#include "result_files/item_statistics_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "analysis/flag_texts.h"
#include "analysis/item_names.h"
#include "number_text/number_reading.h"
#include "number_text/number_writing.h"
#include "result_files/csv_text.h"

namespace marlowen {
namespace {

std::string real(double value) { return fixedText(value, 6); }
// A value that could not be computed becomes an empty cell, which stays distinct from 0.000000.
std::string real(const std::optional<double>& value) { return value ? real(*value) : ""; }
std::string count(std::uint64_t value) { return std::to_string(value); }

// Without a labels table the name and the label are both the project's own label for the item.
std::string itemNameOf(const ItemView& item, std::size_t index, const ShownLabels* labels) {
  return labels ? labels->names[index] : displayText(item.record->label);
}

std::string itemLabelOf(const ItemView& item, std::size_t index, const ShownLabels* labels) {
  return labels ? labels->items[index] : displayText(item.record->label);
}

// The span points into `labels`, which must outlive it. An empty span means that there is no
// labels table, and callers then fall back on the project's labels.
std::span<const std::string> optionLabelsOf(std::size_t index, const ShownLabels* labels) {
  return labels ? std::span<const std::string>(labels->options[index]) : std::span<const std::string>();
}

// The texts of `flags` that `keep` accepts, joined by "; ".
template <typename Keep>
std::string flagTexts(const std::vector<ItemFlag>& flags, const ItemView& item,
                      std::span<const std::string> optionLabels, const FlagThresholds& thresholds, Keep keep) {
  std::string out;
  for (const ItemFlag& flag : flags) {
    if (!keep(flag)) continue;
    if (!out.empty()) out += "; ";
    out += flagText(flag, item, thresholds, optionLabels);
  }
  return out;
}

}  // namespace

std::string itemStatisticsCsv(const ProjectItems& items, const ItemAnalysisResults& analysis,
                              const ShownLabels* labels) {
  const std::vector<std::vector<ItemFlag>>& flags = analysis.flags;
  std::string out;
  // The order of these names must match the order of the cells below. The reader finds its columns
  // by name.
  appendCsvRow(out, {"item", "item_name", "item_label", "item_type", "option_count", "key", "answered", "omitted", "mean",
                     "sd", "proportion_right", "item_total", "item_rest", "alpha_if_deleted", "flags"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const ItemStatistics& stats = analysis.statistics.items[i];
    // Items and the key are counted from 1 in the table and from 0 in memory, so key 0 is written
    // as 1. An item that is not multiple choice has an empty key cell.
    appendCsvRow(out, {count(i + 1), itemNameOf(item, i, labels), itemLabelOf(item, i, labels),
                       utf8FromProjectText({&item.record->itemType, 1}), std::to_string(item.optionCount()),
                       item.multipleChoice() ? std::to_string(item.key() + 1) : "", count(stats.answered),
                       count(stats.omitted), real(stats.mean), real(stats.standardDeviation),
                       real(stats.proportionRight), real(stats.itemTotal), real(stats.itemRest),
                       real(stats.alphaIfDeleted),
                       flagTexts(flags[i], item, optionLabelsOf(i, labels), analysis.thresholds, [](const ItemFlag&) { return true; })});
  }
  return out;
}

std::string optionStatisticsCsv(const ProjectItems& items, const ItemAnalysisResults& analysis,
                                const ShownLabels* labels) {
  const std::vector<std::vector<ItemFlag>>& flags = analysis.flags;
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "option", "option_label", "code", "weight", "right_answer", "count",
                     "proportion", "mean_criterion", "option_rest", "flags"});
  // These four cells stand in the same order in the rows of options and of omitted answers, and
  // readAnswer relies on that order when it reads them.
  const auto answerCells = [](const AnswerStatistics& answer) {
    return std::vector<std::string>{count(answer.count), real(answer.proportion), real(answer.meanCriterion),
                                    real(answer.restCorrelation)};
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const ItemStatistics& stats = analysis.statistics.items[i];
    const std::string itemName = itemNameOf(item, i, labels);
    const std::string itemLabel = itemLabelOf(item, i, labels);
    const std::span<const std::string> optionLabels = optionLabelsOf(i, labels);
    for (int o = 0; o < item.optionCount(); ++o) {
      const QVOptions& option = item.options[static_cast<std::size_t>(o)];
      const std::string optionLabel =
          optionLabels.empty() ? displayText(option.label) : optionLabels[static_cast<std::size_t>(o)];
      std::vector<std::string> row = {count(i + 1), itemName, itemLabel, std::to_string(o + 1), optionLabel, codeText(option.code),
                                      shortestText(option.weight),
                                      item.multipleChoice() && o == item.key() ? "1" : "0"};
      for (std::string& cell : answerCells(stats.options[static_cast<std::size_t>(o)])) row.push_back(cell);
      // Takes only the flags of this option; a flag on the whole item has no option number from 0
      // up and stays out.
      row.push_back(flagTexts(flags[i], item, optionLabels, analysis.thresholds, [o](const ItemFlag& flag) { return flag.option == o; }));
      appendCsvRow(out, row);
    }
    // Each item ends with a row for its omitted answers. Four empty cells stand for label, code,
    // weight and right answer, so that the counts fall under the same headings as in the rows
    // above.
    std::vector<std::string> row = {count(i + 1), itemName, itemLabel, "omitted", "", "", "", ""};
    for (std::string& cell : answerCells(stats.omittedAnswers)) row.push_back(cell);
    // The flag for many omitted answers concerns the whole item and is in the item table too; it
    // is repeated here beside the count it speaks of.
    row.push_back(flagTexts(flags[i], item, optionLabels, analysis.thresholds,
                          [](const ItemFlag& flag) { return flag.rule == FlagRule::manyOmitted; }));
    appendCsvRow(out, row);
  }
  return out;
}

namespace {

// A flag's words as flagText writes them: fixed pieces with a number (a
// threshold, or the chance level's number of answers) between each two.
struct FlagForm {
  FlagRule rule;
  // One number stands between each two pieces, so a form with n pieces yields n - 1 numbers, and
  // thresholdsOf may use no index beyond that.
  std::vector<std::string> pieces;
  // Puts the numbers the words name where the thresholds keep them.
  std::function<void(FlagThresholds&, const std::vector<double>&)> thresholdsOf;
};

// The number at the start of `text`, as thresholdText and realText write it:
// the characters a decimal number may hold, read whole.
std::optional<double> leadingNumber(std::string_view& text) {
  // In "5% omitted" the search stops at the percent sign and the number is 5. When the number runs
  // to the end of the text, find_first_not_of gives npos and min turns that into the length.
  const std::size_t end = std::min(text.find_first_not_of("0123456789.eE+-"), text.size());
  const NumberRead<double> read = readDecimal(text.substr(0, end));
  if (end == 0 || !read.ok()) return std::nullopt;
  text.remove_prefix(end);
  return read.value;
}

// The numbers of `form` when `text` begins with its words, which are then
// taken off `text`; nullopt when it does not.
std::optional<std::vector<double>> matchedFlag(std::string_view& text, const FlagForm& form) {
  // Works on a copy, so a form that fails halfway leaves `text` as it was for the next form.
  // "item-rest correlation below 0.1 (reversed)" fits the weak form up to the number and fails
  // only at its last piece.
  std::string_view rest = text;
  std::vector<double> numbers;
  for (std::size_t k = 0; k < form.pieces.size(); ++k) {
    if (k > 0) {
      const std::optional<double> number = leadingNumber(rest);
      if (!number) return std::nullopt;
      numbers.push_back(*number);
    }
    if (!rest.starts_with(form.pieces[k])) return std::nullopt;
    rest.remove_prefix(form.pieces[k].size());
  }
  text = rest;
  return numbers;
}

// The proportion whose percentage the words print as `percent`: the one the
// percentage was made from, so that it prints the same again.
double proportionOfPercent(double percent) {
  double proportion = percent / 100.0;
  // The division rounds, so multiplying by 100 again may miss `percent` by the last bit. Then the
  // next double above the quotient is tried, and after it the one below; if neither gives
  // `percent`, the plain quotient stays. For 5 the quotient 0.05 fits at once and the loop ends in
  // its first pass.
  for (const double toward : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    if (100.0 * proportion == percent) break;
    const double next = std::nextafter(percent / 100.0, toward);
    if (100.0 * next == percent) proportion = next;
  }
  return proportion;
}

// The words of the rules on the whole item, which come first among an item's flags.
const std::vector<FlagForm>& itemRuleForms() {
  // Built once and shared, since these words depend on no item. The chance level follows from the
  // number of answers and is no threshold, so its number is matched but not kept.
  static const std::vector<FlagForm> forms = {
      {FlagRule::weak, {"item-rest correlation below ", " (weak)"},
       [](FlagThresholds& t, const std::vector<double>& n) { t.weakItemRest = n[0]; }},
      {FlagRule::reversed, {"item-rest correlation below ", " (reversed)"},
       [](FlagThresholds& t, const std::vector<double>& n) { t.reversedItemRest = n[0]; }},
      {FlagRule::tooEasy, {"proportion right above ", " (too easy)"},
       [](FlagThresholds& t, const std::vector<double>& n) { t.easyProportion = n[0]; }},
      {FlagRule::belowChance, {"proportion right below the chance level 1/", " (too hard)"},
       [](FlagThresholds&, const std::vector<double>&) {}},
      {FlagRule::manyOmitted, {"more than ", "% omitted"},
       [](FlagThresholds& t, const std::vector<double>& n) { t.omittedProportion = proportionOfPercent(n[0]); }},
  };
  return forms;
}

// The words of the option rules for the option named `option` (as
// shownOptionName names it).
std::vector<FlagForm> optionRuleForms(const std::string& option) {
  // Built anew for each option, because the option's name is part of the fixed words. A flag that
  // names another option therefore does not match. The form for an unchosen option has a single
  // piece and no number.
  return {
      {FlagRule::wrongOptionPositive,
       {"wrong option " + option + " with an option-rest correlation above ",
        " and significantly above 0 (one-sided p below ", ") (draws strong examinees)"},
       [](FlagThresholds& t, const std::vector<double>& n) {
         t.distractorRestFloor = n[0];
         t.distractorPValue = n[1];
       }},
      {FlagRule::wrongOptionRises,
       {"wrong option " + option + " whose curve rises by more than ",
        " over the upper third of the display values (draws strong examinees)"},
       [](FlagThresholds& t, const std::vector<double>& n) { t.wrongOptionRise = n[0]; }},
      {FlagRule::rightAnswerFalls,
       {"right answer's curve falls by more than ", " from one display value to a higher one (not monotone)"},
       [](FlagThresholds& t, const std::vector<double>& n) { t.rightAnswerFall = n[0]; }},
      {FlagRule::unchosenOption, {"option " + option + " chosen by nobody"},
       [](FlagThresholds&, const std::vector<double>&) {}},
  };
}

// The words with which the option rules' flags begin in the item table.
constexpr std::array<std::string_view, 3> optionFlagStarts = {"wrong option ", "right answer's curve falls ", "option "};

// Reads the flags of `forms` from the start of `words` (flags joined by
// "; ") into `flags` with `option`, and their thresholds into `thresholds`,
// up to the first flag of another form; `words` keeps the rest. Returns
// false when a flag is not followed by "; " or the end.
bool readFlags(std::string_view& words, const std::vector<FlagForm>& forms, int option, std::vector<ItemFlag>& flags,
               FlagThresholds& thresholds) {
  // After each match the search starts again at the first form, so flags are accepted in whatever
  // order they stand. A pass without a match ends the loop and leaves the unread words to the
  // caller, who decides whether they are allowed.
  for (bool found = true; found && !words.empty();) {
    found = false;
    for (const FlagForm& form : forms) {
      std::optional<std::vector<double>> numbers = matchedFlag(words, form);
      if (!numbers) continue;
      // Stops a flag's words from being accepted when other text runs on directly after them.
      if (!words.empty() && !words.starts_with("; ")) return false;
      // At this point `words` is empty or begins with "; ", so this removes the separator or
      // nothing.
      words.remove_prefix(std::min<std::size_t>(2, words.size()));
      // Thresholds are known only from the flags that were raised: a rule without a flag leaves
      // its threshold as it was, and of several flags of one rule the last one read counts.
      form.thresholdsOf(thresholds, *numbers);
      flags.push_back({form.rule, option});
      found = true;
      break;
    }
  }
  return true;
}

// An item's flags in the order flagItems gives them: by rule, then option.
void orderFlags(std::vector<ItemFlag>& flags) {
  // The two tables can be read in either order, and each appends its flags to the same list.
  // Sorting after both makes the result independent of that order.
  std::stable_sort(flags.begin(), flags.end(), [](const ItemFlag& a, const ItemFlag& b) {
    return std::pair(static_cast<int>(a.rule), a.option) < std::pair(static_cast<int>(b.rule), b.option);
  });
}

// Sizes `analysis` for `items`, keeping what the other table gave it.
void sizeFor(const ProjectItems& items, StoredItemAnalysis& analysis) {
  ItemAnalysis& statistics = analysis.results.statistics;
  // resize keeps existing elements, so a second call for the same items loses nothing.
  statistics.items.resize(items.size());
  analysis.results.flags.resize(items.size());
  analysis.labels.names.resize(items.size());
  analysis.labels.items.resize(items.size());
  analysis.labels.options.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto options = static_cast<std::size_t>(items[i].optionCount());
    // One entry for each option; the omitted answers have their own member and need none.
    statistics.items[i].options.resize(options);
    analysis.labels.options[i].resize(options);
  }
}

std::string misfit(const std::string& name, std::size_t row) {
  return name + " line " + std::to_string(row + 2) + " does not fit the project";
}

// The answers' cells: count, proportion, mean criterion, option-rest correlation.
bool readAnswer(const std::string* cells, AnswerStatistics& answer) {
  // Count and proportion must be present, while the other two cells may be empty.
  const std::optional<std::uint64_t> count = countOf(cells[0]);
  const std::optional<double> proportion = realOf(cells[1]);
  if (!count || !proportion) return false;
  answer.count = *count;
  answer.proportion = *proportion;
  return readOptional(cells[2], answer.meanCriterion) && readOptional(cells[3], answer.restCorrelation);
}

}  // namespace

std::string testStatisticsCsv(const ItemAnalysisResults& analysis) {
  const TestStatistics& test = analysis.statistics.test;
  std::string out;
  appendCsvRow(out, {"examinees", "items", "mean", "sd", "alpha", "sem", "omitted"});
  // The last cell is the same fixed word for each analysis; readTestStatisticsCsv does not ask for
  // that column.
  appendCsvRow(out, {count(test.examinees), count(test.items), real(test.mean), real(test.standardDeviation),
                     real(test.alpha), real(test.standardError), "zero"});
  return out;
}

std::string readTestStatisticsCsv(std::string_view text, const std::string& name, TestStatistics& test) {
  static constexpr std::string_view columns[] = {"examinees", "items", "mean", "sd", "alpha", "sem"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  const std::string misfit = name + " line 2 does not fit the project";
  if (read.rows.size() != 1) return misfit;
  const std::vector<std::string>& cells = read.rows.front();
  const std::optional<std::uint64_t> examinees = countOf(cells[0]);
  const std::optional<std::uint64_t> items = countOf(cells[1]);
  const std::optional<double> mean = realOf(cells[2]);
  const std::optional<double> deviation = realOf(cells[3]);
  // Filled apart from `test` and copied at the end, so a refused table leaves the caller's values
  // as they were.
  TestStatistics done;
  if (!examinees || !items || !mean || !deviation || !readOptional(cells[4], done.alpha) ||
      !readOptional(cells[5], done.standardError)) {
    return misfit;
  }
  done.examinees = *examinees;
  done.items = static_cast<std::size_t>(*items);
  done.mean = *mean;
  done.standardDeviation = *deviation;
  test = done;
  return {};
}

std::string readItemStatisticsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                  StoredItemAnalysis& analysis) {
  // The cells of each row are used below by their position in this list, whatever the order in the
  // table. A change here must be carried over to the indices.
  static constexpr std::string_view columns[] = {"item", "item_name", "item_label", "option_count", "answered",
                                                 "omitted", "mean", "sd", "proportion_right", "item_total",
                                                 "item_rest", "alpha_if_deleted", "flags"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  // Checked before anything is sized or stored, and it makes read.rows[i] valid for each item in
  // the loop.
  if (read.rows.size() != items.size()) return name + " holds " + std::to_string(read.rows.size()) +
                                                " items where the project has " + std::to_string(items.size());
  sizeFor(items, analysis);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::vector<std::string>& cells = read.rows[i];
    ItemStatistics& stats = analysis.results.statistics.items[i];
    const std::optional<std::uint64_t> answered = countOf(cells[4]);
    const std::optional<std::uint64_t> omitted = countOf(cells[5]);
    const std::optional<double> mean = realOf(cells[6]);
    const std::optional<double> deviation = realOf(cells[7]);
    // The number and the option count tie the row to the project's item at the same place. The
    // optional values go straight into `stats` as they are read, so a refusal can leave the
    // analysis partly filled; use it only when the returned text is empty.
    if (cells[0] != std::to_string(i + 1) || cells[3] != std::to_string(items[i].optionCount()) || !answered ||
        !omitted || !mean || !deviation || !readOptional(cells[8], stats.proportionRight) ||
        !readOptional(cells[9], stats.itemTotal) || !readOptional(cells[10], stats.itemRest) ||
        !readOptional(cells[11], stats.alphaIfDeleted)) {
      return misfit(name, i);
    }
    stats.answered = *answered;
    stats.omitted = *omitted;
    stats.mean = *mean;
    stats.standardDeviation = *deviation;
    analysis.labels.names[i] = cells[1];
    analysis.labels.items[i] = cells[2];
    // The item rules' flags; the option rules' flags that follow them come
    // from the option table, which knows their option.
    std::vector<ItemFlag>& flags = analysis.results.flags[i];
    // Removes item flags from an earlier reading, which would otherwise appear twice; option
    // flags, numbered from 0, stay.
    std::erase_if(flags, [](const ItemFlag& flag) { return flag.option < 0; });
    std::string_view words = cells[12];
    // The option number -1 marks flags on the whole item. Words left over are accepted only if
    // they begin like an option flag, so an unknown or misspelt item flag makes the row a misfit.
    if (!readFlags(words, itemRuleForms(), -1, flags, analysis.results.thresholds) ||
        (!words.empty() && std::none_of(optionFlagStarts.begin(), optionFlagStarts.end(),
                                        [words](std::string_view start) { return words.starts_with(start); }))) {
      return misfit(name, i);
    }
    orderFlags(flags);
  }
  return {};
}

std::string readOptionStatisticsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                    StoredItemAnalysis& analysis) {
  static constexpr std::string_view columns[] = {"item",  "option",     "option_label",   "code",        "count",
                                                 "proportion", "mean_criterion", "option_rest", "flags"};
  const CsvColumnsRead read = readCsvColumns(text, name, columns);
  if (!read.ok()) return read.problem;
  // Needed here as well, since this table may be read before the item table.
  sizeFor(items, analysis);
  std::size_t row = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ItemStatistics& stats = analysis.results.statistics.items[i];
    std::vector<ItemFlag>& flags = analysis.results.flags[i];
    // The counterpart of the item table's rule: only option flags are replaced, and those on the
    // whole item stay.
    std::erase_if(flags, [](const ItemFlag& flag) { return flag.option >= 0; });
    const int optionCount = items[i].optionCount();
    // Runs one step past the last option for the row of omitted answers. `row` goes on through all
    // items, so an item with 4 options takes 5 rows.
    for (int o = 0; o <= optionCount; ++o, ++row) {
      if (row >= read.rows.size()) return name + " does not hold every option of the project";
      const std::vector<std::string>& cells = read.rows[row];
      const bool omitted = o == optionCount;
      const auto k = static_cast<std::size_t>(o);
      // readAnswer takes the four cells from `count` onwards. On the omitted row k is one past the
      // last option, and the choice of omittedAnswers keeps it from being used as an index.
      if (cells[0] != std::to_string(i + 1) || cells[1] != (omitted ? "omitted" : std::to_string(o + 1)) ||
          !readAnswer(&cells[4], omitted ? stats.omittedAnswers : stats.options[k])) {
        return misfit(name, row);
      }
      // The omitted row's flag is the item table's too.
      if (omitted) continue;
      const char code = items[i].options[k].code;
      // The code comes from the project and is only compared, so a table made for other answer
      // codes is refused.
      if (cells[3] != codeText(code)) return misfit(name, row);
      // The label has to be stored before the flags are read: shownOptionName gets these labels,
      // and the name it returns is part of the words to be matched.
      analysis.labels.options[i][k] = cells[2];
      std::string_view words = cells[8];
      // Unlike in the item table, nothing may be left over here: each flag in the cell must be one
      // of this option's.
      if (!readFlags(words, optionRuleForms(shownOptionName(analysis.labels, i, k, code)), o, flags,
                     analysis.results.thresholds) ||
          !words.empty()) {
        return misfit(name, row);
      }
    }
    orderFlags(flags);
  }
  // Rows after the last item's omitted row are refused, and `row` is then the first of them.
  if (row != read.rows.size()) return misfit(name, row);
  return {};
}

}  // namespace marlowen
