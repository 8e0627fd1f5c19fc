#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/companion_files.h"
#include "project/project_items.h"

// The texts of a project file (titles, labels, answer codes) as a project's
// report shows them. The file holds single-byte text: ASCII as the import
// writes labels, UTF-8 as titles may be, or Windows-1252 as older projects
// hold; every output is UTF-8.
namespace marlowen {

// `bytes` as UTF-8: as they are when they are valid UTF-8 (a Windows-1252
// text beyond ASCII hardly ever is), otherwise decoded as Windows-1252 (the
// five bytes it leaves undefined taken as the control characters of the same
// number) and encoded as UTF-8; in both, every
// control character below U+0020 and U+007F replaced by a blank, so that the
// text is safe in XML, HTML and CSV.
std::string utf8FromProjectText(std::string_view bytes);

// The same, without leading and trailing blanks: a title or label as shown.
std::string displayText(std::string_view bytes);

// An answer code as people read it: the character itself for a printable
// ASCII byte (! to ~), otherwise "0x" and two upper-case hex digits.
std::string codeText(char code);

// An item as the report names it: "Item 3" and, when it has one, its label:
// "Item 3: Q3". `index` counts from 0.
std::string itemName(std::string_view label, std::size_t index);

// An option as the report names it: its label, or "Option 2" without one,
// and its code: "B (2)"; a label that is its code alone says it once: "4".
// `index` counts from 0 among its item's options.
std::string optionName(std::string_view label, char code, std::size_t index);

// The labels a report shows for each item and each of its options, UTF-8
// without blanks around them: the full ones of the project's labels table
// when `full` gives them (readLabelsTable), the project's own otherwise; and
// each item's name, the project's own label (the name in the raw data, cut
// to the 8 characters a project holds where longer).
struct ShownLabels {
  std::vector<std::string> names;
  std::vector<std::string> items;
  std::vector<std::vector<std::string>> options;
};
ShownLabels shownLabels(const ProjectItems& items, const std::vector<ItemText>* full);

// itemName and optionName of a shown label.
std::string shownItemName(const ShownLabels& labels, std::size_t item);
std::string shownOptionName(const ShownLabels& labels, std::size_t item, std::size_t option, char code);

}  // namespace marlowen
