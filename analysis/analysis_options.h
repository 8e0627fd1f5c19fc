#pragma once

#include <string>
#include <vector>

namespace marlowen {

// The options of one batch run, converted from the options dialog's texts.
// They are read once per run and apply to every project of the list.
struct AnalysisOptions {
  int requestedDisplayCount = 51;
  float smoothing = 0.5f;
  float lowerLimit = -2.5f;
  float upperLimit = 2.5f;
  bool inputScores = false;          // take the scores from the score file
  bool monotoneRightAnswer = false;  // make right-answer option curves non-decreasing
};

// The checked options and the standard-normal display grid that every
// project of a run is analysed on. The batch run fills it once the options
// are checked; the program keeps it from one run to the next.
struct AnalysisSettings {
  AnalysisOptions options;
  std::vector<float> normalDisplayValues;

  int displayCount() const { return static_cast<int>(normalDisplayValues.size()); }
};

// Checks `options` in order and returns the text of the first error notice,
// or an empty text when the run can go on.
std::string checkOptions(const AnalysisOptions& options);

}  // namespace marlowen
