/*
 * Turns a data file into one record of answers per case through callbacks that ReadStat makes on a
 * single reader object. Variables come first and get a role each; the first value, or the end of a
 * file without cases, makes start() plan the items and open the writer. Values are gathered until
 * the case index changes, and endRecord() then passes the finished case on. What needs the value
 * labels, namely the items' options and the groups file, waits until the parse is over, and the
 * collected rules then go to finishImport().
 */
#include "import/statistical_import.h"

#include <readstat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include "import/answer_writer.h"
#include "import/text_fields.h"

namespace marlowen {
namespace {

// ReadStat hands texts over as bare pointers, and a few point into fixed
// fields of the file that a broken or hostile file fills to the end with no
// terminating zero. Every text it gives is therefore copied up to a bound:
// the size of the field where the field has one, otherwise the longest text
// any of the formats keeps in one value.
std::string libraryText(const char* text, std::size_t longest) {
  return text ? std::string(text, strnlen(text, longest)) : std::string();
}

// Longer than any string value, value label or message of the formats read
// here short of a Stata long string, which is cut at this length.
constexpr std::size_t longestLibraryText = std::size_t{1} << 17;

// The field of a value-label-set name: in a Stata file its entry in the
// variables' list of label sets, whose size the release fixes; in the other
// formats ReadStat makes the names in its own label sets.
std::size_t labelSetNameField(StatisticalFormat format, int release) {
  // Release 117 gives 33 and release 118 gives 129. Release 0, which stands until the metadata
  // have come, gives 9 for a Stata file.
  if (format != StatisticalFormat::stata) return sizeof(readstat_label_set_t::name);
  if (release < 108) return 9;
  if (release < 118) return 33;
  return 129;
}

// A number as its shortest text: whole numbers without a point.
std::string numberText(double value) {
  // The bound keeps the cast within long long and below the size where a double no longer holds
  // each whole number. It also sends infinity, which equals its own truncation, to to_chars. So
  // 3.0 becomes "3", and 2.5 goes on to the lines below.
  if (value == std::trunc(value) && std::abs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

// A float has its own overload because widening it first would show digits that the file never
// meant: 0.1f gives "0.1" here, but as a double it would give "0.10000000149011612".
std::string numberText(float value) {
  if (value == std::trunc(value) && std::abs(value) < 1e7f) return std::to_string(static_cast<long long>(value));
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

// The value as text; nullopt for a missing number.
std::optional<std::string> valueText(readstat_value_t value) {
  switch (readstat_value_type(value)) {
    case READSTAT_TYPE_STRING:
    case READSTAT_TYPE_STRING_REF: {
      // SPSS pads strings to the variable's width with blanks.
      std::string text = libraryText(readstat_string_value(value), longestLibraryText);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      // A string of nothing but blanks ends up empty, which take() counts as omitted for an item
      // and onValueLabel() passes over.
      return text;
    }
    case READSTAT_TYPE_INT8:
      return std::to_string(readstat_int8_value(value));
    case READSTAT_TYPE_INT16:
      return std::to_string(readstat_int16_value(value));
    case READSTAT_TYPE_INT32:
      return std::to_string(readstat_int32_value(value));
    case READSTAT_TYPE_FLOAT: {
      const float number = readstat_float_value(value);
      // Only a NaN is recognised as missing here. A user-missing 9, or a missing integer, would
      // come out as an ordinary number, so take() asks ReadStat about missing values before it
      // calls this.
      if (std::isnan(number)) return std::nullopt;
      return numberText(number);
    }
    case READSTAT_TYPE_DOUBLE: {
      const double number = readstat_double_value(value);
      if (std::isnan(number)) return std::nullopt;
      return numberText(number);
    }
  }
  return std::nullopt;
}

// A value of a label set as the file gives it, to be checked against the
// missing values of each variable that uses the set.
struct LabelledValue {
  bool isString = false;
  double number = 0.0;  // of a number
  // Written by valueText() for numbers too, so that it can be compared directly with the group
  // cells and handed on as an option's code.
  std::string text;
  std::string label;
};

// What is kept of one variable.
struct Variable {
  std::string name;
  std::string label;
  std::string labelSet;
  // onVariable() settles the role while the variables arrive; a variable that no request names
  // stays an item.
  enum Role { item, id, score, group, leftOut } role = item;
  // Set by start(), so it means nothing before that, nor for the other roles.
  std::size_t index = 0;  // among the items, or among the ids
  // The declared missing values: ranges of numbers, or strings.
  std::vector<std::pair<double, double>> missingNumbers;
  std::vector<std::string> missingTexts;

  // Both ends of a range belong to it: 8 to 9 catches 8, 8.5 and 9, and 9 to 9 catches 9 alone.
  // This serves the value labels only; for the answers themselves take() asks ReadStat.
  bool declaredMissing(const LabelledValue& value) const {
    if (value.isString) return std::find(missingTexts.begin(), missingTexts.end(), value.text) != missingTexts.end();
    return std::any_of(missingNumbers.begin(), missingNumbers.end(), [&value](const auto& range) {
      return value.number >= range.first && value.number <= range.second;
    });
  }
};

// For numeric values only: the callers check the type class first, since whatever is not listed
// here is read as a double.
double numberOf(readstat_value_t value) {
  switch (readstat_value_type(value)) {
    case READSTAT_TYPE_INT8:
      return readstat_int8_value(value);
    case READSTAT_TYPE_INT16:
      return readstat_int16_value(value);
    case READSTAT_TYPE_INT32:
      return readstat_int32_value(value);
    case READSTAT_TYPE_FLOAT:
      return readstat_float_value(value);
    default:
      return readstat_double_value(value);
  }
}

// What a case gave an item so far.
enum class Given : unsigned char { nothing, omitted, code, text };

// Serves one import: run() is called once, and nothing is reset for a second file. The path, the
// request and the streams are held by reference or pointer and must outlive the reader.
class StatisticalReader {
 public:
  StatisticalReader(const std::string& path, const ImportRequest& request, std::iostream& answers,
                    std::ostream* scores, std::ostream* ids, std::ostream* groups, ImportProblems& problems)
      : path_(path),
        request_(request),
        answers_(answers),
        scores_(scores),
        ids_(ids),
        groups_(groups),
        problems_(problems) {}

  NewProject run() {
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, &StatisticalReader::onMetadata);
    readstat_set_variable_handler(parser, &StatisticalReader::onVariable);
    readstat_set_value_handler(parser, &StatisticalReader::onValue);
    readstat_set_value_label_handler(parser, &StatisticalReader::onValueLabel);
    readstat_set_error_handler(parser, &StatisticalReader::onError);
    const readstat_error_t status = parse(parser);
    readstat_parser_free(parser);
    // This comes before the look at the status: a callback that stops the import makes ReadStat
    // return an error too, and the reason has already been reported. Reporting the status as well
    // would blame the file for being unreadable.
    if (problems_.full() || stopped_) return {};
    if (status != READSTAT_OK) {
      problems_.error({path_, 1, 1}, "the " + statisticalFormatName(request_.statisticalFormat) +
                                         " cannot be read: " + readstat_error_message(status) +
                                         (readerMessage_.empty() ? "" : " (" + readerMessage_ + ")"));
      return {};
    }
    // For a file without cases no value ever called start(), so the items are planned here.
    // Otherwise this only repeats the earlier result.
    if (!start()) return {};
    // A case is closed when the next one begins, so the last one is still open here.
    if (inRecord_) endRecord();
    // Must follow start(), which creates the rules, and the whole parse, since labels may come
    // behind the data.
    for (std::size_t i = 0; i < rules_.size(); ++i) applyValueLabels(i);
    if (groups_ && hasGroup_) writeGroups();
    return finishImport(rules_, *writer_, examinees_, {path_, examinees_ + 1, 1}, request_, answers_, problems_);
  }

 private:
  readstat_error_t parse(readstat_parser_t* parser) {
    switch (request_.statisticalFormat) {
      case StatisticalFormat::spss:
        return readstat_parse_sav(parser, path_.c_str(), this);
      case StatisticalFormat::spssPortable:
        return readstat_parse_por(parser, path_.c_str(), this);
      case StatisticalFormat::stata:
        return readstat_parse_dta(parser, path_.c_str(), this);
      case StatisticalFormat::sas:
        return readstat_parse_sas7bdat(parser, path_.c_str(), this);
      case StatisticalFormat::none:
        break;
    }
    return READSTAT_ERROR_PARSE;
  }

  // The release comes before the variables; a file without one is read
  // with the narrowest fields.
  static int onMetadata(readstat_metadata_t* metadata, void* context) {
    auto& self = *static_cast<StatisticalReader*>(context);
    self.labelSetNameField_ =
        labelSetNameField(self.request_.statisticalFormat, readstat_get_file_format_version(metadata));
    return READSTAT_HANDLER_OK;
  }

  static int onVariable(int index, readstat_variable_t* variable, const char* labelSet, void* context) {
    auto& self = *static_cast<StatisticalReader*>(context);
    // Kept in the order of arrival, because onValue() finds a variable by using ReadStat's index
    // as the position in this list. Leaving a variable out here would shift all those behind it.
    Variable& kept = self.variables_.emplace_back();
    kept.name = libraryText(readstat_variable_get_name(variable), sizeof variable->name);
    kept.label = libraryText(readstat_variable_get_label(variable), sizeof variable->label);
    kept.labelSet = libraryText(labelSet, self.labelSetNameField_);
    const bool isString = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
    for (int k = 0; k < readstat_variable_get_missing_ranges_count(variable); ++k) {
      const readstat_value_t low = readstat_variable_get_missing_range_lo(variable, k);
      const readstat_value_t high = readstat_variable_get_missing_range_hi(variable, k);
      if (isString) {
        // Texts are compared for equality only, so the low end is all that is kept. valueText()
        // strips the padding blanks here just as it does from the labelled values, so the two can
        // match.
        kept.missingTexts.push_back(valueText(low).value_or(""));
      } else {
        kept.missingNumbers.emplace_back(numberOf(low), numberOf(high));
      }
    }
    const std::string number = std::to_string(index + 1);
    const auto& idColumns = self.request_.idColumns;
    // The order of these tests decides when a variable is named twice: score goes before group,
    // group before id, and id before being left out. Only the first variable with the group's name
    // becomes the group. An id column may also be given by number from 1, so the variable with
    // index 0 answers to "1".
    if (!self.request_.scoreColumn.empty() && kept.name == self.request_.scoreColumn) {
      kept.role = Variable::score;
    } else if (!self.request_.groupColumn.empty() && kept.name == self.request_.groupColumn && !self.hasGroup_) {
      kept.role = Variable::group;
      self.hasGroup_ = true;
    } else if (std::find(idColumns.begin(), idColumns.end(), kept.name) != idColumns.end() ||
               std::find(idColumns.begin(), idColumns.end(), number) != idColumns.end()) {
      kept.role = Variable::id;
    } else if (marlowen::leftOut(self.request_, kept.name)) {
      kept.role = Variable::leftOut;
    }
    return READSTAT_HANDLER_OK;
  }

  static int onValueLabel(const char* labelSet, readstat_value_t value, const char* label, void* context) {
    auto& self = *static_cast<StatisticalReader*>(context);
    // Such values are never an option of an item, so their labels are dropped. Values that a
    // variable declares missing are kept here, as another variable may use the same set without
    // that declaration; applyValueLabels() sorts them out.
    if (readstat_value_is_tagged_missing(value) || readstat_value_is_system_missing(value)) return READSTAT_HANDLER_OK;
    const std::optional<std::string> text = valueText(value);
    if (!text || text->empty()) return READSTAT_HANDLER_OK;
    const bool isString = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING;
    // The set's name is cut at the same bound as in onVariable(); with different bounds a long
    // name would not be found again. The vector keeps the labels in the order of arrival.
    self.labelSets_[libraryText(labelSet, self.labelSetNameField_)].push_back(
        {isString, isString ? 0.0 : numberOf(value), *text, libraryText(label, longestLibraryText)});
    return READSTAT_HANDLER_OK;
  }

  static void onError(const char* message, void* context) {
    auto& self = *static_cast<StatisticalReader*>(context);
    // The first message is kept and later ones are ignored; run() puts it in brackets behind the
    // status text.
    if (message && self.readerMessage_.empty()) {
      self.readerMessage_ = libraryText(message, longestLibraryText);
      while (!self.readerMessage_.empty() && self.readerMessage_.back() == '\n') self.readerMessage_.pop_back();
    }
  }

  static int onValue(int caseIndex, readstat_variable_t* variable, readstat_value_t value, void* context) {
    auto& self = *static_cast<StatisticalReader*>(context);
    // By the first value all variables are known, so the items can be planned. Later calls only
    // return whether the import may go on.
    if (!self.start()) return READSTAT_HANDLER_ABORT;
    if (!self.inRecord_ || caseIndex != self.caseIndex_) {
      if (self.inRecord_) self.endRecord();
      if (self.problems_.full()) return READSTAT_HANDLER_ABORT;
      // Counted before the check, so the problem names the first case beyond the limit. That case
      // is never opened and leaves no record.
      if (++self.examinees_ > mostExaminees) {
        reportTooManyExaminees({self.path_, self.examinees_, 1}, self.problems_);
        self.stopped_ = true;
        return READSTAT_HANDLER_ABORT;
      }
      self.caseIndex_ = caseIndex;
      self.inRecord_ = true;
      self.score_.reset();
      // Missing ids and groups are not stored by take(), so without this clearing a case would
      // inherit them from the case before. The answers need none here, as endRecord() resets them.
      std::fill(self.idCells_.begin(), self.idCells_.end(), std::string());
      self.groupCell_.clear();
    }
    const int position = readstat_variable_get_index(variable);
    if (position < 0 || static_cast<std::size_t>(position) >= self.variables_.size()) return READSTAT_HANDLER_OK;
    self.take(self.variables_[position], static_cast<std::size_t>(position), value, variable);
    return READSTAT_HANDLER_OK;
  }

  void take(const Variable& kept, std::size_t position, readstat_value_t value, readstat_variable_t* variable) {
    const TextPlace place{path_, examinees_, static_cast<std::int64_t>(position) + 1};
    // Covers declared missing values as well as system-missing and tagged ones, which is why a
    // user-missing 9 does not reach the shortcut for single digits below.
    const bool missing = readstat_value_is_missing(value, variable) != 0;
    // An item's first value in the case counts, whatever a broken file repeats.
    if (kept.role == Variable::item && given_[kept.index] != Given::nothing) return;
    // The common answer, a whole number 0 to 9, is its own code: no text needed.
    if (kept.role == Variable::item && !missing && readstat_value_type_class(value) == READSTAT_TYPE_CLASS_NUMERIC) {
      const double number = numberOf(value);
      if (number >= 0.0 && number <= 9.0 && number == std::trunc(number)) {
        const char code = static_cast<char>('0' + static_cast<int>(number));
        // The shortcut must heed the omitted texts itself: with "9" among them, the number 9 is
        // marked omitted, and endRecord() then ignores the stored code.
        give(kept.index, omitByte_[static_cast<unsigned char>(code)] ? Given::omitted : Given::code, code);
        return;
      }
    }
    std::optional<std::string> text = missing ? std::nullopt : valueText(value);
    switch (kept.role) {
      case Variable::id:
        if (text) idCells_[kept.index] = *text;
        return;
      case Variable::group:
        if (text) groupCell_ = *text;
        return;
      case Variable::score:
        if (!text) {
          // Reported as an error, unlike a missing id or group, which leaves its cell empty. The
          // score stays unset, so endRecord() writes no score line for this case.
          problems_.error(place, "the score of examinee " + std::to_string(examinees_) + " is missing");
        } else {
          score_ = *text;
        }
        return;
      case Variable::leftOut:
        return;
      case Variable::item:
        break;
    }
    const auto& omit = request_.omitCells;
    if (!text || text->empty() || std::find(omit.begin(), omit.end(), *text) != omit.end() ||
        *text == std::string(1, omittedAnswer)) {
      give(kept.index, Given::omitted, omittedAnswer);
    } else if (text->size() == 1) {
      give(kept.index, Given::code, (*text)[0]);
    } else {
      // A text longer than one byte cannot be its own code: "10" on a 0 to 10 scale is handed to
      // the writer as text, and the code stored beside it is never read.
      longTexts_[kept.index] = std::move(*text);
      give(kept.index, Given::text, 0);
    }
  }

  // take() calls this at most once per item and case, so the count is one of items answered, not
  // of values seen, and endRecord() can compare it with the number of items.
  void give(std::size_t item, Given given, char code) {
    given_[item] = given;
    codes_[item] = code;
    ++answered_;
  }

  // Passes the case's answers on in item order, whatever order its values
  // came in.
  void endRecord() {
    inRecord_ = false;
    // A case whose values did not all come keeps its length with omitted
    // answers; the reader has said why.
    if (answered_ != rules_.size()) {
      problems_.error({path_, examinees_, 1}, "case " + std::to_string(examinees_) + " holds " +
                                                  counted(answered_, "answer") + " for " +
                                                  counted(rules_.size(), "item"));
    }
    for (std::size_t item = 0; item < rules_.size(); ++item) {
      // The column is the variable's number, not the item's: behind one id variable, item 0 sits
      // at position 1 and is reported as column 2.
      const auto place = [this, item] {
        return TextPlace{path_, examinees_, static_cast<std::int64_t>(itemPositions_[item]) + 1};
      };
      switch (given_[item]) {
        case Given::nothing:
        case Given::omitted:
          writer_->omitted();
          break;
        case Given::code:
          writer_->answer(item, codes_[item], place);
          break;
        case Given::text:
          writer_->answerText(item, longTexts_[item], place);
          break;
      }
      // Needed before the next case, as take() ignores a value for an item that already has one.
      given_[item] = Given::nothing;
    }
    answered_ = 0;
    writer_->endRecord();
    if (ids_ && !idNames_.empty()) *ids_ << examineeIdsRow(idCells_);
    if (groups_ && hasGroup_) groupCells_.push_back(groupCell_);
    if (scores_ && hasScore_ && score_) *scores_ << examinees_ << " 0 " << *score_ << " 0\n";
  }

  // Plans the items once every variable is known. Returns false once the
  // import cannot go on.
  bool start() {
    // Marked as started before the work begins, so the planning happens once even if it fails, and
    // a failure is remembered in stopped_.
    if (started_) return !stopped_;
    started_ = true;
    std::vector<ItemSource> sources;
    for (std::size_t position = 0; position < variables_.size(); ++position) {
      Variable& variable = variables_[position];
      const TextPlace place{path_, 1, static_cast<std::int64_t>(position) + 1};
      if (variable.role == Variable::item) {
        // Items and ids are counted separately. With the variables id, q1 and q2, id gets index 0
        // among the ids, q1 and q2 get 0 and 1 among the items, and itemPositions_ holds 1 and 2.
        variable.index = sources.size();
        itemPositions_.push_back(position);
        sources.push_back({variable.name, place, variable.label});
      } else if (variable.role == Variable::id) {
        variable.index = idNames_.size();
        idNames_.push_back(variable.name);
      } else if (variable.role == Variable::score) {
        hasScore_ = true;
      }
    }
    const TextPlace filePlace{path_, 1, 1};
    for (const std::string& name : request_.idColumns) {
      // Digits only, and at most nine of them, so that std::stoul below neither throws nor
      // overflows.
      const bool isNumber = !name.empty() && name.size() < 10 &&
                            std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
      const bool found = std::any_of(variables_.begin(), variables_.end(),
                                     [&name](const Variable& v) { return v.name == name; }) ||
                         (isNumber && std::stoul(name) >= 1 && std::stoul(name) <= variables_.size());
      if (!found) problems_.error(filePlace, "the file has no variable " + shownText(name) + " (named by --id-columns)");
    }
    if (!request_.scoreColumn.empty() && !hasScore_) {
      problems_.error(filePlace,
                      "the file has no variable " + shownText(request_.scoreColumn) + " (named by --score-column)");
    }
    if (!request_.groupColumn.empty() && !hasGroup_) {
      problems_.error(filePlace,
                      "the file has no variable " + shownText(request_.groupColumn) + " (named by --group-column)");
    }
    std::vector<std::string> names, leftOutNames;
    for (const Variable& variable : variables_) {
      names.push_back(variable.name);
      if (variable.role == Variable::leftOut) leftOutNames.push_back(variable.name);
    }
    checkChosenItems(request_, names, leftOutNames, filePlace, problems_);
    if (sources.empty()) {
      problems_.error(filePlace, "no items: every variable identifies examinees or holds scores");
    } else {
      itemsFit(sources.size(), filePlace, problems_);
    }
    // Nothing has been written to the sinks up to here, so a wrong request is refused with all its
    // problems listed and no header or answer left behind.
    if (problems_.hasErrors()) {
      stopped_ = true;
      return false;
    }
    rules_ = planItems(sources, request_, problems_);
    if (problems_.full()) {
      stopped_ = true;
      return false;
    }
    if (hasScore_ && scores_) {
      *scores_ << "Scores of " << path_ << ", variable " << request_.scoreColumn << "\n"
               << "examinee, not used, score, not used\n";
    }
    if (ids_ && !idNames_.empty()) *ids_ << examineeIdsRow(idNames_);
    idCells_.assign(idNames_.size(), std::string());
    given_.assign(rules_.size(), Given::nothing);
    codes_.assign(rules_.size(), 0);
    longTexts_.assign(rules_.size(), std::string());
    for (const std::string& omitted : request_.omitCells) {
      // Only one-character texts fit this table, which the shortcut in take() looks up by byte;
      // longer ones are searched for in the request's list.
      if (omitted.size() == 1) omitByte_[static_cast<unsigned char>(omitted[0])] = true;
    }
    writer_ = std::make_unique<AnswerWriter>(rules_, answers_, problems_);
    return true;
  }

  // The groups file, once the value labels are known (a Stata file gives
  // them behind the data): where the group variable's values carry labels,
  // the label names the group and the value stands beside it, so that
  // either can name the reference group.
  void writeGroups() {
    // run() calls this only if a group variable was found, so the result is used without a check
    // for the end.
    const auto variable = std::find_if(variables_.begin(), variables_.end(),
                                       [](const Variable& v) { return v.role == Variable::group; });
    std::map<std::string, std::string> labelOf;
    if (const auto set = labelSets_.find(variable->labelSet); !variable->labelSet.empty() && set != labelSets_.end()) {
      for (const LabelledValue& value : set->second) {
        // An empty label does not count, and the first label stands if a value is labelled twice.
        if (!value.label.empty()) labelOf.try_emplace(value.text, value.label);
      }
    }
    *groups_ << (labelOf.empty() ? examineeGroupsHeader : labelledGroupsHeader);
    for (std::size_t e = 0; e < groupCells_.size(); ++e) {
      const std::string& value = groupCells_[e];
      if (labelOf.empty()) {
        *groups_ << examineeGroupRow(e + 1, value);
      } else {
        // A value without a label names its own group. With 4 labelled "strongly agree", examinee
        // 2 with a 4 gives "2,strongly agree,4", while examinee 3 with a missing value gives
        // "3,,".
        const auto label = labelOf.find(value);
        const std::string cells[] = {std::to_string(e + 1), label == labelOf.end() ? value : label->second,
                                     value};
        *groups_ << examineeIdsRow(cells);
      }
    }
  }

  void applyValueLabels(std::size_t item) {
    for (const Variable& variable : variables_) {
      if (variable.role != Variable::item || variable.index != item || variable.labelSet.empty()) continue;
      const auto set = labelSets_.find(variable.labelSet);
      if (set == labelSets_.end()) return;
      for (const LabelledValue& value : set->second) {
        // A label such as "no answer" on a declared missing 9 must not become an option, since 9
        // is never counted as an answer to this item.
        if (!variable.declaredMissing(value)) rules_[item].valueLabels.push_back({value.text, value.label});
      }
      return;
    }
  }

  const std::string& path_;
  const ImportRequest& request_;
  std::iostream& answers_;
  std::ostream* scores_;
  std::ostream* ids_;
  std::ostream* groups_;
  ImportProblems& problems_;
  std::string readerMessage_;
  // Must stay declared behind request_, as members are initialised in the order of declaration and
  // this one reads the format from it.
  std::size_t labelSetNameField_ = labelSetNameField(request_.statisticalFormat, 0);

  std::vector<Variable> variables_;
  std::map<std::string, std::vector<LabelledValue>> labelSets_;
  std::vector<ItemRule> rules_;
  std::vector<std::string> idNames_;
  bool hasScore_ = false;
  bool hasGroup_ = false;
  // Null until start() has succeeded. endRecord() relies on it without a check, which holds
  // because a case is opened only after that.
  std::unique_ptr<AnswerWriter> writer_;
  bool started_ = false;
  bool stopped_ = false;

  bool inRecord_ = false;
  int caseIndex_ = -1;
  std::int64_t examinees_ = 0;
  // The answers of the case being read, by item.
  std::size_t answered_ = 0;  // items given a value
  std::vector<Given> given_;
  std::vector<char> codes_;
  // Texts of earlier cases may linger here; an entry counts only where given_ says text.
  std::vector<std::string> longTexts_;
  std::vector<std::size_t> itemPositions_;  // each item's variable number, from 0
  std::optional<std::string> score_;
  std::vector<std::string> idCells_;
  std::string groupCell_;
  std::vector<std::string> groupCells_;  // per case, the group's value; empty: none
  std::array<bool, 256> omitByte_{};  // the omitted texts of one character
};

}  // namespace

std::string statisticalFormatName(StatisticalFormat format) {
  switch (format) {
    case StatisticalFormat::spss:
    case StatisticalFormat::spssPortable:
      return "SPSS data file";
    case StatisticalFormat::stata:
      return "Stata data file";
    case StatisticalFormat::sas:
      return "SAS data set";
    case StatisticalFormat::none:
      break;
  }
  return "data file";
}

NewProject importStatisticalFile(const std::string& path, const ImportRequest& request, std::iostream& answers,
                                 std::ostream* scores, std::ostream* ids, std::ostream* groups,
                                 ImportProblems& problems) {
  StatisticalReader reader(path, request, answers, scores, ids, groups, problems);
  NewProject project = reader.run();
  // Set only if there is a sink, the request names such columns and no error was reported, so a
  // refused import does not announce an ids or groups file.
  project.withIds = ids != nullptr && !request.idColumns.empty() && !problems.hasErrors();
  project.withGroups = groups != nullptr && !request.groupColumn.empty() && !problems.hasErrors();
  return project;
}

}  // namespace marlowen
