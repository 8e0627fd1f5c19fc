/*
 * Turns the rows of a group file into a group index per examinee, and finds or lists groups by
 * name and value. Reading checks the rows, then the group sizes, and fills the groups only once
 * both pass, so a reading with a problem text holds no groups. The sorted map of sizes fixes the
 * order of the names, and the indexes per examinee refer to that order.
 */
#include "groups/group_assignment.h"

#include <algorithm>
#include <map>

namespace marlowen {

GroupReading readGroups(const std::vector<std::vector<std::string>>& records, std::size_t examinees) {
  GroupReading reading;
  std::string& problem = reading.problem;
  if (records.empty()) {
    problem = "is empty";
    return reading;
  }
  // The empty case has returned already, so this unsigned subtraction cannot wrap.
  if (records.size() - 1 != examinees) {
    problem = "holds " + std::to_string(records.size() - 1) + " examinees; the project has " +
              std::to_string(examinees);
    return reading;
  }
  const bool labelled = records[0] == std::vector<std::string>{"examinee", "group", "value"};
  const bool numbered = labelled || records[0] == std::vector<std::string>{"examinee", "group"};
  std::vector<const std::string*> texts(examinees);
  std::map<std::string, std::string> valueOf;
  for (std::size_t e = 0; e < examinees; ++e) {
    const std::vector<std::string>& row = records[e + 1];
    // Row 0 is the header, so examinee e + 1 stands on line e + 2. Under a recognized header the
    // width must match too, which guarantees that row[1] and row[2] exist below.
    if (row.empty() || (numbered && (row.size() != records[0].size() || row[0] != std::to_string(e + 1)))) {
      problem = "line " + std::to_string(e + 2) + " is not examinee " + std::to_string(e + 1) + " and a group";
      return reading;
    }
    texts[e] = labelled ? &row[1] : &row.back();
    // The first value seen for a label is kept; a different one in a later row is ignored.
    if (labelled && !row[1].empty()) valueOf.try_emplace(row[1], row[2]);
  }

  std::map<std::string, std::size_t> sizes;
  for (const std::string* text : texts) {
    if (!text->empty()) ++sizes[*text];
  }
  if (sizes.size() < 2) {
    problem = "names " + std::to_string(sizes.size()) + (sizes.size() == 1 ? " group" : " groups") +
              "; comparing groups needs at least 2";
    return reading;
  }
  for (const auto& [name, size] : sizes) {
    if (size < minimumGroupSize) {
      problem = "gives group \"" + name + "\" " + std::to_string(size) +
                (size == 1 ? " examinee" : " examinees") + "; every group needs at least " +
                std::to_string(minimumGroupSize);
      return reading;
    }
  }

  GroupAssignment& groups = reading.groups;
  std::map<std::string, std::int32_t> index;
  for (const auto& [name, size] : sizes) {
    index[name] = static_cast<std::int32_t>(groups.names.size());
    groups.names.push_back(name);
    groups.sizes.push_back(size);
    groups.values.push_back(valueOf.count(name) ? valueOf[name] : std::string());
  }
  groups.groupOf.reserve(examinees);
  for (const std::string* text : texts) {
    groups.groupOf.push_back(text->empty() ? GroupAssignment::noGroup : index[*text]);
  }
  return reading;
}

std::optional<int> referenceGroup(const GroupAssignment& groups, const std::optional<std::string>& name) {
  if (name) {
    // Names are searched before values, so a text that is one group's name and another's value
    // picks the group with that name.
    auto found = std::find(groups.names.begin(), groups.names.end(), *name);
    if (found != groups.names.end()) return static_cast<int>(found - groups.names.begin());
    found = std::find(groups.values.begin(), groups.values.end(), *name);
    // An empty value means that the group has none, so an empty text must not match it.
    if (name->empty() || found == groups.values.end()) return std::nullopt;
    return static_cast<int>(found - groups.values.begin());
  }
  if (groups.sizes.empty()) return std::nullopt;
  return static_cast<int>(std::max_element(groups.sizes.begin(), groups.sizes.end()) - groups.sizes.begin());
}

std::string groupList(const GroupAssignment& groups) {
  std::string list;
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    // The bounds check allows an assignment whose values were not filled, and a value equal to the
    // name is not repeated.
    const bool valued = g < groups.values.size() && !groups.values[g].empty() && groups.values[g] != groups.names[g];
    list += (list.empty() ? "\"" : ", \"") + groups.names[g] + "\"" + (valued ? " (" + groups.values[g] + ")" : "");
  }
  return list;
}

}  // namespace marlowen
