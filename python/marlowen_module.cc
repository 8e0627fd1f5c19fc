// The compiled half of the Python module marlowen: answers from NumPy
// columns into the library's values (which describes the items and makes
// the answer bytes), and the library's calls with their results as NumPy
// arrays. The package's __init__.py builds the user's interface on it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "marlowen/analysis.h"
#include "marlowen/item_description.h"
#include "marlowen/option_value.h"
#include "marlowen/result_tables.h"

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

// One Python object as a value: a text (bytes as Latin-1), a number (booleans, integers and
// floats of Python and NumPy), or a missing value (None, NaN, pandas' NA and
// NaT) as NaN. Nothing for any other object.
std::optional<Value> valueOf(py::handle object) {
  if (object.is_none()) return Value{"", std::nan(""), true};
  if (PyUnicode_Check(object.ptr())) return Value{object.cast<std::string>(), 0.0, false};
  if (PyBytes_Check(object.ptr())) {
    // Bytes (NumPy's "S" arrays) are Latin-1 texts, as the import reads
    // a byte above 127 of a file that is not UTF-8.
    std::string text;
    for (const char c : object.cast<std::string>()) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        text += c;
      } else {
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    return Value{text, 0.0, false};
  }
  const std::string type = Py_TYPE(object.ptr())->tp_name;
  if (type == "NAType" || type == "NaTType") return Value{"", std::nan(""), true};
  if (PyBool_Check(object.ptr())) return Value{"", object.ptr() == Py_True ? 1.0 : 0.0, true};
  if (PyIndex_Check(object.ptr())) {
    // An integer beyond a double's digits stays whole in its text.
    const py::int_ whole = py::reinterpret_borrow<py::object>(object);
    return Value{"", whole.cast<double>(), true};
  }
  // NumPy's scalars, as any number Python can make a float of.
  if (PyFloat_Check(object.ptr()) || PyObject_HasAttrString(object.ptr(), "__float__")) {
    return Value{"", py::float_(py::reinterpret_borrow<py::object>(object)).cast<double>(), true};
  }
  return std::nullopt;
}

// A run's option as a value: any object that is no text or number by its
// text, which the option's reading refuses.
Value optionValueOf(py::handle object) {
  if (const std::optional<Value> value = valueOf(object)) return *value;
  return {py::str(object).cast<std::string>(), 0.0, false};
}

// A field of the item table, the key or omit: nothing for None or NaN, one
// value for a text or a number, one per element of a list, tuple or array.
Field fieldOf(py::handle object) {
  Field field;
  if (py::isinstance<py::list>(object) || py::isinstance<py::tuple>(object) || py::isinstance<py::array>(object)) {
    for (const py::handle element : py::iterable(py::reinterpret_borrow<py::object>(object))) {
      if (const std::optional<Value> value = valueOf(element)) {
        field.push_back(*value);
      } else {
        field.push_back({py::str(element).cast<std::string>(), 0.0, false});
      }
    }
    return field;
  }
  const std::optional<Value> value = valueOf(object);
  if (!value) return {{py::str(object).cast<std::string>(), 0.0, false}};
  if (!(value->isNumber && std::isnan(value->number))) field.push_back(*value);
  return field;
}

