#pragma once

#include <iostream>
#include <string>

#include "import/import_problems.h"
#include "import/import_request.h"
#include "import/item_rules.h"

namespace marlowen {

// Reads the statistical data file `path` (SPSS .sav, .zsav or .por, Stata
// .dta, SAS .sas7bdat, as `request.statisticalFormat` says) through
// ReadStat, once, case by case, and writes what importRawAnswers writes for
// a CSV file to the same sinks. Every variable is an item but those that
// `request.idColumns` names (by name, or by number from 1), the score
// column and the group column (by name; its values as they are, numbers as
// their shortest text, a missing value as no group). An item's short label is made from the variable's name, its full
// label is the variable's label (the name when it has none); a number is
// taken as its shortest text ("3", "2.5"), a string as it is; value labels
// that are not declared missing give the options' labels and order;
// system-missing, user-missing and tagged-missing values, empty strings and
// the texts of `request.omitCells` are omitted answers. Problems name the
// file, the case number as the line and the variable's number as the
// column.
NewProject importStatisticalFile(const std::string& path, const ImportRequest& request, std::iostream& answers,
                                 std::ostream* scores, std::ostream* ids, std::ostream* groups,
                                 ImportProblems& problems);

// How messages name a file of `format`: "SPSS data file", "Stata data file" or "SAS data set".
std::string statisticalFormatName(StatisticalFormat format);

}  // namespace marlowen
