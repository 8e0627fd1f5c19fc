/*
 * Pins the exact wording of the notices, so a text changed in problem_texts.cc has to be changed
 * here too. A table of problems, indexes and expected sentences runs through projectProblemText,
 * and two direct calls cover dataProblemText.
 */
#include "project/problem_texts.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(ProblemTexts, EveryRefusedProjectHasItsNotice) {
  struct Case {
    ProjectProblem problem;
    int index;
    const char* text;
  };
  // Indexes count from 0, so 1 must come out as "Item 2" and 4 as "Item 5". The unreadable item
  // and option rows carry 3 and 9 to show that those notices leave the index out.
  const Case cases[] = {
      {ProjectProblem::notProjectFile, 0, "File is not a .qv file"},
      {ProjectProblem::cannotOpen, 0, "Unable to open file in QVScale::fileget"},
      {ProjectProblem::headerUnreadable, 0, "Unable to open file in QVScale::fileget"},
      {ProjectProblem::negativeSubjectCount, 0, "Number of examinees in the project header is negative"},
      {ProjectProblem::negativeItemCount, 0, "Number of items in the project header is negative"},
      {ProjectProblem::negativeOptionTotal, 0, "Number of options in the project header is negative"},
      {ProjectProblem::displayCountOutOfRange, 0,
       "Number of display values in the project header is not between 1 and 101"},
      {ProjectProblem::itemUnreadable, 3, "Unable to open inpfile in QVItems::fileget"},
      {ProjectProblem::negativeOptionCount, 1, "Item 2 has a negative number of options"},
      {ProjectProblem::tooManyOptions, 0, "Item 1 has more than 20 options"},
      {ProjectProblem::keyNotAnOption, 4, "Item 5 has a right answer that is not one of its options"},
      {ProjectProblem::optionTotalMismatch, 0,
       "Number of options in the project header differs from the sum over its items"},
      {ProjectProblem::optionUnreadable, 9, "Unable to open inpfile in QVOptions::fileget"},
  };
  for (const Case& c : cases) {
    // The record status stays ok in every row, because the text does not depend on it.
    EXPECT_EQ(projectProblemText({c.problem, RecordStatus::ok, c.index}), c.text);
  }
}

TEST(ProblemTexts, DataFiles) {
  EXPECT_EQ(dataProblemText(DataStatus::tooShort, "a.exo"),
            "Data file a.exo holds fewer answers than the project header says");
  // Any status but tooShort gets this general sentence.
  EXPECT_EQ(dataProblemText(DataStatus::cannotOpen, "a.exo"), "Unable to read file a.exo");
}

}  // namespace
}  // namespace marlowen
