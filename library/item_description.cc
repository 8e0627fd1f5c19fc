/*
 * Turns columns of raw answers, a key and an optional item table into items and a matrix of one
 * byte per answer. The columns are checked first, since the later steps rely on unique names and
 * equal lengths; then the table is matched to the columns, and labels, types and keys are settled
 * for all items. Each item is then planned by itself: its options, code bytes, key, weights and
 * option labels. The matrix is filled only when no plan was refused. Problems travel back as a
 * `Status` with a message, and the caller's result is assigned at the very end.
 */
#include "marlowen/item_description.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "library/value_text.h"
#include "number_text/number_reading.h"
#include "project/project_format.h"
#include "project/text_cut.h"

// The rules are the import's (import/item_rules.cc, import/item_table.cc,
// import/answer_key.cc) with its messages; they are kept here because the
// library does not link the import, which reads files and statistical
// formats the library has no use for.
namespace marlowen::library {
namespace {

// The byte that stands for an omitted answer: a blank is never a code.
constexpr unsigned char omittedByte = ' ';

Status refused(std::string message) { return {false, std::move(message)}; }

// The cast matters: with a signed char, bytes from 0x80 on, as in UTF-8 letters, would be negative
// and pass for control characters.
bool isControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool holdsControlCharacter(std::string_view text) { return std::any_of(text.begin(), text.end(), isControl); }

// Two hexadecimal digits, high half first: a tab (9) becomes \x09.
std::string escaped(char c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
}

// The excerpt is taken before escaping, so escapes are not cut in the middle, but the shown text
// can be longer than the excerpt.
std::string shownText(std::string_view text) {
  std::string shown = "\"";
  for (char c : messageExcerpt(text, fileTextQuoteLimit)) shown += isControl(c) ? escaped(c) : std::string(1, c);
  return shown + "\"";
}

// One byte is shown in single quotes, or as a bare escape if it is a control character; longer and
// empty answers go in double quotes.
std::string shownAnswer(std::string_view answer) {
  if (answer.size() != 1) return shownText(answer);
  return isControl(answer[0]) ? escaped(answer[0]) : "'" + std::string(answer) + "'";
}

// The answers A, B and 10 are shown as 'A' 'B' "10".
std::string shownCodes(const std::vector<std::string>& codes) {
  std::string shown;
  for (const std::string& code : codes) shown += (shown.empty() ? "" : " ") + shownAnswer(code);
  return shown;
}

// The given codes as the import's messages show them: together when each is
// one character, else separated by blanks.
std::string shownGiven(const std::vector<std::string>& codes) {
  // The codes A and B are shown as "AB", but 1 and 10 as "1 10", since "110" would not tell where
  // a code ends.
  const bool together = std::all_of(codes.begin(), codes.end(), [](const std::string& c) { return c.size() == 1; });
  std::string shown;
  for (const std::string& code : codes) shown += (shown.empty() || together ? "" : " ") + code;
  return shownText(shown);
}

std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string itemName(const std::string& label) { return "item " + shownText(label); }

// Changes ASCII letters only, whatever the locale; the bytes of other letters stay as they are.
std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Keeps empty parts: "a||b" gives three, and an empty text gives one. The parts are views into
// `text`, which has to outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Runs of blanks count as one, as the empty parts between them are dropped. Only the blank
// separates; a tab stays inside its word.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  for (std::string_view part : split(text, ' ')) {
    if (!part.empty()) result.push_back(part);
  }
  return result;
}

// Stricter than `isEmpty`: a text of blanks is not missing here.
bool isMissing(const Value& value) {
  return value.isNumber ? std::isnan(value.number) : value.text.empty();
}

// Whether a field is left to the data: no values, or one missing value or
// blank text.
bool isEmpty(const Field& field) {
  if (field.empty()) return true;
  // Several values count as given even if all of them are missing, because their number and places
  // carry meaning.
  if (field.size() > 1) return false;
  const Value& only = field.front();
  return only.isNumber ? std::isnan(only.number) : words(only.text).empty();
}

std::string textOf(const Value& value) { return value.isNumber ? numberText(value.number) : value.text; }

