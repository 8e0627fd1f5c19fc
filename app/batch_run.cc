#include "app/batch_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/extra_result_files.h"
#include "app/item_statistics_files.h"
#include "app/list_file.h"
#include "app/project_setup.h"
#include "app/retry_open.h"
#include "app/run_options.h"
#include "project/project_format.h"
#include "project/text_cut.h"
#include "stats/display_grid.h"

namespace marlowen {
namespace {

RunOutcome outcomeOf(Step step) {
  return step == Step::cancelled ? RunOutcome::cancelled : RunOutcome::failed;
}

// Chooses and counts the list file; nothing when the user cancelled.
std::optional<std::pair<std::string, int>> chooseListFile(RunInterface& ui) {
  std::string path = ui.chooseListFile("Text files (*.txt)", "*.txt", "c:\\quivarel\\quivarel.txt");
  for (;;) {
    const std::optional<std::string> opened =
        openWithRetry(ui, path, "Input file error", MessageIcon::information);
    if (!opened) return std::nullopt;
    path = *opened;
    if (const std::optional<int> lines = countListLines(path)) return std::pair{path, *lines};
  }
}

// The end notice `text`, followed by the result files the run went on
// without, if any.
std::string endNoticeText(std::string text, const std::vector<std::string>& unwrittenFiles) {
  for (std::size_t i = 0; i < unwrittenFiles.size(); ++i) {
    text += (i == 0 ? ", but these result files could not be written: " : ", ") + unwrittenFiles[i];
  }
  return text;
}

// Sets up the project `projectPath` names and does `work` on it. Memory that
// runs out on the way ends the run like any other error; every file of the
// project is closed and every hidden new file removed as it unwinds.
Step processProject(RunInterface& ui, const AnalysisSettings& settings, const std::string& projectPath,
                    const BatchWork& work, ProjectSet& project) {
  try {
    Step step = setUpProject(ui, settings, projectPath, project, work.projectAccess, work.resultFiles != nullptr);
    if (step == Step::goOn) {
      ui.setProgress(30);
      step = work.perProject(ui, settings, project);
    }
    return step;
  } catch (const std::bad_alloc&) {
    project = ProjectSet{};  // its memory is given back before the notice
    return failWith(ui, "Not enough memory to process project " + messageExcerpt(projectPath, listLineQuoteLimit));
  }
}

// Whether the file at `path` begins with the project identification text.
bool isProjectFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return hasIdentificationText(file);
}

// Runs the batch once the options are known: one set-up and the work of
// `work` per list line.
RunOutcome analyseList(RunInterface& ui, const AnalysisSettings& settings, const std::string& listPath,
                       int lineCount, const BatchWork& work) {
  const bool projectAsList = work.projectFileAsList && isProjectFile(listPath);
  std::ifstream list;
  if (projectAsList) {
    lineCount = 1;
  } else {
    list.open(listPath);
  }
  const std::string folder =
      ui.namesFromListFolder() ? std::filesystem::path(listPath).parent_path().string() : std::string();
  std::vector<std::string> unwrittenFiles;
  for (int line = 0; line < lineCount; ++line) {
    const std::string projectPath = projectAsList ? listPath : nameFromFolder(folder, readProjectPath(list));
    ProjectSet project;
    project.baseFolder = folder;
    project.listOrigin = "line " + std::to_string(line + 1) + " of " + listPath;
    if (const Step step = processProject(ui, settings, projectPath, work, project); step != Step::goOn) {
      return outcomeOf(step);
    }
    if (work.resultFiles) {
      ui.projectDone(project.projectPath, work.resultFiles(project), project.records.header.resultsPresent);
    }
    unwrittenFiles.insert(unwrittenFiles.end(), project.unwrittenFiles.begin(), project.unwrittenFiles.end());
  }
  ui.showNotice(endNoticeText(work.finishedText, unwrittenFiles), "Finished");
  return unwrittenFiles.empty() ? RunOutcome::finished : RunOutcome::finishedWithMissingFiles;
}

}  // namespace

std::vector<std::string> analysisResultFiles(const ProjectSet& project) {
  std::vector<std::string> files;
  for (const char* extension : {".out", ".prb"}) {
    std::string path = project.companionPath(extension);
    if (std::ranges::find(project.unwrittenFiles, path) == project.unwrittenFiles.end()) {
      files.push_back(std::move(path));
    }
  }
  files.push_back(itemStatisticsFilePath(project));
  files.push_back(optionStatisticsFilePath(project));
  files.push_back(testStatisticsFilePath(project));
  return files;
}

BatchWork analysisWork() {
  BatchWork work;
  work.perProject = [](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
    return analyzeWithExtraResultFiles(ui, settings, project, {});
  };
  work.finishedText = "Analysis of data is finished";
  work.resultFiles = analysisResultFiles;
  return work;
}

RunOutcome runBatch(RunInterface& ui, AnalysisSettings& settings) { return runBatch(ui, settings, analysisWork()); }

RunOutcome runBatch(RunInterface& ui, AnalysisSettings& settings, const BatchWork& work) {
  // Every way out leaves the progress at 0.
  struct ProgressReset {
    RunInterface& ui;
    ~ProgressReset() { ui.setProgress(0); }
  } progressReset{ui};

  const auto list = chooseListFile(ui);
  if (!list) return RunOutcome::cancelled;
  ui.setProgress(0);

  const OptionsAnswer answer = ui.askOptions(defaultOptionTexts());
  if (answer.cancelled) return RunOutcome::cancelled;
  const AnalysisOptions options = convertOptions(answer);
  if (const std::string problem = checkOptions(options); !problem.empty()) {
    return outcomeOf(failWith(ui, problem));
  }
  settings.options = options;
  settings.normalDisplayValues =
      buildDisplayGrid(options.lowerLimit, options.upperLimit, options.requestedDisplayCount);
  try {
    return analyseList(ui, settings, list->first, list->second, work);
  } catch (const std::bad_alloc&) {
    // Outside a project only the list file's lines take memory.
    return outcomeOf(
        failWith(ui, "Not enough memory to read list file " + messageExcerpt(list->first, listLineQuoteLimit)));
  }
}

}  // namespace marlowen
