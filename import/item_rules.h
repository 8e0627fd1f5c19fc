#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/answer_tally.h"
#include "import/import_problems.h"
#include "import/import_request.h"
#include "project/project_file.h"

namespace marlowen {

// An item as the raw file names it: its label (empty when the file gives
// none) and where that stands.
struct ItemSource {
  std::string label;
  TextPlace place;
};

// How one item is to be built: from the raw file's label, the item table's
// row, the key and the default type.
struct ItemRule {
  std::string label;  // fitted to the item record
  TextPlace place;    // the item's label in the raw file
  char type = 'M';
  std::optional<char> key;
  TextPlace keyPlace;
  std::optional<std::string> codes;  // given codes; otherwise those found in the data
  ByteSet allowed;                   // the given codes
  std::optional<std::vector<float>> weights;
  TextPlace weightsPlace;
  std::optional<std::vector<std::string>> optionLabels;
  TextPlace optionLabelsPlace;
};

// One rule per source: labels (cut to 8 bytes with a warning; "Item<n>" when
// the raw file and the table give none), types, keys and given codes.
// Reports an item table whose rows do not match the items one to one, a key
// of the wrong length, labels with control characters, and multiple-choice
// items without a key (the first one, with how many more).
std::vector<ItemRule> planItems(const std::vector<ItemSource>& sources, const ImportRequest& request,
                                ImportProblems& problems);

// The records of the new project, from the rules and the codes found in the
// data of `examinees` examinees: each item's options are its given codes or
// else the codes found, in code order; weights are the given ones or else 1
// for the key and 0 otherwise on multiple-choice items and 0, 1, 2, ... on
// scale items; option labels are the given ones or else the codes. The
// header is that of a new project (current version, no results, 51 display
// values, smoothing 0.5, the request's titles and base name). Reports items
// without any option, more than 20 options, a key that is not an option,
// weights or option labels that do not match the options, and warns of
// texts cut to fit their record. The records are complete only without
// problems.
ProjectRecords buildRecords(const std::vector<ItemRule>& rules, const AnswerTally& tally, std::int32_t examinees,
                            const ImportRequest& request, ImportProblems& problems);

}  // namespace marlowen
