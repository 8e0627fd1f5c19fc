/*
 * Writes a project's examinee file into a file set that this code fills but does not commit. The
 * ids are read first, into an object the caller keeps and later hands to the writing step with the
 * finished analysis. That step passes each trait to the file as it is estimated, so the estimates
 * are not gathered here first.
 */
#include "app/examinee_file_run.h"

#include <cerrno>

#include "app/project_setup.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "project/system_cause.h"
#include "result_files/examinee_file.h"
#include "stats/trait_estimate.h"

namespace marlowen {

std::string examineeFilePath(const ProjectSet& project) { return project.companionPath("-examinees.csv"); }

Step readProjectExamineeIds(RunInterface& ui, const ProjectSet& project, ExamineeIds& ids) {
  // Ids that do not fit the data would join results to the wrong examinees.
  const std::string path = examineeIdsPath(project.companionPath(""));
  // The score count is the number of examinees the ids have to fit. Only a refused file stops the
  // run; an absent one goes on.
  ids = readExamineeIds(path, project.scores.size());
  if (ids.status == CompanionStatus::refused) return failWith(ui, "Unable to use file " + path + ": it " + ids.problem);
  return Step::goOn;
}

Step writeExamineeScores(RunInterface& ui, const AnalysisSettings& settings, const ProjectSet& project,
                         std::span<const float> testScores, const AnalysedProject& analysed,
                         const ExamineeIds& ids, TraitMethod method, FileSet& set) {
  const ProjectItems items(project.records.items, project.records.options);
  const std::string path = examineeFilePath(project);
  const ExamineeRanking ranking{testScores, analysed.scoreOrder, analysed.normalScores};
  AtomicFile* target = set.start(path, /*startFromTarget=*/false);
  if (target == nullptr) return failWith(ui, "Unable to write file " + path + "\n" + set.failure());
  // Ids that were not read go in as a null pointer.
  ExamineeFile file(*target, ranking, ids.status == CompanionStatus::read ? &ids : nullptr, method);
  const DataStatus data =
      estimateExamineeTraits(projectResponses(ui, project), items, analysed.smoothed, settings.normalDisplayValues,
                             [&file](std::uint64_t examinee, const ExamineeTrait& trait) { file.add(examinee, trait); },
                             method);
  if (data != DataStatus::ok) return failWith(ui, dataProblemText(data, project.dataPath));
  // Cleared so that an errno left from reading the data cannot pass for the cause of a failed
  // finish.
  errno = 0;
  if (!file.finish() && !set.check(target)) return failWith(ui, "Unable to write file " + path + "\n" + set.failure());
  return Step::goOn;
}

}  // namespace marlowen
