#include "result_files/item_statistics_tables.h"

#include "analysis/flag_texts.h"
#include "analysis/item_names.h"
#include "number_text/number_writing.h"
#include "result_files/csv_text.h"

namespace marlowen {
namespace {

std::string real(double value) { return fixedText(value, 6); }
std::string real(const std::optional<double>& value) { return value ? real(*value) : ""; }
std::string count(std::uint64_t value) { return std::to_string(value); }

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

std::string itemStatisticsCsv(const ProjectItems& items, const ItemAnalysisResults& analysis,
                              const ShownLabels* labels) {
  const std::vector<std::vector<ItemFlag>>& flags = analysis.flags;
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "item_type", "option_count", "key", "answered", "omitted", "mean",
                     "sd", "proportion_right", "item_total", "item_rest", "alpha_if_deleted", "flags"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const ItemStatistics& stats = analysis.statistics.items[i];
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
      row.push_back(flagTexts(flags[i], item, optionLabels, analysis.thresholds, [o](const ItemFlag& flag) { return flag.option == o; }));
      appendCsvRow(out, row);
    }
    std::vector<std::string> row = {count(i + 1), itemName, itemLabel, "omitted", "", "", "", ""};
    for (std::string& cell : answerCells(stats.omittedAnswers)) row.push_back(cell);
    row.push_back(flagTexts(flags[i], item, optionLabels, analysis.thresholds,
                          [](const ItemFlag& flag) { return flag.rule == FlagRule::manyOmitted; }));
    appendCsvRow(out, row);
  }
  return out;
}

}  // namespace marlowen
