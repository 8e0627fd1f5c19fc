/*
 * Picks the CSV or fixed-width importer by the request's layout and returns its project unchanged.
 */
#include "import/raw_import.h"

#include <cassert>

#include "import/csv_import.h"
#include "import/fixed_width_import.h"

namespace marlowen {

// A fixed-width import writes nothing to `scores`, `ids` or `groups`.
NewProject importRawAnswers(std::istream& raw, const ImportRequest& request, std::iostream& answers,
                            std::ostream* scores, std::ostream* ids, std::ostream* groups,
                            ImportProblems& problems) {
  // Any layout but CSV is read as fixed-width below.
  assert(request.layout != RawLayout::statistical);
  if (request.layout == RawLayout::csv) return importCsv(raw, request, answers, scores, ids, groups, problems);
  return importFixedWidth(raw, request, answers, problems);
}

}  // namespace marlowen
