#pragma once

// Marlowen's library: answers as Python and R hold them (columns of texts or
// numbers, with an optional key and item table) made into the items and the
// answer bytes that analyse takes. One set of rules for both languages, so
// that the same columns give the same items and the same refusals word for
// word; the rules are those of the import (marlowen-import), written for
// values held in memory rather than read from a file.

#include <cstdint>
#include <string>
#include <vector>

#include "marlowen/analysis.h"

namespace marlowen::library {

// One value as a binding holds it: a text, or a number (NumPy's and R's
// numbers, booleans as 0 and 1).
struct Value {
  std::string text;  // when !isNumber: UTF-8
  double number = 0.0;
  bool isNumber = false;
};

// Marks a cell without an answer (None, NaN, NA).
inline constexpr std::int32_t missingCell = -1;

// One item's answers as a column: its distinct values and, per examinee in
// data order, the index of the examinee's value among them or missingCell.
// (A factor or a categorical column is this already; other columns are
// made so by the binding.)
struct AnswerColumn {
  std::string name;
  std::vector<Value> values;
  std::vector<std::int32_t> cells;
  // A factor or categorical column: `values` are the item's options in
  // their order, including those no examinee gave (as a statistical file's
  // value labels are).
  bool valuesAreOptions = false;
  // Not empty: the column holds values of this type (as the binding names
  // it), which are no answers; the column is refused.
  std::string unsupportedType;
};

// One field of the item table: no values (or one empty text, or NaN) leaves
// the field to the data; one text is written as the import's item table
// writes it; several values are one each (codes, weights, option labels).
using Field = std::vector<Value>;

// One column of the item table: its name (item, label, type, key, codes,
// weights, option labels; case ignored, "-" or "_" for the blank) and one
// field per row. With an item column the rows describe the items they name,
// in any order; without one, every item in item order:
//   item           the name of the answer column the row describes
//   label          the item's label in place of the column's name
//   type           mc (or m) for multiple choice, scale (or s) for a scale item
//   key            the right answer of a multiple-choice item
//   codes          the item's answers in option order
//   weights        one number per option
//   option labels  one label per option ("|" between them in one text)
struct ItemTableColumn {
  std::string name;
  std::vector<Field> cells;
};

// What describeItems takes.
struct DescriptionRequest {
  std::vector<AnswerColumn> columns;  // one per item, each with one cell per examinee
  // The key: none; one text, one code per item written together (blanks
  // between codes ignored); or, with keyPerItem (or more than one value),
  // one value per item, so that a single item's key may be "10".
  Field key;
  bool keyPerItem = false;
  std::vector<ItemTableColumn> itemTable;  // none, or columns of one row per item
  std::string type = "mc";              // the type of the items the table does not type
  Field omit;  // answers that mean an omitted answer, besides "", "NA", "." and a blank
};

// The items and their answers as analyse takes them. The answer bytes are
// owned here; answers() lends them.
struct DescribedAnswers {
  std::vector<Item> items;
  // Per item, the answer each option stands for, in option order (a
  // longer answer's option has a code byte of its own).
  std::vector<std::vector<std::string>> optionAnswers;
  std::vector<unsigned char> bytes;  // examinees x items, row-major
  std::size_t examinees = 0;

  Answers answers() const { return {bytes, examinees, items.size()}; }
};

// Describes the items of `request` as the import describes the columns of a
// raw file: an answer is a cell's text, or a whole number's digits; "", "NA",
// ".", a blank and the answers of `omit` (equal as texts, or as numbers) are
// omitted. Each item's options are the codes the table gives, in their
// order; or else a factor's values; or else the answers found, in numeric
// order where all are numbers, otherwise in text order. An answer of one
// byte is its own code; a longer one gets the first of A-Z, a-z, 0-9 that
// the item's options do not use. Weights are the table's or else 1 for the
// key and 0 otherwise (multiple choice) or 0, 1, 2, ... (scale); option
// labels are the table's or else the answers. Numbers in texts (weights) are
// read whole by readDecimal's grammar.
// Refuses, naming the item and the value: a number that is not a whole
// finite number, control characters, an unsupported column, more than 20
// options, an item without any answer, answers the table's codes do not
// hold, a key or type that does not fit, weights or option labels of the
// wrong count, weights that are no numbers, repeated column names, columns
// of different lengths, and a table (unknown or repeated columns, columns of
// different lengths) or key that does not match the items.
// On a refusal `described` is left as it was.
Status describeItems(const DescriptionRequest& request, DescribedAnswers& described);

}  // namespace marlowen::library
