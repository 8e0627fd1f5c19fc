/*
 * Compares groups of examinees on the items of an analysis and returns the result as three tables:
 * items, curves and options. The answers are matched to the analysis first, then the group list is
 * read and its reference group chosen. The comparison reuses the analysis's test scores, display
 * values and smoothing, so the groups are set against the same scale. The tables are built last,
 * from the comparison and the items' labels.
 */
#include <algorithm>
#include <optional>

#include "analysis/group_analysis.h"
#include "analysis/group_columns.h"
#include "library/public_tables.h"
#include "analysis/item_names.h"
#include "library/item_records.h"
#include "library/prepared_answers.h"
#include "marlowen/analysis.h"
#include "marlowen/result_tables.h"
#include "project/problem_texts.h"
#include "project/project_items.h"

namespace marlowen::library {

Status compareGroups(const Answers& answers, const Analysis& analysis, const std::vector<std::string>& groups,
                     const GroupComparisonRequest& request, std::vector<ResultTable>& tables) {
  const std::size_t examinees = analysis.ranking.testScores.size();
  // The test scores of the ranking give the number of examinees; without them there is nothing to
  // place the groups on.
  if (examinees == 0 || analysis.examinees != examinees) {
    return {false, "The analysis holds no examinees (it was read from a project file); analyse their answers first"};
  }
  if (answers.examinees != examinees || answersFingerprint(answers) != analysis.ranking.answersFingerprint) {
    return {false, "The answers are not those the analysis was made from, the same rows in the same order"};
  }
  // The groups as a group file holds them: a header, then each examinee's.
  std::vector<std::vector<std::string>> groupRows{{"group"}};
  // One row per examinee under the header: groups a, b, a make the rows group, a, b, a.
  for (const std::string& group : groups) groupRows.push_back({group});
  const GroupReading reading = readGroups(groupRows, examinees);
  // The reader's problem is worded to continue this sentence.
  if (!reading.problem.empty()) return {false, "The group list " + reading.problem};
  // An empty name is passed on as no name, which leaves the choice of reference to
  // `referenceGroup`.
  const std::optional<std::string> name =
      request.reference.empty() ? std::nullopt : std::optional<std::string>(request.reference);
  const std::optional<int> reference = referenceGroup(reading.groups, name);
  if (!reference) return {false, "The group list names no group \"" + request.reference + "\""};

  ProjectRecords records;
  const std::vector<float>& grid = analysis.results.normalValues;
  if (std::string problem = itemRecords(analysis.items, examinees, static_cast<int>(grid.size()), records);
      !problem.empty()) {
    return {false, std::move(problem)};
  }
  const ProjectItems items(records.items, records.options);
  // Whether curves are monotone is taken from the analysis, not from the request, so the groups
  // follow the setting of the curves they are compared with.
  const ComparisonSettings settings{*reference, request.replicates, request.seed, analysis.monotoneCurves};
  GroupComparison comparison;
  if (std::string problem =
          compareProjectGroupsOn(items, analysis.ranking.testScores, grid, analysis.results.smoothing,
                                 responsesOf(answers), reading.groups, settings, answersName, comparison);
      !problem.empty()) {
    return {false, std::move(problem)};
  }
  // The items by the names they were given, whole: a project file would cut
  // them to 8 characters, which is why the batch's tables can differ there.
  ShownLabels labels = shownLabels(items, nullptr);
  // Names and labels are both replaced, so that no table falls back on the shortened form.
  for (std::size_t i = 0; i < analysis.items.size() && i < labels.items.size(); ++i) {
    labels.names[i] = labels.items[i] = analysis.items[i].label;
  }
  // Assigned only after the last check, so a refusal leaves the caller's tables untouched.
  tables = {publicTable("items", groupItemsTable(labels, reading.groups, *reference, comparison)),
            publicTable("curves", groupCurvesTable(items, labels, reading.groups, grid, comparison)),
            publicTable("options", groupOptionsTable(items, labels, reading.groups, grid, comparison))};
  return {};
}

}  // namespace marlowen::library
