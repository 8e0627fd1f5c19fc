// The compiled half of the Python module marlowen: answers from NumPy
// columns into one byte matrix, and the library's calls with their results
// as NumPy arrays. The package's __init__.py builds the user's interface on it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "marlowen/analysis.h"

namespace py = pybind11;
using namespace marlowen::library;

namespace {

// A refusal of the library, raised in Python as marlowen.Error.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void raiseUnless(const Status& status) {
  if (!status) throw Refusal(status.message);
}

// The byte that stands for an omitted answer: never an option's code.
constexpr unsigned char omitted = ' ';

// Where the answers of one column go: every `stride`-th byte from `out`.
struct ColumnSink {
  unsigned char* out;
  std::size_t stride;
  const std::string& name;
};

[[noreturn]] void refuseCell(const std::string& column, py::ssize_t row, const std::string& shown) {
  throw Refusal("column " + column + ", row " + std::to_string(row + 1) + ": the answer " + shown +
                " is more than one character; an answer is one character, so codes of 10 and above and "
                "negative codes must be recoded to one character each (or given with omit= when they "
                "mean an omitted answer)");
}

[[noreturn]] void refuseFraction(const std::string& column, py::ssize_t row, const std::string& shown) {
  throw Refusal("column " + column + ", row " + std::to_string(row + 1) + ": the answer " + shown +
                " is not a whole number, so it is no answer code");
}

// The answer byte of a number: the digits 0 to 9 (false and true are 0 and
// 1), NaN omitted. False for any other number.
template <typename T>
bool numberCode(T value, unsigned char& cell) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) {
      cell = omitted;
      return true;
    }
    if (!(value >= 0 && value <= 9 && value == std::floor(value))) return false;
  } else if constexpr (!std::is_same_v<T, bool>) {
    if (!(value >= 0 && value <= 9)) return false;
  }
  cell = static_cast<unsigned char>('0' + static_cast<int>(value));
  return true;
}

template <typename T>
std::string numberText(T value) {
  if constexpr (std::is_floating_point_v<T>) return py::str(py::float_(static_cast<double>(value))).cast<std::string>();
  return std::to_string(static_cast<long long>(value));
}

// Refuses the number `value`, which numberCode did not take, for what it is.
template <typename T>
[[noreturn]] void refuseNumber(const std::string& column, py::ssize_t row, T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value) || value != std::floor(value)) refuseFraction(column, row, numberText(value));
  }
  refuseCell(column, row, numberText(value));
}

// The numbers of `column` as answer bytes into `sink`. Returns the row of
// the first number that is no code, or -1. Calls nothing of Python's, so it
// runs with the interpreter's lock released.
template <typename T>
py::ssize_t encodeNumbers(const py::array& column, const ColumnSink& sink) {
  const auto values = column.unchecked<T, 1>();
  for (py::ssize_t r = 0; r < values.shape(0); ++r) {
    if (!numberCode(values(r), sink.out[static_cast<std::size_t>(r) * sink.stride])) return r;
  }
  return -1;
}

// Where a matrix holds a number that is no code: row (-1: none) and column.
struct BadCell {
  py::ssize_t row = -1;
  py::ssize_t column = 0;
};

// A whole matrix of numbers, read in the order it lies in memory, into the
// examinees x items bytes at `out`. Returns the first cell met that holds
// no code. Calls nothing of Python's, as encodeNumbers.
template <typename T>
BadCell encodeNumberMatrix(const py::array& matrix, unsigned char* out) {
  const auto values = matrix.unchecked<T, 2>();
  const py::ssize_t rows = values.shape(0);
  const py::ssize_t columns = values.shape(1);
  if constexpr (std::is_integral_v<T>) {
    // Row after row in one block: converted in one pass without branches,
    // and only a matrix with a number that is no code read again for it.
    if (matrix.flags() & py::array::c_style) {
      const T* in = static_cast<const T*>(matrix.data());
      const auto count = static_cast<std::size_t>(rows * columns);
      bool allCodes = true;
      for (std::size_t k = 0; k < count; ++k) {
        allCodes &= static_cast<std::uint64_t>(in[k]) <= 9;
        out[k] = static_cast<unsigned char>('0' + static_cast<unsigned char>(in[k]));
      }
      if (allCodes) return {};
    }
  }
  const auto cell = [&](py::ssize_t r, py::ssize_t i) {
    return numberCode(values(r, i), out[static_cast<std::size_t>(r * columns + i)]);
  };
  if (std::abs(matrix.strides(1)) <= std::abs(matrix.strides(0))) {
    for (py::ssize_t r = 0; r < rows; ++r) {
      for (py::ssize_t i = 0; i < columns; ++i) {
        if (!cell(r, i)) return {r, i};
      }
    }
  } else {
    for (py::ssize_t i = 0; i < columns; ++i) {
      for (py::ssize_t r = 0; r < rows; ++r) {
        if (!cell(r, i)) return {r, i};
      }
    }
  }
  return {};
}

