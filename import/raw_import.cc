#include "import/raw_import.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "import/answer_tally.h"
#include "import/csv_reader.h"
#include "import/item_rules.h"
#include "import/line_reader.h"
#include "import/text_fields.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

constexpr std::size_t outputBlockSize = std::size_t{1} << 20;
constexpr std::int64_t mostExaminees = std::numeric_limits<std::int32_t>::max();

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

std::string itemName(const ItemRule& rule) { return "item " + shownText(rule.label); }

// Checks every answer against its item and passes it on to the answer sink
// in blocks, noting the distinct codes of every item.
class AnswerWriter {
 public:
  AnswerWriter(const std::vector<ItemRule>& rules, std::ostream& out, ImportProblems& problems)
      : rules_(rules), out_(out), problems_(problems), tally_(rules.size()), cellReported_(rules.size(), false) {
    block_.reserve(outputBlockSize);
  }

  // Stores answer `code` of item `item`; `place()` says where it stands, for problems.
  template <typename Place>
  void answer(std::size_t item, char code, const Place& place) {
    const auto byte = static_cast<unsigned char>(code);
    const ItemRule& rule = rules_[item];
    if (tally_.add(item, byte)) {
      if (isControl(byte)) {
        problems_.error(place(), itemName(rule) + ": the answer " + shownCode(code) + " is a control character");
      } else if (rule.codes && !rule.allowed.has(byte)) {
        problems_.error(place(), itemName(rule) + ": the answer " + shownCode(code) +
                                     " is not one of the item's codes " + shownText(*rule.codes) +
                                     " in the item table");
      } else if (!rule.codes && tally_.distinctCount(item) == maxOptionsPerItem + 1) {
        problems_.error(place(), itemName(rule) + " has more than " + std::to_string(maxOptionsPerItem) +
                                     " different answers; the " + std::to_string(maxOptionsPerItem + 1) + "st is " +
                                     shownCode(code));
      }
    }
    block_.push_back(code);
  }

  void omitted() { block_.push_back(omittedAnswer); }

  // A cell that holds more than one character; reported once per item.
  void overlongCell(std::size_t item, std::string_view text, const TextPlace& place) {
    if (!cellReported_[item]) {
      cellReported_[item] = true;
      problems_.error(place, itemName(rules_[item]) + ": the cell holds " + shownText(text) +
                                 ", more than one character; an answer is one character, so codes of 10 and "
                                 "above must be recoded to one character each");
    }
    block_.push_back(omittedAnswer);
  }

  // Passes the answers stored so far on once they fill a block.
  void endRecord() {
    if (block_.size() >= outputBlockSize) flush();
  }
  void flush() {
    out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
    block_.clear();
  }

  const AnswerTally& tally() const { return tally_; }

 private:
  const std::vector<ItemRule>& rules_;
  std::ostream& out_;
  ImportProblems& problems_;
  AnswerTally tally_;
  std::vector<bool> cellReported_;
  std::string block_;
};

// Whether `text` is wholly a decimal number: optional sign, digits with an
// optional point, optional exponent.
bool isDecimalNumber(std::string_view text) {
  std::size_t k = 0;
  auto digits = [&text, &k] {
    const std::size_t start = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    return k - start;
  };
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  std::size_t mantissa = digits();
  if (k < text.size() && text[k] == '.') {
    ++k;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (digits() == 0) return false;
  }
  return k == text.size();
}

// Whether `text` is a number that a score file can hold as a 32-bit real.
bool isScore(std::string_view text) {
  if (!isDecimalNumber(text)) return false;
  const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && std::abs(value) <= std::numeric_limits<float>::max();
}

void reportTooFewExaminees(std::int64_t examinees, const TextPlace& end, ImportProblems& problems) {
  if (examinees >= 2) return;
  problems.error(end, "the data hold " + counted(examinees, "examinee") + "; an analysis needs at least 2");
}

void reportTooManyExaminees(const TextPlace& place, ImportProblems& problems) {
  problems.error(place, "more than " + std::to_string(mostExaminees) + " examinees; a project holds at most that many");
}

ProjectRecords finish(const std::vector<ItemRule>& rules, AnswerWriter& writer, std::int64_t examinees,
                      const TextPlace& end, const ImportRequest& request, ImportProblems& problems) {
  writer.flush();
  reportTooFewExaminees(examinees, end, problems);
  if (problems.full()) return {};
  return buildRecords(rules, writer.tally(), static_cast<std::int32_t>(examinees), request, problems);
}

