#include "result_files/item_statistics_tables.h"

#include "result_files/csv_text.h"
#include "number_text/number_writing.h"
#include "result_files/project_text.h"

namespace marlowen {
namespace {

std::string real(double value) { return fixedText(value, 6); }
std::string real(const std::optional<double>& value) { return value ? real(*value) : ""; }
std::string count(std::uint64_t value) { return std::to_string(value); }

// A threshold with two decimals as the defaults have them (0.20, 0.05), or
// in full when two decimals would round a value the user set.
std::string thresholdText(double value) {
  const std::string twoDecimals = fixedText(value, 2);
  return std::stod(twoDecimals) == value ? twoDecimals : realText(value);
}

std::string nameOf(const ItemView& item, int option, std::span<const std::string> optionLabels) {
  const auto o = static_cast<std::size_t>(option);
  const QVOptions& record = item.options[o];
  if (optionLabels.empty()) return optionName(record.label, record.code, o);
  // As optionName: a label that is its code alone says it once.
  const std::string& text = optionLabels[o];
  const std::string code = codeText(record.code);
  if (text == code) return text;
  return (text.empty() ? "Option " + std::to_string(o + 1) : text) + " (" + code + ")";
}

std::string itemNameOf(const ItemView& item, std::size_t index, const ShownLabels* labels) {
  return labels ? labels->names[index] : displayText(item.record->label);
}

std::string itemLabelOf(const ItemView& item, std::size_t index, const ShownLabels* labels) {
  return labels ? labels->items[index] : displayText(item.record->label);
}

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

std::string flagRuleText(FlagRule rule, const FlagThresholds& thresholds) {
  switch (rule) {
    case FlagRule::weak:
      return "item-rest correlation below " + thresholdText(thresholds.weakItemRest) + " (weak)";
    case FlagRule::reversed:
      return "item-rest correlation below " + thresholdText(thresholds.reversedItemRest) + " (reversed)";
    case FlagRule::tooEasy:
      return "proportion right above " + thresholdText(thresholds.easyProportion) + " (too easy)";
    case FlagRule::belowChance:
      return "proportion right below the chance level 1/answers, for multiple-choice items of at least " +
             std::to_string(thresholds.chanceMinimumAnswers) + " different answers (too hard)";
    case FlagRule::manyOmitted:
      return "more than " + realText(100.0 * thresholds.omittedProportion) + "% omitted";
    case FlagRule::wrongOptionPositive:
      return "a wrong option with an option-rest correlation above " +
             thresholdText(thresholds.distractorRestFloor) + " and significantly above 0 (one-sided p below " +
             thresholdText(thresholds.distractorPValue) + ") (draws strong examinees)";
    case FlagRule::wrongOptionRises:
      return "a wrong option whose curve rises by more than " + thresholdText(thresholds.wrongOptionRise) +
             " over the upper third of the display values (draws strong examinees)";
    case FlagRule::rightAnswerFalls:
      return "right answer's curve falls by more than " + thresholdText(thresholds.rightAnswerFall) +
             " from one display value to a higher one (not monotone)";
    case FlagRule::unchosenOption:
      return "an option chosen by nobody";
  }
  return {};
}

std::string flagText(const ItemFlag& flag, const ItemView& item, const FlagThresholds& thresholds,
                     std::span<const std::string> optionLabels) {
  switch (flag.rule) {
    case FlagRule::belowChance:
      return "proportion right below the chance level 1/" + std::to_string(answerChoices(item)) + " (too hard)";
    case FlagRule::wrongOptionPositive:
      return "wrong option " + nameOf(item, flag.option, optionLabels) + " with an option-rest correlation above " +
             thresholdText(thresholds.distractorRestFloor) + " and significantly above 0 (one-sided p below " +
             thresholdText(thresholds.distractorPValue) + ") (draws strong examinees)";
    case FlagRule::wrongOptionRises:
      return "wrong option " + nameOf(item, flag.option, optionLabels) + " whose curve rises by more than " +
             thresholdText(thresholds.wrongOptionRise) +
             " over the upper third of the display values (draws strong examinees)";
    case FlagRule::unchosenOption:
      return "option " + nameOf(item, flag.option, optionLabels) + " chosen by nobody";
    default:
      // The other rules read the same for one item as in general.
      return flagRuleText(flag.rule, thresholds);
  }
}

std::string itemStatisticsCsv(const ProjectItems& items, const ItemAnalysis& analysis,
                              const std::vector<std::vector<ItemFlag>>& flags, const ShownLabels* labels,
                              const FlagThresholds& thresholds) {
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "item_type", "option_count", "key", "answered", "omitted", "mean",
                     "sd", "proportion_right", "item_total", "item_rest", "alpha_if_deleted", "flags"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const ItemStatistics& stats = analysis.items[i];
    appendCsvRow(out, {count(i + 1), itemNameOf(item, i, labels), itemLabelOf(item, i, labels),
                       utf8FromProjectText({&item.record->itemType, 1}), std::to_string(item.optionCount()),
                       item.multipleChoice() ? std::to_string(item.key() + 1) : "", count(stats.answered),
                       count(stats.omitted), real(stats.mean), real(stats.standardDeviation),
                       real(stats.proportionRight), real(stats.itemTotal), real(stats.itemRest),
                       real(stats.alphaIfDeleted),
                       flagTexts(flags[i], item, optionLabelsOf(i, labels), thresholds, [](const ItemFlag&) { return true; })});
  }
  return out;
}

std::string optionStatisticsCsv(const ProjectItems& items, const ItemAnalysis& analysis,
                                const std::vector<std::vector<ItemFlag>>& flags, const ShownLabels* labels,
                              const FlagThresholds& thresholds) {
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "option", "option_label", "code", "weight", "right_answer", "count",
                     "proportion", "mean_criterion", "option_rest", "flags"});
  const auto answerCells = [](const AnswerStatistics& answer) {
    return std::vector<std::string>{count(answer.count), real(answer.proportion), real(answer.meanCriterion),
                                    real(answer.restCorrelation)};
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const ItemStatistics& stats = analysis.items[i];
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
      row.push_back(flagTexts(flags[i], item, optionLabels, thresholds, [o](const ItemFlag& flag) { return flag.option == o; }));
      appendCsvRow(out, row);
    }
    std::vector<std::string> row = {count(i + 1), itemName, itemLabel, "omitted", "", "", "", ""};
    for (std::string& cell : answerCells(stats.omittedAnswers)) row.push_back(cell);
    row.push_back(flagTexts(flags[i], item, optionLabels, thresholds,
                          [](const ItemFlag& flag) { return flag.rule == FlagRule::manyOmitted; }));
    appendCsvRow(out, row);
  }
  return out;
}

}  // namespace marlowen