// Python objects as the import reads cells: None, NaN, pandas' NA, an empty
// text, "NA", "." and a blank are omitted; a one-byte text is its byte; the
// integers 0 to 9 are their digits.
void encodeObjects(const py::array& column, const ColumnSink& sink) {
  const auto* base = static_cast<const char*>(column.data());
  for (py::ssize_t r = 0; r < column.shape(0); ++r) {
    const py::handle value(*reinterpret_cast<PyObject* const*>(base + r * column.strides(0)));
    unsigned char& cell = sink.out[static_cast<std::size_t>(r) * sink.stride];
    if (value.is_none() || std::string(Py_TYPE(value.ptr())->tp_name) == "NAType") {
      cell = omitted;
    } else if (py::isinstance<py::str>(value)) {
      const std::string text = value.cast<std::string>();
      if (text.empty() || text == "NA" || text == "." || text == " ") {
        cell = omitted;
      } else if (text.size() == 1) {
        cell = static_cast<unsigned char>(text[0]);
      } else {
        refuseCell(sink.name, r, "\"" + text + "\"");
      }
    } else if (py::isinstance<py::float_>(value) && std::isnan(value.cast<double>())) {
      cell = omitted;
    } else if (PyIndex_Check(value.ptr()) || py::isinstance<py::float_>(value)) {
      const double number = value.cast<double>();
      if (!std::isfinite(number) || number != std::floor(number)) {
        refuseFraction(sink.name, r, py::str(value).cast<std::string>());
      }
      if (!(number >= 0 && number <= 9)) refuseCell(sink.name, r, py::str(value).cast<std::string>());
      cell = static_cast<unsigned char>('0' + static_cast<int>(number));
    } else {
      throw Refusal("column " + sink.name + ", row " + std::to_string(r + 1) + ": " +
                    py::repr(value).cast<std::string>() + " is not an answer");
    }
  }
}

// Calls `encode.template operator()<T>()` with T the C++ type of the numbers
// of NumPy's `kind` and item `size`; false when they are no numbers.
template <typename Encode>
bool withNumberType(char kind, py::ssize_t size, Encode&& encode) {
  if (kind == 'b') return encode.template operator()<bool>(), true;
  if (kind == 'i' && size == 1) return encode.template operator()<std::int8_t>(), true;
  if (kind == 'i' && size == 2) return encode.template operator()<std::int16_t>(), true;
  if (kind == 'i' && size == 4) return encode.template operator()<std::int32_t>(), true;
  if (kind == 'i' && size == 8) return encode.template operator()<std::int64_t>(), true;
  if (kind == 'u' && size == 1) return encode.template operator()<std::uint8_t>(), true;
  if (kind == 'u' && size == 2) return encode.template operator()<std::uint16_t>(), true;
  if (kind == 'u' && size == 4) return encode.template operator()<std::uint32_t>(), true;
  if (kind == 'u' && size == 8) return encode.template operator()<std::uint64_t>(), true;
  if (kind == 'f' && size == 4) return encode.template operator()<float>(), true;
  if (kind == 'f' && size == 8) return encode.template operator()<double>(), true;
  return false;
}

[[noreturn]] void refuseType(const std::string& column, const py::dtype& dtype) {
  throw Refusal("column " + column + " holds values of type " + py::str(py::handle(dtype)).cast<std::string>() +
                ", neither integers nor texts");
}


// The codes found in each item's answers of the examinees x items bytes
// `bytes`, in code order.
std::vector<py::bytes> codesFound(const py::array_t<std::uint8_t>& bytes) {
  const auto examinees = static_cast<std::size_t>(bytes.shape(0));
  const auto items = static_cast<std::size_t>(bytes.shape(1));
  const unsigned char* out = bytes.data();
  std::vector<std::array<bool, 256>> seen(items, std::array<bool, 256>{});
  {
    py::gil_scoped_release released;
    for (std::size_t e = 0; e < examinees; ++e) {
      const unsigned char* row = out + e * items;
      for (std::size_t i = 0; i < items; ++i) seen[i][row[i]] = true;
    }
  }
  std::vector<py::bytes> found;
  for (std::size_t i = 0; i < items; ++i) {
    std::string codes;
    for (int c = 0; c < 256; ++c) {
      if (seen[i][static_cast<std::size_t>(c)] && c != omitted) codes += static_cast<char>(c);
    }
    found.emplace_back(codes);
  }
  return found;
}

