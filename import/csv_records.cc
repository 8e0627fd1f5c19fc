#include "import/csv_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "import/answer_cells.h"
#include "import/text_fields.h"
#include "number_text/number_reading.h"
#include "project/companion_files.h"

namespace marlowen {
namespace {

// `text` read as a score: a number that a score file can hold as a 32-bit
// real (one that overflows the type is out of range).
NumberRead<double> readScore(std::string_view text) {
  NumberRead<double> read = readDecimal(text);
  if (read.ok() && std::abs(read.value) > std::numeric_limits<float>::max()) return {NumberStatus::outOfRange, 0.0};
  return read;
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
  // `roles` says what each column is: an item (its index), an examinee's
  // identification, the score or the group. The identifications go to `ids`
  // and the groups to `groups` when given.
  CsvRecords(CsvReader& reader, const ImportRequest& request, std::vector<std::int32_t> roles, AnswerWriter& writer,
             std::ostream* scores, std::ostream* ids, std::ostream* groups, ImportProblems& problems)
      : reader_(reader),
        request_(request),
        roles_(std::move(roles)),
        writer_(writer),
        scores_(scores),
        ids_(ids),
        groups_(groups),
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
    const std::size_t idsMark = idsText_.size();
    const std::size_t groupsMark = groupsText_.size();
    if (plain.empty() || !takePlainLine(plain, examinee)) {
      idsText_.resize(idsMark);
      groupsText_.resize(groupsMark);
      takeCells(examinee);
    }
    writer_.endRecord();
    if (ids_) {
      idsText_ += '\n';
      if (idsText_.size() >= idsBlockSize) flushIds();
    }
    if (groupsText_.size() >= idsBlockSize) flushIds();
  }

  // Passes the ids and groups rows taken so far on.
  void flushIds() {
    if (ids_) *ids_ << idsText_;
    if (groups_) *groups_ << groupsText_;
    idsText_.clear();
    groupsText_.clear();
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
    bool firstId = true;
    const Run* const lastRun = runs_.data() + runs_.size() - 1;
    for (const Run* run = runs_.data(); run <= lastRun; ++run) {
      if (run->firstItem >= 0) {
        const auto firstItem = static_cast<std::size_t>(run->firstItem);
        const std::size_t count = run->count;
        const bool lastCellEndsLine = run == lastRun;
        if (lastCellEndsLine) {
          if (tailCodesStale_) findTailCodes();
          if (!tailCodes_.empty() &&
              takeAnswerCells(p, lineEnd, reader_.readableEnd(), count, delimiter, tailCodes_, out)) {
            out += count;
            p = lineEnd + 1;
            break;
          }
        }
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
        const std::string_view cell(p, static_cast<std::size_t>(cellEnd - p));
        if (!cell.empty() && (isBlank(cell.front()) || isBlank(cell.back()))) return false;
        if (run->firstItem == csvScoreColumn && !scoreAt) {
          score = cell;
          scoreAt = p;
        } else if (run->firstItem == csvIdColumn && ids_) {
          appendId(cell, firstId, /*plain=*/delimiter == ',');
        } else if (run->firstItem == csvGroupColumn && groups_) {
          groupsText_ += examineeGroupRow(static_cast<std::uint64_t>(examinee), cell);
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
    tailCodesStale_ = true;
    return true;
  }

  // The longest range of bytes that every item of the line's last run (when
  // it is a run of items) stores as themselves, for takeAnswerCells.
  void findTailCodes() {
    tailCodesStale_ = false;
    tailCodes_ = {};
    const Run& run = runs_.back();
    if (run.firstItem < 0) return;
    CodeRange current;
    for (int byte = 1; byte < 256; ++byte) {
      bool stored = byte != static_cast<unsigned char>(delimiter_) && byte != '\n';
      for (std::size_t k = 0; k < run.count && stored; ++k) {
        stored = storeAs_[256 * (static_cast<std::size_t>(run.firstItem) + k) + static_cast<std::size_t>(byte)] ==
                 static_cast<char>(byte);
      }
      if (!stored) continue;
      if (current.empty() || current.last + 1 != byte) current.first = static_cast<unsigned char>(byte);
      current.last = static_cast<unsigned char>(byte);
      if (tailCodes_.empty() || current.last - current.first > tailCodes_.last - tailCodes_.first) tailCodes_ = current;
    }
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
    bool firstId = true;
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
          writer_.answerText(item, text, [&] { return reader_.place(cell); });
        }
      } else if (role == csvScoreColumn && !scoreTaken) {
        scoreTaken = true;
        takeScore(text, reader_.place(cell), examinee);
      } else if (role == csvIdColumn && ids_) {
        appendId(text, firstId);
      } else if (role == csvGroupColumn && groups_) {
        groupsText_ += examineeGroupRow(static_cast<std::uint64_t>(examinee), text);
      }
    }
  }

  void takeScore(std::string_view text, const TextPlace& place, std::int64_t examinee) {
    if (const NumberRead<double> score = readScore(text); !score.ok()) {
      problems_.error(place, "the score " + shownText(text) + " of examinee " + std::to_string(examinee) +
                                 (score.status == NumberStatus::outOfRange ? " is out of range" : " is not a number"));
      return;
    }
    *scores_ << examinee << " 0 " << text << " 0\n";
  }

  // Adds the id `cell` to the row of the ids file being made. A `plain`
  // cell (of a plain line cut at commas, without blanks around it) holds
  // nothing that the ids file would quote.
  void appendId(std::string_view cell, bool& first, bool plain = false) {
    if (!first) idsText_ += ',';
    first = false;
    if (plain) {
      idsText_ += cell;
    } else {
      idsText_ += companionField(cell);
    }
  }

  TextPlace placeIn(std::string_view line, const char* at) const {
    return {request_.rawName, reader_.recordLine(), static_cast<std::int64_t>(at - line.data()) + 1};
  }

  CsvReader& reader_;
  const ImportRequest& request_;
  const std::vector<std::int32_t> roles_;
  AnswerWriter& writer_;
  std::ostream* scores_;
  std::ostream* ids_;
  std::ostream* groups_;
  std::string idsText_;     // rows of the ids file not passed on yet
  std::string groupsText_;  // rows of the groups file not passed on yet
  static constexpr std::size_t idsBlockSize = std::size_t{1} << 16;
  ImportProblems& problems_;
  const char delimiter_;
  std::array<bool, 256> omitByte_{};
  std::vector<std::string> omitTexts_;  // copies: the list they come from ends with the constructor
  // For the quick way: per item, the byte stored for each code met so far
  // and each single-character omitted cell; 0 for any other byte.
  std::vector<char> storeAs_;
  std::vector<Run> runs_;
  CodeRange tailCodes_;         // for the quick way through the last run
  bool tailCodesStale_ = true;  // whether codes were learnt since tailCodes_ was found
};

}  // namespace

std::int64_t takeCsvRecords(CsvReader& reader, const ImportRequest& request, std::vector<std::int32_t> roles,
                            AnswerWriter& writer, std::ostream* scores, std::ostream* ids, std::ostream* groups,
                            ImportProblems& problems) {
  CsvRecords records(reader, request, std::move(roles), writer, scores, ids, groups, problems);
  std::int64_t examinees = 0;
  while (reader.next()) {
    if (++examinees > mostExaminees) {
      reportTooManyExaminees({request.rawName, reader.recordLine(), 1}, problems);
      break;
    }
    records.take(examinees);
  }
  records.flushIds();
  return examinees;
}

}  // namespace marlowen
