#pragma once

#include <string>

#include "analysis/results_table.h"
#include "marlowen/result_tables.h"

namespace marlowen::library {

// `table` of the results model as the public result table `name`: reals as
// numbers (NaN where missing), counts as counts, texts as texts (marked
// where missing).
ResultTable publicTable(const std::string& name, const ResultsTable& table);

}  // namespace marlowen::library
