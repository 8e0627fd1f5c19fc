#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "import/import_problems.h"
#include "import/import_request.h"

// The key of the multiple-choice items: one code per item, in item order.
// White space between codes is ignored, so a key may be written as one word,
// in groups, or one code per line. A scale item's code is not used; any
// character (such as -) holds its place.
namespace marlowen {

// The key written as `text` in the option `optionName` (which names the
// places of its codes, as "--key:1:COLUMN").
AnswerKey keyFromText(std::string_view text, const std::string& optionName);

// The key in the text `in`, named `fileName` in problems. Reports control
// characters and a file that cannot be read.
AnswerKey readKeyFile(std::istream& in, const std::string& fileName, ImportProblems& problems);

}  // namespace marlowen