// The answer a value stands for; refuses a number that is not a whole
// finite number, which no answer can be.
Status answerOf(const Value& value, const std::string& label, std::string& answer) {
  if (value.isNumber) {
    const double number = value.number;
    // Callers that do not drop missing values first get their NaN refused here.
    if (!std::isfinite(number)) {
      return refused(itemName(label) + ": the answer " + numberText(number) +
                     " is not a finite number, so it is no answer code");
    }
    if (number != std::floor(number)) {
      return refused(itemName(label) + ": the answer " + numberText(number) +
                     " is not a whole number, so it is no answer code");
    }
    // From 2^53 on, not every whole number is a double: its digits would
    // name a number that was never given.
    if (std::fabs(number) >= 9007199254740992.0) {
      return refused(itemName(label) + ": the answer " + numberText(number) +
                     " is too large to be written in digits exactly, so it is no answer code");
    }
  }
  // A text is taken as it stands, even when empty; only numbers are held to the rules above.
  answer = textOf(value);
  return {};
}

// Whether `answer` means an omitted answer: empty, "NA", ".", a blank, or
// equal to one of `omit` as a text or as a number.
bool isOmitted(const std::string& answer, const std::vector<std::string>& omit) {
  if (answer.empty() || answer == "NA" || answer == "." || answer == " ") return true;
  // Comparing as numbers as well lets the omit code 9 also cover an answer written 9.0.
  const NumberRead<double> number = readDecimal(answer);
  for (const std::string& code : omit) {
    if (code == answer) return true;
    if (number.ok()) {
      const NumberRead<double> omitted = readDecimal(code);
      if (omitted.ok() && omitted.value == number.value) return true;
    }
  }
  return false;
}

// The codes of the item table's field: one text split as the import splits
// it (one character each written together, or words separated by blanks
// where one is longer), or one value per code.
Status givenCodes(const Field& field, const std::string& label, std::vector<std::string>& codes) {
  const std::string item = itemName(label) + ": ";
  if (field.size() == 1 && field.front().isNumber) {
    return refused(item + "the codes " + numberText(field.front().number) +
                   " were read as a number, which loses leading zeros (012 is 12); give the codes as a text");
  }
  std::vector<std::string> given;
  if (field.size() == 1) {
    // "ABC" and "A B C" both give three codes of one character, and "1 2 10" gives 1, 2 and 10. A
    // single word is never kept whole: "10" alone gives the codes 1 and 0, so a lone longer code
    // cannot be given this way.
    const std::vector<std::string_view> parts = words(field.front().text);
    const bool separated =
        parts.size() > 1 && std::any_of(parts.begin(), parts.end(), [](std::string_view w) { return w.size() > 1; });
    for (std::string_view word : parts) {
      // The step is the whole word when codes are separated, which takes it in one turn, and one
      // character otherwise.
      for (std::size_t k = 0; k < word.size(); k += separated ? word.size() : 1) {
        given.emplace_back(separated ? word : word.substr(k, 1));
      }
    }
  } else {
    for (const Value& value : field) {
      std::string code;
      if (Status status = answerOf(value, label, code); !status) return status;
      given.push_back(code);
    }
  }
  const std::string shown = field.size() == 1 ? shownText(field.front().text) : shownGiven(given);
  codes.clear();
  for (const std::string& code : given) {
    if (holdsControlCharacter(code)) {
      return refused(item + "the codes " + shown + " hold the control character " + shownAnswer(code));
    }
    // A code's position is its option's index, and lookups stop at the first match, so a second
    // one could never be reached.
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
      return refused(item + "the codes " + shown + " hold " + shownAnswer(code) + " twice");
    }
    codes.push_back(code);
  }
  if (codes.size() > static_cast<std::size_t>(maxOptionsPerItem)) {
    return refused(item + "the codes " + shown + " make " + std::to_string(codes.size()) +
                   " options; an item has at most " + std::to_string(maxOptionsPerItem));
  }
  return {};
}

// The weights of the item table's field: numbers separated by blanks in one
// text, or one value each, read by the number grammar.
Status givenWeights(const Field& field, const std::string& label, std::vector<float>& weights) {
  std::vector<std::string> texts;
  // The text "0 1 2" gives three weights; a single number is one weight and goes the other way.
  // Whether the count fits the options is checked in `planItem`.
  if (field.size() == 1 && !field.front().isNumber) {
    for (std::string_view word : words(field.front().text)) texts.emplace_back(word);
  } else {
    for (const Value& value : field) texts.push_back(textOf(value));
  }
  weights.clear();
  for (const std::string& text : texts) {
    const NumberRead<float> weight = readDecimalFloat(text);
    if (!weight.ok()) {
      return refused(itemName(label) + ": the weight " + shownText(text) +
                     (weight.status == NumberStatus::outOfRange ? " is out of range" : " is not a number"));
    }
    weights.push_back(weight.value);
  }
  return {};
}