// The answers of `columns` (one 1-D array per item, all of one length,
// named `names`) as an examinees x items matrix of answer bytes, and the
// codes found in each column.
py::tuple encodeColumns(const std::vector<py::array>& columns, const std::vector<std::string>& names) {
  const std::size_t items = columns.size();
  const py::ssize_t examinees = items == 0 ? 0 : columns[0].shape(0);
  py::array_t<std::uint8_t> bytes({examinees, static_cast<py::ssize_t>(items)});
  // Columns of Python objects are read with the interpreter's lock held;
  // columns of numbers, the bulk of a large data frame, without it.
  struct NumberColumn {
    std::size_t item;
    char kind;
    py::ssize_t size;
    py::ssize_t badRow = -1;
  };
  std::vector<NumberColumn> numbers;
  for (std::size_t i = 0; i < items; ++i) {
    if (columns[i].ndim() != 1 || columns[i].shape(0) != examinees) {
      throw Refusal("column " + names[i] + " does not hold one answer per examinee");
    }
    const py::dtype dtype = columns[i].dtype();
    if (dtype.kind() == 'O') {
      encodeObjects(columns[i], {bytes.mutable_data() + i, items, names[i]});
    } else if (withNumberType(dtype.kind(), dtype.itemsize(), []<typename T>() {})) {
      numbers.push_back({i, dtype.kind(), dtype.itemsize()});
    } else {
      refuseType(names[i], dtype);
    }
  }
  unsigned char* out = bytes.mutable_data();
  {
    py::gil_scoped_release released;
    for (NumberColumn& column : numbers) {
      const ColumnSink sink{out + column.item, items, names[column.item]};
      withNumberType(column.kind, column.size, [&]<typename T>() {
        column.badRow = encodeNumbers<T>(columns[column.item], sink);
      });
      if (column.badRow >= 0) break;
    }
  }
  for (const NumberColumn& column : numbers) {
    if (column.badRow < 0) continue;
    withNumberType(column.kind, column.size, [&]<typename T>() {
      refuseNumber(names[column.item], column.badRow, columns[column.item].unchecked<T, 1>()(column.badRow));
    });
  }
  return py::make_tuple(bytes, codesFound(bytes));
}

// The same for a 2-D array of numbers, read in one pass in memory order.
py::tuple encodeMatrix(const py::array& matrix, const std::vector<std::string>& names) {
  if (matrix.ndim() != 2 || static_cast<std::size_t>(matrix.shape(1)) != names.size()) {
    throw Refusal("the answers must be a matrix of examinees by items");
  }
  py::array_t<std::uint8_t> bytes({matrix.shape(0), matrix.shape(1)});
  const py::dtype dtype = matrix.dtype();
  const char kind = dtype.kind();
  const py::ssize_t size = dtype.itemsize();
  if (!withNumberType(kind, size, []<typename T>() {})) {
    refuseType(names.empty() ? std::string("?") : names[0], dtype);
  }
  unsigned char* out = bytes.mutable_data();
  BadCell bad;
  {
    py::gil_scoped_release released;
    withNumberType(kind, size, [&]<typename T>() { bad = encodeNumberMatrix<T>(matrix, out); });
  }
  if (bad.row >= 0) {
    withNumberType(kind, size, [&]<typename T>() {
      refuseNumber(names[static_cast<std::size_t>(bad.column)], bad.row, matrix.unchecked<T, 2>()(bad.row, bad.column));
    });
  }
  return py::make_tuple(bytes, codesFound(bytes));
}

Answers answersOf(const py::array_t<std::uint8_t, py::array::c_style>& bytes) {
  if (bytes.ndim() != 2) throw Refusal("the answers must be a matrix of examinees by items");
  return {{bytes.data(), static_cast<std::size_t>(bytes.size())}, static_cast<std::size_t>(bytes.shape(0)),
          static_cast<std::size_t>(bytes.shape(1))};
}

Options optionsOf(int displayValues, float smoothing, float lower, float upper, bool monotone,
                  std::vector<float> scores) {
  return {displayValues, smoothing, lower, upper, monotone, std::move(scores)};
}

