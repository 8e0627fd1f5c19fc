#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "marlowen/analysis.h"
#include "project/project_file.h"
#include "project/response_data.h"

namespace marlowen::library {

// How the answers are named in a message about them.
inline const std::string answersName = "the answers";

// Answers made ready for the steps of an analysis, as the batch run sets a
// project up: its records, the run's options and display grid, and every
// examinee's score.
struct PreparedAnswers {
  ProjectRecords records;
  AnalysisOptions options;
  std::vector<float> grid;
  std::vector<float> scores;  // by examinee, in data order
};

// The answers read in place, one record per examinee.
ResponseBytes responsesOf(const Answers& answers);

// Checks `answers`, `items` and `options` as the batch run checks a project
// and its options, then scores the answers (or takes the given scores).
// Returns the message of the first refusal, or an empty text.
std::string prepareAnswers(const Answers& answers, const std::vector<Item>& items, const Options& options,
                           PreparedAnswers& prepared);

}  // namespace marlowen::library
