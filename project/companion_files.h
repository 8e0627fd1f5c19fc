#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_file.h"
#include "project/project_items.h"

// The files an import writes beside a project to keep what the
// project's records cannot hold; every program that shows labels or
// examinees reads them here.
//
// BASE-labels.csv, one row per option, items and options in project order:
//   item,item_label,code,option_label,value
// the item's number from 1, its full label, the option's one-byte code in
// the response data, its full label, and the answer the raw data gave for it.
//
// BASE-ids.csv: a header row naming the columns that identify examinees,
// then one row per examinee, in data order.
//
// BASE-groups.csv: the header row examinee,group, then one row per examinee
// in data order: its number from 1 and the text of its group (empty: none).
// Where value labels name the groups, the header row is
// examinee,group,value and each row adds the value the label stands for.
namespace marlowen {

std::string labelsTablePath(std::string_view base);  // base + "-labels.csv"
std::string examineeIdsPath(std::string_view base);  // base + "-ids.csv"
std::string examineeGroupsPath(std::string_view base);  // base + "-groups.csv"

// The header row of the groups file, ended by "\n".
inline constexpr const char* examineeGroupsHeader = "examinee,group\n";
inline constexpr const char* labelledGroupsHeader = "examinee,group,value\n";

struct OptionText {
  char code = 0;
  std::string label;  // in full
  std::string value;  // the answer as the raw data held it
};

struct ItemText {
  std::string label;  // in full
  std::vector<OptionText> options;
};

// `text` as one CSV field: unchanged, or in double quotes with every quote
// doubled when it holds a comma, a quote, a carriage return or a line feed,
// or begins or ends with a blank.
std::string companionField(std::string_view text);

// The labels table of `items`, header row first.
void writeLabelsTable(std::ostream& out, std::span<const ItemText> items);

// One row of the ids file (the header row too): `cells` as CSV fields,
// joined by commas, ended by "\n".
std::string examineeIdsRow(std::span<const std::string> cells);

// One row of the groups file: examinee `number` (from 1) in group `group`.
std::string examineeGroupRow(std::uint64_t number, std::string_view group);

// A companion file as read: absent (not there at all), or read, or refused
// with a reason (a text that follows the file's name in a message).
enum class CompanionStatus { absent, read, refused };

struct LabelsTable {
  CompanionStatus status = CompanionStatus::absent;
  std::string problem;
  std::vector<ItemText> items;
};

struct ExamineeIds {
  CompanionStatus status = CompanionStatus::absent;
  std::string problem;
  std::string header;             // the header row as CSV fields, without its line end
  std::vector<std::string> rows;  // one per examinee, as CSV fields, without line ends
};

// Reads the labels table `path` and checks it against the project's
// `items`: one row per option, in order, with the options' codes. Refuses a
// table that does not fit, naming the first row that does not.
LabelsTable readLabelsTable(const std::string& path, const ProjectItems& items);

// The labels table of the project `records` read from `projectPath`: found
// from its data file base (taken from the current directory when relative),
// or else beside the project file (its path without extension), then read
// as readLabelsTable does; a refusal's problem begins with the table's path.
LabelsTable readProjectLabels(const ProjectRecords& records, const std::string& projectPath);

// Reads the ids file `path` and checks that it holds `examinees` rows of as
// many cells as its header row.
ExamineeIds readExamineeIds(const std::string& path, std::size_t examinees);

// The records of CSV text from `in` as the writers above make them (quoted
// fields may hold line ends); nullopt when a quote is left open.
std::optional<std::vector<std::vector<std::string>>> readCompanionRecords(std::istream& in);

}  // namespace marlowen
