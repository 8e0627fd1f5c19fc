/*
 * Keeps answers as one byte per item, in two blocks that trade places: one is filled while the
 * other is written in the background. A one-byte answer is noted in the tally; a longer text gets
 * a provisional byte from its position in the item's list of known texts. The final codes of those
 * texts are settled only after all answers are in, so finishImport first flushes the writer, then
 * builds the project and rewrites the stored answers in place.
 */
#include "import/answer_writer.h"

#include <algorithm>
#include <array>

#include "import/text_fields.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

std::string itemName(const ItemRule& rule) { return "item " + shownText(rule.label); }

bool isGiven(const ItemRule& rule, std::string_view text) {
  return std::find(rule.codes->begin(), rule.codes->end(), text) != rule.codes->end();
}

std::string shownGiven(const ItemRule& rule) {
  std::string shown;
  const bool together = std::all_of(rule.codes->begin(), rule.codes->end(), [](const std::string& c) {
    return c.size() == 1;
  });
  for (const std::string& code : *rule.codes) shown += (shown.empty() || together ? "" : " ") + code;
  return shownText(shown);
}

}  // namespace

AnswerWriter::AnswerWriter(const std::vector<ItemRule>& rules, std::ostream& out, ImportProblems& problems)
    : rules_(rules),
      problems_(problems),
      tally_(rules.size()),
      long_(rules.size()),
      tooMany_(rules.size(), false),
      capacity_(answerBlockSize + rules.size() + recordSlack),
      block_(new char[capacity_]),
      written_(new char[capacity_]),
      background_(out) {}

void AnswerWriter::checkCount(std::size_t item, const std::string& shown, const TextPlace& place) {
  // The mark is set at the first excess, so an item with many distinct answers yields one report
  // here instead of one per answer.
  if (tooMany_[item] || distinctCount(item) <= maxOptionsPerItem) return;
  tooMany_[item] = true;
  problems_.error(place, itemName(rules_[item]) + " has more than " + std::to_string(maxOptionsPerItem) +
                             " different answers; the " + std::to_string(maxOptionsPerItem + 1) + "st is " + shown +
                             " (a column that identifies examinees goes in --id-columns " + rules_[item].label +
                             ", one that is no item in --exclude)");
}

void AnswerWriter::noteNewCode(std::size_t item, char code, const TextPlace& place) {
  const auto byte = static_cast<unsigned char>(code);
  // A code already noted for the item stops here, so a bad code is reported at most once per item,
  // at the place where it was first noted.
  if (!tally_.add(item, byte)) return;
  const ItemRule& rule = rules_[item];
  if (isControl(byte)) {
    problems_.error(place, itemName(rule) + ": the answer " + shownCode(code) + " is a control character");
  } else if (rule.codes && !rule.allowed.has(byte)) {
    problems_.error(place, itemName(rule) + ": the answer " + shownCode(code) + " is not one of the item's codes " +
                               shownGiven(rule) + " in the item table");
  } else if (!rule.codes) {
    checkCount(item, shownCode(code), place);
  }
}

char AnswerWriter::longAnswerByte(std::size_t item, std::string_view text, const TextPlace& place) {
  std::vector<std::string>& known = long_[item];
  const auto found = std::find(known.begin(), known.end(), text);
  // Texts kept before the item was marked keep their bytes, so this lookup comes ahead of the test
  // of the mark. Position 0 gives byte 1.
  if (found != known.end()) return static_cast<char>(found - known.begin() + 1);
  // An answer that cannot be an option is reported once: a text not kept
  // is one that no other text of the item can be confused with, or the item
  // has more answers than it can hold, which was reported.
  if (tooMany_[item]) return omittedAnswer;
  const ItemRule& rule = rules_[item];
  if (holdsControlCharacter(text)) {
    problems_.error(place, itemName(rule) + ": the answer " + shownText(text) + " holds a control character");
    tooMany_[item] = true;
    return omittedAnswer;
  }
  if (rule.codes && !isGiven(rule, text)) {
    problems_.error(place, itemName(rule) + ": the answer " + shownText(text) + " is not one of the item's codes " +
                               shownGiven(rule) + " in the item table");
    tooMany_[item] = true;
    return omittedAnswer;
  }
  // The text goes in before the count is checked, so that it is counted too, and comes out again
  // if it is one too many. Otherwise the new size is its byte: the third text kept returns 3, as a
  // later lookup does with position 2 plus 1.
  known.emplace_back(text);
  checkCount(item, shownText(text), place);
  if (tooMany_[item]) {
    known.pop_back();
    return omittedAnswer;
  }
  return static_cast<char>(known.size());
}

