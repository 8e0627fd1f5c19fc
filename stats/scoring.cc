#include "stats/scoring.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "stats/score_moments.h"

namespace marlowen {
namespace {

// For every item and answer byte, what the answer adds to the score. Nearly
// always one option or none matches; then adding `weight` (0 for none) is
// exactly what adding the matching options one by one does. Bytes that several
// options of the item share are marked and replayed option by option.
struct AnswerTable {
  std::vector<float> weight;          // [item * 256 + byte]
  std::vector<unsigned char> shared;  // [item * 256 + byte]: matched by more than one option
  const ProjectItems& items;
  bool anyShared = false;

  // Without shared bytes the check per answer is skipped altogether.
  template <bool checkShared>
  float add(float score, std::size_t item, unsigned char answer) const {
    const std::size_t entry = item * 256 + answer;
    if (!checkShared || !shared[entry]) return score + weight[entry];
    for (const QVOptions& option : items[item].options) {
      if (static_cast<unsigned char>(option.code) == answer) score += option.weight;
    }
    return score;
  }
};

// Items marked in `leftOut` (empty or one entry per item) are worth nothing.
AnswerTable buildAnswerTable(const ProjectItems& items, const std::vector<bool>& leftOut) {
  const std::size_t itemCount = items.size();
  AnswerTable table{std::vector<float>(itemCount * 256, 0.0f),
                    std::vector<unsigned char>(itemCount * 256, 0), items};
  std::vector<int> matches(256);
  for (std::size_t item = 0; item < itemCount; ++item) {
    if (!leftOut.empty() && leftOut[item]) continue;
    std::fill(matches.begin(), matches.end(), 0);
    for (const QVOptions& option : items[item].options) {
      const auto code = static_cast<unsigned char>(option.code);
      table.weight[item * 256 + code] = option.weight;
      if (++matches[code] > 1) {
        table.shared[item * 256 + code] = 1;
        table.anyShared = true;
      }
    }
  }
  return table;
}

// Scores `recordCount` records of `itemCount` answers into `out`.
template <bool checkShared>
void scoreRecords(const AnswerTable& table, const unsigned char* records, std::size_t recordCount,
                  std::size_t itemCount, float* out) {
  // Eight examinees at a time: their sums are independent, so the additions
  // overlap instead of waiting for one another.
  constexpr std::size_t lanes = 8;
  std::size_t r = 0;
  for (; r + lanes <= recordCount; r += lanes) {
    const unsigned char* answers = records + r * itemCount;
    float score[lanes] = {};
    for (std::size_t item = 0; item < itemCount; ++item) {
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        score[lane] = table.add<checkShared>(score[lane], item, answers[lane * itemCount + item]);
      }
    }
    std::copy(score, score + lanes, out + r);
  }
  for (; r < recordCount; ++r) {
    const unsigned char* answers = records + r * itemCount;
    float score = 0.0f;
    for (std::size_t item = 0; item < itemCount; ++item) {
      score = table.add<checkShared>(score, item, answers[item]);
    }
    out[r] = score;
  }
}

// Number-right scoring: every item has at most one answer byte worth 1 and
// every other byte is worth nothing. A score is then the number of keyed
// answers, a whole number that the float sums hold exactly at every step, so
// the answers are compared with the keys eight bytes at a time instead.
class NumberRight {
 public:
  // The keys of the items, if `table` scores number right and the records
  // hold at least one word of answers.
  static std::optional<NumberRight> of(const AnswerTable& table, std::size_t itemCount) {
    if (table.anyShared || itemCount < wordBytes || itemCount >= (std::size_t{1} << 24)) return std::nullopt;
    std::vector<int> keyOf(itemCount, -1);
    for (std::size_t item = 0; item < itemCount; ++item) {
      for (int answer = 0; answer < 256; ++answer) {
        const float weight = table.weight[item * 256 + answer];
        if (weight == 0.0f) continue;
        if (weight != 1.0f || keyOf[item] >= 0) return std::nullopt;
        keyOf[item] = answer;
      }
    }
    // Words at 0, 8, 16, ..., and one more ending with the record for the
    // items left over, counting only those.
    NumberRight keys;
    for (std::size_t start = 0; start < itemCount; start += wordBytes) {
      const std::size_t offset = std::min(start, itemCount - wordBytes);
      unsigned char key[wordBytes] = {};
      unsigned char counted[wordBytes] = {};
      for (std::size_t b = 0; b < wordBytes; ++b) {
        const std::size_t item = offset + b;
        if (item >= start && keyOf[item] >= 0) {
          key[b] = static_cast<unsigned char>(keyOf[item]);
          counted[b] = 0x80;
        }
      }
      keys.words_.push_back({offset, load(key), load(counted)});
    }
    return keys;
  }

