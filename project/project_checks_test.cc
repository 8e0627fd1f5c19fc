/*
 * Tries the count checks at and just beyond their limits, using records built in memory rather
 * than project files. The header helper supplies the four counts, and the items are changed field
 * by field. The weight check is not exercised here.
 */
#include "project/project_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace marlowen {
namespace {

QVScale header(std::int32_t subjects, std::int32_t items, std::int32_t options, std::int32_t display) {
  QVScale h;
  h.subjectCount = subjects;
  h.itemCount = items;
  h.optionTotal = options;
  h.displayCount = display;
  return h;
}

TEST(ProjectChecks, HeaderCounts) {
  EXPECT_EQ(checkHeaderCounts(header(10, 2, 4, 51)), ProjectProblem::none);
  // Zero subjects, items and options pass, while the display count must be at least 1.
  EXPECT_EQ(checkHeaderCounts(header(0, 0, 0, 1)), ProjectProblem::none);
  EXPECT_EQ(checkHeaderCounts(header(0, 0, 0, 101)), ProjectProblem::none);
  EXPECT_EQ(checkHeaderCounts(header(-1, 2, 4, 51)), ProjectProblem::negativeSubjectCount);
  EXPECT_EQ(checkHeaderCounts(header(10, -2, 4, 51)), ProjectProblem::negativeItemCount);
  EXPECT_EQ(checkHeaderCounts(header(10, 2, -4, 51)), ProjectProblem::negativeOptionTotal);
  for (std::int32_t display : {0, 102, -3}) {
    EXPECT_EQ(checkHeaderCounts(header(10, 2, 4, display)), ProjectProblem::displayCountOutOfRange);
  }
}

// One item is changed step by step, so each expectation depends on the assignments before it. The
// refused keys 3 and -1 also rely on a new QVItems counting as multiple choice, since its type is
// not set until later.
TEST(ProjectChecks, Items) {
  QVItems item;
  item.optionCount = 3;
  item.keyOption = 2;
  EXPECT_EQ(checkItem(item), ProjectProblem::none);
  item.keyOption = 3;
  EXPECT_EQ(checkItem(item), ProjectProblem::keyNotAnOption);
  item.keyOption = -1;
  EXPECT_EQ(checkItem(item), ProjectProblem::keyNotAnOption);
  item.itemType = 'S';  // a scale item has no right answer to check
  EXPECT_EQ(checkItem(item), ProjectProblem::none);
  // The key is still -1 and the type still 'S', so the limits on the count hold for scale items
  // too.
  item.optionCount = 21;
  EXPECT_EQ(checkItem(item), ProjectProblem::tooManyOptions);
  item.optionCount = -1;
  EXPECT_EQ(checkItem(item), ProjectProblem::negativeOptionCount);
  item.optionCount = 0;
  EXPECT_EQ(checkItem(item), ProjectProblem::none);
  item.itemType = 'M';  // a multiple-choice item without options has no right answer
  EXPECT_EQ(checkItem(item), ProjectProblem::keyNotAnOption);
}

TEST(ProjectChecks, OptionTotal) {
  std::vector<QVItems> items(2);
  items[0].optionCount = 3;
  items[1].optionCount = 4;
  // 3 + 4 makes 7; a header that claims 8 is refused.
  EXPECT_EQ(checkOptionTotal(header(1, 2, 7, 51), items), ProjectProblem::none);
  EXPECT_EQ(checkOptionTotal(header(1, 2, 8, 51), items), ProjectProblem::optionTotalMismatch);
}

}  // namespace
}  // namespace marlowen
