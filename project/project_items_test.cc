/*
 * Checks that the shared view gives each item its own stretch of the project's options and refers
 * to the records instead of copying them.
 */
#include "project/project_items.h"

#include <gtest/gtest.h>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

TEST(ProjectItems, EachItemSeesItsOwnOptionsAndWhereTheyStart) {
  testing::ItemRecords t;
  // The middle item has no options, so the third must start at the same index, 4, and the total is
  // 4 + 0 + 3 = 7.
  t.addMultipleChoice("abcd", 2).add('S', 0, "", {}).add('S', 0, "xyz", {0, 1, 2});
  const ProjectItems items = t.view();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.optionTotal(), 7u);

  EXPECT_TRUE(items[0].multipleChoice());
  EXPECT_EQ(items[0].key(), 2);
  EXPECT_EQ(items[0].optionCount(), 4);
  EXPECT_EQ(items[0].options[2].code, 'c');
  EXPECT_EQ(items[1].optionCount(), 0);
  EXPECT_EQ(items[1].firstOption, 4u);
  EXPECT_FALSE(items[2].multipleChoice());
  EXPECT_EQ(items[2].firstOption, 4u);
  EXPECT_EQ(&items[2].options[0], &t.options[4]);  // a view, not a copy
  EXPECT_FLOAT_EQ(items[2].options[2].weight, 2.0f);
}

}  // namespace
}  // namespace marlowen
