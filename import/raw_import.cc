#include "import/raw_import.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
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
// Far beyond any test, and a guard against an item count that would size
// the tables per item beyond memory.
constexpr std::size_t mostItems = 100'000;

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

std::string itemName(const ItemRule& rule) { return "item " + shownText(rule.label); }

// Checks every answer against its item and passes it on to the answer sink
// in blocks, noting the distinct codes of every item.
class AnswerWriter {
 public:
  AnswerWriter(const std::vector<ItemRule>& rules, std::ostream& out, ImportProblems& problems)
      : rules_(rules),
        out_(out),
        problems_(problems),
        tally_(rules.size()),
        cellReported_(rules.size(), false),
        capacity_(outputBlockSize + rules.size()),
        block_(new char[capacity_]) {}

  // Stores answer `code` of item `item`; `place()` says where it stands, for problems.
  template <typename Place>
  void answer(std::size_t item, char code, const Place& place) {
    if (!tally_.has(item, static_cast<unsigned char>(code))) noteNewCode(item, code, place());
    block_[used_++] = code;
  }

  void omitted() { block_[used_++] = omittedAnswer; }

  // Notes a code not found for its item before, reporting it when it cannot
  // be one of the item's options.
  [[gnu::noinline]] void noteNewCode(std::size_t item, char code, const TextPlace& place) {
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

  // Room for one record's answers, one byte per item, to be written in
  // place and then handed back with stored(). Writing through a pointer of
  // one's own lets a loop keep everything else in registers.
  char* room() { return block_.get() + used_; }
  void stored(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

  // A cell that holds more than one character; reported once per item.
  void overlongCell(std::size_t item, std::string_view text, const TextPlace& place) {
    if (!cellReported_[item]) {
      cellReported_[item] = true;
      problems_.error(place, itemName(rules_[item]) + ": the cell holds " + shownText(text) +
                                 ", more than one character; an answer is one character, so codes of 10 and "
                                 "above must be recoded to one character each");
    }
    omitted();
  }

  // Passes the answers stored so far on once they fill a block; there is
  // always room for one more record.
  void endRecord() {
    if (used_ >= outputBlockSize) flush();
  }
  void flush() {
    out_.write(block_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  const AnswerTally& tally() const { return tally_; }

 private:
  const std::vector<ItemRule>& rules_;
  std::ostream& out_;
  ImportProblems& problems_;
  AnswerTally tally_;
  std::vector<bool> cellReported_;
  std::size_t capacity_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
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

// Whether `items` items can be imported; reports at `place` when not.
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

ProjectRecords finish(const std::vector<ItemRule>& rules, AnswerWriter& writer, std::int64_t examinees,
                      const TextPlace& end, const ImportRequest& request, ImportProblems& problems) {
  writer.flush();
  reportTooFewExaminees(examinees, end, problems);
  if (problems.full()) return {};
  return buildRecords(rules, writer.tally(), static_cast<std::int32_t>(examinees), request, problems);
}

// Where a scan of a run of item cells in a plain line stands: at the cell
// of item `item` of the run (counted from 0), with its answers written up
// to `out`.
struct ItemRunScan {
  const char* p;
  char* out;
  std::size_t item;
};
enum class ScanEnd {
  runDone,     // `p` stands behind the run's last cell
  newCode,     // the cell at `p` holds a code not known for its item yet
  needsCells,  // the line must be cut into cells the general way
};

// Whether any byte of `word` is 0.
constexpr bool hasZeroByte(std::uint64_t word) {
  return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
}

// The inner loop of the quick way: scans the cells of `count` items from
// where `scan` stands, up to the line feed at `lineEnd`. A cell is empty or
// one byte, ended by `delimiter` or the line feed; `storeAs` (256 bytes per
// item, from the run's first item) gives the byte stored for each code
// known for its item, 0 for a code not known yet. Four cells of one byte
// each are taken at a time where the line allows. Kept apart so that it
// runs in registers.
[[gnu::noinline]] ScanEnd scanItemRun(ItemRunScan& scan, std::size_t count, const char* storeAs, const char* lineEnd,
                                      char delimiter, bool lastCellEndsLine) {
  constexpr std::uint64_t everyByte = 0x0101010101010101ull;
  constexpr std::uint64_t oddBytes = 0xFF00FF00FF00FF00ull;
  const std::uint64_t delimiters = everyByte * static_cast<unsigned char>(delimiter);
  const std::uint64_t lineFeeds = everyByte * static_cast<unsigned char>('\n');
  const char* p = scan.p;
  char* out = scan.out;
  std::size_t k = scan.item;
  ScanEnd how = ScanEnd::runDone;
  while (k < count) {
    // Four cells "a,b,c,d," at once: delimiters in the odd bytes, and
    // neither a delimiter nor a line feed in the even ones.
    if (k + 4 <= count && lineEnd - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t againstDelimiters = word ^ delimiters;
      if ((againstDelimiters & oddBytes) == 0 && !hasZeroByte(againstDelimiters | oddBytes) &&
          !hasZeroByte((word ^ lineFeeds) | oddBytes)) {
        const char* table = storeAs + 256 * k;
        const char a = table[static_cast<unsigned char>(p[0])];
        const char b = table[256 + static_cast<unsigned char>(p[2])];
        const char c = table[512 + static_cast<unsigned char>(p[4])];
        const char d = table[768 + static_cast<unsigned char>(p[6])];
        if (a != 0 && b != 0 && c != 0 && d != 0) {
          out[0] = a;
          out[1] = b;
          out[2] = c;
          out[3] = d;
          out += 4;
          p += 8;
          k += 4;
          continue;
        }
      }
    }
    // One cell.
    const auto code = static_cast<unsigned char>(*p);
    const char* cellEnd = p;
    if (code == static_cast<unsigned char>(delimiter) || code == '\n') {
      *out++ = omittedAnswer;
    } else {
      if (p[1] != delimiter && p[1] != '\n') {
        how = ScanEnd::needsCells;
        break;
      }
      const char stored = storeAs[256 * k + code];
      if (stored == 0) {
        how = ScanEnd::newCode;
        break;
      }
      *out++ = stored;
      cellEnd = p + 1;
    }
    if (*cellEnd == '\n' && (k + 1 < count || !lastCellEndsLine)) {
      how = ScanEnd::needsCells;
      break;
    }
    p = cellEnd + 1;
    ++k;
  }
  scan = {p, out, k};
  return how;
}

// The records of a CSV file after its header row: one per examinee.
class CsvRecords {
 public:
  static constexpr std::int32_t idColumn = -1;
  static constexpr std::int32_t scoreColumn = -2;

  // `roles` says what each column is: an item (its index), an examinee's
  // identification, or the score.
  CsvRecords(CsvReader& reader, const ImportRequest& request, std::vector<std::int32_t> roles, AnswerWriter& writer,
             std::ostream* scores, ImportProblems& problems)
      : reader_(reader),
        request_(request),
        roles_(std::move(roles)),
        writer_(writer),
        scores_(scores),
        problems_(problems),
        delimiter_(reader.delimiter()),
        storeAs_(256 * writer.tally().itemCount(), 0) {
    // A cell of one blank, quoted or not, is omitted: the blank is the byte
    // that stands for an omitted answer and is never a code.
    std::vector<std::string> omitCells = request.omitCells;
    omitCells.emplace_back(1, omittedAnswer);
    for (const std::string& text : omitCells) {
      if (text.size() == 1) {
        const auto byte = static_cast<unsigned char>(text[0]);
        omitByte_[byte] = true;
        for (std::size_t item = 0; item < writer.tally().itemCount(); ++item) {
          storeAs_[256 * item + byte] = omittedAnswer;
        }
      } else if (!text.empty()) {
        omitTexts_.push_back(text);
      }
    }
    // Runs of neighbouring columns that are all items, or one other column.
    for (std::size_t j = 0; j < roles_.size(); ++j) {
      if (roles_[j] >= 0 && !runs_.empty() && runs_.back().firstItem >= 0 &&
          runs_.back().firstItem + static_cast<std::int32_t>(runs_.back().count) == roles_[j]) {
        ++runs_.back().count;
      } else {
        runs_.push_back({roles_[j], 1});
      }
    }
  }

  // Stores the answers (and score) of the record last read, examinee `examinee`.
  void take(std::int64_t examinee) {
    const std::string_view plain = reader_.plainRecord();
    if (plain.empty() || !takePlainLine(plain, examinee)) takeCells(examinee);
    writer_.endRecord();
  }

 private:
  // Neighbouring columns of items firstItem, firstItem + 1, ...; or one
  // column of another role.
  struct Run {
    std::int32_t firstItem;  // or the role
    std::size_t count;
  };

  bool isBlank(char c) const { return c == ' ' || (c == '\t' && delimiter_ != '\t'); }

  // The quick way for a plain line whose item cells are empty or hold one
  // character: the line is cut here, without the cells. Returns false,
  // having stored nothing, for a line that needs its cells.
  bool takePlainLine(std::string_view line, std::int64_t examinee) {
    // Everything the loop reads is held in locals, which the answers it
    // writes cannot touch; the line feed behind the line stops every scan.
    const char* p = line.data();
    const char delimiter = delimiter_;
    const char* const lineEnd = line.data() + line.size();
    char* out = writer_.room();
    std::string_view score;
    const char* scoreAt = nullptr;
    const Run* const lastRun = runs_.data() + runs_.size() - 1;
    for (const Run* run = runs_.data(); run <= lastRun; ++run) {
      if (run->firstItem >= 0) {
        const auto firstItem = static_cast<std::size_t>(run->firstItem);
        const std::size_t count = run->count;
        const bool lastCellEndsLine = run == lastRun;
        std::size_t k = 0;
        for (;;) {
          ItemRunScan scan{p, out, k};
          const ScanEnd how =
              scanItemRun(scan, count, storeAs_.data() + 256 * firstItem, lineEnd, delimiter, lastCellEndsLine);
          p = scan.p;
          out = scan.out;
          k = scan.item;
          if (how == ScanEnd::runDone) break;
          if (how == ScanEnd::needsCells) return false;
          if (!learn(firstItem + k, *p, placeIn(line, p))) return false;
        }
      } else {
        const char* cellEnd = p;
        while (*cellEnd != delimiter && *cellEnd != '\n') ++cellEnd;
        if (run->firstItem == scoreColumn && !scoreAt) {
          score = std::string_view(p, static_cast<std::size_t>(cellEnd - p));
          scoreAt = p;
          if (!score.empty() && (isBlank(score.front()) || isBlank(score.back()))) return false;
        }
        if (*cellEnd == '\n' && run < lastRun) return false;
        p = cellEnd + 1;
      }
    }
    // The last cell must end the line.
    if (p != lineEnd + 1) return false;
    writer_.stored(out);
    if (scoreAt) takeScore(score, placeIn(line, scoreAt), examinee);
    return true;
  }

  // Learns an answer code not seen for its item yet; false for one that
  // needs the general way (a blank is dropped around a cell's text, and a
  // control character is reported there).
  bool learn(std::size_t item, char code, const TextPlace& place) {
    const auto byte = static_cast<unsigned char>(code);
    if (isBlank(code) || isControl(byte)) return false;
    writer_.noteNewCode(item, code, place);
    storeAs_[256 * item + byte] = code;
    return true;
  }

  // The general way, through the record's cells.
  void takeCells(std::int64_t examinee) {
    const std::vector<CsvCell>& cells = reader_.cells();
    if (cells.size() != roles_.size()) {
      const TextPlace place = cells.size() < roles_.size() ? reader_.recordEnd() : reader_.place(cells[roles_.size()]);
      problems_.error(place, "this record has " + counted(cells.size(), "cell") + "; the header row has " +
                                 std::to_string(roles_.size()));
      return;
    }
    bool scoreTaken = false;
    for (std::size_t j = 0; j < cells.size(); ++j) {
      const CsvCell& cell = cells[j];
      const std::int32_t role = roles_[j];
      const std::string_view text = cell.text;
      if (role >= 0) {
        const auto item = static_cast<std::size_t>(role);
        if (text.size() == 1 && omitByte_[static_cast<unsigned char>(text[0])]) {
          writer_.omitted();
        } else if (text.size() == 1) {
          writer_.answer(item, text[0], [&] { return reader_.place(cell); });
        } else if (text.empty() || std::find(omitTexts_.begin(), omitTexts_.end(), text) != omitTexts_.end()) {
          writer_.omitted();
        } else {
          writer_.overlongCell(item, text, reader_.place(cell));
        }
      } else if (role == scoreColumn && !scoreTaken) {
        scoreTaken = true;
        takeScore(text, reader_.place(cell), examinee);
      }
    }
  }

  void takeScore(std::string_view text, const TextPlace& place, std::int64_t examinee) {
    if (!isScore(text)) {
      problems_.error(place,
                      "the score " + shownText(text) + " of examinee " + std::to_string(examinee) + " is not a number");
      return;
    }
    *scores_ << examinee << " 0 " << text << " 0\n";
  }

  TextPlace placeIn(std::string_view line, const char* at) const {
    return {request_.rawName, reader_.recordLine(), static_cast<std::int64_t>(at - line.data()) + 1};
  }

  CsvReader& reader_;
  const ImportRequest& request_;
  const std::vector<std::int32_t> roles_;
  AnswerWriter& writer_;
  std::ostream* scores_;
  ImportProblems& problems_;
  const char delimiter_;
  std::array<bool, 256> omitByte_{};
  std::vector<std::string> omitTexts_;  // copies: the list they come from ends with the constructor
  // For the quick way: per item, the byte stored for each code met so far
  // and each single-character omitted cell; 0 for any other byte.
  std::vector<char> storeAs_;
  std::vector<Run> runs_;
};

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

  const std::vector<CsvCell> header = reader.cells();
  std::vector<std::int32_t> roles(header.size());
  std::vector<ItemSource> sources;
  bool scoresFound = false;
  for (std::size_t j = 0; j < header.size(); ++j) {
    const std::string name(header[j].text);
    if (!request.scoreColumn.empty() && name == request.scoreColumn) {
      roles[j] = CsvRecords::scoreColumn;
      scoresFound = true;
    } else if (std::find(request.idColumns.begin(), request.idColumns.end(), name) != request.idColumns.end()) {
      roles[j] = CsvRecords::idColumn;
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
  if (!request.scoreColumn.empty() && !scoresFound) {
    problems.error(headerPlace,
                   "the header row has no column " + shownText(request.scoreColumn) + " (named by --score-column)");
  }
  if (sources.empty()) {
    problems.error(headerPlace, "no items: every column of the header row identifies examinees or holds scores");
    return {};
  }
  if (!itemsFit(sources.size(), headerPlace, problems)) return {};
  const std::vector<ItemRule> rules = planItems(sources, request, problems);
  if (problems.full()) return {};

  assert(!scoresFound || scores != nullptr);
  if (scoresFound) {
    *scores << "Scores of " << request.rawName << ", column " << request.scoreColumn << "\n"
            << "examinee, not used, score, not used\n";
  }
  AnswerWriter writer(rules, answers, problems);
  CsvRecords records(reader, request, roles, writer, scores, problems);
  std::int64_t examinees = 0;
  while (reader.next()) {
    if (++examinees > mostExaminees) {
      reportTooManyExaminees({request.rawName, reader.recordLine(), 1}, problems);
      break;
    }
    records.take(examinees);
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
    if (!itemsFit(static_cast<std::size_t>(itemCount), lines.place(words.front().second), problems)) return {};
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
    const auto itemCount = static_cast<std::size_t>(std::max(request.itemCount, 0));
    if (!itemsFit(itemCount, {"--items", 1, 1}, problems)) return {};
    sources.assign(itemCount, ItemSource{"", {request.rawName, 1, 1}});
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
  // Of a record longer than it should be only the part up to its first
  // extra byte is kept, so that a wrong line count cannot fill memory.
  std::vector<LinePart> parts;
  std::string record;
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
    std::size_t recordSize = 0;  // the whole record's length
    int linesRead = 0;
    while (linesRead < linesPerExaminee && lines.next()) {
      const std::string_view line = lines.line();
      if (line.empty()) continue;  // empty lines are skipped
      ++linesRead;
      lastLine = lines.lineNumber();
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
      problems.error(place(std::min(recordSize, recordLength)),
                     "the record of examinee " + std::to_string(examinees) + " has " +
                         counted(recordSize, "character") + "; " + counted(labelChars, "label character") + " and " +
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
