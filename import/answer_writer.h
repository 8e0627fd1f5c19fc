#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/answer_tally.h"
#include "import/background_writer.h"
#include "import/import_problems.h"
#include "import/import_request.h"
#include "import/item_rules.h"

// What every import of raw answers shares: the writer of the answers, the
// limits of an import and the end of one.
namespace marlowen {

// A project holds at most this many examinees.
inline constexpr std::int64_t mostExaminees = std::numeric_limits<std::int32_t>::max();
// Far beyond any test, and a guard against an item count that would size
// the tables per item beyond memory.
inline constexpr std::size_t mostItems = 100'000;
// The answers are handed to the answer sink in blocks of about this size
// (written on a thread of their own while the next block fills).
inline constexpr std::size_t answerBlockSize = std::size_t{1} << 20;

// The bytes behind a record's room that AnswerWriter::room() leaves free.
inline constexpr std::size_t recordSlack = 32;

// Whether `byte` is a control character, which is never an answer code.
inline bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Checks every answer against its item and passes it on to the answer sink
// in blocks, noting the distinct answers of every item. An answer of one
// character is stored as that byte; a longer one (such as "10" or "NA") as
// a provisional byte from 1 up, the place of its text among the item's
// longer answers, since the codes of those are known only once every
// answer has been seen (finishImport puts them right). Keeps references to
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

  // Stores the answer `text` of item `item`, of any length but 0.
  template <typename Place>
  void answerText(std::size_t item, std::string_view text, const Place& place) {
    if (text.size() == 1) {
      answer(item, text[0], place);
    } else {
      block_[used_++] = longAnswerByte(item, text, place());
    }
  }

  // Stores an omitted answer.
  void omitted() { block_[used_++] = omittedAnswer; }

  // Notes a code not found for its item before, reporting it at `place` when
  // it cannot be one of the item's options.
  [[gnu::noinline]] void noteNewCode(std::size_t item, char code, const TextPlace& place);

  // Room for one record's answers, one byte per item, to be written in
  // place and then handed back with stored(), and recordSlack bytes behind
  // them that a quick scan may write over. Writing through a pointer of
  // one's own lets a loop keep everything else in registers.
  char* room() { return block_.get() + used_; }
  void stored(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

  // Passes the answers stored so far on once they fill a block; there is
  // always room for one more record.
  void endRecord() {
    if (used_ >= answerBlockSize) handOver();
  }
  // Passes every answer stored so far on and waits until they are in the
  // answer sink, which is then free to be read and written otherwise.
  void flush();

  // The distinct codes of every item met so far.
  const AnswerTally& tally() const { return tally_; }
  // The longer answers of each item, in the order found.
  const std::vector<std::vector<std::string>>& longAnswers() const { return long_; }

 private:
  char longAnswerByte(std::size_t item, std::string_view text, const TextPlace& place);
  // Has the block written in the background and goes on in the other one.
  void handOver();
  int distinctCount(std::size_t item) const {
    return tally_.distinctCount(item) + static_cast<int>(long_[item].size());
  }
  // Reports the item's answer `shown` when it is one more than an item can hold.
  void checkCount(std::size_t item, const std::string& shown, const TextPlace& place);

  const std::vector<ItemRule>& rules_;
  ImportProblems& problems_;
  AnswerTally tally_;
  std::vector<std::vector<std::string>> long_;
  std::vector<bool> tooMany_;  // items with more answers than options; further ones are not kept
  std::size_t capacity_;
  std::unique_ptr<char[]> block_;    // the block being filled
  std::unique_ptr<char[]> written_;  // the block being written, or free
  std::size_t used_ = 0;
  BackgroundWriter background_;  // last: it stops before the blocks go
};

// Whether `items` items can be imported; reports at `place` when not.
bool itemsFit(std::size_t items, const TextPlace& place, ImportProblems& problems);

// Reports at `place` that the data hold more than mostExaminees examinees.
void reportTooManyExaminees(const TextPlace& place, ImportProblems& problems);

// Ends an import of `examinees` examinees whose answers went through
// `writer`: passes the last answers on, reports at `end` when there are
// fewer than 2 examinees, builds the new project (buildRecords of `rules`
// and the answers met), or nothing once `problems` are full, and, where
// items have longer answers and nothing went wrong, rewrites their
// provisional bytes in `answers` (which holds the records from its start)
// as their codes. The result is complete only without errors.
NewProject finishImport(const std::vector<ItemRule>& rules, AnswerWriter& writer, std::int64_t examinees,
                        const TextPlace& end, const ImportRequest& request, std::iostream& answers,
                        ImportProblems& problems);

}  // namespace marlowen
