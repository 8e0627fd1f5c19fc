/*
 * Writes SPSS, Stata or SAS data files by driving ReadStat's writer in the order it needs: declare
 * the variables, begin with the case count, fill the rows one by one, end the writing. Both public
 * functions share the helpers that open the file and begin the format; one takes its values from
 * columns in memory, the other from a callback. A begin, insert, row or end call that reports an
 * error makes them return false at once, leaving on disk whatever was already written.
 */
#include "tests/support/statistical_file.h"

#include <readstat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace marlowen::testing {
namespace {

// ReadStat hands its output to this callback; `context` is the FILE pointer that begin passed
// along. With an element size of 1, fwrite returns a count of bytes, so a short write shows as a
// result below `length`.
ssize_t writeBytes(const void* data, size_t length, void* context) {
  return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<std::FILE*>(context)));
}

readstat_error_t begin(readstat_writer_t* writer, StatisticalKind kind, std::FILE* file, long cases) {
  switch (kind) {
    case StatisticalKind::spss:
      return readstat_begin_writing_sav(writer, file, cases);
    case StatisticalKind::stata:
      return readstat_begin_writing_dta(writer, file, cases);
    case StatisticalKind::sas:
      return readstat_begin_writing_sas7bdat(writer, file, cases);
  }
  // Reached only by a value outside the three enumerators, since each of them returns from the
  // switch.
  return READSTAT_ERROR_WRITE;
}

// Members are destroyed in reverse order, so the writer is freed before the file it writes to is
// closed. Keep `file` first.
struct Writing {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
  std::unique_ptr<readstat_writer_t, void (*)(readstat_writer_t*)> writer;
};

Writing open(const std::string& path) {
  // A failed fopen leaves `file` null, which the callers test; unique_ptr does not call its
  // deleter on null. Mode "wb" empties a file that already exists.
  Writing writing{{std::fopen(path.c_str(), "wb"), &std::fclose}, {readstat_writer_init(), &readstat_writer_free}};
  readstat_set_data_writer(writing.writer.get(), &writeBytes);
  return writing;
}

}  // namespace

bool writeStatisticalFile(const std::string& path, StatisticalKind kind,
                          const std::vector<StatisticalColumn>& columns) {
  Writing writing = open(path);
  if (!writing.file) return false;
  readstat_writer_t* writer = writing.writer.get();
  // The writer owns these variables. They are kept in column order, so that variables[k] belongs
  // to columns[k] when the rows are filled.
  std::vector<readstat_variable_t*> variables;
  for (const StatisticalColumn& column : columns) {
    // The type follows from the data alone: a column without numbers is declared as a string
    // variable, even if it has no texts either.
    const bool text = column.numbers.empty();
    // A string variable is as wide as its longest value in bytes, and at least 1: "ab" and "abcd"
    // give 4, nothing but empty strings gives 1.
    std::size_t width = 1;
    for (const std::string& value : column.texts) width = std::max(width, value.size());
    readstat_variable_t* variable =
        readstat_add_variable(writer, column.name.c_str(), text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                              text ? width : 0);
    if (!column.label.empty()) readstat_variable_set_label(variable, column.label.c_str());
    if (!column.valueLabels.empty()) {
      // Stata labels whole numbers only.
      const bool whole = kind == StatisticalKind::stata;
      readstat_label_set_t* set = readstat_add_label_set(writer, whole ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE,
                                                         (column.name + "_labels").c_str());
      for (const auto& [value, label] : column.valueLabels) {
        if (whole) {
          readstat_label_int32_value(set, static_cast<int>(value), label.c_str());
        } else {
          readstat_label_double_value(set, value, label.c_str());
        }
      }
      readstat_variable_set_label_set(variable, set);
    }
    for (double value : column.userMissing) readstat_variable_add_missing_double_value(variable, value);
    variables.push_back(variable);
  }
  // The first column sets the case count, so `columns` must not be empty, and the others need at
  // least as many values, because the row loop indexes them without a check.
  const long cases = static_cast<long>(columns.front().numbers.empty() ? columns.front().texts.size()
                                                                        : columns.front().numbers.size());
  if (begin(writer, kind, writing.file.get(), cases) != READSTAT_OK) return false;
  for (long c = 0; c < cases; ++c) {
    if (readstat_begin_row(writer) != READSTAT_OK) return false;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const StatisticalColumn& column = columns[k];
      readstat_error_t status = READSTAT_OK;
      if (column.numbers.empty()) {
        status = readstat_insert_string_value(writer, variables[k], column.texts[c].c_str());
      } else {
        const double value = column.numbers[c];
        const auto& tagged = column.taggedMissing;
        // NaN has to be tested first: it compares unequal to everything, itself included, so the
        // search below could not find it.
        if (std::isnan(value)) {
          status = readstat_insert_missing_value(writer, variables[k]);
        } else if (std::find(tagged.begin(), tagged.end(), value) != tagged.end()) {
          // With `taggedMissing` {99}, a 99 in the data ends up here while a 98 is stored as a
          // number. The match is exact equality of doubles.
          status = readstat_insert_tagged_missing_value(writer, variables[k], 'a');
        } else {
          status = readstat_insert_double_value(writer, variables[k], value);
        }
      }
      if (status != READSTAT_OK) return false;
    }
    if (readstat_end_row(writer) != READSTAT_OK) return false;
  }
  return readstat_end_writing(writer) == READSTAT_OK;
}

bool writeNumericStatisticalFile(const std::string& path, StatisticalKind kind, const std::vector<std::string>& names,
                                 long cases, double (*value)(long, std::size_t)) {
  Writing writing = open(path);
  if (!writing.file) return false;
  readstat_writer_t* writer = writing.writer.get();
  std::vector<readstat_variable_t*> variables;
  for (const std::string& name : names) {
    variables.push_back(readstat_add_variable(writer, name.c_str(), READSTAT_TYPE_DOUBLE, 0));
  }
  if (begin(writer, kind, writing.file.get(), cases) != READSTAT_OK) return false;
  for (long c = 0; c < cases; ++c) {
    if (readstat_begin_row(writer) != READSTAT_OK) return false;
    for (std::size_t k = 0; k < names.size(); ++k) {
      // Values are asked for row by row, as (0,0), (0,1) and so on, and passed straight on, so the
      // data is never held here as a whole.
      if (readstat_insert_double_value(writer, variables[k], value(c, k)) != READSTAT_OK) return false;
    }
    if (readstat_end_row(writer) != READSTAT_OK) return false;
  }
  return readstat_end_writing(writer) == READSTAT_OK;
}

}  // namespace marlowen::testing
