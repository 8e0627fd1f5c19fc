/*
 * Fills an Analysis from two sources, answers in memory or a project file, and both pass through
 * the same project records, so storedResults reads either one alike. analyse prepares the records,
 * runs the analysis, stores its results in them and reads them back; readProject starts from
 * records already holding results. Values that the records lack are then added, straight from the
 * computation or derived from the stored curves. Each function builds a local Analysis and assigns
 * it to the caller's last, so a refusal changes nothing there.
 */
#include "marlowen/analysis.h"

#include <algorithm>

#include "analysis/analysis_options.h"
#include "analysis/kernel_analysis.h"
#include "analysis/results_records.h"
#include "analysis/stored_analysis.h"
#include "library/item_analysis_of.h"
#include "library/item_records.h"
#include "library/prepared_answers.h"
#include "library/stored_results.h"
#include "project/problem_texts.h"
#include "project/project_items.h"

namespace marlowen::library {
namespace {

Status refused(std::string message) { return {false, std::move(message)}; }

// Writes the three parameters at 3 * item, so item 2 fills places 6 to 8. The vector must already
// have its full size, since nothing here grows it.
void setLogistic3(std::size_t item, const std::array<float, 3>& parameters, Results& results) {
  std::copy(parameters.begin(), parameters.end(), results.logistic3.begin() + static_cast<std::ptrdiff_t>(3 * item));
}

}  // namespace

Status analyse(const Answers& answers, const std::vector<Item>& items, const Options& options,
               Analysis& analysis) {
  PreparedAnswers prepared;
  // An empty text means success; any other text is the refusal's message.
  if (std::string problem = prepareAnswers(answers, items, options, prepared); !problem.empty()) {
    return refused(std::move(problem));
  }
  Ranking ranking;
  ranking.testScores = prepared.scores;
  ranking.answersFingerprint = answersFingerprint(answers);

  const ProjectItems view(prepared.records.items, prepared.records.options);
  ProjectAnalysis computed;
  // The item analysis is gathered in the analysis's own pass over the answers.
  const AnalysisOutcome outcome =
      analyseProjectAnswers(view, prepared.scores, prepared.options, prepared.grid, responsesOf(answers), answersName,
                            {}, computed, ItemAnalysisRequest{prepared.options.inputScores, {}});
  if (outcome.end != AnalysisOutcome::End::complete) return refused(outcome.message);

  // The results go through the records exactly as the batch run stores them.
  const ProjectResults& results = computed.results;
  // Must come before storedResults below, which reads these records and not `results`.
  storeResults(AnalysisSettings{prepared.options, prepared.grid}, results, prepared.records);
  prepared.records.header.resultsPresent = true;

  Analysis done;
  done.examinees = answers.examinees;
  done.items = items;
  done.monotoneCurves = options.monotone;
  // Replaces the whole Results, so the fields set one by one below have to follow it.
  done.results = storedResults(prepared.records);
  done.results.expectedSlope = results.expectedTotal.slope;
  done.results.monotone = results.expectedTotal.monotone;
  done.results.expectedMean = results.moments.mean;
  done.results.expectedStandardDeviation = results.moments.standardDeviation;
  done.results.logistic3.assign(3 * items.size(), 0.0f);
  for (std::size_t i = 0; i < items.size(); ++i) setLogistic3(i, results.fits.logistic3[i], done.results);

  // The item analysis exists to be dereferenced because the call above passed an
  // ItemAnalysisRequest and ended complete.
  setItemAnalysis(*computed.itemAnalysis, view, done);

  // Inverts scoreOrder, which lists examinee indexes from the lowest score up, into a rank per
  // examinee: an order of 2, 0, 1 gives ranks 2, 3, 1.
  ranking.rank.assign(answers.examinees, 0);
  for (std::size_t r = 0; r < computed.scoreOrder.size(); ++r) {
    ranking.rank[static_cast<std::size_t>(computed.scoreOrder[r])] = static_cast<std::int32_t>(r + 1);
  }
  ranking.normalScores = std::move(computed.normalScores);
  done.ranking = std::move(ranking);
  analysis = std::move(done);
  return {};
}

Status readProject(const std::string& path, Analysis& analysis) {
  ProjectRecords records;
  const ProjectRead read = marlowen::readProject(path, ProjectAccess::readOnly, records);
  if (!read.ok()) return refused(projectProblemText(read) + ": " + path);
  if (!records.header.resultsPresent) return refused("Project file " + path + " holds no results");
  const QVScale& header = records.header;
  if (header.displayCount < 3) {
    return refused("Project file " + path + " holds results on fewer than 3 display values");
  }

  Analysis done;
  // Cuts the trailing blanks of the title. For an all-blank title find_last_not_of gives npos, and
  // adding 1 wraps to 0, which leaves an empty text.
  done.title = header.titleLine1.substr(0, header.titleLine1.find_last_not_of(' ') + 1);
  done.subtitle = header.titleLine2.substr(0, header.titleLine2.find_last_not_of(' ') + 1);
  done.examinees = static_cast<std::size_t>(header.subjectCount);
  done.items = itemsOf(records);
  done.results = storedResults(records);

  // What the file does not store follows from what it stores, as the
  // analysis computed it.
  const StoredResults stored = storedResultsOf(records);
  done.results.expectedSlope = stored.expectedSlope;
  done.results.monotone = stored.monotone;
  done.results.expectedMean = stored.moments.mean;
  done.results.expectedStandardDeviation = stored.moments.standardDeviation;
  // Zeros come first because an item without stored parameters is skipped below and keeps 0, 0, 0.
  done.results.logistic3.assign(3 * records.items.size(), 0.0f);
  for (std::size_t i = 0; i < stored.logistics.size(); ++i) {
    if (stored.logistics[i]) setLogistic3(i, *stored.logistics[i], done.results);
  }
  analysis = std::move(done);
  return {};
}

}  // namespace marlowen::library
