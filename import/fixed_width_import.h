#pragma once

#include <istream>
#include <ostream>

#include "import/import_problems.h"
#include "import/import_request.h"
#include "import/item_rules.h"

namespace marlowen {

// Imports raw answers in fixed-width text (importRawAnswers with a
// fixed-width layout): the item count and labels in the first line with
// `request.countsInFirstLine`, else `request.itemCount` items; then `request.linesPerExaminee` lines per examinee
// that together hold `request.labelChars` label characters and one answer
// character per item. Empty lines are skipped.
NewProject importFixedWidth(std::istream& raw, const ImportRequest& request, std::iostream& answers,
                                ImportProblems& problems);

}  // namespace marlowen