Status givenOptionLabels(const Field& field, const std::string& label, std::vector<std::string>& labels) {
  labels.clear();
  if (field.size() == 1 && !field.front().isNumber) {
    // Only the bar separates, so labels may hold blanks, and "low||high" gives three labels with
    // the middle one empty.
    for (std::string_view part : split(field.front().text, '|')) labels.emplace_back(part);
  } else {
    for (const Value& value : field) labels.push_back(textOf(value));
  }
  for (const std::string& text : labels) {
    if (holdsControlCharacter(text)) {
      return refused(itemName(label) + ": the option label " + shownText(text) + " holds a control character");
    }
  }
  return {};
}

// The key's code of each item, empty where it gives none: one text written
// together (blanks ignored), or one value per item (`perItem`, or more
// than one value).
Status keyCodes(const Field& key, bool perItem, std::size_t itemCount, std::vector<std::string>& codes) {
  // With no key at all the codes stay empty, one per item, ready for the key column of the item
  // table.
  codes.assign(itemCount, "");
  if (isEmpty(key)) return {};
  std::vector<std::string> given;
  // "ABCA" is the key of four items. In this form a code is one character, so the key 10 would
  // count as two; a key given per item keeps it whole.
  if (!perItem && key.size() == 1 && !key.front().isNumber) {
    for (char c : key.front().text) {
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') given.emplace_back(1, c);
    }
  } else {
    // A missing value becomes an empty code instead of being skipped, so that an item without a
    // key does not shift the codes after it.
    for (const Value& value : key) given.push_back(isMissing(value) ? "" : textOf(value));
  }
  if (given.size() != itemCount) {
    return refused("the key has " + counted(given.size(), "code") + " for " + counted(itemCount, "item"));
  }
  for (const std::string& code : given) {
    if (holdsControlCharacter(code)) return refused("the key " + shownText(code) + " holds a control character");
  }
  codes = std::move(given);
  return {};
}

// Sets `type` to M for multiple-choice or S for scale, in either case of letters; on refusal
// `type` keeps its value.
Status typeOf(std::string_view text, char& type) {
  const std::string lower = lowered(text);
  if (lower == "mc" || lower == "m") {
    type = 'M';
  } else if (lower == "scale" || lower == "s") {
    type = 'S';
  } else {
    return refused("the type " + shownText(text) + " is neither mc nor scale");
  }
  return {};
}

// One row of the item table; every field is optional.
struct ItemTableRow {
  // The name of a column of the answers, which ties the row to its item; the name to show is
  // `label`.
  Field item;
  Field label;
  Field type;
  // When filled, it takes precedence over the item's code in the separate key.
  Field key;
  Field codes;
  Field weights;
  Field optionLabels;
};

// The table's columns as rows. Refuses unknown and repeated columns and
// columns of different lengths.
Status rowsOfTable(const std::vector<ItemTableColumn>& columns, std::vector<ItemTableRow>& rows) {
  // Pairs each column name with the member it fills, so that one loop serves them all. A new
  // column needs an entry here, and the message for an unknown column lists it by itself.
  static constexpr std::array<std::pair<std::string_view, Field ItemTableRow::*>, 7> known = {{
      {"item", &ItemTableRow::item},
      {"label", &ItemTableRow::label},
      {"type", &ItemTableRow::type},
      {"key", &ItemTableRow::key},
      {"codes", &ItemTableRow::codes},
      {"weights", &ItemTableRow::weights},
      {"option labels", &ItemTableRow::optionLabels},
  }};
  rows.clear();
  if (columns.empty()) return {};
  // The first column sets the number of rows, and the others are measured against it.
  rows.resize(columns.front().cells.size());
  std::set<std::string> seen;
  for (const ItemTableColumn& column : columns) {
    // Case, hyphens and underscores do not matter: "Option_Labels" becomes "option labels".
    std::string name = lowered(column.name);
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '-' || c == '_'; }, ' ');
    const auto field = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == name; });
    if (field == known.end()) {
      std::string names;
      for (const auto& k : known) names += (names.empty() ? "" : ", ") + std::string(k.first);
      return refused("unknown column " + shownText(column.name) + " in the item table; the columns are " + names);
    }
    // The rewritten name is compared, so "option-labels" and "Option Labels" count as the same
    // column.
    if (!seen.insert(name).second) return refused("the column " + shownText(column.name) + " of the item table comes twice");
    if (column.cells.size() != rows.size()) {
      return refused("the column " + shownText(column.name) + " of the item table has " +
                     counted(column.cells.size(), "row") + "; the column " + shownText(columns.front().name) +
                     " has " + std::to_string(rows.size()));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].*(field->second) = column.cells[r];
  }
  return {};
}