template <typename T>
py::array_t<T> arrayOf(const std::vector<T>& values, std::vector<py::ssize_t> shape) {
  py::array_t<T> array(shape);
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

template <typename T, std::size_t N>
py::array_t<T> arrayOf(const std::array<T, N>& values) {
  return arrayOf(std::vector<T>(values.begin(), values.end()), {static_cast<py::ssize_t>(N)});
}

// Every result as flat arrays, named as the package names them.
py::dict resultArrays(const Analysis& analysis) {
  const Results& r = analysis.results;
  const auto d = static_cast<py::ssize_t>(r.normalValues.size());
  const auto items = static_cast<py::ssize_t>(analysis.items.size());
  const auto options = d == 0 ? 0 : static_cast<py::ssize_t>(r.curves.size()) / d;
  py::dict out;
  out["smoothing"] = r.smoothing;
  out["examinees"] = analysis.examinees;
  out["title"] = analysis.title;
  out["subtitle"] = analysis.subtitle;
  out["display_values"] = arrayOf(r.normalValues, {d});
  out["normal_density"] = arrayOf(r.normalDensity, {d});
  out["normal_reference"] = arrayOf(r.normalReference);
  out["score_reference"] = arrayOf(r.scoreReference);
  out["arc_length_reference"] = arrayOf(r.arcLengthReference);
  out["curves"] = arrayOf(r.curves, {options, d});
  out["binned"] = arrayOf(r.binnedCurves, {options, d});
  out["quadratic"] = arrayOf(r.quadraticCoefficients, {options, 2, 3});
  out["expected_item_scores"] = arrayOf(r.expectedItemScores, {items, d});
  out["item_score_errors"] = arrayOf(r.itemScoreErrors, {items, d});
  out["logistic3"] = arrayOf(r.logistic3, {items, 3});
  out["expected_total"] = arrayOf(r.expectedTotal, {d});
  out["total_variance"] = arrayOf(r.totalVariance, {d});
  out["expected_slope"] = arrayOf(r.expectedSlope, {d});
  out["expected_score_values"] = arrayOf(r.expectedScoreValues, {d});
  out["expected_score_density"] = arrayOf(r.expectedScoreDensity, {d});
  out["expected_mean"] = r.expectedMean;
  out["expected_sd"] = r.expectedStandardDeviation;
  out["monotone"] = r.monotone;
  out["arc_length"] = arrayOf(r.arcLength, {d});
  out["arc_length_density"] = arrayOf(r.arcLengthDensity, {d});
  out["information_normal"] = arrayOf(r.normalInformation, {d});
  out["information_expected"] = arrayOf(r.expectedScoreInformation, {d});
  const auto e = static_cast<py::ssize_t>(analysis.ranking.rank.size());
  out["scores"] = arrayOf(analysis.ranking.testScores, {e});
  out["ranks"] = arrayOf(analysis.ranking.rank, {e});
  out["normal_scores"] = arrayOf(analysis.ranking.normalScores, {e});
  py::list itemList;
  for (const Item& item : analysis.items) {
    itemList.append(py::make_tuple(item.label, item.multipleChoice, py::bytes(item.codes), item.weights,
                                   item.optionLabels, item.key));
  }
  out["items"] = itemList;
  const auto answer = [](const AnswerStatistics& a) {
    return py::make_tuple(a.count, a.proportion, a.meanCriterion, a.restCorrelation, a.flags);
  };
  py::list statistics;
  for (const ItemStatistics& item : analysis.itemStatistics) {
    py::list options;
    for (const AnswerStatistics& option : item.options) options.append(answer(option));
    statistics.append(py::dict(py::arg("answered") = item.answered, py::arg("omitted") = item.omitted,
                               py::arg("mean") = item.mean, py::arg("sd") = item.standardDeviation,
                               py::arg("proportion_right") = item.proportionRight,
                               py::arg("item_total") = item.itemTotal, py::arg("item_rest") = item.itemRest,
                               py::arg("alpha_if_deleted") = item.alphaIfDeleted, py::arg("options") = options,
                               py::arg("omitted_answers") = answer(item.omittedAnswers),
                               py::arg("flags") = item.flags));
  }
  out["item_statistics"] = statistics;
  const TestStatistics& test = analysis.testStatistics;
  out["test_statistics"] = analysis.itemStatistics.empty()
                               ? py::dict()
                               : py::dict(py::arg("mean") = test.mean, py::arg("sd") = test.standardDeviation,
                                          py::arg("alpha") = test.alpha, py::arg("sem") = test.standardError);
  return out;
}

std::vector<Item> itemsOf(const py::list& described) {
  std::vector<Item> items;
  for (const py::handle entry : described) {
    const auto t = entry.cast<py::tuple>();
    items.push_back({t[0].cast<std::string>(), t[1].cast<bool>(), t[2].cast<std::string>(),
                     t[3].cast<std::vector<float>>(), t[4].cast<std::vector<std::string>>(), t[5].cast<int>()});
  }
  return items;
}

}  // namespace

