/*
 * Tests the reading of group files on record tables built in memory, and the reference lookup and
 * group list on what was read. Several sizes sit at or next to the floor of 50 examinees, and the
 * messages are compared word for word, so changing the floor or the wording means changing these
 * cases too.
 */
#include "groups/group_assignment.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

using Records = std::vector<std::vector<std::string>>;

// A group file's records: `header`, then the groups of `counts` examinees
// per name, name after name, each row `numbered` with its examinee.
Records groupFile(std::vector<std::string> header, const std::vector<std::pair<std::string, int>>& counts,
                  bool numbered) {
  Records records{std::move(header)};
  for (const auto& [name, count] : counts) {
    for (int k = 0; k < count; ++k) {
      // The header is already in the table, so its size before the push is the next examinee's
      // number, starting from 1.
      const std::string number = std::to_string(records.size());
      records.push_back(numbered ? std::vector<std::string>{number, name} : std::vector<std::string>{name});
    }
  }
  return records;
}

TEST(ReadGroups, GroupsAreSortedByNameAndEmptyTextsBelongToNoGroup) {
  const Records records = groupFile({"examinee", "group"}, {{"m", 60}, {"", 3}, {"f", 50}}, true);
  // The 3 examinees without a group still count toward the total: 60 + 3 + 50 = 113.
  const GroupReading reading = readGroups(records, 113);
  ASSERT_EQ(reading.problem, "");
  EXPECT_EQ(reading.groups.names, (std::vector<std::string>{"f", "m"}));
  EXPECT_EQ(reading.groups.sizes, (std::vector<std::size_t>{50, 60}));
  // The rows run m, empty, f: entry 0 is the first m, entry 60 the first without a group and entry
  // 112 the last f. Group m has index 1 although it comes first in the file.
  EXPECT_EQ(reading.groups.groupOf[0], 1);
  EXPECT_EQ(reading.groups.groupOf[60], GroupAssignment::noGroup);
  EXPECT_EQ(reading.groups.groupOf[112], 0);
  EXPECT_EQ(referenceGroup(reading.groups, std::nullopt), 1);
  EXPECT_EQ(referenceGroup(reading.groups, "f"), 0);
  EXPECT_EQ(referenceGroup(reading.groups, "x"), std::nullopt);
}

// The import's file for labelled groups: the label names the group, and the
// reference may be given by the label or by the value.
TEST(ReadGroups, LabelledGroupsAreNamedByTheirLabelsAndFoundByEither) {
  Records records{{"examinee", "group", "value"}};
  for (int e = 0; e < 110; ++e) {
    const bool female = e % 2 == 0;
    // Even e gives 55 rows of Female and odd e 54 of Male, since the last row has an empty label;
    // both stay above the floor. That last row keeps its value cell, which must not create a
    // group.
    records.push_back({std::to_string(e + 1), e == 109 ? "" : female ? "Female" : "Male", female ? "2" : "1"});
  }
  const GroupReading reading = readGroups(records, 110);
  ASSERT_EQ(reading.problem, "");
  EXPECT_EQ(reading.groups.names, (std::vector<std::string>{"Female", "Male"}));
  EXPECT_EQ(reading.groups.values, (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(reading.groups.groupOf[109], GroupAssignment::noGroup);
  EXPECT_EQ(referenceGroup(reading.groups, "Male"), 1);
  EXPECT_EQ(referenceGroup(reading.groups, "2"), 0);
  EXPECT_EQ(referenceGroup(reading.groups, "3"), std::nullopt);
  EXPECT_EQ(groupList(reading.groups), "\"Female\" (2), \"Male\" (1)");
  records[5].pop_back();
  EXPECT_EQ(readGroups(records, 110).problem, "line 6 is not examinee 5 and a group");
}

TEST(ReadGroups, RefusesFilesThatCannotBeCompared) {
  struct Case {
    const char* what;
    Records records;
    std::size_t examinees;
    std::string problem;
  };
  // Each case passes the checks that come before the one it is meant to fail, because the first
  // problem found ends the reading.
  const Case cases[] = {
      {"no header", {}, 0, "is empty"},
      {"a row short", groupFile({"school"}, {{"a", 50}, {"b", 50}}, false), 101,
       "holds 100 examinees; the project has 101"},
      {"one group", groupFile({"school"}, {{"a", 100}, {"", 5}}, false), 105,
       "names 1 group; comparing groups needs at least 2"},
      {"nobody in a group", groupFile({"school"}, {{"", 5}}, false), 5,
       "names 0 groups; comparing groups needs at least 2"},
      {"a single examinee", groupFile({"school"}, {{"a", 100}, {"b", 1}}, false), 101,
       "gives group \"b\" 1 examinee; every group needs at least 50"},
      {"one below the least", groupFile({"school"}, {{"a", 49}, {"b", 100}}, false), 149,
       "gives group \"a\" 49 examinees; every group needs at least 50"},
      {"numbers out of order", [] {
         Records r = groupFile({"examinee", "group"}, {{"a", 50}, {"b", 50}}, true);
         std::swap(r[3], r[4]);
         return r;
       }(), 100, "line 4 is not examinee 3 and a group"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readGroups(c.records, c.examinees).problem, c.problem) << c.what;
  }
}

TEST(ReadGroups, TheLastCellIsTheGroupWhateverTheOtherColumns) {
  // With no counts given, the helper returns the header row alone.
  const Records records = groupFile({"id", "language"}, {}, false);
  Records rows = records;
  // First cells such as x0 are no examinee numbers, and they pass because this header does not
  // turn the number check on. Each language gets 50 examinees, just enough.
  for (int e = 0; e < 100; ++e) rows.push_back({"x" + std::to_string(e), e % 2 ? "de" : "fr"});
  const GroupReading reading = readGroups(rows, 100);
  ASSERT_EQ(reading.problem, "");
  EXPECT_EQ(reading.groups.names, (std::vector<std::string>{"de", "fr"}));
  // Equal sizes: the first in name order is the reference.
  EXPECT_EQ(referenceGroup(reading.groups, std::nullopt), 0);
}

}  // namespace
}  // namespace marlowen
