#include "import/item_rules.h"

#include <algorithm>

#include "import/text_fields.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

constexpr int newDisplayCount = 51;
constexpr float newSmoothing = 0.5f;

std::string itemName(const ItemRule& rule) { return "item " + shownText(rule.label); }

std::string shownCodes(std::string_view codes) {
  std::string shown;
  for (char code : codes) shown += (shown.empty() ? "" : " ") + shownCode(code);
  return shown;
}

// `text` fitted to `capacity` bytes, with a warning at `place` when cut.
std::string fitted(const std::string& text, std::size_t capacity, const std::string& what, const TextPlace& place,
                   ImportProblems& problems) {
  const std::string_view kept = fittedText(text, capacity);
  if (kept.size() < text.size()) {
    problems.warning(place, what + " " + shownText(text) + " is longer than " + std::to_string(capacity) +
                                " characters; cut to " + shownText(kept));
  }
  return std::string(kept);
}

void checkKeyLength(const AnswerKey& key, std::size_t itemCount, ImportProblems& problems) {
  if (key.codes.size() == itemCount) return;
  const TextPlace& place = key.codes.size() < itemCount ? key.end : key.places[itemCount];
  problems.error(place, "the key has " + counted(key.codes.size(), "code") + " for " + counted(itemCount, "item"));
}

void checkTableLength(const ImportRequest& request, std::size_t itemCount, ImportProblems& problems) {
  const std::vector<ItemOverride>& table = *request.itemTable;
  if (table.size() == itemCount) return;
  const TextPlace& place = table.size() < itemCount ? request.itemTableEnd : table[itemCount].place;
  problems.error(place, "the item table describes " + counted(table.size(), "item") + "; the raw data hold " +
                            std::to_string(itemCount));
}

}  // namespace

std::vector<ItemRule> planItems(const std::vector<ItemSource>& sources, const ImportRequest& request,
                                ImportProblems& problems) {
  const std::size_t itemCount = sources.size();
  if (request.itemTable) checkTableLength(request, itemCount, problems);
  const bool keyFits = request.key && request.key->codes.size() == itemCount;
  if (request.key) checkKeyLength(*request.key, itemCount, problems);

  std::vector<ItemRule> rules(itemCount);
  std::size_t keyless = 0;
  const ItemRule* firstKeyless = nullptr;
  for (std::size_t i = 0; i < itemCount; ++i) {
    ItemRule& rule = rules[i];
    const ItemOverride* row = request.itemTable && i < request.itemTable->size() ? &(*request.itemTable)[i] : nullptr;
    rule.place = sources[i].place;
    std::string label = sources[i].label;
    TextPlace labelPlace = sources[i].place;
    if (row && row->label) {
      label = *row->label;
      labelPlace = row->labelPlace;
    }
    if (label.empty()) label = "Item" + std::to_string(i + 1);
    if (holdsControlCharacter(label)) {
      problems.error(labelPlace, "item label " + shownText(label) + " holds a control character");
    }
    rule.label = fitted(label, QVItems::labelCapacity, "item label", labelPlace, problems);

    rule.type = row && row->type ? *row->type : request.defaultType;
    if (row && row->key) {
      rule.key = row->key;
      rule.keyPlace = row->keyPlace;
    } else if (keyFits) {
      rule.key = request.key->codes[i];
      rule.keyPlace = request.key->places[i];
    }
    if (row && row->codes) {
      rule.codes = row->codes;
      for (char code : *row->codes) rule.allowed.add(static_cast<unsigned char>(code));
    }
    if (row && row->weights) {
      rule.weights = row->weights;
      rule.weightsPlace = row->weightsPlace;
    }
    if (row && row->optionLabels) {
      rule.optionLabels = row->optionLabels;
      rule.optionLabelsPlace = row->optionLabelsPlace;
    }
    // A key of the wrong length is reported once above, not as missing keys.
    if (rule.type == 'M' && !rule.key && !(request.key && !keyFits)) {
      if (keyless++ == 0) firstKeyless = &rule;
    }
  }
  if (firstKeyless) {
    problems.error(firstKeyless->place,
                   itemName(*firstKeyless) + " is multiple-choice and has no key" +
                       (keyless > 1 ? " (nor " + std::string(keyless == 2 ? "has " : "have ") +
                                          counted(keyless - 1, "more item") + ")"
                                    : "") +
                       ": give --key, --key-file or a key column in the item table, or --type scale");
  }
  return rules;
}

