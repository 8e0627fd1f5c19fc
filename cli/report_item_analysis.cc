/*
 * Finds a project's response data and score file and makes the report's item statistics from them.
 * The scores come first, worked out from the responses or taken from the score file, because the
 * statistics and then the flags are computed from them. A step that fails leaves its reason in the
 * report's missing text and the analysis unset, so the caller can still write the rest of the
 * report.
 */
#include "cli/report_item_analysis.h"

#include <new>
#include <system_error>

#include "project/problem_texts.h"
#include "project/project_items.h"
#include "project/score_file.h"
#include "stats/scoring.h"

namespace marlowen {

namespace fs = std::filesystem;

fs::path reportCompanionPath(const ProjectRecords& records, const fs::path& projectPath, const char* extension) {
  // The extension is appended, not swapped in: a base name of maths.v2 gives maths.v2.exo.
  const fs::path stored = records.header.dataFileBase + extension;
  std::error_code error;
  if (stored.is_absolute() || fs::exists(stored, error)) return stored;
  const fs::path beside = projectPath.parent_path() / stored;
  // When neither place has the file, the name as stored is returned, so a message about it names
  // what the project holds.
  return fs::exists(beside, error) ? beside : stored;
}

namespace {

ItemReport readItemReport(const ProjectRecords& records, const std::string& dataPath, const fs::path& projectPath,
                          bool givenScores, const FlagThresholds& thresholds) {
  const ProjectItems items(records.items, records.options);
  const ResponseFile responses(dataPath, static_cast<std::uint64_t>(records.header.subjectCount), items.size());
  ItemReport report;
  report.givenScores = givenScores;
  report.thresholds = thresholds;
  std::vector<float> scores(responses.subjectCount());
  if (givenScores) {
    const std::string scorePath = reportCompanionPath(records, projectPath, ".abi").string();
    if (readScoreFile(scorePath, scores) != ScoreFileResult::ok) {
      report.missing = "Unable to read score file " + scorePath;
      return report;
    }
  } else {
    const ScoringResult scoring = scoreDataFile(responses, items, scores);
    if (scoring == ScoringResult::cannotRead || scoring == ScoringResult::tooShort) {
      report.missing = dataProblemText(scoring == ScoringResult::tooShort ? DataStatus::tooShort : DataStatus::cannotOpen,
                                       dataPath);
      return report;
    }
  }
  ItemAnalysis analysis;
  const DataStatus status = analyseItems(responses, items, scores,
                                         givenScores ? RestScore::criterion : RestScore::criterionMinusItem, analysis);
  if (status != DataStatus::ok) {
    report.missing = dataProblemText(status, dataPath);
    return report;
  }
  // The flags are worked out first, since the move below leaves nothing to rely on in analysis.
  report.flags = flagItems(analysis, items, records.header.displayCount, thresholds);
  report.analysis = std::move(analysis);
  report.scores = std::move(scores);
  return report;
}

}  // namespace

ItemReport loadItemReport(const ProjectRecords& records, const fs::path& projectPath, bool givenScores,
                          const FlagThresholds& thresholds) {
  // Built outside the try block so that the handler can still name it.
  const std::string dataPath = reportCompanionPath(records, projectPath, ".exo").string();
  try {
    return readItemReport(records, dataPath, projectPath, givenScores, thresholds);
  } catch (const std::bad_alloc&) {
    ItemReport report;
    report.thresholds = thresholds;
    report.missing = "Not enough memory to analyse the answers in " + dataPath;
    return report;
  }
}

}  // namespace marlowen