// The table's row for each item: by position, or by the names of its `item`
// field.
Status rowsOfItems(const std::vector<AnswerColumn>& columns, const std::vector<ItemTableRow>& table,
                   std::vector<const ItemTableRow*>& rows) {
  // A null row means that the table says nothing of the item. The pointers lead into `table`,
  // which must stay unchanged while they are in use.
  rows.assign(columns.size(), nullptr);
  if (table.empty()) return {};
  // One filled item cell is enough to match by name, and then every row needs a name. An item
  // column that is blank throughout counts as absent.
  const bool byName = std::any_of(table.begin(), table.end(), [](const ItemTableRow& row) { return !isEmpty(row.item); });
  if (!byName) {
    // By position the table must cover all items, since a gap could not be told from a shift; by
    // name it may leave items out.
    if (table.size() != columns.size()) {
      return refused("the item table describes " + counted(table.size(), "item") + "; the answers hold " +
                     std::to_string(columns.size()));
    }
    for (std::size_t i = 0; i < columns.size(); ++i) rows[i] = &table[i];
    return {};
  }
  std::map<std::string, std::size_t> itemNamed;
  // The names are unique by now, as `checkColumns` has run, so no insertion is turned away.
  for (std::size_t i = 0; i < columns.size(); ++i) itemNamed.try_emplace(columns[i].name, i);
  for (std::size_t r = 0; r < table.size(); ++r) {
    const ItemTableRow& row = table[r];
    if (isEmpty(row.item)) {
      return refused("row " + std::to_string(r + 1) +
                     " of the item table names no item; a table with an item column names the item of every row");
    }
    const std::string name = textOf(row.item.front());
    const auto item = itemNamed.find(name);
    if (item == itemNamed.end()) {
      return refused("the item table names " + shownText(name) + ", which is no item of the answers");
    }
    if (const ItemTableRow* first = rows[item->second]) {
      // The distance from the table's start is the earlier row's index; one is added to count rows
      // from 1.
      return refused("the item table describes item " + shownText(name) + " twice (first in row " +
                     std::to_string(first - table.data() + 1) + ")");
    }
    rows[item->second] = &row;
  }
  return {};
}

// Comes before all other steps: they take the first column's length for the number of examinees
// and find items by their names.
Status checkColumns(const std::vector<AnswerColumn>& columns) {
  if (columns.empty()) return refused("no items");
  std::map<std::string, std::size_t> named;
  // Counted in full before any refusal, so that the message can give the total; the second loop
  // then names the first repeated column in the order given.
  for (const AnswerColumn& column : columns) ++named[column.name];
  for (const AnswerColumn& column : columns) {
    if (const std::size_t count = named[column.name]; count > 1) {
      return refused("the answers have " + std::to_string(count) + " columns named " + shownText(column.name) +
                     "; give every item a label of its own");
    }
  }
  for (const AnswerColumn& column : columns) {
    if (!column.unsupportedType.empty()) {
      return refused(itemName(column.name) + " holds values of type " + column.unsupportedType +
                     ", which are neither numbers nor texts");
    }
    if (column.cells.size() != columns.front().cells.size()) {
      return refused(itemName(column.name) + " has " + counted(column.cells.size(), "answer") + "; " +
                     itemName(columns.front().name) + " has " + std::to_string(columns.front().cells.size()));
    }
  }
  return {};
}