ProjectRecords buildRecords(const std::vector<ItemRule>& rules, const AnswerTally& tally, std::int32_t examinees,
                            const ImportRequest& request, ImportProblems& problems) {
  ProjectRecords records;
  QVScale& header = records.header;
  header.versionMajor = QVScale::requiredMajor;
  header.versionMinor = QVScale::requiredMinor;
  header.resultsPresent = false;
  header.displayCount = newDisplayCount;
  header.smoothing = newSmoothing;
  header.extraText = "";
  header.dataFileBase = request.dataFileBase;
  for (const auto& [title, option] : {std::pair{&request.title, "--title"}, {&request.subtitle, "--subtitle"}}) {
    if (holdsControlCharacter(*title)) {
      problems.error({option, 1, 1}, "the title " + shownText(*title) + " holds a control character");
    }
  }
  header.titleLine1 =
      fitted(request.title, QVScale::titleCapacity, "the title", {"--title", 1, QVScale::titleCapacity + 1}, problems);
  header.titleLine2 = fitted(request.subtitle, QVScale::titleCapacity, "the title",
                             {"--subtitle", 1, QVScale::titleCapacity + 1}, problems);
  header.subjectCount = examinees;
  header.itemCount = static_cast<std::int32_t>(rules.size());

  records.items.reserve(rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ItemRule& rule = rules[i];
    const std::string codes = rule.codes ? *rule.codes : tally.codes(i);
    if (codes.empty()) {
      problems.error(rule.place, itemName(rule) + " has no answer in the data; give its codes in the item table");
      continue;
    }
    if (codes.size() > static_cast<std::size_t>(maxOptionsPerItem)) continue;  // reported while reading
    QVItems& item = records.items.emplace_back();
    item.label = rule.label;
    item.itemType = rule.type;
    item.optionCount = static_cast<std::int32_t>(codes.size());
    item.keyOption = 0;
    if (rule.type == 'M' && rule.key) {
      const std::size_t key = codes.find(*rule.key);
      if (key == std::string::npos) {
        problems.error(rule.keyPlace, "key code " + shownCode(*rule.key) + " of " + itemName(rule) +
                                          " is not among its options " + shownCodes(codes) +
                                          (rule.codes ? "" : " (the answers found in the data)"));
      } else {
        item.keyOption = static_cast<std::int32_t>(key);
      }
    }
    if (rule.weights && rule.weights->size() != codes.size()) {
      problems.error(rule.weightsPlace, "the item table gives " + counted(rule.weights->size(), "weight") +
                                            " for the " + counted(codes.size(), "option") + " " + shownCodes(codes) +
                                            " of " + itemName(rule));
    }
    if (rule.optionLabels && rule.optionLabels->size() != codes.size()) {
      problems.error(rule.optionLabelsPlace,
                     "the item table gives " + counted(rule.optionLabels->size(), "option label") + " for the " +
                         counted(codes.size(), "option") + " " + shownCodes(codes) + " of " + itemName(rule));
    }
    for (std::size_t k = 0; k < codes.size(); ++k) {
      QVOptions& option = records.options.emplace_back();
      option.code = codes[k];
      if (rule.weights && k < rule.weights->size()) {
        option.weight = (*rule.weights)[k];
      } else if (rule.type == 'M') {
        option.weight = static_cast<std::int32_t>(k) == item.keyOption ? 1.0f : 0.0f;
      } else {
        option.weight = static_cast<float>(k);
      }
      const bool labelled = rule.optionLabels && k < rule.optionLabels->size();
      option.label = labelled ? fitted((*rule.optionLabels)[k], QVOptions::labelCapacity,
                                       "option label of " + itemName(rule), rule.optionLabelsPlace, problems)
                              : std::string(1, codes[k]);
    }
  }
  header.optionTotal = static_cast<std::int32_t>(records.options.size());
  return records;
}

}  // namespace marlowen
