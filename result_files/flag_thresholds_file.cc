/*
 * Reads the thresholds of the item flags from "key = value" lines and writes their defaults and
 * the help text. The table of keys drives both ways: parseFlagThresholds looks each name up in it
 * and store() checks the range and sets the member, while defaultFlagThresholdsText prints the
 * same members of a default FlagThresholds. A new key thus needs one table entry to be read,
 * checked and listed in the help. Parsing stops at the first problem, which is reported with file
 * name and line number.
 */
#include "result_files/flag_thresholds_file.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "analysis/flag_texts.h"
#include "number_text/number_reading.h"
#include "number_text/number_writing.h"

namespace marlowen {
namespace {

// One key of the file: where its value goes and the range it must lie in.
struct ThresholdKey {
  std::string_view name;
  // Exactly one of the two member pointers is set in each entry; the code asks `whole` first and
  // otherwise uses `real` without a check.
  double FlagThresholds::*real = nullptr;  // a real threshold, or
  int FlagThresholds::*whole = nullptr;    // a whole one
  double lowest;
  double highest;
  bool lowestIncluded = true;
};

// The order here is the order of the keys in the defaults and the help. The upper limit 1e9 of the
// whole threshold fits a 32-bit int, which store() relies on when it narrows the value.
constexpr ThresholdKey keys[] = {
    {"weak_item_rest", &FlagThresholds::weakItemRest, nullptr, -1.0, 1.0},
    {"reversed_item_rest", &FlagThresholds::reversedItemRest, nullptr, -1.0, 1.0},
    {"easy_proportion", &FlagThresholds::easyProportion, nullptr, 0.0, 1.0},
    {"chance_minimum_answers", nullptr, &FlagThresholds::chanceMinimumAnswers, 2.0, 1e9},
    {"omitted_proportion", &FlagThresholds::omittedProportion, nullptr, 0.0, 1.0},
    {"right_answer_fall", &FlagThresholds::rightAnswerFall, nullptr, 0.0, 1.0},
    {"wrong_option_rise", &FlagThresholds::wrongOptionRise, nullptr, 0.0, 1.0},
    {"distractor_rest_floor", &FlagThresholds::distractorRestFloor, nullptr, -1.0, 1.0},
    {"distractor_p_value", &FlagThresholds::distractorPValue, nullptr, 0.0, 1.0, false},
};

// The carriage return counts as blank, so a file with "\r\n" line ends reads the same as one with
// "\n".
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Words the range for the message, for example "a number from -1 to 1", or "a number above 0, at
// most 1" when the lowest value itself is excluded.
std::string rangeText(const ThresholdKey& key) {
  if (key.whole) return "a whole number from " + realText(key.lowest);
  return (key.lowestIncluded ? "a number from " : "a number above ") + realText(key.lowest) +
         (key.lowestIncluded ? " to " : ", at most ") + realText(key.highest);
}

// Why `value` cannot be `key`'s value, or empty when it can; stores it.
std::string store(const ThresholdKey& key, std::string_view value, FlagThresholds& thresholds) {
  const std::string wanted = std::string(key.name) + " must be " + rangeText(key) + ", not \"" +
                             std::string(value) + "\"";
  if (key.whole) {
    const NumberRead<std::int64_t> read = readInteger(value);
    if (!read.ok() || read.value < key.lowest || read.value > key.highest) return wanted;
    thresholds.*key.whole = static_cast<int>(read.value);
    return {};
  }
  const NumberRead<double> read = readDecimal(value);
  // A NaN fails either comparison and would be refused as well.
  const bool aboveLowest = key.lowestIncluded ? read.value >= key.lowest : read.value > key.lowest;
  if (!read.ok() || !aboveLowest || read.value > key.highest) return wanted;
  thresholds.*key.real = read.value;
  return {};
}

}  // namespace

FlagThresholdsRead parseFlagThresholds(std::string_view text, const std::string& name) {
  FlagThresholdsRead result;
  // The views point to the names in the key table, which outlives every call.
  std::set<std::string_view> given;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // The rest after the line end is kept for the next round; a last line without "\n" leaves it
    // empty and ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
    // Only the first "=" divides the line; a later one, or a "#" after the value, belongs to the
    // value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      result.problem = where + "expected \"key = value\"";
      return result;
    }
    const std::string_view key = trimmed(line.substr(0, equals));
    const ThresholdKey* found = nullptr;
    for (const ThresholdKey& candidate : keys) {
      if (candidate.name == key) found = &candidate;
    }
    if (found == nullptr) {
      result.problem = where + "unknown key \"" + std::string(key) + "\"";
      return result;
    }
    if (!given.insert(found->name).second) {
      result.problem = where + std::string(key) + " is given twice";
      return result;
    }
    // The result starts with the defaults, so keys not given keep theirs. Values stored before a
    // refused line stay in the result, so a caller must look at `problem` first.
    if (std::string problem = store(*found, trimmed(line.substr(equals + 1)), result.thresholds); !problem.empty()) {
      result.problem = where + problem;
      return result;
    }
  }
  return result;
}

FlagThresholdsRead readFlagThresholdsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets a failure only on `text`, not on `in`, so it is read as an empty text and
  // gives the defaults.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    FlagThresholdsRead refused;
    refused.problem = path + ": cannot be read";
    return refused;
  }
  return parseFlagThresholds(text.str(), path);
}

std::string defaultFlagThresholdsText() {
  const FlagThresholds defaults;
  std::string text;
  for (const ThresholdKey& key : keys) {
    // The lines have the form that parseFlagThresholds reads, so this text can serve as the start
    // of a thresholds file.
    text += std::string(key.name) + " = " +
            (key.whole ? std::to_string(defaults.*key.whole) : realText(defaults.*key.real)) + "\n";
  }
  return text;
}

std::string flagRulesHelp() {
  std::string text = "Flags: an item is flagged for every rule it breaks:\n";
  for (const FlagRule rule : allFlagRules) text += "  - " + flagRuleText(rule) + "\n";
  text += R"(The significance of an option-rest correlation r over n examinees is
tested with Fisher's z: p = 1 - Phi(atanh(r) sqrt(n - 3)). The rules on the
proportion right, the right answer and the wrong options concern
multiple-choice items; their answers are their distinct codes.
--flag-thresholds FILE sets the thresholds: FILE holds lines "key = value"
(blank lines and lines starting with # are skipped); a key left out keeps
its default, an unknown key or a value out of range is refused with
FILE:LINE. The keys and their defaults:
)";
  // This local text hides the key table of the same name.
  std::string keys = defaultFlagThresholdsText();
  for (std::size_t start = 0; start < keys.size();) {
    // Each line of the defaults ends with "\n", so the search finds one every time, and the + 1
    // below keeps it in the indented copy.
    const std::size_t end = keys.find('\n', start);
    text += "  " + keys.substr(start, end - start + 1);
    start = end + 1;
  }
  return text;
}

}  // namespace marlowen
