/*
 * Turns the columns of raw answers, the request's options and an optional key and item table into
 * the item and option records of a new project. The work has two stages: planItems settles one
 * rule per item from what is known without the answers, and buildRecords combines those rules with
 * the answers found to fix each item's options, codes, key and weights. Rules, tally and long
 * answers are matched by item index, so all must list the items in the same order. Faults are
 * added to the shared ImportProblems and the work goes on, so one run can report several; a result
 * is complete only if no error was added.
 */
#include "import/item_rules.h"

#include <algorithm>
#include <map>
#include <set>

#include "import/ascii_text.h"
#include "import/short_labels.h"
#include "import/text_fields.h"
#include "number_text/number_reading.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

constexpr int newDisplayCount = 51;
constexpr float newSmoothing = 0.5f;

std::string itemName(const ItemRule& rule) { return "item " + shownText(rule.label); }

std::string shownCodes(const std::vector<std::string>& codes) {
  std::string shown;
  for (const std::string& code : codes) shown += (shown.empty() ? "" : " ") + shownAnswer(code);
  return shown;
}

// Folds the ASCII letters A to Z only, whatever the locale; all other bytes, such as those of
// UTF-8 sequences, stay as they are.
std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// The item's answers in option order: the given ones, or else those found
// and labelled (see buildRecords).
std::vector<std::string> optionValues(const ItemRule& rule, const std::string& codesFound,
                                      const std::vector<std::string>& longFound) {
  // Codes given by the item table are final: their order is kept and answers found in the data add
  // nothing to them.
  if (rule.codes) return *rule.codes;
  std::vector<std::string> labelled;
  for (const ValueLabel& value : rule.valueLabels) {
    // A value labelled twice becomes one option, at the place of its first label.
    if (std::find(labelled.begin(), labelled.end(), value.value) == labelled.end()) labelled.push_back(value.value);
  }
  // The set drops duplicates and puts the unlabelled answers in byte order; values that have a
  // label are then taken out, so no value is listed twice.
  std::set<std::string> others;
  for (char code : codesFound) others.emplace(1, code);
  others.insert(longFound.begin(), longFound.end());
  for (const std::string& value : labelled) others.erase(value);
  std::vector<std::string> values = labelled;
  values.insert(values.end(), others.begin(), others.end());
  // Sorting by number applies only when every value is one; a single other value leaves the
  // labelled ones first, in label order, and the rest in byte order. Answers 1, 2 and 10 come out
  // of the set as 1, 10, 2 and are put right here.
  if (std::all_of(values.begin(), values.end(), [](const std::string& v) { return readDecimal(v).ok(); })) {
    // A stable sort keeps values that are equal as numbers but written differently in the order
    // they had.
    std::stable_sort(values.begin(), values.end(),
                     [](const std::string& a, const std::string& b) { return readDecimal(a).value < readDecimal(b).value; });
  }
  return values;
}

// The code of each value: its own byte when it has one character, else the
// first letter or digit that no other value of the item has taken.
std::string codesOf(const std::vector<std::string>& values) {
  static constexpr std::string_view spare = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  ByteSet used;
  // All one-character values claim their byte before any spare is handed out. Otherwise, for the
  // values "yes" and "A", "yes" would take A and clash with the second; this way the codes are B
  // and A.
  for (const std::string& value : values) {
    if (value.size() == 1) used.add(static_cast<unsigned char>(value[0]));
  }
  std::string codes;
  // Moves forward only, since a spare once passed is taken for good.
  std::size_t next = 0;
  for (const std::string& value : values) {
    if (value.size() == 1) {
      codes += value[0];
      continue;
    }
    while (used.has(static_cast<unsigned char>(spare[next]))) ++next;
    codes += spare[next];
    used.add(static_cast<unsigned char>(spare[next]));
  }
  return codes;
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
  // A short key is reported just behind its last code, a long one at its first surplus code: with
  // 5 codes for 3 items that is places[3], the fourth code. This relies on places holding one
  // entry per code.
  const TextPlace& place = key.codes.size() < itemCount ? key.end : key.places[itemCount];
  problems.error(place, "the key has " + counted(key.codes.size(), "code") + " for " + counted(itemCount, "item"));
}

