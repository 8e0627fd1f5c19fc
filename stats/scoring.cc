#include "stats/scoring.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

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

AnswerTable buildAnswerTable(const ProjectItems& items) {
  const std::size_t itemCount = items.size();
  AnswerTable table{std::vector<float>(itemCount * 256, 0.0f),
                    std::vector<unsigned char>(itemCount * 256, 0), items};
  std::vector<int> matches(256);
  for (std::size_t item = 0; item < itemCount; ++item) {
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

}  // namespace

ScoringResult scoreDataFile(const ResponseSource& responses, const ProjectItems& items,
                            std::span<float> scores) {
  assert(responses.subjectCount() == scores.size() && responses.itemCount() == items.size());
  if (scores.empty()) return ScoringResult::noVariation;

  const AnswerTable table = buildAnswerTable(items);
  const std::size_t itemCount = items.size();
  // The parts write the scores of examinees of their own.
  const DataStatus status = responses.readRecordsInParts(
      [&](int, const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
        float* out = scores.data() + firstRecord;
        if (table.anyShared) {
          scoreRecords<true>(table, records, recordCount, itemCount, out);
        } else {
          scoreRecords<false>(table, records, recordCount, itemCount, out);
        }
      });
  if (status != DataStatus::ok) {
    std::fill(scores.begin(), scores.end(), 0.0f);
    return status == DataStatus::tooShort ? ScoringResult::tooShort : ScoringResult::cannotRead;
  }
  // The variation sums run in examinee order, as a single pass would.
  const double n = static_cast<double>(scores.size());
  float mean = 0.0f;
  float meanSquare = 0.0f;
  for (float score : scores) {
    mean = static_cast<float>(mean + static_cast<double>(score) / n);
    meanSquare = static_cast<float>(meanSquare + static_cast<double>(score) * static_cast<double>(score) / n);
  }
  const double variance = static_cast<double>(meanSquare) -
                          static_cast<double>(mean) * static_cast<double>(mean);
  // Rounding in the float sums can leave a small positive variance when
  // every score is the same, so equal scores are caught directly too.
  const auto [lowest, highest] = std::minmax_element(scores.begin(), scores.end());
  if (variance <= 0.0 || *lowest == *highest) return ScoringResult::noVariation;
  return ScoringResult::varied;
}

}  // namespace marlowen
