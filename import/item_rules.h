#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/answer_tally.h"
#include "import/import_problems.h"
#include "import/import_request.h"
#include "project/companion_files.h"
#include "project/project_file.h"

namespace marlowen {

// An item as the raw file names it: its label (empty when the file gives
// none) and where that stands, and what a statistical file tells of it.
struct ItemSource {
  std::string label;
  TextPlace place;
  std::string description;  // the variable label, in full; empty: none
};

// An answer value and its label, as a statistical file gives them.
struct ValueLabel {
  std::string value;
  std::string label;
};

// How one item is to be built: from the raw file's label, the item table's
// row, the key and the default type.
struct ItemRule {
  std::string label;      // as the raw file or the item table names the item, to be shortened
  std::string fullLabel;  // what the labels table keeps
  TextPlace place;        // the item's label in the raw file
  TextPlace labelPlace;   // where `label` comes from
  char type = 'M';
  std::optional<std::string> key;  // an answer
  TextPlace keyPlace;
  std::optional<std::vector<std::string>> codes;  // given answers; otherwise those found in the data
  ByteSet allowed;                                // the given answers of one character
  std::vector<ValueLabel> valueLabels;            // from a statistical file
  std::optional<std::vector<float>> weights;
  TextPlace weightsPlace;
  std::optional<std::vector<std::string>> optionLabels;
  TextPlace optionLabelsPlace;
};

// Whether the column `name` is left out by the request's --items and
// --exclude lists.
bool leftOut(const ImportRequest& request, const std::string& name);

// Reports the names of --items and --exclude that are none of `names` (the
// raw file's columns) at `place`, and says in one warning which columns are
// left out (`leftOutNames`).
void checkChosenItems(const ImportRequest& request, const std::vector<std::string>& names,
                      const std::vector<std::string>& leftOutNames, const TextPlace& place, ImportProblems& problems);

// One rule per source: labels (the raw file's name; where it gives none the
// table's label, or else "Item<n>"; the full label is the table's, or else
// the source's description, or else the label), types, keys and given codes.
// An item table with names is matched to the items by them ("Item<n>" where
// the raw file names none). Reports a table without names whose rows do not
// match the items one to one, names that are no item or come twice, a key
// of the wrong length, labels with control characters, and multiple-choice
// items without a key (the first one, with how many more).
std::vector<ItemRule> planItems(const std::vector<ItemSource>& sources, const ImportRequest& request,
                                ImportProblems& problems);

// What an import makes of its items: the project's records, the full
// texts for the labels table, and the codes of each item's longer answers.
struct NewProject {
  ProjectRecords records;
  std::vector<ItemText> texts;  // one per item
  // Per item, the code of each longer answer (AnswerWriter::longAnswers),
  // in their order; empty for an item without any.
  std::vector<std::string> longCodes;
  bool withIds = false;     // whether the examinees' identifications went to the ids file
  bool withGroups = false;  // whether the examinees' groups went to the groups file
};

// The records of the new project, from the rules and the answers found in
// the data of `examinees` examinees (the single characters in `tally`, the
// longer ones in `longAnswers`). Each item's options are its given answers,
// in their order; or else the answers found and the values of its value
// labels, in numeric order where all are numbers, otherwise the labelled
// ones in their order and then the others in text order. An answer of one
// character is its own code; a longer one gets the first of A-Z, a-z, 0-9
// that the item's options do not use, in option order. Weights are the
// given ones or else 1 for the key and 0 otherwise on multiple-choice items
// and 0, 1, 2, ... on scale items; option labels are the given ones, or else
// the value labels, or else the answers. Labels that do not fit their
// record are shortened (shortLabels) with one warning. The header is that
// of a new project (current version, no results, 51 display values,
// smoothing 0.5, the request's titles and base name). Reports items without
// any option, more than 20 options, a key that is not an option, weights or
// option labels that do not match the options; warns of answers of one item
// that differ only in case and of titles cut to fit. The result is complete
// only without problems.
NewProject buildRecords(const std::vector<ItemRule>& rules, const AnswerTally& tally,
                        const std::vector<std::vector<std::string>>& longAnswers, std::int32_t examinees,
                        const ImportRequest& request, ImportProblems& problems);

}  // namespace marlowen
