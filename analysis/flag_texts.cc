/*
 * Writes the item analysis's flags in words, as a general rule or for one flagged item. flagText
 * words the rules that need the item's answer count or an option's name and passes the others to
 * flagRuleText, so those four rules are worded in two places and a change to one wording usually
 * belongs in both. Thresholds are written as the caller passes them, so the text matches the flags
 * when it gets the thresholds that raised them.
 */
#include "analysis/flag_texts.h"

#include "analysis/item_names.h"
#include "number_text/number_writing.h"

namespace marlowen {
namespace {

// A threshold with two decimals as the defaults have them (0.20, 0.05), or
// in full when two decimals would round a value the user set.
std::string thresholdText(double value) {
  const std::string twoDecimals = fixedText(value, 2);
  // The written text is read back and must equal the value exactly. 0.2 gives "0.20", which reads
  // back as 0.2 and is kept; 0.025 does not survive two decimals, so realText writes it.
  return std::stod(twoDecimals) == value ? twoDecimals : realText(value);
}

std::string nameOf(const ItemView& item, int option, std::span<const std::string> optionLabels) {
  const auto o = static_cast<std::size_t>(option);
  // `option` counts from 0 and is not checked here, and `optionLabels`, when given, needs an entry
  // at the same index.
  const QVOptions& record = item.options[o];
  if (optionLabels.empty()) return optionName(record.label, record.code, o);
  // As optionName: a label that is its code alone says it once.
  const std::string& text = optionLabels[o];
  const std::string code = codeText(record.code);
  if (text == code) return text;
  return (text.empty() ? "Option " + std::to_string(o + 1) : text) + " (" + code + ")";
}

}  // namespace

std::string flagRuleText(FlagRule rule, const FlagThresholds& thresholds) {
  // Without a default case, a compiler can warn when a new rule has no words here; a value outside
  // the cases ends at the empty text below.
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
      // The threshold is a proportion but is worded as a percentage: 0.25 is written as 25.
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
      // The item's own number replaces the general "1/answers": two answers give 1/2.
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

}  // namespace marlowen