// The numbers of a 1-D array as a column: each distinct number once, NaN
// missing. Calls nothing of Python's, so it runs without the interpreter's
// lock.
template <typename T>
void numberColumn(const py::array& array, AnswerColumn& column) {
  const auto values = array.unchecked<T, 1>();
  const py::ssize_t rows = values.shape(0);
  column.cells.resize(static_cast<std::size_t>(rows));
  if constexpr (std::is_integral_v<T>) {
    // Answer codes span a few values: a table indexed by the value.
    T low = 0, high = 0;
    for (py::ssize_t r = 0; r < rows; ++r) {
      low = r == 0 ? values(r) : std::min(low, values(r));
      high = r == 0 ? values(r) : std::max(high, values(r));
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low));
    if (rows > 0 && span < (1u << 16)) {
      std::vector<std::int32_t> index(span + 1, missingCell);
      for (py::ssize_t r = 0; r < rows; ++r) {
        std::int32_t& slot = index[static_cast<std::uint64_t>(values(r)) - static_cast<std::uint64_t>(low)];
        if (slot == missingCell) {
          slot = static_cast<std::int32_t>(column.values.size());
          column.values.push_back({"", static_cast<double>(values(r)), true});
        }
        column.cells[static_cast<std::size_t>(r)] = slot;
      }
      return;
    }
  }
  std::unordered_map<double, std::int32_t> index;
  for (py::ssize_t r = 0; r < rows; ++r) {
    const auto number = static_cast<double>(values(r));
    if (std::isnan(number)) {
      column.cells[static_cast<std::size_t>(r)] = missingCell;
      continue;
    }
    const auto [slot, added] = index.try_emplace(number, static_cast<std::int32_t>(column.values.size()));
    if (added) column.values.push_back({"", number, true});
    column.cells[static_cast<std::size_t>(r)] = slot->second;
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

// The Python objects of a 1-D array as a column, each distinct text or
// number once; a column with any other object is marked unsupported.
void objectColumn(const py::array& array, AnswerColumn& column) {
  std::unordered_map<std::string, std::int32_t> texts;
  std::unordered_map<double, std::int32_t> numbers;
  const auto* base = static_cast<const char*>(array.data());
  column.cells.resize(static_cast<std::size_t>(array.shape(0)));
  for (py::ssize_t r = 0; r < array.shape(0); ++r) {
    const py::handle object(*reinterpret_cast<PyObject* const*>(base + r * array.strides(0)));
    std::optional<Value> value = valueOf(object);
    std::int32_t& cell = column.cells[static_cast<std::size_t>(r)];
    if (!value) {
      column.unsupportedType = Py_TYPE(object.ptr())->tp_name;
      return;
    }
    if (value->isNumber && std::isnan(value->number)) {
      cell = missingCell;
      continue;
    }
    const auto next = static_cast<std::int32_t>(column.values.size());
    const std::int32_t slot = value->isNumber ? numbers.try_emplace(value->number, next).first->second
                                              : texts.try_emplace(value->text, next).first->second;
    if (slot == next) column.values.push_back(std::move(*value));
    cell = slot;
  }
}

// A categorical column: its categories (one per value, in their order) and
// the code of each cell (-1: missing).
void categoricalColumn(const py::array& categories, const py::array& codes, AnswerColumn& column) {
  for (const py::handle category : py::iterable(categories)) {
    std::optional<Value> value = valueOf(category);
    if (!value) {
      column.unsupportedType = Py_TYPE(category.ptr())->tp_name;
      return;
    }
    column.values.push_back(std::move(*value));
  }
  const py::array_t<std::int64_t, py::array::forcecast> cells(codes);
  const auto read = cells.unchecked<1>();
  column.cells.resize(static_cast<std::size_t>(read.shape(0)));
  for (py::ssize_t r = 0; r < read.shape(0); ++r) {
    column.cells[static_cast<std::size_t>(r)] = read(r) < 0 ? missingCell : static_cast<std::int32_t>(read(r));
  }
  column.valuesAreOptions = true;
}

// The answers of `columns` (one per item: a 1-D array, or a tuple of a
// categorical's categories and codes, named `names`) described with the
// key (one answer per element with `keyPerItem`), the item table (a dict of column name to one object per row), the
// default type and the codes of `omit` as the library describes them: the
// examinees x items answer bytes, the items as tuples and each option's
// answer.
py::tuple describe(const std::vector<py::object>& columns, const std::vector<std::string>& names, py::handle key,
                   bool keyPerItem, const py::dict& itemTable, const std::string& type, py::handle omit) {
  DescriptionRequest request;
  request.columns.resize(columns.size());
  struct NumberColumn {
    std::size_t item;
    py::array array;
  };
  std::vector<NumberColumn> numbers;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    AnswerColumn& column = request.columns[i];
    column.name = names[i];
    if (py::isinstance<py::tuple>(columns[i])) {
      const auto parts = columns[i].cast<py::tuple>();
      categoricalColumn(parts[0].cast<py::array>(), parts[1].cast<py::array>(), column);
      continue;
    }
    const auto array = columns[i].cast<py::array>();
    if (array.ndim() != 1) throw Refusal("the answers must be a matrix of examinees by items");
    const py::dtype dtype = array.dtype();
    if (dtype.kind() == 'O') {
      objectColumn(array, column);
    } else if (withNumberType(dtype.kind(), dtype.itemsize(), []<typename T>() {})) {
      numbers.push_back({i, array});
    } else {
      column.unsupportedType = py::str(py::handle(dtype)).cast<std::string>();
    }
  }
  for (const auto& [name, cells] : itemTable) {
    ItemTableColumn& column = request.itemTable.emplace_back();
    column.name = py::str(name).cast<std::string>();
    for (const py::handle cell : py::iterable(py::reinterpret_borrow<py::object>(cells))) {
      column.cells.push_back(fieldOf(cell));
    }
  }
  request.key = key.is_none() ? Field{} : fieldOf(key);
  request.keyPerItem = keyPerItem;
  request.omit = omit.is_none() ? Field{} : fieldOf(omit);
  request.type = type;
  DescribedAnswers described;
  Status status;
  {
    // The columns of numbers, the bulk of a large data frame, and the
    // description itself need nothing of Python's.
    py::gil_scoped_release released;
    for (NumberColumn& number : numbers) {
      const py::dtype dtype = number.array.dtype();
      withNumberType(dtype.kind(), dtype.itemsize(),
                     [&]<typename T>() { numberColumn<T>(number.array, request.columns[number.item]); });
    }
    status = describeItems(request, described);
  }
  raiseUnless(status);
  py::array_t<std::uint8_t> bytes({static_cast<py::ssize_t>(described.examinees),
                                   static_cast<py::ssize_t>(described.items.size())});
  std::copy(described.bytes.begin(), described.bytes.end(), bytes.mutable_data());
  py::list items;
  for (const Item& item : described.items) {
    items.append(py::make_tuple(item.label, item.multipleChoice, py::bytes(item.codes), item.weights,
                                item.optionLabels, item.key));
  }
  return py::make_tuple(bytes, items, described.optionAnswers);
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
  return out;
}

