#include "app/project_setup.h"

#include <fstream>

#include "app/retry_open.h"
#include "project/project_checks.h"
#include "project/response_data.h"
#include "project/score_file.h"
#include "project/scoring.h"

namespace marlowen {
namespace {

bool hasIdentificationText(const std::string& projectPath) {
  std::ifstream file(projectPath, std::ios::binary);
  char start[RunSettings::magicLength + 1] = {};
  file.read(start, sizeof start);
  return file.gcount() >= RunSettings::magicLength &&
         std::string_view(start, RunSettings::magicLength) == RunSettings::magicLine;
}

std::string dataTooShortText(const std::string& dataPath) {
  return "Data file " + dataPath + " holds fewer answers than the project header says";
}

Step readDescription(RunInterface& ui, ProjectSet& project) {
  const std::string& path = project.projectPath;
  std::int32_t position = firstRecordOffset;
  if (!project.header.fileget(path, position)) {
    return failWith(ui, "Unable to open file in QVScale::fileget");
  }
  if (std::string problem = checkHeaderCounts(project.header); !problem.empty()) {
    return failWith(ui, problem);
  }
  // Records are read one by one, so a count the file cannot back up fails at
  // its end instead of sizing anything.
  for (int i = 0; i < project.header.itemCount; ++i) {
    QVItems& item = project.items.emplace_back();
    if (!item.fileget(path, position)) {
      const bool countRefused = item.optionCount < 0 || item.optionCount > RunSettings::maxOptionsPerItem;
      return failWith(ui, countRefused ? checkItem(item, i) : "Unable to open inpfile in QVItems::fileget");
    }
    if (std::string problem = checkItem(item, i); !problem.empty()) return failWith(ui, problem);
  }
  if (std::string problem = checkOptionTotal(project.header, project.items); !problem.empty()) {
    return failWith(ui, problem);
  }
  for (const QVItems& item : project.items) {
    project.itemOptionCounts.push_back(item.optionCount);
    project.itemKeys.push_back(item.keyOption);
  }
  project.options.resize(project.header.optionTotal);
  for (QVOptions& option : project.options) {
    if (!option.fileget(path, position)) {
      return failWith(ui, "Unable to open inpfile in QVOptions::fileget");
    }
    project.optionWeights.push_back(option.weight);
    project.optionCodes.push_back(option.code);
  }
  return Step::goOn;
}

Step obtainScores(RunInterface& ui, const AnalysisOptions& options, ProjectSet& project) {
  if (!options.inputScores) {
    switch (scoreDataFile(project.dataPath, project.scores, project.itemOptionCounts,
                          project.optionWeights, project.optionCodes,
                          [&ui] { ui.keepResponsive(); })) {
      case ScoringResult::varied:
        return Step::goOn;
      case ScoringResult::noVariation:
        return failWith(ui, "There is no variation in test scores");
      case ScoringResult::tooShort:
        return failWith(ui, dataTooShortText(project.dataPath));
      case ScoringResult::cannotRead:
        return failWith(ui, "Unable to read file " + project.dataPath);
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
  }
  if (project.scores.size() < 2) return failWith(ui, "Number of examinees is less than 2.");
  return Step::goOn;
}

}  // namespace

Step setUpProject(RunInterface& ui, RunSettings& settings, const AnalysisOptions& options,
                  const std::vector<float>& grid, const std::string& projectPath,
                  ProjectSet& project) {
  const std::optional<std::string> opened =
      openWithRetry(ui, projectPath, "Input file error", MessageIcon::information);
  if (!opened) return Step::cancelled;
  project.projectPath = *opened;
  ui.showProjectPath(project.projectPath);
  if (!hasIdentificationText(project.projectPath)) return failWith(ui, "File is not a .qv file");

  if (Step step = readDescription(ui, project); step != Step::goOn) return step;
  settings.subjectCount = static_cast<std::uint32_t>(project.header.subjectCount);
  settings.itemCount = static_cast<std::uint32_t>(project.header.itemCount);
  settings.optionTotal = static_cast<std::uint32_t>(project.header.optionTotal);
  ui.setProgress(10);

  const std::optional<std::string> data =
      openWithRetry(ui, project.companionPath(".exo"), "Data file error", MessageIcon::stop);
  if (!data) return Step::cancelled;
  project.dataPath = *data;
  if (dataFileTooShort(project.dataPath, dataSizeNeeded(settings.subjectCount, settings.itemCount))) {
    return failWith(ui, dataTooShortText(project.dataPath));
  }

  project.header.displayCount = static_cast<std::int32_t>(settings.displayCount);
  project.header.smoothing = options.smoothing;
  project.scores.assign(settings.subjectCount, 0.0f);
  project.normalDisplayValues = grid;
  std::copy(grid.begin(), grid.end(), project.header.normalPoints.begin());
  return obtainScores(ui, options, project);
}

}  // namespace marlowen
