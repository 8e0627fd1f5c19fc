/*
 * Turns a CSV text with a header row into a new project. The header gives each column a role, and
 * the problems found in it are gathered and end the import before any record is read. Then the
 * rules of the items are planned, the headings of the side outputs are written, and the records go
 * through one AnswerWriter to finishImport, which builds the project.
 */
#include "import/csv_import.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "import/answer_writer.h"
#include "import/csv_reader.h"
#include "import/csv_records.h"
#include "import/item_rules.h"
#include "import/text_fields.h"

namespace marlowen {

NewProject importCsv(std::istream& raw, const ImportRequest& request, std::iostream& answers, std::ostream* scores,
                     std::ostream* ids, std::ostream* groups, ImportProblems& problems) {
  CsvReader reader(raw, request.rawName, request.delimiter, problems);
  if (!reader.next()) {
    // next() also returns false after an error it has reported itself, which must not be followed
    // by a claim that the file is empty.
    if (!problems.hasErrors()) {
      problems.error(reader.textEnd(), "the file is empty; it must begin with a header row of item labels");
    }
    return {};
  }

  // A column without a header text is named by its number; the first one
  // is the row names that R writes, which identify the examinees.
  const std::vector<CsvCell> header = reader.cells();
  // The header's cells are views into the reader's memory, which the records will reuse, so the
  // names are kept as strings. The header `,q1,` gives the names "1", "q1" and "3".
  std::vector<std::string> names;
  for (std::size_t j = 0; j < header.size(); ++j) {
    names.push_back(header[j].text.empty() ? std::to_string(j + 1) : std::string(header[j].text));
  }
  auto named = [&request](const std::string& name) {
    return std::find(request.idColumns.begin(), request.idColumns.end(), name) != request.idColumns.end();
  };
  // An item column's role is its index in `sources`, which counts items alone: with an id column
  // first, the column at j = 1 is item 0. The other columns hold one of the csv constants.
  std::vector<std::int32_t> roles(header.size());
  std::vector<ItemSource> sources;
  std::vector<std::string> idNames;
  bool scoresFound = false;
  bool groupsFound = false;
  std::vector<std::string> leftOutNames;
  // The order of these tests decides for a column that fits several: score, group, id, then left
  // out. Only the first column with the group's name becomes the group column. A lone column
  // without a name is not taken as row names, since no item would be left.
  for (std::size_t j = 0; j < header.size(); ++j) {
    const std::string& name = names[j];
    if (!request.scoreColumn.empty() && name == request.scoreColumn) {
      roles[j] = csvScoreColumn;
      scoresFound = true;
    } else if (!request.groupColumn.empty() && name == request.groupColumn && !groupsFound) {
      roles[j] = csvGroupColumn;
      groupsFound = true;
    } else if (named(name) || (j == 0 && header[j].text.empty() && header.size() > 1)) {
      roles[j] = csvIdColumn;
      // R's row names have no header; the ids file calls them what they are.
      idNames.push_back(j == 0 && header[j].text.empty() ? "row" : name);
    } else if (leftOut(request, name)) {
      roles[j] = csvLeftOut;
      leftOutNames.push_back(name);
    } else {
      roles[j] = static_cast<std::int32_t>(sources.size());
      sources.push_back({name, reader.place(header[j]), ""});
    }
  }
  // A missing column has no cell to point at, so such problems are placed at the start of the
  // header's line.
  const TextPlace headerPlace{request.rawName, header.front().line, 1};
  for (const std::string& name : request.idColumns) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      problems.error(headerPlace, "the header row has no column " + shownText(name) + " (named by --id-columns)");
    }
  }
  if (!request.scoreColumn.empty() && !scoresFound) {
    problems.error(headerPlace,
                   "the header row has no column " + shownText(request.scoreColumn) + " (named by --score-column)");
  }
  if (!request.groupColumn.empty() && !groupsFound) {
    problems.error(headerPlace,
                   "the header row has no column " + shownText(request.groupColumn) + " (named by --group-column)");
  }
  checkChosenItems(request, names, leftOutNames, headerPlace, problems);
  // A column named wrongly would be read as an item: what the records
  // would say of it only follows from the header's problem.
  if (problems.hasErrors()) return {};
  if (sources.empty()) {
    problems.error(headerPlace, "no items: every column of the header row identifies examinees or holds scores");
    return {};
  }
  if (!itemsFit(sources.size(), headerPlace, problems)) return {};
  const std::vector<ItemRule> rules = planItems(sources, request, problems);
  // Errors from planItems do not end the import unless the problems are full, so those of the
  // records can be reported along with them.
  if (problems.full()) return {};

  assert(!scoresFound || scores != nullptr);
  if (scoresFound) {
    *scores << "Scores of " << request.rawName << ", column " << request.scoreColumn << "\n"
            << "examinee, not used, score, not used\n";
  }
  if (ids && !idNames.empty()) *ids << examineeIdsRow(idNames);
  if (groups && groupsFound) *groups << examineeGroupsHeader;
  AnswerWriter writer(rules, answers, problems);
  // ids and groups are handed on only when the header has a column for them, the same condition
  // under which their heading rows were written above.
  const std::int64_t examinees = takeCsvRecords(reader, request, std::move(roles), writer, scores,
                                                idNames.empty() ? nullptr : ids, groupsFound ? groups : nullptr,
                                                problems);
  NewProject project = finishImport(rules, writer, examinees, reader.textEnd(), request, answers, problems);
  project.withIds = !idNames.empty();
  project.withGroups = groups != nullptr && groupsFound;
  return project;
}

}  // namespace marlowen