// The code byte of each answer: its own byte when it has one, else the first
// letter or digit that no other answer of the item has taken.
std::string codesOf(const std::vector<std::string>& answers) {
  static constexpr std::string_view spare = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<bool, 256> used{};
  // Answers of one byte claim theirs before any spare is handed out. For A, 10 and B, the bytes A
  // and B are taken first, so 10 gets C and the codes are "ACB".
  for (const std::string& answer : answers) {
    if (answer.size() == 1) used[static_cast<unsigned char>(answer[0])] = true;
  }
  std::string codes;
  // Moves only forward, as characters once taken stay taken. There must be no more answers than
  // characters in `spare`, 62; `planItem` holds the number to `maxOptionsPerItem` before it calls.
  std::size_t next = 0;
  for (const std::string& answer : answers) {
    if (answer.size() == 1) {
      codes += answer[0];
      continue;
    }
    while (used[static_cast<unsigned char>(spare[next])]) ++next;
    codes += spare[next];
    used[static_cast<unsigned char>(spare[next])] = true;
  }
  return codes;
}

// One item described, with each of its column's values' answer byte.
struct ItemPlan {
  Item item;
  std::vector<std::string> answers;     // per option
  std::vector<unsigned char> byteOfValue;  // per value of the column
};

// The answers of the column, each value's answer (empty: omitted), and
// those the options are made from when the table gives no codes.
Status answersOfColumn(const AnswerColumn& column, const std::vector<std::string>& omit,
                       std::vector<std::string>& valueAnswers, std::vector<std::string>& found) {
  // Values left empty here, because they are unused, missing or omitted, end up as the omitted
  // byte.
  valueAnswers.assign(column.values.size(), "");
  // One pass over the cells: each names one of the values, and those named
  // are the answers found.
  std::vector<char> given(column.values.size(), column.valuesAreOptions ? 1 : 0);
  // Cells are compared as unsigned numbers: a negative cell other than `missingCell` becomes very
  // large, so one comparison refuses both ends of the range.
  const auto values = static_cast<std::uint32_t>(column.values.size());
  for (const std::int32_t cell : column.cells) {
    if (cell == missingCell) continue;
    if (static_cast<std::uint32_t>(cell) >= values) {
      return refused(itemName(column.name) + " has a cell that is none of its values");
    }
    given[static_cast<std::size_t>(cell)] = 1;
  }
  std::vector<std::string> inOrder;
  for (std::size_t v = 0; v < column.values.size(); ++v) {
    const Value& value = column.values[v];
    // A value that no cell names is passed over before it is examined, so an unused 2.5 is not
    // refused, unless the column's values are themselves the options.
    if (!given[v] || isMissing(value)) continue;
    std::string answer;
    if (Status status = answerOf(value, column.name, answer); !status) return status;
    if (isOmitted(answer, omit)) continue;
    if (holdsControlCharacter(answer)) {
      return refused(itemName(column.name) + ": the answer " + shownAnswer(answer) +
                     (answer.size() == 1 ? " is a control character" : " holds a control character"));
    }
    // Two values can be written alike; both keep the answer, but it makes one option only.
    valueAnswers[v] = answer;
    if (std::find(inOrder.begin(), inOrder.end(), answer) == inOrder.end()) inOrder.push_back(answer);
  }
  // Here the order of the values is the order of the options, and is not sorted.
  if (column.valuesAreOptions) {
    found = inOrder;
    return {};
  }
  const std::set<std::string> sorted(inOrder.begin(), inOrder.end());
  found.assign(sorted.begin(), sorted.end());
  // The set has sorted them as texts, which puts 10 before 2; if all are numbers they are put in
  // order of size, 1, 2, 10. The stable sort leaves equal numbers written differently in their
  // text order.
  if (std::all_of(found.begin(), found.end(), [](const std::string& a) { return readDecimal(a).ok(); })) {
    std::stable_sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
      return readDecimal(a).value < readDecimal(b).value;
    });
  }
  return {};
}

