#include "analysis/stored_analysis.h"

#include "stats/answer_counts.h"

namespace marlowen {

StoredResults storedResultsOf(const ProjectRecords& records) {
  return {projectBinSizes(records.header), threeParameterLogistics(records)};
}

}  // namespace marlowen
