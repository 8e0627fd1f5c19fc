#pragma once

#include <istream>
#include <string>
#include <vector>

#include "import/import_problems.h"
#include "import/import_request.h"

// The item table: a CSV file (delimiter found as in the raw data) whose
// header row names its columns, every one optional, in any order:
//   item           the item's name in the raw data (a CSV header or a
//                  variable name): rows are matched to items by it
//   label          the item's full label (its name stays the data's)
//   type           mc (or M) for multiple choice, scale (or S) for a scale item
//   key            the right answer (multiple-choice items), as the data give it
//   codes          the item's answers in option order: one character each,
//                  written together ("ABCD"; blanks are ignored), or
//                  separated by blanks where one is longer ("10 9 8 NA")
//   weights        one number per option, separated by blanks
//   option labels  one label per option, separated by |
// Column names ignore case, and "-" or "_" may stand for the blank. Then one
// row per item: with an `item` column for the items it names, in any order;
// without one for every item, in item order. An empty cell leaves that field
// to the data and the options.
namespace marlowen {

// Reads the table in `in`, named `fileName` in problems. Reports unknown or
// repeated columns, rows of the wrong length, rows without a name in a
// table that names its items, and fields that are not what their column
// needs. Returns one override per row. Whether the names match the data's
// items is planItems's to check.
ItemTable readItemTable(std::istream& in, const std::string& fileName, ImportProblems& problems);

}  // namespace marlowen