// Works out one item in full. Messages name the column, as `label` may be a new name from the item
// table. The options are settled first, since key, weights and option labels are all counted
// against them.
Status planItem(const AnswerColumn& column, const ItemTableRow* row, const std::string& label, char type,
                const std::string& key, const std::vector<std::string>& omit, ItemPlan& plan) {
  const std::string name = itemName(column.name);
  std::vector<std::string> valueAnswers, found;
  if (Status status = answersOfColumn(column, omit, valueAnswers, found); !status) return status;
  std::vector<std::string> answers = found;
  const bool codesGiven = row && !isEmpty(row->codes);
  // Codes from the table replace the answers found and set the order of the options. They may hold
  // codes that nobody chose, but must cover each answer found, or it would have no option.
  if (codesGiven) {
    if (Status status = givenCodes(row->codes, column.name, answers); !status) return status;
    for (const std::string& answer : found) {
      if (std::find(answers.begin(), answers.end(), answer) == answers.end()) {
        return refused(name + ": the answer " + shownAnswer(answer) + " is not one of the item's codes " +
                       shownGiven(answers) + " in the item table");
      }
    }
  }
  if (answers.empty()) return refused(name + " has no answer in the data; give its codes in the item table");
  // Concerns answers found in the data, as given codes were counted when read. It has to come
  // before `codesOf`, which needs a bounded number.
  if (answers.size() > static_cast<std::size_t>(maxOptionsPerItem)) {
    return refused(name + " has more than " + std::to_string(maxOptionsPerItem) + " different answers; the " +
                   std::to_string(maxOptionsPerItem + 1) + "st is " + shownAnswer(answers[maxOptionsPerItem]) +
                   " (a column that identifies examinees is no item; one that is no item stays out of the answers)");
  }
  Item& item = plan.item;
  item.label = label;
  item.multipleChoice = type == 'M';
  // The byte at place k belongs to answer k; key, weights and option labels use the same index.
  item.codes = codesOf(answers);
  item.key = 0;
  if (item.multipleChoice) {
    // The key is compared as a text, so a key written 1.0 does not find the answer 1.
    const auto right = std::find(answers.begin(), answers.end(), key);
    if (right == answers.end()) {
      return refused("key code " + shownAnswer(key) + " of " + name + " is not among its options " +
                     shownCodes(answers) + (codesGiven ? "" : " (the answers found in the data)"));
    }
    item.key = static_cast<int>(right - answers.begin());
  }
  if (row && !isEmpty(row->weights)) {
    if (Status status = givenWeights(row->weights, column.name, item.weights); !status) return status;
    if (item.weights.size() != answers.size()) {
      return refused("the item table gives " + counted(item.weights.size(), "weight") + " for the " +
                     counted(answers.size(), "option") + " " + shownCodes(answers) + " of " + name);
    }
  } else {
    // Without given weights, a multiple-choice item scores 1 for the key and 0 otherwise: options
    // A to D with key C get 0, 0, 1, 0. A scale item with four options gets 0, 1, 2, 3, by their
    // order.
    for (std::size_t k = 0; k < answers.size(); ++k) {
      item.weights.push_back(item.multipleChoice ? (static_cast<int>(k) == item.key ? 1.0f : 0.0f)
                                                 : static_cast<float>(k));
    }
  }
  if (row && !isEmpty(row->optionLabels)) {
    if (Status status = givenOptionLabels(row->optionLabels, column.name, item.optionLabels); !status) return status;
    if (item.optionLabels.size() != answers.size()) {
      return refused("the item table gives " + counted(item.optionLabels.size(), "option label") + " for the " +
                     counted(answers.size(), "option") + " " + shownCodes(answers) + " of " + name);
    }
  } else {
    // The answers themselves, not the code bytes: an answer 10 coded as C is still labelled 10.
    item.optionLabels = answers;
  }
  plan.byteOfValue.assign(column.values.size(), omittedByte);
  for (std::size_t v = 0; v < column.values.size(); ++v) {
    if (valueAnswers[v].empty()) continue;
    // The search cannot fail: an answer that is not empty is among those found, and these are all
    // among the options.
    const auto option = std::find(answers.begin(), answers.end(), valueAnswers[v]);
    plan.byteOfValue[v] = static_cast<unsigned char>(item.codes[static_cast<std::size_t>(option - answers.begin())]);
  }
  // Moved last, since the lookups above still need the answers.
  plan.answers = std::move(answers);
  return {};
}

}  // namespace

