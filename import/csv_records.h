#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "import/answer_writer.h"
#include "import/csv_reader.h"
#include "import/import_problems.h"
#include "import/import_request.h"

namespace marlowen {

// What a CSV column holds besides an item's answers (an item column's role
// is the item's index, from 0).
inline constexpr std::int32_t csvIdColumn = -1;     // an examinee's identification
inline constexpr std::int32_t csvScoreColumn = -2;  // the examinee's score
inline constexpr std::int32_t csvGroupColumn = -3;  // the examinee's group
inline constexpr std::int32_t csvLeftOut = -4;      // neither an item nor an id: not read

// Takes the records of a CSV file after its header row, one per examinee, as
// `reader` reads them: the answers go to `writer` and, when a column has the
// role csvScoreColumn, the scores to `scores` as score-file lines ("examinee
// 0 score 0"), and when `ids` is given the cells of the csvIdColumn columns
// to it as rows of the ids file, and when `groups` is given the cell of the
// csvGroupColumn column to it as rows of the groups file; what is wrong is
// reported to `problems`. `roles` gives each
// column's role. A plain line whose item cells are empty or hold one
// character is cut here, without the reader's cells; any other record goes
// through its cells. Stops after mostExaminees examinees, reporting more.
// Returns the number of examinees taken.
std::int64_t takeCsvRecords(CsvReader& reader, const ImportRequest& request, std::vector<std::int32_t> roles,
                            AnswerWriter& writer, std::ostream* scores, std::ostream* ids, std::ostream* groups,
                            ImportProblems& problems);

}  // namespace marlowen
