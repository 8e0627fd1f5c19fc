/*
 * Tests describeItems, which turns columns of raw answers into items with option codes, weights
 * and keys plus one byte per answer. The helpers build a DescriptionRequest in memory; a test may
 * then adjust its columns, key, omit list or item table before the call. Successful calls are
 * checked through the items, the answers behind their options and the coded bytes, which run
 * examinee by examinee with one byte per item. Refused calls are checked through the message and
 * through the output staying without items.
 */
#include "marlowen/item_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace marlowen::library {
namespace {

Value text(std::string t) { return {std::move(t), 0.0, false}; }
Value number(double n) { return {"", n, true}; }

// A column of texts, one distinct value per distinct text.
AnswerColumn texts(std::string name, const std::vector<std::string>& cells) {
  // Cells hold indexes into values, numbered by first appearance: "solved", "failed", "", "NA",
  // "solved" gives four values and the cells 0, 1, 2, 3, 0. Empty and "NA" texts are kept as
  // ordinary values here, so that describeItems has to recognise them as omitted.
  AnswerColumn column;
  column.name = std::move(name);
  for (const std::string& cell : cells) {
    std::size_t v = 0;
    while (v < column.values.size() && column.values[v].text != cell) ++v;
    if (v == column.values.size()) column.values.push_back(text(cell));
    column.cells.push_back(static_cast<std::int32_t>(v));
  }
  return column;
}

// A column of numbers; NaN is a missing cell.
AnswerColumn numbers(std::string name, const std::vector<double>& cells) {
  AnswerColumn column;
  column.name = std::move(name);
  for (const double cell : cells) {
    // This test has to come before the search: NaN is unequal to itself, so the loop below would
    // find no match and add a new value for each missing cell instead of marking it with
    // missingCell.
    if (std::isnan(cell)) {
      column.cells.push_back(missingCell);
      continue;
    }
    std::size_t v = 0;
    while (v < column.values.size() && column.values[v].number != cell) ++v;
    if (v == column.values.size()) column.values.push_back(number(cell));
    column.cells.push_back(static_cast<std::int32_t>(v));
  }
  return column;
}

// The scale type lets a test leave out the key; the same columns as multiple-choice items would be
// refused for having none.
DescriptionRequest scaleRequest(std::vector<AnswerColumn> columns) {
  DescriptionRequest request;
  request.columns = std::move(columns);
  request.type = "scale";
  return request;
}

// As a string, the bytes can be compared with literals written one examinee at a time.
std::string bytesOf(const DescribedAnswers& described) {
  return std::string(described.bytes.begin(), described.bytes.end());
}

TEST(ItemDescription, CodesOfAnyKindBecomeOptionsInNumericOrTextOrder) {
  DescriptionRequest request = scaleRequest({
      numbers("Q1", {10, -9, 2, NAN, 10}),
      texts("Q2", {"solved", "failed", "", "NA", "solved"}),
      texts("Q3", {"süß", "a", "b", ".", " "}),
  });
  DescribedAnswers described;
  // The streamed call runs only if the assertion fails, so a passing test calls describeItems once
  // here.
  ASSERT_TRUE(describeItems(request, described)) << describeItems(request, described).message;
  ASSERT_EQ(described.items.size(), 3u);
  EXPECT_EQ(described.examinees, 5u);
  // -9, 2, 10 in numeric order; the longer answers take spare letters.
  EXPECT_EQ(described.optionAnswers[0], (std::vector<std::string>{"-9", "2", "10"}));
  // A one-character answer keeps itself as its code: 2 stays '2', while -9 and 10 take 'A' and 'B'
  // in option order.
  EXPECT_EQ(described.items[0].codes, "A2B");
  EXPECT_EQ(described.items[0].optionLabels, (std::vector<std::string>{"-9", "2", "10"}));
  // Without given weights, a scale item's options are weighted 0, 1, 2 by their position, not by
  // the number answered.
  EXPECT_EQ(described.items[0].weights, (std::vector<float>{0, 1, 2}));
  // The empty text and "NA" count as omitted, so five cells leave two options.
  EXPECT_EQ(described.optionAnswers[1], (std::vector<std::string>{"failed", "solved"}));
  EXPECT_EQ(described.items[1].codes, "AB");
  // "a" and "b" are their own codes, so the longer answer takes "A".
  EXPECT_EQ(described.optionAnswers[2], (std::vector<std::string>{"a", "b", "süß"}));
  // "." and " " are omitted answers too. The first examinee's 10, "solved" and "süß" therefore
  // become 'B', 'B' and 'A', the first three bytes checked below.
  EXPECT_EQ(described.items[2].codes, "abA");
  // Examinee by examinee: blank for every omitted answer.
  EXPECT_EQ(bytesOf(described), std::string("BBA") + "AAa" + "2 b" + "   " + "BB ");
}

TEST(ItemDescription, FactorValuesAreTheOptionsInTheirOrderAndOmitClearsCodes) {
  AnswerColumn factor = texts("F", {"agree", "disagree", "agree", "no answer"});
  factor.values.insert(factor.values.begin() + 1, text("neutral"));  // a level nobody chose
  // Inserting "neutral" at index 1 moves the later values up by one, so the cells must be
  // restated: "disagree" goes from 1 to 2 and "no answer" from 2 to 3.
  factor.cells = {0, 2, 0, 3};
  // This keeps the column's own order and its unused level. Sorted as text, "disagree" would come
  // before "neutral", and "neutral" would not be found in the answers at all.
  factor.valuesAreOptions = true;
  DescriptionRequest request = scaleRequest({factor, numbers("N", {0, 1, 2, 0})});
  // An omitted value loses its place among the options and is written as a blank, whether it is a
  // text or a number.
  request.omit = {text("no answer"), number(0)};
  DescribedAnswers described;
  ASSERT_TRUE(describeItems(request, described)) << describeItems(request, described).message;
  EXPECT_EQ(described.optionAnswers[0], (std::vector<std::string>{"agree", "neutral", "disagree"}));
  EXPECT_EQ(described.optionAnswers[1], (std::vector<std::string>{"1", "2"}));
  // "disagree" is coded 'C' although two levels occur in the data, because "neutral" holds 'B'.
  // The last examinee gave "no answer" and 0, both omitted, hence two blanks.
  EXPECT_EQ(bytesOf(described), std::string("A ") + "C1" + "A2" + "  ");
}

TEST(ItemDescription, KeyAndItemTableDescribeTheItems) {
  DescriptionRequest request;
  request.columns = {numbers("A1", {1, 2, 3}), numbers("A2", {10, 11, 10}), texts("A3", {"x", "y", "x"})};
  // One entry per item, in column order. The third is empty because A3 is made a scale item by the
  // table below.
  request.key = {number(2), number(11), text("")};
  // Rows by the items' names, in another order; empty fields left to the data.
  request.itemTable = {
      {"Item", {{text("A3")}, {text("A1")}}},
      {"TYPE", {{text("S")}, {}}},
      {"label", {{text("Third item")}, {number(NAN)}}},
      {"codes", {{text("y x z")}, {text("1234")}}},
      {"weights", {{text("2 1.5 0")}, {text(" ")}}},
      {"option_labels", {{text("yes|maybe|no")}, {}}},
  };
  DescribedAnswers described;
  ASSERT_TRUE(describeItems(request, described)) << describeItems(request, described).message;
  // The table's codes win over the answers found: option '4' exists although nobody chose it.
  EXPECT_EQ(described.items[0].codes, "1234");
  // The key is the option's index from 0, so the answer 2 among "1234" gives 1.
  EXPECT_EQ(described.items[0].key, 1);
  // The blank weights field leaves the multiple-choice default: 1 for the key option and 0 for the
  // others.
  EXPECT_EQ(described.items[0].weights, (std::vector<float>{0, 1, 0, 0}));
  EXPECT_EQ(described.items[1].key, 1);
  // A2 has no row in the table and the request sets no type, so it falls back to multiple-choice.
  EXPECT_TRUE(described.items[1].multipleChoice);
  EXPECT_FALSE(described.items[2].multipleChoice);
  EXPECT_EQ(described.items[2].label, "Third item");
  // Blanks between codes are dropped and the table's order is kept, not sorted; the weights and
  // labels below follow that same order.
  EXPECT_EQ(described.items[2].codes, "yxz");
  EXPECT_EQ(described.items[2].weights, (std::vector<float>{2, 1.5f, 0}));
  EXPECT_EQ(described.items[2].optionLabels, (std::vector<std::string>{"yes", "maybe", "no"}));
}

TEST(ItemDescription, AKeyWrittenTogetherIgnoresBlanks) {
  DescriptionRequest request;
  request.columns = {texts("A", {"a", "b"}), texts("B", {"a", "b"})};
  // A single text can hold the codes of several items: 'a' goes to the first and 'b' to the
  // second, and the blank uses up no item.
  request.key = {text("a b")};
  DescribedAnswers described;
  ASSERT_TRUE(describeItems(request, described));
  EXPECT_EQ(described.items[0].key, 0);
  EXPECT_EQ(described.items[1].key, 1);
}

TEST(ItemDescription, AKeyPerItemTakesAnswersOfAnyLength) {
  DescriptionRequest request;
  request.columns = {numbers("A", {9, 10, 11})};
  request.key = {text("10")};
  DescribedAnswers described;
  // Read as codes written together, "10" is '1' and '0', two codes for a single item.
  EXPECT_EQ(describeItems(request, described).message, "the key has 2 codes for 1 item");
  // Now the entry is matched as one whole answer: "10" is the second of 9, 10 and 11, so the key
  // index is 1.
  request.keyPerItem = true;
  ASSERT_TRUE(describeItems(request, described));
  EXPECT_EQ(described.items[0].key, 1);
}

// One request that must be refused, with the full message expected; what names the case in a
// failure report.
struct Refusal {
  const char* what;
  DescriptionRequest request;
  std::string message;
};

// The request is taken by value, so the cases can share one base request without changing it for
// each other.
DescriptionRequest withTable(DescriptionRequest request, std::vector<ItemTableColumn> table) {
  request.itemTable = std::move(table);
  return request;
}

// `request` with an item table of one row and one column.
DescriptionRequest withRow(DescriptionRequest request, std::string column, Field value) {
  request.itemTable = {{std::move(column), {std::move(value)}}};
  return request;
}

TEST(ItemDescription, RefusalsNameTheItemAndTheValue) {
  // The base for the item table cases: one scale item with exactly the two options '1' and '2',
  // which their messages quote.
  const DescriptionRequest q = scaleRequest({numbers("Q", {1, 2})});
  AnswerColumn dated = numbers("D", {1, 2});
  dated.unsupportedType = "Date";
  std::vector<AnswerColumn> many;
  for (int k = 0; k < 21; ++k) many.push_back(numbers("I", {1}));
  std::vector<double> wide;
  // The numbers 1 to 21 give one distinct answer more than the 20 allowed, and the message names
  // the one that goes over.
  for (int k = 1; k <= 21; ++k) wide.push_back(k);
  AnswerColumn pointing = numbers("P", {1});
  // Index 5 lies beyond the single value of this column.
  pointing.cells.push_back(5);
  // The type is left unset, so these three items are multiple-choice and need a key.
  DescriptionRequest keyless;
  keyless.columns = {numbers("A", {1}), numbers("B", {1}), numbers("C", {1})};
  DescriptionRequest badKey = keyless;
  // The key has the right length, but its third code '2' does not occur in column C, where the
  // sole answer is 1.
  badKey.key = {text("112")};
  DescriptionRequest shortKey = keyless;
  shortKey.key = {text("11")};
  DescriptionRequest badType = q;
  badType.type = "likert";

  // Every message is compared in full, so a change of wording in describeItems has to be repeated
  // here.
  const std::vector<Refusal> cases = {
      {"fraction", scaleRequest({numbers("Q", {1.5})}),
       "item \"Q\": the answer 1.5 is not a whole number, so it is no answer code"},
      {"infinity", scaleRequest({numbers("Q", {INFINITY})}),
       "item \"Q\": the answer inf is not a finite number, so it is no answer code"},
      {"control character", scaleRequest({texts("Q", {"a\tb"})}),
       "item \"Q\": the answer \"a\\x09b\" holds a control character"},
      {"unsupported", scaleRequest({dated}), "item \"D\" holds values of type Date, which are neither numbers nor texts"},
      {"repeated names", scaleRequest({numbers("Q", {1}), numbers("Q", {1})}),
       "the answers have 2 columns named \"Q\"; give every item a label of its own"},
      {"lengths", scaleRequest({numbers("A", {1, 2}), numbers("B", {1})}),
       "item \"B\" has 1 answer; item \"A\" has 2"},
      {"cell beyond the values", scaleRequest({pointing}), "item \"P\" has a cell that is none of its values"},
      {"no answer", scaleRequest({numbers("Q", {NAN})}),
       "item \"Q\" has no answer in the data; give its codes in the item table"},
      {"too many answers", scaleRequest({numbers("Q", wide)}),
       "item \"Q\" has more than 20 different answers; the 21st is \"21\" (a column that identifies examinees is no "
       "item; one that is no item stays out of the answers)"},
      {"keyless", keyless,
       "item \"A\" is multiple-choice and has no key (nor have 2 more items): give the key, a key column in the item "
       "table, or the type scale"},
      {"key not an option", badKey, "key code '2' of item \"C\" is not among its options '1' (the answers found in the data)"},
      {"key length", shortKey, "the key has 2 codes for 3 items"},
      {"default type", badType, "the type \"likert\" is neither mc nor scale"},
      {"row type", withRow(q, "type", {text("likert")}),
       "item \"Q\": the type \"likert\" is neither mc nor scale"},
      {"weight grammar", withRow(q, "weights", {text("1_0 2")}),
       "item \"Q\": the weight \"1_0\" is not a number"},
      {"hexadecimal weight", withRow(q, "weights", {text("0x10"), number(1)}),
       "item \"Q\": the weight \"0x10\" is not a number"},
      {"weight out of range", withRow(q, "weights", {text("1e39 1")}),
       "item \"Q\": the weight \"1e39\" is out of range"},
      {"weight count", withRow(q, "weights", {number(1)}),
       "the item table gives 1 weight for the 2 options '1' '2' of item \"Q\""},
      {"option label count", withRow(q, "option labels", {text("one|two|three")}),
       "the item table gives 3 option labels for the 2 options '1' '2' of item \"Q\""},
      {"answer not given", withRow(q, "codes", {text("13")}),
       "item \"Q\": the answer '2' is not one of the item's codes \"13\" in the item table"},
      {"codes read as a number", withRow(q, "codes", {number(12)}),
       "item \"Q\": the codes 12 were read as a number, which loses leading zeros (012 is 12); give the codes as a "
       "text"},
      {"codes twice", withRow(q, "codes", {text("121")}),
       "item \"Q\": the codes \"121\" hold '1' twice"},
      {"table rows", withTable(q, {{"key", {{}, {}}}}),
       "the item table describes 2 items; the answers hold 1"},
      {"table column", withRow(q, "answer", {}),
       "unknown column \"answer\" in the item table; the columns are item, label, type, key, codes, weights, "
       "option labels"},
      {"table names", withRow(q, "item", {text("Z")}),
       "the item table names \"Z\", which is no item of the answers"},
  };
  for (const Refusal& c : cases) {
    // A fresh result for each case, so that the check for no items cannot be affected by an
    // earlier one.
    DescribedAnswers described;
    const Status status = describeItems(c.request, described);
    EXPECT_FALSE(status.ok) << c.what;
    EXPECT_EQ(status.message, c.message) << c.what;
    EXPECT_TRUE(described.items.empty()) << c.what;
  }
}

}  // namespace
}  // namespace marlowen::library
