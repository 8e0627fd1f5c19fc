/*
 * Translates the item analysis from the engine's types to the public ones. Statistics that could
 * not be computed arrive as empty optionals and leave as the number `undefined`. Flags become
 * texts, listed with the item and, where they concern an option or the omitted answers, there as
 * well.
 */
#include "library/item_analysis_of.h"

#include "analysis/flag_texts.h"

namespace marlowen::library {
namespace {

double valueOr(const std::optional<double>& value) { return value ? *value : undefined; }

// The last member, the flags, starts empty; `setItemAnalysis` fills it afterwards.
AnswerStatistics answerStatistics(const marlowen::AnswerStatistics& answer) {
  return {answer.count, answer.proportion, valueOr(answer.meanCriterion), valueOr(answer.restCorrelation), {}};
}

}  // namespace

void setItemAnalysis(const ItemAnalysisResults& results, const ProjectItems& items, Analysis& analysis) {
  const ItemAnalysis& computed = results.statistics;
  const std::vector<std::vector<ItemFlag>>& flags = results.flags;
  // Cleared first, so that a second call replaces the statistics instead of adding to them.
  analysis.itemStatistics.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const marlowen::ItemStatistics& item = computed.items[i];
    ItemStatistics statistics;
    statistics.answered = item.answered;
    statistics.omitted = item.omitted;
    statistics.mean = item.mean;
    statistics.standardDeviation = item.standardDeviation;
    statistics.proportionRight = valueOr(item.proportionRight);
    statistics.itemTotal = valueOr(item.itemTotal);
    statistics.itemRest = valueOr(item.itemRest);
    statistics.alphaIfDeleted = valueOr(item.alphaIfDeleted);
    for (const marlowen::AnswerStatistics& option : item.options) {
      statistics.options.push_back(answerStatistics(option));
    }
    statistics.omittedAnswers = answerStatistics(item.omittedAnswers);
    // Runs after the options are in place, because a flag points to its option by index. A
    // negative index means that no single option is concerned. The item's own list takes the text
    // last, since that moves it.
    for (const ItemFlag& flag : flags[i]) {
      std::string text = flagText(flag, items[i]);
      if (flag.option >= 0) statistics.options[static_cast<std::size_t>(flag.option)].flags.push_back(text);
      if (flag.rule == FlagRule::manyOmitted) statistics.omittedAnswers.flags.push_back(text);
      statistics.flags.push_back(std::move(text));
    }
    analysis.itemStatistics.push_back(std::move(statistics));
  }
  const marlowen::TestStatistics& test = computed.test;
  analysis.testStatistics = {test.mean, test.standardDeviation, valueOr(test.alpha), valueOr(test.standardError)};
}

}  // namespace marlowen::library
