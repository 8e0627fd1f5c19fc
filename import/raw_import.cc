#include "import/raw_import.h"

#include <cassert>

#include "import/csv_import.h"
#include "import/fixed_width_import.h"

namespace marlowen {

NewProject importRawAnswers(std::istream& raw, const ImportRequest& request, std::iostream& answers,
                            std::ostream* scores, std::ostream* ids, ImportProblems& problems) {
  assert(request.layout != RawLayout::statistical);
  if (request.layout == RawLayout::csv) return importCsv(raw, request, answers, scores, ids, problems);
  return importFixedWidth(raw, request, answers, problems);
}

}  // namespace marlowen
