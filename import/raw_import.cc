#include "import/raw_import.h"

#include "import/csv_import.h"
#include "import/fixed_width_import.h"

namespace marlowen {

ProjectRecords importRawAnswers(std::istream& raw, const ImportRequest& request, std::ostream& answers,
                                std::ostream* scores, ImportProblems& problems) {
  if (request.layout == RawLayout::csv) return importCsv(raw, request, answers, scores, problems);
  return importFixedWidth(raw, request, answers, problems);
}

}  // namespace marlowen
