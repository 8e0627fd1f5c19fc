#include "app/project_setup.h"

#include "app/retry_open.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "project/score_file.h"
#include "project/score_limits.h"
#include "stats/scoring.h"

namespace marlowen {
namespace {

Step obtainScores(RunInterface& ui, const RunSettings& settings, const ResponseFile& responses,
                  ProjectSet& project) {
  if (!settings.options.inputScores) {
    const ProjectItems items(project.records.items, project.records.options);
    switch (scoreDataFile(responses, items, project.scores)) {
      case ScoringResult::varied:
        return Step::goOn;
      case ScoringResult::noVariation:
        return failWith(ui, "There is no variation in test scores");
      case ScoringResult::tooShort:
        return failWith(ui, dataProblemText(DataStatus::tooShort, project.dataPath));
      case ScoringResult::cannotRead:
        return failWith(ui, dataProblemText(DataStatus::cannotOpen, project.dataPath));
    }
  }
  const std::string scorePath = project.companionPath(".abi");
  switch (readScoreFile(scorePath, project.scores)) {
    case ScoreFileResult::ok:
      break;
    case ScoreFileResult::cannotOpen:
      return failWith(ui, "Unable to open SCRfile");
    case ScoreFileResult::badRecords:
      return failWith(ui, "Score file " + scorePath + " has missing or invalid records");
    case ScoreFileResult::outOfLimits:
      return failWith(ui, "Score file " + scorePath + " holds a score further from 0 than " +
                              std::to_string(static_cast<long>(largestScoreValue)) +
                              ", more than the analysis can hold");
  }
  if (project.scores.size() < 2) return failWith(ui, "Number of examinees is less than 2.");
  return Step::goOn;
}

}  // namespace

Step setUpProject(RunInterface& ui, const RunSettings& settings, const std::string& projectPath,
                  ProjectSet& project, ProjectAccess access) {
  const std::optional<std::string> opened =
      openWithRetry(ui, projectPath, "Input file error", MessageIcon::information);
  if (!opened) return Step::cancelled;
  project.projectPath = *opened;
  ui.showProjectPath(project.projectPath);

  const ProjectRead read = readProject(project.projectPath, access, project.records);
  if (!read.ok()) return failWith(ui, projectProblemText(read));
  ui.setProgress(10);

  const std::optional<std::string> data =
      openWithRetry(ui, project.companionPath(".exo"), "Data file error", MessageIcon::stop);
  if (!data) return Step::cancelled;
  project.dataPath = *data;
  const QVScale& header = project.records.header;
  const ResponseFile responses(project.dataPath, static_cast<std::uint64_t>(header.subjectCount),
                               static_cast<std::uint64_t>(header.itemCount), [&ui] { ui.keepResponsive(); });
  if (responses.knownTooShort()) {
    return failWith(ui, dataProblemText(DataStatus::tooShort, project.dataPath));
  }
  project.scores.assign(static_cast<std::size_t>(header.subjectCount), 0.0f);
  return obtainScores(ui, settings, responses, project);
}

}  // namespace marlowen
