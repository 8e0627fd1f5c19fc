#pragma once

#include <filesystem>

#include "project/project_file.h"
#include "report/item_report.h"

namespace marlowen {

// Where the report finds a project's companion file `extension` (".exo",
// ".abi"): the base name stored in the project as it is when that file
// exists there (a relative one taken from the current folder, as the batch
// run takes it), otherwise a relative base name taken from the folder of the
// project file `projectPath`.
std::filesystem::path reportCompanionPath(const ProjectRecords& records, const std::filesystem::path& projectPath,
                                          const char* extension);

// The item analysis of the analysed project `records`, read from
// `projectPath`: its response data read once to score every examinee as the
// analysis does (or, with `givenScores`, the scores of its score file), once
// more for the statistics (analyseItems, the rest score without the item's
// own unless the scores are given), then flagItems by `thresholds` over the
// stored curves.
// When the data or the scores cannot be read, or memory runs out, the report
// has no analysis and says why.
ItemReport loadItemReport(const ProjectRecords& records, const std::filesystem::path& projectPath, bool givenScores,
                          const FlagThresholds& thresholds);

}  // namespace marlowen