// Each step relies on the ones before it, and the first problem ends the work.
Status describeItems(const DescriptionRequest& request, DescribedAnswers& described) {
  const std::vector<AnswerColumn>& columns = request.columns;
  if (Status status = checkColumns(columns); !status) return status;
  std::vector<ItemTableRow> table;
  if (Status status = rowsOfTable(request.itemTable, table); !status) return status;
  std::vector<const ItemTableRow*> rows;
  if (Status status = rowsOfItems(columns, table, rows); !status) return status;
  std::vector<std::string> keys;
  if (Status status = keyCodes(request.key, request.keyPerItem, columns.size(), keys); !status) return status;
  char defaultType = 'M';
  // Read even if every row of the table has a type of its own, so an unknown default is refused in
  // any case.
  if (Status status = typeOf(request.type, defaultType); !status) return status;
  std::vector<std::string> omit;
  // Missing values add nothing to the list, as empty answers count as omitted anyway.
  for (const Value& value : request.omit) {
    if (!isMissing(value)) omit.push_back(textOf(value));
  }

  // Labels, types and keys first: a missing key is reported for the first
  // item without one, with how many more.
  const std::size_t itemCount = columns.size();
  std::vector<std::string> labels(itemCount);
  std::vector<char> types(itemCount, defaultType);
  std::size_t keyless = 0;
  std::size_t firstKeyless = 0;
  for (std::size_t i = 0; i < itemCount; ++i) {
    const ItemTableRow* row = rows[i];
    // The table's label wins over the column's name. Only the shown label changes; messages and
    // matching stay with the column's name.
    labels[i] = row && !isEmpty(row->label) ? textOf(row->label.front()) : columns[i].name;
    if (holdsControlCharacter(labels[i])) {
      return refused("item label " + shownText(labels[i]) + " holds a control character");
    }
    if (row && !isEmpty(row->type)) {
      if (Status status = typeOf(textOf(row->type.front()), types[i]); !status) {
        // The message of `typeOf` names no item, so the item is put in front.
        return refused(itemName(columns[i].name) + ": " + status.message);
      }
    }
    // Must come before the test for a missing key, as the table can supply a key that the separate
    // one lacks.
    if (row && !isEmpty(row->key)) keys[i] = textOf(row->key.front());
    // The counter is raised only for a multiple-choice item without a key, and the index is stored
    // when it was still zero, so the first such item is kept.
    if (types[i] == 'M' && keys[i].empty() && keyless++ == 0) firstKeyless = i;
  }
  if (keyless > 0) {
    // With three such items the message names the first and adds "(nor have 2 more items)"; with
    // two it says "(nor has 1 more item)".
    return refused(itemName(columns[firstKeyless].name) + " is multiple-choice and has no key" +
                   (keyless > 1 ? " (nor " + std::string(keyless == 2 ? "has " : "have ") +
                                      counted(keyless - 1, "more item") + ")"
                                : "") +
                   ": give the key, a key column in the item table, or the type scale");
  }

  std::vector<ItemPlan> plans(itemCount);
  for (std::size_t i = 0; i < itemCount; ++i) {
    if (Status status = planItem(columns[i], rows[i], labels[i], types[i], keys[i], omit, plans[i]); !status) {
      return status;
    }
  }

  DescribedAnswers result;
  result.examinees = columns.front().cells.size();
  // One row per examinee, one byte per item: the answer of examinee e to item i is at e *
  // itemCount + i.
  result.bytes.resize(result.examinees * itemCount);
  for (std::size_t i = 0; i < itemCount; ++i) {
    const std::vector<std::int32_t>& cells = columns[i].cells;
    const std::vector<unsigned char>& byteOf = plans[i].byteOfValue;
    // Writes one column of the matrix by starting at i and stepping a whole row: with 3 items,
    // item 1 fills the bytes 1, 4, 7 and so on.
    unsigned char* out = result.bytes.data() + i;
    for (std::size_t e = 0; e < result.examinees; ++e, out += itemCount) {
      // Used as an index without a further test, because `answersOfColumn` has refused cells
      // outside the column's values.
      const std::int32_t cell = cells[e];
      *out = cell == missingCell ? omittedByte : byteOf[static_cast<std::size_t>(cell)];
    }
    // The plan is emptied here, after its byte table has been used for the column.
    result.items.push_back(std::move(plans[i].item));
    result.optionAnswers.push_back(std::move(plans[i].answers));
  }
  // Until this point `described` is untouched, so after a refusal it still holds what the caller
  // had.
  described = std::move(result);
  return {};
}

}  // namespace marlowen::library
