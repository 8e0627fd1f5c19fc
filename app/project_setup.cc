#include "app/project_setup.h"

#include <cstdint>
#include <limits>
#include <new>

#include "app/retry_open.h"
#include "app/scoring_problem.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "project/score_file.h"
#include "project/score_limits.h"
#include "stats/scoring.h"

namespace marlowen {
namespace {

// A bound on the bytes a run holds per examinee at its peak: the score as
// given, its tie-broken copy, the rank order, the normal score, the sort's
// entry and the display bin.
constexpr std::uint64_t runBytesPerExaminee = 32;

// Whether `bytes` can be had in one block now. The block is asked for and
// given back untouched, which costs no more than the asking: a size beyond
// the address space the process may use, or beyond what the system will
// promise, is refused at once instead of after hours of work.
bool memoryAvailable(std::uint64_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max()) return false;
  void* const volatile block = ::operator new(static_cast<std::size_t>(bytes), std::nothrow);
  ::operator delete(block);
  return block != nullptr;
}

Step obtainScores(RunInterface& ui, const RunSettings& settings, const ResponseFile& responses,
                  ProjectSet& project) {
  if (!settings.options.inputScores) {
    const ProjectItems items(project.records.items, project.records.options);
    const ScoringResult result = scoreDataFile(responses, items, project.scores);
    if (result != ScoringResult::varied) return failWith(ui, scoringProblemText(result, project.dataPath));
    return Step::goOn;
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
      openWithRetry(ui, projectPath, "Input file error", MessageIcon::information, project.listOrigin);
  if (!opened) return Step::cancelled;
  project.projectPath = *opened;
  ui.showProjectPath(project.projectPath);
  if (access == ProjectAccess::readWrite) {
    // Where no lock file can be made (a read-only folder) the run goes on
    // as it always did, and the write-back reports the folder.
    project.lock = std::make_shared<const FileLock>(lockFileOf(project.projectPath));
    if (project.lock->taken() == LockTaken::heldElsewhere) {
      return failWith(ui, "Project file " + project.projectPath + " is in use by another run");
    }
  }

  const ProjectRead read = readProject(project.projectPath, access, project.records);
  if (!read.ok()) return failWith(ui, projectProblemText(read));
  ui.setProgress(10);

  const std::optional<std::string> data =
      openWithRetry(ui, project.companionPath(".exo"), "Data file error", MessageIcon::stop);
  if (!data) return Step::cancelled;
  project.dataPath = *data;
  const ResponseFile responses = projectResponses(ui, project);
  if (responses.knownTooShort()) {
    return failWith(ui, dataProblemText(DataStatus::tooShort, project.dataPath));
  }
  const QVScale& header = project.records.header;
  const auto examinees = static_cast<std::uint64_t>(header.subjectCount);
  if (!memoryAvailable(examinees * runBytesPerExaminee)) {
    return failWith(ui, "Not enough memory to process " + std::to_string(examinees) + " examinees (about " +
                            std::to_string((examinees * runBytesPerExaminee >> 20) + 1) + " MB)");
  }
  project.scores.assign(static_cast<std::size_t>(examinees), 0.0f);
  return obtainScores(ui, settings, responses, project);
}

ResponseFile projectResponses(RunInterface& ui, const ProjectSet& project) {
  const QVScale& header = project.records.header;
  return ResponseFile(project.dataPath, static_cast<std::uint64_t>(header.subjectCount),
                      static_cast<std::uint64_t>(header.itemCount), [&ui] { ui.keepResponsive(); });
}

}  // namespace marlowen
