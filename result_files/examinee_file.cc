/*
 * Builds the examinee file as text in memory and hands it to the file's stream in large pieces.
 * The constructor turns the score order into ranks and begins the text with the header, add()
 * appends one row per examinee, and finish() must follow the last row to write what remains.
 * Putting the file in place is left to the owner of the AtomicFile.
 */
#include "result_files/examinee_file.h"

#include <cassert>
#include <cmath>

#include "number_text/number_writing.h"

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

// Rows collect up to about 1 MiB before a write, which keeps both the memory used and the number
// of writes small.
constexpr std::size_t flushSize = 1u << 20;

}  // namespace

ExamineeFile::ExamineeFile(AtomicFile& file, const ExamineeRanking& ranking, const ExamineeIds* ids,
                           TraitMethod method)
    : ranking_(ranking),
      ids_(ids),
      method_(method == TraitMethod::expectedPosterior ? "eap" : "mle"),
      rank_(ranking.testScores.size()),
      file_(file) {
  const std::size_t examinees = ranking.testScores.size();
  assert(ranking.scoreOrder.size() == examinees && ranking.normalScores.size() == examinees &&
         (!ids || ids->rows.size() == examinees));
  // Inverts the order: scoreOrder {3, 2, 0, 1} makes examinee 3 the lowest with rank 1 and gives
  // the ranks 3, 4, 2, 1 by examinee.
  for (std::size_t r = 0; r < examinees; ++r) rank_[ranking.scoreOrder[r]] = static_cast<int>(r + 1);
  if (ids_) text_ = ids_->header + ",";
  text_ += "examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum,method\n";
}

void ExamineeFile::add(std::uint64_t examinee, const ExamineeTrait& trait) {
  const auto e = static_cast<std::size_t>(examinee);
  assert(e < rank_.size());
  const TraitEstimate& estimate = trait.estimate;
  if (ids_) {
    // The ids go in as they are, without csvField, and must match the columns that the header text
    // names.
    text_ += ids_->rows[e];
    text_ += ',';
  }
  text_ += std::to_string(e + 1);
  text_ += ',';
  text_ += shortestText(ranking_.testScores[e]);
  text_ += ',';
  text_ += std::to_string(rank_[e]);
  text_ += ',';
  text_ += shortestText(ranking_.normalScores[e]);
  text_ += ',';
  if (estimate.maximum != TraitMaximum::none) text_ += fixedText(estimate.trait, 4);
  text_ += ',';
  // A trait at an end of the grid may have no standard error, held as NaN; its cell stays empty
  // while the trait is still printed.
  if (estimate.maximum != TraitMaximum::none && !std::isnan(estimate.standardError)) {
    text_ += fixedText(estimate.standardError, 4);
  }
  text_ += ',';
  if (estimate.maximum != TraitMaximum::none) text_ += fixedText(trait.expectedScore, 4);
  text_ += ',';
  text_ += maximumText(estimate.maximum);
  text_ += ',';
  text_ += method_;
  text_ += '\n';
  if (text_.size() >= flushSize) {
    file_.stream().write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
}

bool ExamineeFile::finish() {
  file_.stream().write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
  file_.stream().flush();
  return file_.ok();
}

}  // namespace marlowen
