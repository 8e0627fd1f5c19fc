#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "app/run_interface.h"

namespace marlowen {

// The texts the options dialog opens with at every run: 51, 0.50, -2.5, 2.5.
OptionTexts defaultOptionTexts();

// The options dialog's own lenient conversion, kept as the dialog has
// always read its texts: the leading number counts and the rest is dropped.
// Whole-text checks of numbers (command lines, imports) are
// number_text/number_reading.h's.

// Reads the leading decimal integer of `text` (white space skipped, optional
// sign, digits up to the first other character; no digits give 0).
int parseLeadingInteger(const std::string& text);

// Reads the leading decimal number of `text` (white space skipped, optional
// sign, digits with an optional point and exponent, up to the first character
// that does not fit; not a number gives 0), converted in double precision and
// stored as a float. Locale settings play no part.
float parseLeadingDecimal(const std::string& text);

// Converts what the options dialog returned.
AnalysisOptions convertOptions(const OptionsAnswer& answer);

}  // namespace marlowen