void AnswerWriter::handOver() {
  if (used_ == 0) return;  // the other block may still be in writing
  // Waits for the block before, so the other block is free.
  background_.write(block_.get(), used_);
  // The block just handed over is now in writing, so filling goes on in the other one, which must
  // not be touched until this swap.
  std::swap(block_, written_);
  used_ = 0;
}

void AnswerWriter::flush() {
  handOver();
  background_.wait();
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

NewProject finishImport(const std::vector<ItemRule>& rules, AnswerWriter& writer, std::int64_t examinees,
                        const TextPlace& end, const ImportRequest& request, std::iostream& answers,
                        ImportProblems& problems) {
  // The answers still held in memory have to be written before the stored ones are read back
  // below.
  writer.flush();
  if (examinees < 2) {
    problems.error(end, "the data hold " + counted(examinees, "examinee") + "; an analysis needs at least 2");
  }
  if (problems.full()) return {};
  NewProject project = buildRecords(rules, writer.tally(), writer.longAnswers(),
                                    static_cast<std::int32_t>(examinees), request, problems);
  if (problems.hasErrors()) return project;
  const std::size_t items = rules.size();
  if (std::all_of(project.longCodes.begin(), project.longCodes.end(), [](const std::string& c) { return c.empty(); })) {
    return project;
  }
  // Every record holds one byte per item: the provisional bytes 1 to 20
  // become their codes in place, block by block.
  std::vector<std::array<char, 256>> recode(items);
  for (std::size_t i = 0; i < items; ++i) {
    // Each table starts by mapping every byte to itself, so one-byte answers pass unchanged; then
    // the provisional bytes are replaced. With the long codes XY, byte 1 becomes X and byte 2
    // becomes Y.
    for (int b = 0; b < 256; ++b) recode[i][b] = static_cast<char>(b);
    for (std::size_t k = 0; k < project.longCodes[i].size(); ++k) recode[i][k + 1] = project.longCodes[i][k];
  }
  answers.flush();
  // A block holds whole records, and at least one even when a record is longer than
  // answerBlockSize and the division gives 0.
  const std::size_t recordsPerBlock = std::max<std::size_t>(1, answerBlockSize / items);
  std::vector<char> block(recordsPerBlock * items);
  for (std::int64_t first = 0; first < examinees; first += static_cast<std::int64_t>(recordsPerBlock)) {
    const std::size_t count = std::min<std::size_t>(recordsPerBlock, static_cast<std::size_t>(examinees - first));
    const auto offset = static_cast<std::streamoff>(first) * static_cast<std::streamoff>(items);
    const auto size = static_cast<std::streamsize>(count * items);
    answers.seekg(offset);
    answers.read(block.data(), size);
    for (std::size_t r = 0; r < count; ++r) {
      char* record = block.data() + r * items;
      for (std::size_t i = 0; i < items; ++i) record[i] = recode[i][static_cast<unsigned char>(record[i])];
    }
    // Reading has moved the position past the block, so writing has to seek back to its start.
    answers.seekp(offset);
    answers.write(block.data(), size);
  }
  answers.flush();
  // A failed seek, read or write leaves the stream in a failed state in which later ones do
  // nothing, so one test covers every block.
  if (!answers) problems.error(end, "the answers could not be written back in their codes");
  return project;
}

}  // namespace marlowen
