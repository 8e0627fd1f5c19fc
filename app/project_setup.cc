#include "app/project_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>

#include "analysis/scoring_problem.h"
#include "app/retry_open.h"
#include "project/file_set.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "project/score_file.h"
#include "project/score_limits.h"
#include "project/system_cause.h"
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

Step obtainScores(RunInterface& ui, const AnalysisSettings& settings, const ResponseFile& responses,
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

// Why the project file does not open as `access` needs it: an errno value,
// 0 when it opens after all.
int openCause(const std::string& path, ProjectAccess access) {
  const int descriptor = ::open(path.c_str(), (access == ProjectAccess::readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (descriptor < 0) return errno;
  ::close(descriptor);
  return 0;
}

}  // namespace

Step setUpProject(RunInterface& ui, const AnalysisSettings& settings, const std::string& projectPath,
                  ProjectSet& project, ProjectAccess access, bool writesBeside) {
  const std::optional<std::string> opened =
      openWithRetry(ui, projectPath, "Input file error", MessageIcon::information, project.listOrigin);
  if (!opened) return Step::cancelled;
  project.projectPath = *opened;
  ui.showProjectPath(project.projectPath);
  if (access == ProjectAccess::readWrite || writesBeside) {
    // A lock that cannot be taken (a link or a folder at its name, a folder
    // the run may not write) refuses the run: going on without it would let
    // another run mix its files with this one's.
    project.lock = std::make_shared<const ProjectLock>(project.projectPath);
    if (project.lock->taken() != LockTaken::held) return failWith(ui, project.lock->refusal(project.projectPath));
    // A run killed while it put its files in place left the earlier ones
    // under second names: they are put back before the project is read.
    mendInterruptedFileSet(fileSetJournalOf(project.projectPath));
  }

  const ProjectRead read = readProject(project.projectPath, access, project.records);
  if (read.problem == ProjectProblem::cannotOpen) {
    // The notice names the file and the system's cause below its own text
    // (a project the user may read but not write, for one).
    return failWith(ui, projectProblemText(read) + "\n" +
                            fileCauseLine(project.projectPath, openCause(project.projectPath, access)));
  }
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
