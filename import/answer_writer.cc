#include "import/answer_writer.h"

#include <string>

#include "import/text_fields.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

std::string itemName(const ItemRule& rule) { return "item " + shownText(rule.label); }

}  // namespace

AnswerWriter::AnswerWriter(const std::vector<ItemRule>& rules, std::ostream& out, ImportProblems& problems)
    : rules_(rules),
      out_(out),
      problems_(problems),
      tally_(rules.size()),
      cellReported_(rules.size(), false),
      capacity_(answerBlockSize + rules.size()),
      block_(new char[capacity_]) {}

void AnswerWriter::noteNewCode(std::size_t item, char code, const TextPlace& place) {
  const auto byte = static_cast<unsigned char>(code);
  if (!tally_.add(item, byte)) return;
  const ItemRule& rule = rules_[item];
  if (isControl(byte)) {
    problems_.error(place, itemName(rule) + ": the answer " + shownCode(code) + " is a control character");
  } else if (rule.codes && !rule.allowed.has(byte)) {
    problems_.error(place, itemName(rule) + ": the answer " + shownCode(code) + " is not one of the item's codes " +
                               shownText(*rule.codes) + " in the item table");
  } else if (!rule.codes && tally_.distinctCount(item) == maxOptionsPerItem + 1) {
    problems_.error(place, itemName(rule) + " has more than " + std::to_string(maxOptionsPerItem) +
                               " different answers; the " + std::to_string(maxOptionsPerItem + 1) + "st is " +
                               shownCode(code));
  }
}

void AnswerWriter::overlongCell(std::size_t item, std::string_view text, const TextPlace& place) {
  if (!cellReported_[item]) {
    cellReported_[item] = true;
    problems_.error(place, itemName(rules_[item]) + ": the cell holds " + shownText(text) +
                               ", more than one character; an answer is one character, so codes of 10 and "
                               "above must be recoded to one character each");
  }
  omitted();
}

void AnswerWriter::flush() {
  out_.write(block_.get(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

bool itemsFit(std::size_t items, const TextPlace& place, ImportProblems& problems) {
  if (items == 0) {
    problems.error(place, "no items");
    return false;
  }
  if (items > mostItems) {
    problems.error(place, counted(items, "item") + "; an import takes at most " + std::to_string(mostItems));
    return false;
  }
  return true;
}

void reportTooManyExaminees(const TextPlace& place, ImportProblems& problems) {
  problems.error(place, "more than " + std::to_string(mostExaminees) + " examinees; a project holds at most that many");
}

ProjectRecords finishImport(const std::vector<ItemRule>& rules, AnswerWriter& writer, std::int64_t examinees,
                            const TextPlace& end, const ImportRequest& request, ImportProblems& problems) {
  writer.flush();
  if (examinees < 2) {
    problems.error(end, "the data hold " + counted(examinees, "examinee") + "; an analysis needs at least 2");
  }
  if (problems.full()) return {};
  return buildRecords(rules, writer.tally(), static_cast<std::int32_t>(examinees), request, problems);
}

}  // namespace marlowen
