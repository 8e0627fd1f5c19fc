#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the parts of a project's report lie inside its folder.
namespace marlowen {

inline constexpr std::string_view reportPageName = "index.html";
inline constexpr std::string_view reportPdfName = "report.pdf";
inline constexpr std::string_view tablesFolder = "tables";
inline constexpr std::string_view plotsFolder = "plots";
// The file that marks a folder as a report, which a later report may replace
// whole.
inline constexpr std::string_view reportMarkerName = ".marlowen-report";

// The stem of item `item`'s files (counted from 0) among `itemCount` items:
// "item-" and its number from 1, zero-padded to at least three digits and to
// the digits of `itemCount`, so that the files sort in item order.
std::string itemStem(std::size_t item, std::size_t itemCount);

}  // namespace marlowen
