#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/import_problems.h"

// What an import is asked to do: how the raw answers are laid out, how the
// items are scored, and the header of the new project. Holds no file names
// besides the ones used in problems; reading the files is the caller's.
namespace marlowen {

enum class RawLayout {
  csv,          // a header row of labels, then one record of cells per examinee
  fixedWidth,   // label characters, then one answer character per item
  statistical,  // a data file of a statistics package, read through ReadStat
};

// The kinds of statistical data file, told apart by their content.
enum class StatisticalFormat { none, spss, spssPortable, stata, sas };

// A right answer code per item, with where each code was written.
struct AnswerKey {
  std::string codes;
  std::vector<TextPlace> places;  // one per code
  TextPlace end;                  // just behind the last code
};

// One row of an item table: what it says about one item. An empty field
// says nothing and leaves the item as the data and options make it.
struct ItemOverride {
  TextPlace place;  // the row
  std::optional<std::string> name;  // the item's name in the raw data (tables with an `item` column)
  TextPlace namePlace;
  std::optional<std::string> label;
  TextPlace labelPlace;
  std::optional<char> type;  // 'M' or 'S'
  std::optional<std::string> key;  // an answer as the raw data give it
  TextPlace keyPlace;
  std::optional<std::vector<std::string>> codes;  // the item's answers, in option order
  TextPlace codesPlace;
  std::optional<std::vector<float>> weights;  // one per option
  TextPlace weightsPlace;
  std::optional<std::vector<std::string>> optionLabels;  // one per option
  TextPlace optionLabelsPlace;
};

// An item table: its rows, and whether they name their items. A table with
// an `item` column describes the items it names, in any order, some or all;
// one without describes every item, one row each, in item order.
struct ItemTable {
  std::vector<ItemOverride> rows;
  bool byName = false;
  TextPlace end;  // just behind the last row
};

// The byte stored for an omitted answer: no option code can be a blank, so
// it matches no option of any item.
inline constexpr char omittedAnswer = ' ';

struct ImportRequest {
  std::string rawName;  // the raw file as named in problems
  RawLayout layout = RawLayout::csv;
  StatisticalFormat statisticalFormat = StatisticalFormat::none;  // with RawLayout::statistical

  // CSV; all but the delimiter serve statistical files too
  char delimiter = 0;                                // ',', ';' or '\t'; 0: found from the header row
  std::vector<std::string> idColumns;                // columns that identify examinees, by name or number
  std::string scoreColumn;                           // a column of ready-made scores; empty: none
  std::string groupColumn;                           // a column of the examinees' groups; empty: none
  std::vector<std::string> omitCells = {"NA", "."};  // answers that mean omitted, besides an empty one
  // The columns that become items (--items; empty: every other column) and
  // those that do not (--exclude), by name; the columns left out so are
  // neither items nor ids.
  std::vector<std::string> chosenItems;
  std::vector<std::string> excludedItems;

  // Fixed-width text
  std::int32_t labelChars = 0;  // examinee label characters at the start of each record
  std::int32_t linesPerExaminee = 1;
  bool countsInFirstLine = false;  // the first line holds the item count and the labels
  std::int32_t itemCount = 0;      // when the first line does not give it
  std::string omitChars = " ";     // characters that mean omitted; a blank always does

  // Items
  char defaultType = 'M';  // 'M': multiple choice; 'S': scale
  std::optional<AnswerKey> key;
  std::optional<ItemTable> itemTable;

  // The header of the new project
  std::string title;
  std::string subtitle;
  std::string dataFileBase;
};

}  // namespace marlowen