// CSV: a header row, then one record per examinee.
ProjectRecords importCsv(std::istream& raw, const ImportRequest& request, std::ostream& answers, std::ostream* scores,
                         ImportProblems& problems) {
  CsvReader reader(raw, request.rawName, request.delimiter, problems);
  if (!reader.next()) {
    if (!problems.hasErrors()) {
      problems.error(reader.textEnd(), "the file is empty; it must begin with a header row of item labels");
    }
    return {};
  }

  // What each column is: an item (its index), an examinee's identification, or the score.
  constexpr std::int32_t idColumn = -1;
  constexpr std::int32_t scoreColumn = -2;
  const std::vector<CsvCell> header = reader.cells();
  std::vector<std::int32_t> roles(header.size());
  std::vector<ItemSource> sources;
  std::size_t scoreIndex = header.size();
  for (std::size_t j = 0; j < header.size(); ++j) {
    const std::string name(header[j].text);
    if (!request.scoreColumn.empty() && name == request.scoreColumn) {
      roles[j] = scoreColumn;
      if (scoreIndex == header.size()) scoreIndex = j;
    } else if (std::find(request.idColumns.begin(), request.idColumns.end(), name) != request.idColumns.end()) {
      roles[j] = idColumn;
    } else {
      roles[j] = static_cast<std::int32_t>(sources.size());
      sources.push_back({name, reader.place(header[j])});
    }
  }
  const TextPlace headerPlace{request.rawName, header.front().line, 1};
  for (const std::string& name : request.idColumns) {
    if (std::none_of(header.begin(), header.end(), [&name](const CsvCell& cell) { return cell.text == name; })) {
      problems.error(headerPlace, "the header row has no column " + shownText(name) + " (named by --id-columns)");
    }
  }
  if (!request.scoreColumn.empty() && scoreIndex == header.size()) {
    problems.error(headerPlace,
                   "the header row has no column " + shownText(request.scoreColumn) + " (named by --score-column)");
  }
  if (sources.empty()) {
    problems.error(headerPlace, "no items: every column of the header row identifies examinees or holds scores");
    return {};
  }
  const std::vector<ItemRule> rules = planItems(sources, request, problems);
  if (problems.full()) return {};

  std::array<bool, 256> omitByte{};
  std::vector<std::string_view> omitTexts;
  for (const std::string& text : request.omitCells) {
    if (text.size() == 1) {
      omitByte[static_cast<unsigned char>(text[0])] = true;
    } else if (!text.empty()) {
      omitTexts.push_back(text);
    }
  }
  auto isOmitted = [&omitTexts](std::string_view text) {
    return text.empty() || std::find(omitTexts.begin(), omitTexts.end(), text) != omitTexts.end();
  };

  assert(scoreIndex == header.size() || scores != nullptr);
  const bool withScores = scoreIndex != header.size();
  if (withScores) {
    *scores << "Scores of " << request.rawName << ", column " << request.scoreColumn << "\n"
            << "examinee, not used, score, not used\n";
  }

  AnswerWriter writer(rules, answers, problems);
  std::int64_t examinees = 0;
  while (reader.next()) {
    const std::vector<CsvCell>& cells = reader.cells();
    if (++examinees > mostExaminees) {
      reportTooManyExaminees(reader.place(cells.front()), problems);
      break;
    }
    if (cells.size() != header.size()) {
      const TextPlace place = cells.size() < header.size() ? reader.recordEnd() : reader.place(cells[header.size()]);
      problems.error(place, "this record has " + counted(cells.size(), "cell") + "; the header row has " +
                                std::to_string(header.size()));
      continue;
    }
    for (std::size_t j = 0; j < cells.size(); ++j) {
      const CsvCell& cell = cells[j];
      const std::int32_t role = roles[j];
      if (role >= 0) {
        const std::string_view text = cell.text;
        if (text.size() == 1) {
          if (omitByte[static_cast<unsigned char>(text[0])]) {
            writer.omitted();
          } else {
            writer.answer(static_cast<std::size_t>(role), text[0], [&] { return reader.place(cell); });
          }
        } else if (isOmitted(text)) {
          writer.omitted();
        } else {
          writer.overlongCell(static_cast<std::size_t>(role), text, reader.place(cell));
        }
      } else if (j == scoreIndex) {
        if (!isScore(cell.text)) {
          problems.error(reader.place(cell), "the score " + shownText(cell.text) + " of examinee " +
                                                 std::to_string(examinees) + " is not a number");
        } else {
          *scores << examinees << " 0 " << cell.text << " 0\n";
        }
      }
    }
    writer.endRecord();
  }
  return finish(rules, writer, examinees, reader.textEnd(), request, problems);
}

