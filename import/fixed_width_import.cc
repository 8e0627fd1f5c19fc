/*
 * Turns raw text with one character per answer into a new project. The items come first, from the
 * counting line or from the request, and planItems makes their rules, which the writer needs
 * before any record. Each record is then gathered from its lines, measured as a whole and handed
 * to the writer character by character, and finishImport builds the project from what the writer
 * saw. The words and lines are views of what the line reader holds, so what must outlast the next
 * line is copied.
 */
#include "import/fixed_width_import.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/answer_writer.h"
#include "import/item_rules.h"
#include "import/line_reader.h"
#include "import/text_fields.h"
#include "number_text/number_reading.h"

namespace marlowen {

NewProject importFixedWidth(std::istream& raw, const ImportRequest& request, std::iostream& answers,
                                ImportProblems& problems) {
  LineReader lines(raw, request.rawName, problems);
  std::vector<ItemSource> sources;
  if (request.countsInFirstLine) {
    // Where the reader has already reported why there is no line, calling the file empty as well
    // would mislead.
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
    const NumberRead<std::int64_t> count = words.empty() ? NumberRead<std::int64_t>{} : readInteger(words.front().first);
    if (!count.ok() || count.value < 0) {
      problems.error(lines.place(words.empty() ? 0 : words.front().second),
                     "the first line must begin with the number of items (or give --items instead of "
                     "--counts-in-first-line)");
      return {};
    }
    const std::int64_t itemCount = count.value;
    // The count is checked before the loop below adds one source per item, so a huge number is
    // refused without filling memory.
    if (!itemsFit(static_cast<std::size_t>(itemCount), lines.place(words.front().second), problems)) return {};
    const std::size_t labels = words.size() - 1;
    // Labels come for each item or not at all: "4 a b c d" has five words, so four labels for four
    // items.
    if (labels != 0 && labels != static_cast<std::size_t>(itemCount)) {
      problems.error(lines.place(words.front().second),
                     "the first line gives " + counted(labels, "item label") + " for " + counted(static_cast<std::size_t>(itemCount), "item"));
      return {};
    }
    for (std::int64_t i = 0; i < itemCount; ++i) {
      if (labels == 0) {
        sources.push_back({"", lines.place(words.front().second), ""});
      } else {
        sources.push_back({std::string(words[i + 1].first), lines.place(words[i + 1].second), ""});
      }
    }
  } else {
    // A negative count would become a huge one as an unsigned size, so it counts as 0.
    const auto itemCount = static_cast<std::size_t>(std::max(request.itemCount, 0));
    if (!itemsFit(itemCount, {"--items", 1, 1}, problems)) return {};
    sources.assign(itemCount, ItemSource{"", {request.rawName, 1, 1}, ""});
  }
  const std::vector<ItemRule> rules = planItems(sources, request, problems);
  if (problems.full()) return {};

  std::array<bool, 256> omitByte{};
  // The tables are indexed by unsigned char, since a plain char above 127 may be negative.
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
  // Of a record longer than it should be only the part up to its first
  // extra byte is kept, so that a wrong line count cannot fill memory.
  std::vector<LinePart> parts;
  std::string record;
  // Where byte `offset` of the record stands in the file.
  auto place = [&](std::size_t offset) {
    // Needs at least one part, so it is called only once a line was read. With parts starting at 0
    // and 4, offset 5 is column 2 of the second line.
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
    std::size_t recordSize = 0;  // the whole record's length
    int linesRead = 0;
    // The count is tested before next(), or a full record would swallow the first line of the one
    // after it.
    while (linesRead < linesPerExaminee && lines.next()) {
      const std::string_view line = lines.line();
      if (line.empty()) continue;  // empty lines are skipped
      ++linesRead;
      lastLine = lines.lineNumber();
      // A record that is exactly full still takes the next line's part, so that place() can find
      // the first extra byte there.
      if (recordSize <= recordLength) {
        parts.push_back({lines.lineNumber(), recordSize});
        record += line.substr(0, recordLength + 1 - recordSize);
      }
      recordSize += line.size();
    }
    if (linesRead == 0 || problems.full()) break;
    if (++examinees > mostExaminees) {
      reportTooManyExaminees(place(0), problems);
      break;
    }
    if (linesRead < linesPerExaminee) {
      problems.error({request.rawName, lastLine + 1, 1},
                     "the file ends inside the record of examinee " + std::to_string(examinees) + ": " +
                         std::to_string(linesRead) + " of its " + counted(linesPerExaminee, "line") +
                         (linesRead == 1 ? " is there" : " are there"));
      break;
    }
    if (recordSize != recordLength) {
      // A short record is reported just behind its last character, a long one at its first extra:
      // "AB" for three answers gives column 3.
      problems.error(place(std::min(recordSize, recordLength)),
                     "the record of examinee " + std::to_string(examinees) + " has " +
                         counted(recordSize, "character") + "; " + counted(labelChars, "label character") + " and " +
                         counted(sources.size(), "answer") + " make " + std::to_string(recordLength));
      // Later records are still read, so that one run reports several wrong ones.
      continue;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const char code = record[labelChars + i];
      if (omitByte[static_cast<unsigned char>(code)]) {
        writer.omitted();
      } else {
        // The place is worked out only if the writer calls for it, which spares the search for
        // ordinary answers.
        writer.answer(i, code, [&] { return place(labelChars + i); });
      }
    }
    writer.endRecord();
  }
  return finishImport(rules, writer, examinees, {request.rawName, lastLine + 1, 1}, request, answers, problems);
}

}  // namespace marlowen
