/*
 * Turns normal scores into display bins and counts, per bin and item, how often each option code
 * was answered. The bins come first, since the counting looks up each examinee's bin by position
 * in the data. A lookup table maps every possible answer byte to a counter, so the inner loop has
 * no comparisons. Parts of the data may be read at the same time, each filling a table of its own,
 * and the tables are summed at the end.
 */
#include "stats/answer_counts.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "stats/rank_scores.h"

namespace marlowen {

// The bin is the floor of (score - theta[0]) * D / range. On 51 values from -2.5 to 2.5 a score of
// 0 gives 2.5 * 51 / 5 = 25.5, so bin 25. Theta needs two or more increasing values, and at most
// 256 of them for the index to fit a byte.
std::vector<std::uint8_t> binExaminees(std::span<const float> theta,
                                       std::span<const float> normalScores) {
  const int d = static_cast<int>(theta.size());
  const float range = theta[d - 1] - theta[0];
  std::vector<std::uint8_t> bins(normalScores.size());
  for (std::size_t e = 0; e < normalScores.size(); ++e) {
    const double position =
        std::floor((static_cast<double>(normalScores[e]) - theta[0]) * d / range);
    // A score equal to the last display value gives position D, one past the end, so the upper
    // clamp is needed even inside the grid.
    const double clamped = position >= 0.0 ? std::min(position, static_cast<double>(d - 1)) : 0.0;
    bins[e] = static_cast<std::uint8_t>(clamped);
  }
  return bins;
}

std::vector<std::uint32_t> displayBinSizes(std::span<const float> theta, int examinees) {
  std::vector<float> normalScores(static_cast<std::size_t>(std::max(examinees, 0)));
  // Ranks run from 0, and the order of the scores does not matter because only the bin totals are
  // kept.
  for (int rank = 0; rank < examinees; ++rank) {
    normalScores[static_cast<std::size_t>(rank)] = rankNormalScore(rank, examinees);
  }
  std::vector<std::uint32_t> sizes(theta.size(), 0);
  for (const std::uint8_t bin : binExaminees(theta, normalScores)) ++sizes[bin];
  return sizes;
}

// Only the first displayCount entries of the stored points belong to the grid; taking more would
// change both its range and its number of bins.
std::vector<std::uint32_t> projectBinSizes(const QVScale& header) {
  const auto count = static_cast<std::size_t>(header.displayCount);
  return displayBinSizes(std::span(header.normalPoints).first(count), header.subjectCount);
}

DataStatus countAnswers(const ResponseSource& responses, const ProjectItems& items,
                        std::span<const std::uint8_t> bins, int binCount, AnswerCounts& result,
                        const PartRecordConsumer& alongside) {
  assert(responses.subjectCount() == bins.size() && responses.itemCount() == items.size());
  const std::size_t itemCount = items.size();
  result.itemCount_ = itemCount;
  result.optionSlot_.assign(items.optionTotal(), 0);

  // Per item and answer byte, where its count goes within the item's slots.
  std::vector<std::uint32_t> slotOfAnswer(itemCount * 256, 0);
  std::size_t option = 0;
  std::size_t slots = 1;
  for (std::size_t item = 0; item < itemCount; ++item) {
    // A zero entry means that the code has no slot yet, which is why numbering starts at 1. Codes
    // A, B, A get slots 1, 2, 1 and leave nextSlot at 3, the number of slots this item needs with
    // slot 0 included.
    std::uint32_t* itemSlots = &slotOfAnswer[item * 256];
    std::uint32_t nextSlot = 1;
    for (const QVOptions& record : items[item].options) {
      const auto code = static_cast<unsigned char>(record.code);
      if (itemSlots[code] == 0) itemSlots[code] = nextSlot++;
      result.optionSlot_[option++] = static_cast<std::uint8_t>(itemSlots[code]);
    }
    slots = std::max<std::size_t>(slots, nextSlot);
  }
  // The widest item sets the stride for all items, so the offsets below can be added only after
  // every item has been numbered.
  result.stride_ = slots;
  for (std::size_t item = 0; item < itemCount; ++item) {
    for (int answer = 0; answer < 256; ++answer) {
      // Entries become positions within a whole bin row: with a stride of 3, slot 1 of item 2
      // becomes 7. The slots kept in optionSlot_ stay without this offset, because chosen() adds
      // it itself.
      slotOfAnswer[item * 256 + answer] += static_cast<std::uint32_t>(item * slots);
    }
  }

  result.binSizes_.assign(binCount, 0);
  for (std::uint8_t bin : bins) ++result.binSizes_[bin];
  const std::size_t tableSize = static_cast<std::size_t>(binCount) * itemCount * slots;
  result.counts_.assign(tableSize, 0);
  // Every part of the examinees read at once counts into a table of its
  // own; the tables are added up afterwards, exactly, as integers.
  std::vector<std::vector<std::uint32_t>> partCounts(responses.partCount() - 1);
  for (std::vector<std::uint32_t>& table : partCounts) table.assign(tableSize, 0);

  const std::size_t binRow = itemCount * slots;
  // Runs of records small enough to stay in the processor's nearest caches
  // between the counting and `alongside`; without items, or without
  // `alongside`, a block is one run.
  constexpr std::size_t runBytes = 32u << 10;
  // The test for zero items also guards the division. With 100 items a run is 32768 / 100 = 327
  // records; an item count above 32768 still gets runs of one record.
  const std::size_t runRecords = itemCount == 0 || !alongside ? std::numeric_limits<std::size_t>::max()
                                                              : std::max<std::size_t>(1, runBytes / itemCount);
  const DataStatus status = responses.readRecordsInParts(
      [&](int part, const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
        // Parts may run at the same time, so each writes only to its own table and shares the bins
        // and slots read-only.
        std::uint32_t* table = part == 0 ? result.counts_.data() : partCounts[part - 1].data();
        for (std::size_t done = 0; done < recordCount;) {
          const std::size_t run = std::min(recordCount - done, runRecords);
          for (std::size_t r = done; r < done + run; ++r) {
            const unsigned char* answers = records + r * itemCount;
            // Without items a row is empty and the table holds nothing.
            std::uint32_t* row = table + bins[firstRecord + r] * binRow;
            const std::uint32_t* slot = slotOfAnswer.data();
            for (std::size_t item = 0; item < itemCount; ++item, slot += 256) {
              ++row[slot[answers[item]]];
            }
          }
          if (alongside) alongside(part, records + done * itemCount, run, firstRecord + done);
          done += run;
        }
      });
  // The tables are added only after the reading has returned, and also when it failed, in which
  // case the sums cover just what was read.
  for (const std::vector<std::uint32_t>& table : partCounts) {
    for (std::size_t k = 0; k < tableSize; ++k) result.counts_[k] += table[k];
  }
  return status;
}

}  // namespace marlowen