// Fixed-width text: the item count and labels in the first line, or given;
// then `linesPerExaminee` lines per examinee.
ProjectRecords importFixedWidth(std::istream& raw, const ImportRequest& request, std::ostream& answers,
                                ImportProblems& problems) {
  LineReader lines(raw, request.rawName, problems);
  std::vector<ItemSource> sources;
  if (request.countsInFirstLine) {
    if (!lines.next()) {
      if (!problems.hasErrors()) {
        problems.error({request.rawName, 1, 1},
                       "the file is empty; its first line must hold the number of items and their labels");
      }
      return {};
    }
    // The item count, then the labels, separated by blanks.
    const std::string_view first = lines.line();
    std::vector<std::pair<std::string_view, std::size_t>> words;
    for (std::size_t k = 0; k < first.size();) {
      if (first[k] == ' ' || first[k] == '\t') {
        ++k;
        continue;
      }
      const std::size_t start = k;
      while (k < first.size() && first[k] != ' ' && first[k] != '\t') ++k;
      words.emplace_back(first.substr(start, k - start), start);
    }
    std::int32_t itemCount = -1;
    if (!words.empty()) {
      const std::string_view count = words.front().first;
      const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), itemCount);
      if (error != std::errc() || end != count.data() + count.size()) itemCount = -1;
    }
    if (itemCount < 0) {
      problems.error(lines.place(words.empty() ? 0 : words.front().second),
                     "the first line must begin with the number of items (or give --items instead of "
                     "--counts-in-first-line)");
      return {};
    }
    const std::size_t labels = words.size() - 1;
    if (labels != 0 && labels != static_cast<std::size_t>(itemCount)) {
      problems.error(lines.place(words.front().second),
                     "the first line gives " + counted(labels, "item label") + " for " + counted(itemCount, "item"));
      return {};
    }
    for (std::int32_t i = 0; i < itemCount; ++i) {
      if (labels == 0) {
        sources.push_back({"", lines.place(words.front().second)});
      } else {
        sources.push_back({std::string(words[i + 1].first), lines.place(words[i + 1].second)});
      }
    }
  } else {
    sources.assign(static_cast<std::size_t>(std::max(request.itemCount, 0)), ItemSource{"", {request.rawName, 1, 1}});
  }
  if (sources.empty()) {
    problems.error({request.rawName, 1, 1}, "no items: the number of items is 0");
    return {};
  }
  const std::vector<ItemRule> rules = planItems(sources, request, problems);
  if (problems.full()) return {};

  std::array<bool, 256> omitByte{};
  omitByte[static_cast<unsigned char>(omittedAnswer)] = true;
  for (char c : request.omitChars) omitByte[static_cast<unsigned char>(c)] = true;

  const std::size_t labelChars = static_cast<std::size_t>(request.labelChars);
  const std::size_t recordLength = labelChars + sources.size();
  const int linesPerExaminee = request.linesPerExaminee;
  assert(linesPerExaminee >= 1);
  struct LinePart {
    std::int64_t line;
    std::size_t start;  // offset of the line's first byte in the record
  };
  std::vector<LinePart> parts;
  std::string record;
  record.reserve(recordLength);
  // Where byte `offset` of the record stands in the file.
  auto place = [&](std::size_t offset) {
    std::size_t k = parts.size() - 1;
    while (k > 0 && parts[k].start > offset) --k;
    return TextPlace{request.rawName, parts[k].line, static_cast<std::int64_t>(offset - parts[k].start) + 1};
  };

  AnswerWriter writer(rules, answers, problems);
  std::int64_t examinees = 0;
  std::int64_t lastLine = lines.lineNumber();
  for (;;) {
    parts.clear();
    record.clear();
    while (static_cast<int>(parts.size()) < linesPerExaminee && lines.next()) {
      if (lines.line().empty()) continue;  // empty lines are skipped
      parts.push_back({lines.lineNumber(), record.size()});
      record += lines.line();
      lastLine = lines.lineNumber();
    }
    if (parts.empty() || problems.full()) break;
    if (++examinees > mostExaminees) {
      reportTooManyExaminees(place(0), problems);
      break;
    }
    if (static_cast<int>(parts.size()) < linesPerExaminee) {
      problems.error({request.rawName, lastLine + 1, 1},
                     "the file ends inside the record of examinee " + std::to_string(examinees) + ": " +
                         std::to_string(parts.size()) + " of its " + counted(linesPerExaminee, "line") +
                         (parts.size() == 1 ? " is there" : " are there"));
      break;
    }
    if (record.size() != recordLength) {
      problems.error(place(std::min(record.size(), recordLength)),
                     "the record of examinee " + std::to_string(examinees) + " has " +
                         counted(record.size(), "character") + "; " + counted(labelChars, "label character") + " and " +
                         counted(sources.size(), "answer") + " make " + std::to_string(recordLength));
      continue;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const char code = record[labelChars + i];
      if (omitByte[static_cast<unsigned char>(code)]) {
        writer.omitted();
      } else {
        writer.answer(i, code, [&] { return place(labelChars + i); });
      }
    }
    writer.endRecord();
  }
  return finish(rules, writer, examinees, {request.rawName, lastLine + 1, 1}, request, problems);
}

}  // namespace

ProjectRecords importRawAnswers(std::istream& raw, const ImportRequest& request, std::ostream& answers,
                                std::ostream* scores, ImportProblems& problems) {
  if (request.layout == RawLayout::csv) return importCsv(raw, request, answers, scores, problems);
  return importFixedWidth(raw, request, answers, problems);
}

}  // namespace marlowen
