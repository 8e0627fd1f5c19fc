#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "import/answer_tally.h"
#include "import/import_problems.h"
#include "import/import_request.h"
#include "import/item_rules.h"
#include "project/project_file.h"

// What every import of raw answers shares: the writer of the answers, the
// limits of an import and the end of one.
namespace marlowen {

// A project holds at most this many examinees.
inline constexpr std::int64_t mostExaminees = std::numeric_limits<std::int32_t>::max();
// Far beyond any test, and a guard against an item count that would size
// the tables per item beyond memory.
inline constexpr std::size_t mostItems = 100'000;
// The answers are handed to the answer sink in blocks of about this size.
inline constexpr std::size_t answerBlockSize = std::size_t{1} << 20;

// Whether `byte` is a control character, which is never an answer code.
inline bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Checks every answer against its item and passes it on to the answer sink
// in blocks, noting the distinct codes of every item. Keeps references to
// `rules`, `out` and `problems`, which must outlive it.
class AnswerWriter {
 public:
  AnswerWriter(const std::vector<ItemRule>& rules, std::ostream& out, ImportProblems& problems);

  // Stores answer `code` of item `item`; `place()` says where it stands, for problems.
  template <typename Place>
  void answer(std::size_t item, char code, const Place& place) {
    if (!tally_.has(item, static_cast<unsigned char>(code))) noteNewCode(item, code, place());
    block_[used_++] = code;
  }

  // Stores an omitted answer.
  void omitted() { block_[used_++] = omittedAnswer; }

  // Notes a code not found for its item before, reporting it at `place` when
  // it cannot be one of the item's options.
  [[gnu::noinline]] void noteNewCode(std::size_t item, char code, const TextPlace& place);

  // Room for one record's answers, one byte per item, to be written in
  // place and then handed back with stored(). Writing through a pointer of
  // one's own lets a loop keep everything else in registers.
  char* room() { return block_.get() + used_; }
  void stored(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

  // A cell that holds more than one character, `text`, at `place`: stored as
  // omitted, reported once per item.
  void overlongCell(std::size_t item, std::string_view text, const TextPlace& place);

  // Passes the answers stored so far on once they fill a block; there is
  // always room for one more record.
  void endRecord() {
    if (used_ >= answerBlockSize) flush();
  }
  // Passes every answer stored so far on.
  void flush();

  // The distinct codes of every item met so far.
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

// Whether `items` items can be imported; reports at `place` when not.
bool itemsFit(std::size_t items, const TextPlace& place, ImportProblems& problems);

// Reports at `place` that the data hold more than mostExaminees examinees.
void reportTooManyExaminees(const TextPlace& place, ImportProblems& problems);

// Ends an import of `examinees` examinees whose answers went through
// `writer`: passes the last answers on, reports at `end` when there are
// fewer than 2 examinees, and returns the new project's records (buildRecords
// of `rules` and the codes met), or nothing once `problems` are full.
ProjectRecords finishImport(const std::vector<ItemRule>& rules, AnswerWriter& writer, std::int64_t examinees,
                            const TextPlace& end, const ImportRequest& request, ImportProblems& problems);

}  // namespace marlowen
