#pragma once

#include <istream>
#include <ostream>

#include "import/import_problems.h"
#include "import/import_request.h"
#include "import/item_rules.h"
#include "project/project_file.h"

namespace marlowen {

// Reads the raw answers in `raw` (CSV or fixed-width text) as `request`
// describes them, once, front to back, in large blocks. Writes every
// examinee's answers to `answers` as they are read: one byte per item in
// item order, an omitted answer as `omittedAnswer`; where items have
// answers longer than one character, their bytes are put right in
// `answers` at the end. When the request names a score column, writes the
// score file text to `scores`, which must then be given; the cells of the
// columns that identify examinees go to `ids` (header row first) when it is
// given, and the cells of the group column the request names to `groups` as
// rows of the groups file (header row first) when it is given. Memory
// stays a few blocks, one record and a small table per item, whatever the
// number of examinees.
//
// Reports every problem to `problems` (reading stops once they are full).
// Returns the new project; it is complete, and matches what went to the
// sinks, only when no error was reported. Otherwise whatever went to the
// sinks is to be dropped.
NewProject importRawAnswers(std::istream& raw, const ImportRequest& request, std::iostream& answers,
                            std::ostream* scores, std::ostream* ids, std::ostream* groups,
                            ImportProblems& problems);

}  // namespace marlowen
