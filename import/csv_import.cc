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

ProjectRecords importCsv(std::istream& raw, const ImportRequest& request, std::ostream& answers, std::ostream* scores,
                         ImportProblems& problems) {
  CsvReader reader(raw, request.rawName, request.delimiter, problems);
  if (!reader.next()) {
    if (!problems.hasErrors()) {
      problems.error(reader.textEnd(), "the file is empty; it must begin with a header row of item labels");
    }
    return {};
  }

  const std::vector<CsvCell> header = reader.cells();
  std::vector<std::int32_t> roles(header.size());
  std::vector<ItemSource> sources;
  bool scoresFound = false;
  for (std::size_t j = 0; j < header.size(); ++j) {
    const std::string name(header[j].text);
    if (!request.scoreColumn.empty() && name == request.scoreColumn) {
      roles[j] = csvScoreColumn;
      scoresFound = true;
    } else if (std::find(request.idColumns.begin(), request.idColumns.end(), name) != request.idColumns.end()) {
      roles[j] = csvIdColumn;
    } else {
      roles[j] = static_cast<std::int32_t>(sources.size());
      sources.push_back({name, reader.place(header[j])});
    }
  }
  const TextPlace headerPlace{request.rawName, header.front().line, 1};
  for (const std::string& name : request.idColumns) {
    if (std::none_of(header.begin(), header.end(), [&name](const CsvCell& cell) { return cell.text == name; })) {
      problems.error(headerPlace, "the header row has no column " + shownText(name) + " (named by --id-columns)");
    }
  }
  if (!request.scoreColumn.empty() && !scoresFound) {
    problems.error(headerPlace,
                   "the header row has no column " + shownText(request.scoreColumn) + " (named by --score-column)");
  }
  if (sources.empty()) {
    problems.error(headerPlace, "no items: every column of the header row identifies examinees or holds scores");
    return {};
  }
  if (!itemsFit(sources.size(), headerPlace, problems)) return {};
  const std::vector<ItemRule> rules = planItems(sources, request, problems);
  if (problems.full()) return {};

  assert(!scoresFound || scores != nullptr);
  if (scoresFound) {
    *scores << "Scores of " << request.rawName << ", column " << request.scoreColumn << "\n"
            << "examinee, not used, score, not used\n";
  }
  AnswerWriter writer(rules, answers, problems);
  const std::int64_t examinees = takeCsvRecords(reader, request, std::move(roles), writer, scores, problems);
  return finishImport(rules, writer, examinees, reader.textEnd(), request, problems);
}

}  // namespace marlowen