void checkTableLength(const ItemTable& table, std::size_t itemCount, ImportProblems& problems) {
  if (table.rows.size() == itemCount) return;
  // As with the key, the place is the end of a short table or the first surplus row of a long one.
  const TextPlace& place = table.rows.size() < itemCount ? table.end : table.rows[itemCount].place;
  problems.error(place, "the item table describes " + counted(table.rows.size(), "item") + "; the raw data hold " +
                            std::to_string(itemCount));
}

// The table's row for each item named in `names`, or null where it has none:
// by position, or by the names in its `item` column. Reports a table
// without names that does not describe every item, and names that are no
// item of the raw data or come twice.
std::vector<const ItemOverride*> rowsOfItems(const std::vector<std::string>& names, const ItemTable& table,
                                             ImportProblems& problems) {
  // The pointers lead into table.rows, so the table must outlive the result and stay unchanged
  // while it is used.
  std::vector<const ItemOverride*> rows(names.size(), nullptr);
  if (!table.byName) {
    checkTableLength(table, names.size(), problems);
    // Stops at the shorter of the two, so after a length error the rows that do have an item are
    // still applied and the other items keep null.
    for (std::size_t i = 0; i < names.size() && i < table.rows.size(); ++i) rows[i] = &table.rows[i];
    return rows;
  }
  std::map<std::string, std::size_t> itemNamed;
  // try_emplace keeps the first index when two columns share a name, so a table row with that name
  // describes the first of them.
  for (std::size_t i = 0; i < names.size(); ++i) itemNamed.try_emplace(names[i], i);
  for (const ItemOverride& row : table.rows) {
    if (!row.name) continue;  // reported while reading
    const auto item = itemNamed.find(*row.name);
    if (item == itemNamed.end()) {
      problems.error(row.namePlace,
                     "the item table names " + shownText(*row.name) + ", which is no item of the raw data");
    } else if (const ItemOverride* first = rows[item->second]) {
      // The earlier row stays in force; the second is reported and otherwise ignored.
      problems.error(row.namePlace, "the item table describes item " + shownText(*row.name) +
                                        " twice (first on line " + std::to_string(first->place.line) + ")");
    } else {
      rows[item->second] = &row;
    }
  }
  return rows;
}

}  // namespace

// Exclusion wins: a name on both lists is left out. An empty list of chosen items restricts
// nothing, and names must match exactly, including case.
bool leftOut(const ImportRequest& request, const std::string& name) {
  const auto has = [&name](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  return (!request.chosenItems.empty() && !has(request.chosenItems)) || has(request.excludedItems);
}

void checkChosenItems(const ImportRequest& request, const std::vector<std::string>& names,
                      const std::vector<std::string>& leftOutNames, const TextPlace& place, ImportProblems& problems) {
  // Runs the same check over both lists, each paired with the option to name in the message. An
  // unknown name is an error, while columns merely left out give the single warning further down.
  for (const auto& [list, option] : {std::pair{&request.chosenItems, "--items"}, {&request.excludedItems, "--exclude"}}) {
    for (const std::string& name : *list) {
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        problems.error(place, "the raw data have no column " + shownText(name) + " (named by " + option + ")");
      }
    }
  }
  if (leftOutNames.empty()) return;
  std::string shown;
  for (const std::string& name : leftOutNames) shown += (shown.empty() ? "" : ", ") + name;
  problems.warning(place, counted(leftOutNames.size(), "column") + (leftOutNames.size() == 1 ? " is" : " are") +
                              " left out, neither items nor ids (--items, --exclude): " + messageExcerpt(shown, 200));
}

