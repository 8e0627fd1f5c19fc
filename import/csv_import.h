#pragma once

#include <istream>
#include <ostream>

#include "import/import_problems.h"
#include "import/import_request.h"
#include "project/project_file.h"

namespace marlowen {

// Imports raw answers in CSV (importRawAnswers with a CSV layout): a header
// row that names the columns, then one record per examinee. Columns named by
// `request.idColumns` identify examinees, the one named by
// `request.scoreColumn` holds scores (written to `scores`, which must then be
// given), every other column is an item.
ProjectRecords importCsv(std::istream& raw, const ImportRequest& request, std::ostream& answers, std::ostream* scores,
                         ImportProblems& problems);

}  // namespace marlowen
