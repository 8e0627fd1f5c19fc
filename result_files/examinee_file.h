#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "project/atomic_file.h"
#include "project/companion_files.h"

namespace marlowen {

// What the analysis knows of each examinee, by examinee in data order.
struct ExamineeRanking {
  std::span<const float> testScores;    // the scores before the ranking broke ties
  std::span<const int> scoreOrder;      // examinee indices by ascending tie-broken score
  std::span<const float> normalScores;  // the rank-based normal scores
};

// The examinee file: a header line, then one comma-separated row per
// examinee in data order,
//   examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum,method
// with the examinee's number from 1, its test score, its rank from 1 (lowest
// score) to n, its normal score, its trait value, the standard error (empty
// when there is none), the expected total score there, where the
// likelihood's maximum lies: "inside", "lower" or "upper" (an end of the
// grid) or "none" (no answer matches an option: trait, error and expected
// score empty), and how the trait was estimated: "mle" or "eap". With the
// examinees' ids, each row begins with the examinee's ids and the header
// with their columns' names. The file takes
// the place of its path only once complete; until then the file there stays
// as it is.
class ExamineeFile {
 public:
  // Begins the examinee file in `file` (new and empty; it must outlive this,
  // and its owner puts it in place, alone or with the files it belongs
  // with) for the examinees of `ranking`, whose arrays must outlive this,
  // with the ids `ids` (read, one row per examinee; it must outlive this
  // too) when given, of traits estimated by `method`; check ok().
  ExamineeFile(AtomicFile& file, const ExamineeRanking& ranking, const ExamineeIds* ids = nullptr,
               TraitMethod method = TraitMethod::maximumLikelihood);

  // False when the file cannot be written.
  bool ok() const { return file_.ok(); }

  // Adds the row of examinee `examinee` (from 0), whose trait is `trait`.
  // Rows come in data order.
  void add(std::uint64_t examinee, const ExamineeTrait& trait);

  // Hands the rows not yet written to the file. Returns true when the whole
  // file has been written.
  bool finish();

 private:
  ExamineeRanking ranking_;
  const ExamineeIds* ids_;
  const char* method_;  // the method column's text
  std::vector<int> rank_;  // by examinee, from 1
  AtomicFile& file_;
  std::string text_;       // rows not yet handed to the file
};

}  // namespace marlowen