PYBIND11_MODULE(_marlowen, m) {
  m.doc() = "The compiled half of marlowen; use the package marlowen.";
  m.attr("__version__") = MARLOWEN_VERSION;
  py::register_exception<Refusal>(m, "Error", PyExc_ValueError);

  py::class_<Analysis>(m, "_Analysis").def("arrays", &resultArrays);

  m.def("encode_columns", &encodeColumns, py::arg("columns"), py::arg("names"),
        "The answers of the columns as an examinees x items uint8 matrix, and the codes found per column.");
  m.def("encode_matrix", &encodeMatrix, py::arg("matrix"), py::arg("names"),
        "The answers of a 2-D array of numbers as an examinees x items uint8 matrix, and the codes found.");

  m.def(
      "analyse",
      [](const py::array_t<std::uint8_t, py::array::c_style>& bytes, const py::list& items, int displayValues,
         float smoothing, float lower, float upper, bool monotone, std::vector<float> scores) {
        const Answers answers = answersOf(bytes);
        const std::vector<Item> described = itemsOf(items);
        const Options options = optionsOf(displayValues, smoothing, lower, upper, monotone, std::move(scores));
        Analysis analysis;
        Status status;
        {
          py::gil_scoped_release released;
          status = analyse(answers, described, options, analysis);
        }
        raiseUnless(status);
        return analysis;
      },
      "Analyses the answer matrix; see marlowen.analyse.");

  m.def(
      "read_project",
      [](const std::string& path) {
        Analysis analysis;
        raiseUnless(readProject(path, analysis));
        return analysis;
      },
      "Reads an analysed project file; see marlowen.read_project.");

  m.def(
      "suggest_smoothing",
      [](const py::array_t<std::uint8_t, py::array::c_style>& bytes, const py::list& items, int displayValues,
         float lower, float upper, std::vector<float> scores) {
        const Answers answers = answersOf(bytes);
        const std::vector<Item> described = itemsOf(items);
        const Options options = optionsOf(displayValues, 0.5f, lower, upper, false, std::move(scores));
        SmoothingSuggestion suggestion;
        Status status;
        {
          py::gil_scoped_release released;
          status = suggestSmoothing(answers, described, options, suggestion);
        }
        raiseUnless(status);
        py::list rows;
        for (const SmoothingCandidate& c : suggestion.candidates) {
          rows.append(py::make_tuple(c.smoothing, c.usable, c.criterion));
        }
        return py::make_tuple(rows, suggestion.answersScored, suggestion.ruleOfThumb, suggestion.best);
      },
      "Scores the candidate smoothing parameters; see marlowen.suggest_smoothing.");

  m.def(
      "compare_groups",
      [](const py::array_t<std::uint8_t, py::array::c_style>& bytes, const Analysis& analysis,
         const std::vector<std::string>& groups, const std::string& reference, int replicates, std::uint64_t seed) {
        const Answers answers = answersOf(bytes);
        GroupComparisonTables tables;
        Status status;
        {
          py::gil_scoped_release released;
          status = compareGroups(answers, analysis, groups, {reference, replicates, seed}, tables);
        }
        raiseUnless(status);
        return py::make_tuple(tables.items, tables.curves, tables.options);
      },
      "Compares groups of the examinees; see marlowen.compare_groups.");

  m.def(
      "examinee_scores",
      [](const py::array_t<std::uint8_t, py::array::c_style>& bytes, const Analysis& analysis, bool posterior) {
        const Answers answers = answersOf(bytes);
        ExamineeScores scores;
        Status status;
        {
          py::gil_scoped_release released;
          status = examineeScores(answers, analysis,
                                  posterior ? TraitMethod::expectedPosterior : TraitMethod::maximumLikelihood, scores);
        }
        raiseUnless(status);
        const auto e = static_cast<py::ssize_t>(scores.trait.size());
        std::vector<std::uint8_t> maximum(scores.maximum.size());
        std::transform(scores.maximum.begin(), scores.maximum.end(), maximum.begin(),
                       [](TraitMaximum m) { return static_cast<std::uint8_t>(m); });
        return py::make_tuple(arrayOf(scores.trait, {e}), arrayOf(scores.standardError, {e}),
                              arrayOf(scores.expectedScore, {e}), arrayOf(maximum, {e}));
      },
      "Estimates every examinee's trait; see marlowen.examinee_scores.");
}
