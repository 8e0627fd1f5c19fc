/*
 * Turns a project's option curves into its reported results and writes them to two files. The
 * arc-length scale comes first, then the item fits, then the test information on two scales, each
 * kept in the project's records. The ".out" file is written from the test functions passed in, the
 * ".prb" file from the records, so the records must be filled before that last write. Any step
 * other than goOn ends the work at once, and what was stored by then stays in the records.
 */
#include "app/report_project.h"

#include "curves/arc_length.h"
#include "curves/logistic_quadratic.h"
#include "curves/test_information.h"
#include "curves/three_parameter_logistic.h"
#include "reports/quantile_file.h"
#include "reports/result_file.h"

namespace marlowen {
namespace {

// Asks whether to go on without the result file `path`, which could not be
// written.
bool goOnWithoutFile(RunInterface& ui, const std::string& path) {
  return ui.askYesNo("Unable to write file " + path + ", do you want to continue?",
                     "Result File Check");
}

Step fitItems(RunInterface& ui, const TestFunctions& functions, ProjectSet& project) {
  const std::vector<float>& grid = project.normalDisplayValues;
  // Sized for the largest option count an item may have, so that one buffer serves every item
  // without being allocated again.
  std::vector<int> work(static_cast<std::size_t>(RunSettings::maxOptionsPerItem) * grid.size());
  // The options of all items lie one after another in project.options, and this is where the
  // current item's begin. Items with 4, 5 and 3 options start at 0, 4 and 9.
  int firstOption = 0;
  for (int i = 0; i < static_cast<int>(project.items.size()); ++i) {
    const QVItems& item = project.items[i];
    if (!fitLogisticQuadratic(item.itemType, item.optionCount, firstOption, item.keyOption, work,
                              project.options, grid, 0, 0.0f, 1.0f)) {
      return failWith(ui, "Unable to compute logistic-quadratic pars. in std. norm. case");
    }
    // The same curves are fitted again over the expected scores, with the mean and standard
    // deviation of that scale in place of the 0 and 1 used above.
    if (!fitLogisticQuadratic(item.itemType, item.optionCount, firstOption, item.keyOption, work,
                              project.options, functions.expectedScoreValues, 3,
                              functions.expectedMean, functions.expectedSD)) {
      return failWith(ui, "Unable to compute logistic-quadratic pars. in exp. score case");
    }
    // Only multiple-choice items get this third fit, and only over the standard-normal grid.
    if (item.isMultipleChoice()) {
      fitThreeParameterLogistic(i, project.items, project.options, grid);
    }
    // Must advance for every item, whatever its type, or all later items would be fitted to the
    // wrong options.
    firstOption += item.optionCount;
  }
  return Step::goOn;
}

}  // namespace

Step reportProject(RunInterface& ui, const TestFunctions& functions, ProjectSet& project) {
  QVScale& header = project.header;
  const std::vector<float>& grid = project.normalDisplayValues;
  const std::size_t d = grid.size();

  std::vector<float> arcPoints(d);
  std::vector<float> arcDensity(d);
  computeArcLength(project.itemOptionCounts, project.options, grid, arcPoints, arcDensity,
                   header.arcLengthReference);
  std::copy(arcPoints.begin(), arcPoints.end(), header.arcLengthPoints.begin());
  std::copy(arcDensity.begin(), arcDensity.end(), header.arcLengthDensity.begin());

  ui.setProgress(70);
  // A failed fit has already gone through failWith, so its step is passed up without another
  // notice.
  if (Step step = fitItems(ui, functions, project); step != Step::goOn) return step;
  ui.keepResponsive();

  std::vector<float> information(d);
  computeTestInformation(project.itemOptionCounts, project.options, information, grid, 0);
  std::copy(information.begin(), information.end(), header.testInformation.begin());
  computeTestInformation(project.itemOptionCounts, project.options, information,
                         functions.expectedScoreValues, 3);
  // The second half of the array: with 51 display values, the standard-normal information fills
  // positions 0 to 50 and the expected-score information 51 to 101.
  std::copy(information.begin(), information.end(), header.testInformation.begin() + d);

  ui.setProgress(80);
  const std::string quantilePath = project.companionPath(".out");
  switch (writeQuantileFile(grid, functions.expectedTotal, functions.totalVariance,
                            functions.expectedSlope, quantilePath)) {
    case QuantileFileResult::written:
      break;
    case QuantileFileResult::negativeVariance:
      if (!ui.askYesNo("Standard error of expected score function negative, do you want to continue?",
                       "Negative Variance Check")) {
        return Step::cancelled;
      }
      break;
    case QuantileFileResult::cannotWrite:
      if (!goOnWithoutFile(ui, quantilePath)) return Step::cancelled;
      break;
  }

  const std::string resultPath = project.companionPath(".prb");
  const QVScale headerCopy = header;
  // The question is asked only when the write fails; a Yes makes the whole condition false and the
  // project goes on.
  if (!writeResultFile(headerCopy, project.items, project.options, static_cast<int>(d), resultPath) &&
      !goOnWithoutFile(ui, resultPath)) {
    return Step::cancelled;
  }
  return Step::goOn;
}

}  // namespace marlowen