// Builds one rule per source, in source order. The table's row takes precedence over the request's
// key and default type, field by field, so a row that gives only a type still leaves the item its
// code from the key.
std::vector<ItemRule> planItems(const std::vector<ItemSource>& sources, const ImportRequest& request,
                                ImportProblems& problems) {
  const std::size_t itemCount = sources.size();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < itemCount; ++i) {
    // An unnamed column gets a name from its position counted from 1, so the third is "Item3".
    // Table rows are matched against these names too.
    names.push_back(sources[i].label.empty() ? "Item" + std::to_string(i + 1) : sources[i].label);
  }
  std::vector<const ItemOverride*> rows(itemCount, nullptr);
  if (request.itemTable) rows = rowsOfItems(names, *request.itemTable, problems);
  // A key of the wrong length is not used at all, since its codes could belong to other items than
  // their positions suggest.
  const bool keyFits = request.key && request.key->codes.size() == itemCount;
  if (request.key) checkKeyLength(*request.key, itemCount, problems);

  // Sized once and never grown, so that firstKeyless can point into it until the end.
  std::vector<ItemRule> rules(itemCount);
  std::size_t keyless = 0;
  const ItemRule* firstKeyless = nullptr;
  for (std::size_t i = 0; i < itemCount; ++i) {
    ItemRule& rule = rules[i];
    const ItemOverride* row = rows[i];
    rule.place = sources[i].place;
    // The data's name stays the item's name; the table's label names it only
    // where the data give no name.
    std::string label = names[i];
    TextPlace labelPlace = sources[i].place;
    // The place moves with the label, so a problem with a label from the table points into the
    // table and not at the raw data.
    if (sources[i].label.empty() && row && row->label) {
      label = *row->label;
      labelPlace = row->labelPlace;
    }
    if (holdsControlCharacter(label)) {
      problems.error(labelPlace, "item label " + shownText(label) + " holds a control character");
    }
    rule.label = label;
    rule.labelPlace = labelPlace;
    // The full label has the opposite preference to the short one: table, then the data's
    // description, then the name. A column "q1" that the table labels "Age" keeps "q1" as its
    // label and gets "Age" as its full label.
    rule.fullLabel = row && row->label                     ? *row->label
                     : !sources[i].description.empty() ? sources[i].description
                                                         : label;

    rule.type = row && row->type ? *row->type : request.defaultType;
    if (row && row->key) {
      rule.key = row->key;
      rule.keyPlace = row->keyPlace;
    } else if (keyFits) {
      // The key holds one character per item, so an answer longer than that can be a key only
      // through the item table.
      rule.key = std::string(1, request.key->codes[i]);
      rule.keyPlace = request.key->places[i];
    }
    if (row && row->codes) {
      rule.codes = row->codes;
      for (const std::string& code : *row->codes) {
        // The byte set can hold only one-character codes; longer ones are found in rule.codes
        // alone.
        if (code.size() == 1) rule.allowed.add(static_cast<unsigned char>(code[0]));
      }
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
      // Only the first item is remembered and the rest are counted, so a forgotten key gives one
      // error instead of one per item.
      if (keyless++ == 0) firstKeyless = &rule;
    }
  }
  if (firstKeyless) {
    // With three keyless items the message names the first and adds "nor have" for the other two;
    // with two it says "nor has" for the one.
    problems.error(firstKeyless->place,
                   itemName(*firstKeyless) + " is multiple-choice and has no key" +
                       (keyless > 1 ? " (nor " + std::string(keyless == 2 ? "has " : "have ") +
                                          counted(keyless - 1, "more item") + ")"
                                    : "") +
                       ": give --key, --key-file or a key column in the item table, or --type scale (a column "
                       "that identifies examinees goes in --id-columns, one that is no item in --exclude)");
  }
  return rules;
}

