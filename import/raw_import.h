#pragma once

#include <istream>
#include <ostream>

#include "import/import_problems.h"
#include "import/import_request.h"
#include "project/project_file.h"

namespace marlowen {

// Reads the raw answers in `raw` as `request` describes them, once, front to
// back, in large blocks. Writes every examinee's answers to `answers` as
// they are read: one byte per item in item order, an omitted answer as
// `omittedAnswer`. When the request names a score column, writes the score
// file text to `scores`, which must then be given. Memory stays one block,
// one record and a small table per item, whatever the number of examinees.
//
// Reports every problem to `problems` (reading stops once they are full).
// Returns the records of the new project; they are complete, and match what
// went to the sinks, only when no error was reported. Otherwise whatever
// went to the sinks is to be dropped.
ProjectRecords importRawAnswers(std::istream& raw, const ImportRequest& request, std::ostream& answers,
                                std::ostream* scores, ImportProblems& problems);

}  // namespace marlowen