// Result tables as a dict of table name to a dict of column name to a
// NumPy array: int64 for counts, float64 for numbers, objects (None where
// missing) for texts.
py::dict tablesDict(const std::vector<ResultTable>& tables) {
  py::dict out;
  for (const ResultTable& table : tables) {
    py::dict columns;
    for (const ResultColumn& column : table.columns) {
      switch (column.kind) {
        case ColumnKind::number:
          columns[py::str(column.name)] =
              arrayOf(column.numbers, {static_cast<py::ssize_t>(column.numbers.size())});
          break;
        case ColumnKind::count: {
          std::vector<std::int64_t> counts(column.numbers.begin(), column.numbers.end());
          columns[py::str(column.name)] = arrayOf(counts, {static_cast<py::ssize_t>(counts.size())});
          break;
        }
        case ColumnKind::text: {
          py::list texts;
          for (std::size_t r = 0; r < column.texts.size(); ++r) {
            const bool missing = !column.missing.empty() && column.missing[r];
            texts.append(missing ? py::none() : py::object(py::str(column.texts[r])));
          }
          columns[py::str(column.name)] = py::module_::import("numpy").attr("array")(texts, py::arg("dtype") = "object");
          break;
        }
      }
    }
    out[py::str(table.name)] = columns;
  }
  return out;
}

// The analysis's result tables (resultTables), as tablesDict gives them.
py::dict tablesOf(const Analysis& analysis, const std::vector<std::vector<std::string>>& optionAnswers) {
  return tablesDict(resultTables(analysis, optionAnswers));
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

  py::class_<Analysis>(m, "_Analysis")
      .def("arrays", &resultArrays)
      .def("tables", &tablesOf, py::arg("option_answers"),
           "The result tables: a dict of table name to a dict of column name to an array.");

  m.def(
      "option_number",
      [](py::handle value, const std::string& option) {
        double number = 0;
        raiseUnless(optionNumber(optionValueOf(value), option, number));
        return number;
      },
      py::arg("value"), py::arg("option"), "A run's option as a number, read as the batch run's command line reads it.");
  m.def(
      "option_whole_number",
      [](py::handle value, const std::string& option) {
        std::int32_t number = 0;
        raiseUnless(optionWholeNumber(optionValueOf(value), option, number));
        return number;
      },
      py::arg("value"), py::arg("option"), "A run's option as a whole number, read as the batch run's command line reads it.");
  m.def("describe", &describe, py::arg("columns"), py::arg("names"), py::arg("key"), py::arg("key_per_item"),
        py::arg("item_table"), py::arg("type"), py::arg("omit"),
        "The answers as an examinees x items uint8 matrix, the items described and each option's answer.");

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
        std::vector<ResultTable> tables;
        Status status;
        {
          py::gil_scoped_release released;
          status = compareGroups(answers, analysis, groups, {reference, replicates, seed}, tables);
        }
        raiseUnless(status);
        return tablesDict(tables);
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
