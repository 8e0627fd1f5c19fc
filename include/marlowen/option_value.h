#pragma once

// Marlowen's library: a run's options (smoothing, display values, ...) as
// Python and R give them, read as the batch run reads its command line, so
// that "1_0" or "0x10" is no number in either language and a number that is
// not whole is refused rather than cut.

#include <cstdint>
#include <string>

#include "marlowen/analysis.h"
#include "marlowen/item_description.h"

namespace marlowen::library {

// `value` as the number of the option `option` (named as the batch run's
// command line names it, "--smoothing"): a finite number, or a text that is
// wholly a number by the batch run's grammar. Refuses anything else with
// the command line's message: --smoothing: "1_0" is not a number.
Status optionNumber(const Value& value, const std::string& option, double& number);

// The same for a whole number within the 32-bit range: --display-values:
// "51.9" is not a whole number.
Status optionWholeNumber(const Value& value, const std::string& option, std::int32_t& number);

}  // namespace marlowen::library