// Needs an entry in longAnswers and in the tally for each rule. An item whose options can't be
// settled is reported and skipped, so records.items and project.texts may then be shorter than
// rules, while header.itemCount still counts every rule.
NewProject buildRecords(const std::vector<ItemRule>& rules, const AnswerTally& tally,
                        const std::vector<std::vector<std::string>>& longAnswers, std::int32_t examinees,
                        const ImportRequest& request, ImportProblems& problems) {
  NewProject project;
  ProjectRecords& records = project.records;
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
  // The column is the first one that no longer fits, counted from 1, which is where the cut falls.
  header.titleLine1 =
      fitted(request.title, QVScale::titleCapacity, "the title", {"--title", 1, QVScale::titleCapacity + 1}, problems);
  header.titleLine2 = fitted(request.subtitle, QVScale::titleCapacity, "the title",
                             {"--subtitle", 1, QVScale::titleCapacity + 1}, problems);
  header.subjectCount = examinees;
  header.itemCount = static_cast<std::int32_t>(rules.size());

  std::vector<std::string> itemLabels;
  for (const ItemRule& rule : rules) itemLabels.push_back(rule.label);
  // All item labels go through in one call, so shortItems.labels has the index of the rule, also
  // when items are skipped below.
  const ShortLabels shortItems = shortLabels(itemLabels, QVItems::labelCapacity);
  std::size_t shortenedOptions = 0;
  const TextPlace* firstShortened = nullptr;
  std::string example, exampleShortened;
  // Looks for the first label that is too long or not plain ASCII, to serve as the place and
  // example of the warning at the end. The loop doesn't run when no label was shortened.
  for (std::size_t i = 0; i < rules.size() && shortItems.shortened > 0; ++i) {
    if (rules[i].label.size() > QVItems::labelCapacity || !isAscii(rules[i].label)) {
      firstShortened = &rules[i].labelPlace;
      example = rules[i].label;
      exampleShortened = shortItems.labels[i];
      break;
    }
  }

  records.items.reserve(rules.size());
  // Sized for all rules up front because it is indexed by rule, unlike items and texts, which grow
  // only for items that are not skipped.
  project.longCodes.resize(rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ItemRule& rule = rules[i];
    // From here on the position in values is the option's number: codes, labels and weights all
    // follow this order.
    const std::vector<std::string> values = optionValues(rule, tally.codes(i), longAnswers[i]);
    if (values.empty()) {
      problems.error(rule.place, itemName(rule) + " has no answer in the data; give its codes in the item table");
      continue;
    }
    if (values.size() > static_cast<std::size_t>(maxOptionsPerItem)) {
      if (!rule.valueLabels.empty()) {
        problems.error(rule.place, itemName(rule) + " has " + counted(values.size(), "answer") +
                                       " with its value labels; an item has at most " +
                                       std::to_string(maxOptionsPerItem));
      }
      continue;  // otherwise reported while reading
    }
    const std::string codes = codesOf(values);
    // The codes are appended in the order of longAnswers[i], so the code at position j stands for
    // the long answer at position j. With values 1, 2 and 10 the codes are 1, 2 and A, and the
    // long answer "10" adds A.
    for (const std::string& found : longAnswers[i]) {
      project.longCodes[i] += codes[std::find(values.begin(), values.end(), found) - values.begin()];
    }
    for (std::size_t a = 0; a < values.size(); ++a) {
      for (std::size_t b = a + 1; b < values.size(); ++b) {
        // Exact repeats are passed over; only pairs such as "a" and "A" are reported. It is a
        // warning because both remain separate options.
        if (values[a] != values[b] && lowered(values[a]) == lowered(values[b])) {
          problems.warning(rule.place, itemName(rule) + ": the answers " + shownAnswer(values[a]) + " and " +
                                           shownAnswer(values[b]) + " differ only in case; they are two options");
        }
      }
    }
    QVItems& item = records.items.emplace_back();
    item.label = shortItems.labels[i];
    item.itemType = rule.type;
    // Options of all items lie in one flat list, so this count is what tells where one item's
    // options end and the next item's begin. It must equal the number of options appended below.
    item.optionCount = static_cast<std::int32_t>(values.size());
    item.keyOption = 0;
    if (rule.type == 'M' && rule.key) {
      const auto key = std::find(values.begin(), values.end(), *rule.key);
      if (key == values.end()) {
        problems.error(rule.keyPlace, "key code " + shownAnswer(*rule.key) + " of " + itemName(rule) +
                                          " is not among its options " + shownCodes(values) +
                                          (rule.codes ? "" : " (the answers found in the data)"));
      } else {
        // The position counts from 0: key C among the options A, B and C gives 2. The default
        // weights below compare against the same index.
        item.keyOption = static_cast<std::int32_t>(key - values.begin());
      }
    }
    // A wrong number of weights is an error, but building goes on; the loop below therefore checks
    // the index before reading a weight.
    if (rule.weights && rule.weights->size() != values.size()) {
      problems.error(rule.weightsPlace, "the item table gives " + counted(rule.weights->size(), "weight") +
                                            " for the " + counted(values.size(), "option") + " " +
                                            shownCodes(values) + " of " + itemName(rule));
    }
    if (rule.optionLabels && rule.optionLabels->size() != values.size()) {
      problems.error(rule.optionLabelsPlace,
                     "the item table gives " + counted(rule.optionLabels->size(), "option label") + " for the " +
                         counted(values.size(), "option") + " " + shownCodes(values) + " of " + itemName(rule));
    }
    // Appended together with the item record, so texts and records.items keep matching indexes.
    ItemText& text = project.texts.emplace_back();
    text.label = rule.fullLabel;
    std::vector<std::string> optionLabels;
    for (std::size_t k = 0; k < values.size(); ++k) {
      // The answer itself is the label of last resort; a label from the table comes first, then a
      // value label from the data.
      std::string label = values[k];
      if (rule.optionLabels && k < rule.optionLabels->size()) {
        label = (*rule.optionLabels)[k];
      } else {
        for (const ValueLabel& value : rule.valueLabels) {
          // There is no early exit, so if a value has several labels the last one counts.
          if (value.value == values[k]) label = value.label;
        }
      }
      optionLabels.push_back(label);
      // Keeps the code, the uncut label and the answer as the raw data give it side by side; the
      // option record below gets only the code and the short label.
      text.options.push_back({codes[k], label, values[k]});
    }
    // Shortened per item, since each item has its own set of options.
    const ShortLabels shortOptions = shortLabels(optionLabels, QVOptions::labelCapacity);
    // Item labels take precedence: an option supplies the place and example only if no item label
    // or earlier option has done so.
    if (shortOptions.shortened > 0 && !firstShortened) {
      firstShortened = rule.optionLabels ? &rule.optionLabelsPlace : &rule.place;
      for (std::size_t k = 0; k < values.size() && example.empty(); ++k) {
        if (optionLabels[k].size() > QVOptions::labelCapacity || !isAscii(optionLabels[k])) {
          example = optionLabels[k];
          exampleShortened = shortOptions.labels[k];
        }
      }
    }
    shortenedOptions += shortOptions.shortened;
    for (std::size_t k = 0; k < values.size(); ++k) {
      QVOptions& option = records.options.emplace_back();
      option.code = codes[k];
      // Without a weight from the table, a multiple-choice item scores 1 for its key and 0
      // elsewhere, and any other type scores the option's position. Three options with the second
      // as key give 0, 1, 0; as a scale they give 0, 1, 2.
      if (rule.weights && k < rule.weights->size()) {
        option.weight = (*rule.weights)[k];
      } else if (rule.type == 'M') {
        option.weight = static_cast<std::int32_t>(k) == item.keyOption ? 1.0f : 0.0f;
      } else {
        option.weight = static_cast<float>(k);
      }
      option.label = shortOptions.labels[k];
    }
  }
  // One warning covers all shortened labels, with both counts and a single example, so a file with
  // many long labels doesn't use up the warning limit.
  if (firstShortened) {
    std::string what;
    if (shortItems.shortened > 0) what = counted(shortItems.shortened, "item label");
    if (shortenedOptions > 0) what += (what.empty() ? "" : " and ") + counted(shortenedOptions, "option label");
    problems.warning(*firstShortened, what + (shortItems.shortened + shortenedOptions == 1 ? " was " : " were ") +
                                          shorteningNote(QVItems::labelCapacity, example, exampleShortened) +
                                          "; the full labels are in " +
                                          labelsTablePath(request.dataFileBase));
  }
  // Taken from the finished list, so it counts only the options of items that were not skipped.
  header.optionTotal = static_cast<std::int32_t>(records.options.size());
  return project;
}

}  // namespace marlowen
