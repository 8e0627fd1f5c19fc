#pragma once

#include <istream>
#include <ostream>

#include "import/import_problems.h"
#include "import/import_request.h"
#include "import/item_rules.h"

namespace marlowen {

// Imports raw answers in CSV (importRawAnswers with a CSV layout): a header
// row that names the columns, then one record per examinee. A column without
// a name is named by its number from 1. Columns named by
// `request.idColumns`, and a first column without a name (the row names R
// writes), identify examinees (their cells go to `ids` when given); the one
// named by `request.scoreColumn` holds scores (written to `scores`, which
// must then be given); every other column is an item. After a problem in the
// header row the records are not read.
NewProject importCsv(std::istream& raw, const ImportRequest& request, std::iostream& answers, std::ostream* scores,
                     std::ostream* ids, std::ostream* groups, ImportProblems& problems);

}  // namespace marlowen
