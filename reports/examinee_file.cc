/*
 * Writes one CSV row per examinee while the answers are read block by block. The per-item tables,
 * the expected score curve and the ranks are made once beforehand; each record then yields a trait
 * estimate, which decides the cells that stay empty. The text is buffered and written to an
 * AtomicFile, which is committed only after the reading has ended well.
 */
#include "reports/examinee_file.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "project/atomic_file.h"
#include "reports/number_text.h"
#include "stats/trait_estimate.h"

namespace marlowen {
namespace {

const char* maximumText(TraitMaximum maximum) {
  switch (maximum) {
    case TraitMaximum::inside:
      return "inside";
    case TraitMaximum::lower:
      return "lower";
    case TraitMaximum::upper:
      return "upper";
    case TraitMaximum::none:
      break;
  }
  return "none";
}

}  // namespace

ExamineeFileResult writeExamineeFile(const std::string& path, const ResponseSource& responses,
                                     const ProjectItems& items, const CurveTable<int>& smoothed,
                                     std::span<const float> theta, const ExamineeRanking& ranking) {
  const std::size_t examinees = ranking.testScores.size();
  assert(responses.subjectCount() == examinees && responses.itemCount() == items.size() &&
         ranking.scoreOrder.size() == examinees && ranking.normalScores.size() == examinees);
  std::vector<int> rank(examinees);
  // Inverts the order: scoreOrder {3, 2, 0, 1} gives examinees 0 to 3 the ranks 3, 4, 2 and 1.
  for (std::size_t r = 0; r < examinees; ++r) rank[ranking.scoreOrder[r]] = static_cast<int>(r + 1);
  const AnswerLogLikelihoods table(items, smoothed);
  const std::vector<double> expected = expectedScoreCurve(items, smoothed);
  std::vector<double> work(theta.size());

  ExamineeFileResult result;
  AtomicFile file(path, false);
  // `data` is still ok here, so a caller must look at `written` as well to notice this failure.
  if (!file.ok()) return result;
  std::string text = "examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum\n";
  constexpr std::size_t flushSize = 1u << 20;
  result.data = responses.readRecords([&](const unsigned char* records, std::size_t recordCount,
                                          std::uint64_t firstRecord) {
    for (std::size_t r = 0; r < recordCount; ++r) {
      const std::size_t e = static_cast<std::size_t>(firstRecord) + r;
      // A record is one byte per item, so record r of the block starts at r * items.size(). `work`
      // is scratch space, reused for each examinee.
      const TraitEstimate estimate = estimateTrait(table, records + r * items.size(), theta, work);
      text += std::to_string(e + 1);
      text += ',';
      text += shortestText(ranking.testScores[e]);
      text += ',';
      text += std::to_string(rank[e]);
      text += ',';
      text += shortestText(ranking.normalScores[e]);
      text += ',';
      if (estimate.maximum != TraitMaximum::none) text += fixedText(estimate.trait, 4);
      text += ',';
      // A maximum at an end of the grid has a trait value but no standard error; the commas are
      // written regardless, so the row keeps its eight cells.
      if (estimate.maximum == TraitMaximum::inside && !std::isnan(estimate.standardError)) {
        text += fixedText(estimate.standardError, 4);
      }
      text += ',';
      if (estimate.maximum != TraitMaximum::none) {
        text += fixedText(interpolateOnGrid(theta, expected, estimate.trait), 4);
      }
      text += ',';
      text += maximumText(estimate.maximum);
      text += '\n';
      // Keeps the buffer near 1 MiB however many examinees there are; what remains is written
      // after the reading.
      if (text.size() >= flushSize) {
        file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
      }
    }
  });
  // Returns without a commit, so a failed reading does not replace an existing file.
  if (result.data != DataStatus::ok) return result;
  file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  result.written = file.ok() && file.commit();
  return result;
}

}  // namespace marlowen
