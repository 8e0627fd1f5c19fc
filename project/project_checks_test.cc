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
  EXPECT_EQ(checkHeaderCounts(header(10, 2, 4, 51)), "");
  EXPECT_EQ(checkHeaderCounts(header(0, 0, 0, 1)), "");
  EXPECT_EQ(checkHeaderCounts(header(0, 0, 0, 101)), "");
  EXPECT_EQ(checkHeaderCounts(header(-1, 2, 4, 51)), "Number of examinees in the project header is negative");
  EXPECT_EQ(checkHeaderCounts(header(10, -2, 4, 51)), "Number of items in the project header is negative");
  EXPECT_EQ(checkHeaderCounts(header(10, 2, -4, 51)), "Number of options in the project header is negative");
  for (std::int32_t display : {0, 102, -3}) {
    EXPECT_EQ(checkHeaderCounts(header(10, 2, 4, display)),
              "Number of display values in the project header is not between 1 and 101");
  }
}

TEST(ProjectChecks, Items) {
  QVItems item;
  item.optionCount = 3;
  item.keyOption = 2;
  EXPECT_EQ(checkItem(item, 0), "");
  item.keyOption = 3;
  EXPECT_EQ(checkItem(item, 4), "Item 5 has a right answer that is not one of its options");
  item.keyOption = -1;
  EXPECT_EQ(checkItem(item, 0), "Item 1 has a right answer that is not one of its options");
  item.itemType = 'S';  // a scale item has no right answer to check
  EXPECT_EQ(checkItem(item, 0), "");
  item.optionCount = 21;
  EXPECT_EQ(checkItem(item, 1), "Item 2 has more than 20 options");
  item.optionCount = -1;
  EXPECT_EQ(checkItem(item, 1), "Item 2 has a negative number of options");
  item.optionCount = 0;
  EXPECT_EQ(checkItem(item, 1), "");
  item.itemType = 'M';  // a multiple-choice item without options has no right answer
  EXPECT_EQ(checkItem(item, 1), "Item 2 has a right answer that is not one of its options");
}

TEST(ProjectChecks, OptionTotal) {
  std::vector<QVItems> items(2);
  items[0].optionCount = 3;
  items[1].optionCount = 4;
  EXPECT_EQ(checkOptionTotal(header(1, 2, 7, 51), items), "");
  EXPECT_EQ(checkOptionTotal(header(1, 2, 8, 51), items),
            "Number of options in the project header differs from the sum over its items");
}

}  // namespace
}  // namespace marlowen
