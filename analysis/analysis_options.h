#pragma once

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

}  // namespace marlowen
