#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marlowen {

// The fewest examinees a group may have to be compared: below it a group's
// curves rest on too few examinees per display value to say anything.
inline constexpr std::size_t minimumGroupSize = 50;

// Which group each examinee belongs to.
struct GroupAssignment {
  std::vector<std::string> names;      // every group, in byte order of the names
  std::vector<std::size_t> sizes;      // examinees per group
  std::vector<std::int32_t> groupOf;   // per examinee, in data order: index into names, or noGroup
  std::vector<std::string> values;     // per group, the value its label stands for; empty: none
  static constexpr std::int32_t noGroup = -1;
};

// A group file as read: the groups, or why they cannot be compared (a text
// that follows the file's name in a message).
struct GroupReading {
  GroupAssignment groups;
  std::string problem;
};

// Reads the groups of `examinees` examinees from the records of a group file
// (as readCompanionRecords gives them): a header row, then one row per
// examinee in data order whose last cell is the examinee's group; an empty
// cell puts the examinee in no group. When the header row is exactly
// "examinee,group" or "examinee,group,value" (the import's group file, the
// latter where value labels name the groups), each row's first cell must be
// the examinee's number, from 1, and its second is the group; a value cell
// gives the value the group's label stands for. Refuses a file with another number of rows,
// fewer than two groups or a group of fewer than minimumGroupSize examinees.
GroupReading readGroups(const std::vector<std::vector<std::string>>& records, std::size_t examinees);

// The reference group: the one named `name`, or else the one whose value
// `name` is, or without a name the largest (the first in name order among
// equals); nullopt when no group has `name`.
std::optional<int> referenceGroup(const GroupAssignment& groups, const std::optional<std::string>& name);

// The groups as a message lists them: "\"Female\" (1), \"Male\" (2)", each
// name in double quotes with its value, where it has one, in brackets.
std::string groupList(const GroupAssignment& groups);

}  // namespace marlowen