  // The number of keyed answers in the record at `answers`.
  std::uint32_t count(const unsigned char* answers) const {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    std::uint32_t total = 0;
    // Byte lanes sum the matches of up to 255 words before they are added up.
    for (std::size_t first = 0; first < words_.size(); first += 255) {
      const std::size_t last = std::min(words_.size(), first + 255);
      std::uint64_t lanes = 0;
      for (std::size_t w = first; w < last; ++w) {
        const Word& word = words_[w];
        const std::uint64_t differ = load(answers + word.offset) ^ word.key;
        // The top bit of each byte: whether that byte differs from its key.
        const std::uint64_t nonzero = ((differ & low7) + low7) | differ;
        lanes += (~nonzero & word.counted) >> 7;
      }
      const std::uint64_t pairs = (lanes & 0x00FF00FF00FF00FFull) + ((lanes >> 8) & 0x00FF00FF00FF00FFull);
      total += static_cast<std::uint32_t>((pairs * 0x0001000100010001ull) >> 48);
    }
    return total;
  }

 private:
  static constexpr std::size_t wordBytes = sizeof(std::uint64_t);
  struct Word {
    std::size_t offset;      // of its first answer in the record
    std::uint64_t key;       // the keyed byte of each item
    std::uint64_t counted;   // 0x80 in the bytes of the items it counts
  };
  static std::uint64_t load(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  std::vector<Word> words_;
};

}  // namespace

ScoringResult scoreDataFile(const ResponseSource& responses, const ProjectItems& items,
                            std::span<float> scores, const std::vector<bool>& leftOut) {
  assert(responses.subjectCount() == scores.size() && responses.itemCount() == items.size());
  assert(leftOut.empty() || leftOut.size() == items.size());
  if (scores.empty()) return ScoringResult::noVariation;

  const AnswerTable table = buildAnswerTable(items, leftOut);
  const std::size_t itemCount = items.size();
  const std::optional<NumberRight> numberRight = NumberRight::of(table, itemCount);
  // The parts write the scores of examinees of their own.
  const DataStatus status = responses.readRecordsInParts(
      [&](int, const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
        float* out = scores.data() + firstRecord;
        if (numberRight) {
          for (std::size_t r = 0; r < recordCount; ++r) {
            out[r] = static_cast<float>(numberRight->count(records + r * itemCount));
          }
        } else if (table.anyShared) {
          scoreRecords<true>(table, records, recordCount, itemCount, out);
        } else {
          scoreRecords<false>(table, records, recordCount, itemCount, out);
        }
      });
  if (status != DataStatus::ok) {
    std::fill(scores.begin(), scores.end(), 0.0f);
    return status == DataStatus::tooShort ? ScoringResult::tooShort : ScoringResult::cannotRead;
  }
  ScoreMoments moments;
  for (float score : scores) moments.add(score);
  // Equal scores deviate by exactly nothing from the first, so their variance is 0.
  if (moments.variance() <= 0.0) return ScoringResult::noVariation;
  return ScoringResult::varied;
}

}  // namespace marlowen
