#pragma once

#include <string>
#include <string_view>

namespace marlowen {

// `text` made safe as HTML text and attribute values: & < > " and ' as
// character references, everything else as it is.
std::string escapedHtml(std::string_view text);

}  // namespace marlowen
