// The compiled half of the R package marlowen: answers from R's vectors into
// the library's values (which describes the items and makes the answer
// bytes), and the library's calls with their results as R arrays.
// The package's R code builds the user's interface on it.

#include <Rcpp.h>

#include <R_ext/Rdynload.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "marlowen/analysis.h"
#include "marlowen/item_description.h"
#include "marlowen/option_value.h"
#include "marlowen/result_tables.h"

using namespace marlowen::library;

namespace {

void stopUnless(const Status& status);
Rcpp::List describedOf(const std::vector<Item>& items);

// One element of an R vector as a value: a text (a factor's level), a
// number (integers, logicals as 0 and 1), or NA as a missing number.
Value valueAt(SEXP vector, R_xlen_t k) {
  const Value missing{"", std::nan(""), true};
  if (Rf_isFactor(vector)) {
    const int level = INTEGER(vector)[k];
    if (level == NA_INTEGER) return missing;
    return {Rf_translateCharUTF8(STRING_ELT(Rf_getAttrib(vector, R_LevelsSymbol), level - 1)), 0.0, false};
  }
  switch (TYPEOF(vector)) {
    case LGLSXP:
    case INTSXP: {
      const int value = TYPEOF(vector) == LGLSXP ? LOGICAL(vector)[k] : INTEGER(vector)[k];
      return value == NA_INTEGER ? missing : Value{"", static_cast<double>(value), true};
    }
    case REALSXP:
      return {"", REAL(vector)[k], true};
    case STRSXP:
      if (STRING_ELT(vector, k) == NA_STRING) return missing;
      return {Rf_translateCharUTF8(STRING_ELT(vector, k)), 0.0, false};
    default:
      Rcpp::stop(std::string("values of type ") + Rf_type2char(TYPEOF(vector)) + " are neither numbers nor texts");
  }
}

// A field of the item table, the key or omit: one value per element of a
// vector; nothing for NULL.
Field fieldOf(SEXP vector) {
  Field field;
  if (Rf_isNull(vector)) return field;
  if (TYPEOF(vector) == VECSXP) {
    for (R_xlen_t k = 0; k < Rf_xlength(vector); ++k) {
      const Field part = fieldOf(VECTOR_ELT(vector, k));
      field.insert(field.end(), part.begin(), part.end());
    }
    return field;
  }
  for (R_xlen_t k = 0; k < Rf_xlength(vector); ++k) field.push_back(valueAt(vector, k));
  return field;
}

// A run's option as a value: one element of a vector (a list's element's).
Value optionValueOf(SEXP value, const std::string& option) {
  if (TYPEOF(value) == VECSXP && Rf_xlength(value) == 1) return optionValueOf(VECTOR_ELT(value, 0), option);
  if (Rf_xlength(value) != 1 || TYPEOF(value) == VECSXP) {
    Rcpp::stop(option + ": one value is needed, not " + std::to_string(Rf_xlength(value)));
  }
  return valueAt(value, 0);
}

// Whether a column holds values that are no answers (dates and times, which
// R keeps as numbers).
bool heldAsNumbersButNone(SEXP column) {
  return Rf_inherits(column, "Date") || Rf_inherits(column, "POSIXt") || Rf_inherits(column, "difftime");
}

// An R vector as a column: each distinct value once. Texts are told apart
// by R's own cache of strings, numbers by their values; a factor's levels
// are its item's options.
AnswerColumn columnOf(SEXP vector, std::string name) {
  AnswerColumn column;
  column.name = std::move(name);
  const R_xlen_t rows = Rf_xlength(vector);
  column.cells.resize(static_cast<std::size_t>(rows));
  if (heldAsNumbersButNone(vector)) {
    column.unsupportedType = Rcpp::as<std::string>(Rcpp::CharacterVector(Rf_getAttrib(vector, R_ClassSymbol))[0]);
    return column;
  }
  if (Rf_isFactor(vector)) {
    const SEXP levels = Rf_getAttrib(vector, R_LevelsSymbol);
    for (R_xlen_t k = 0; k < Rf_xlength(levels); ++k) {
      column.values.push_back({Rf_translateCharUTF8(STRING_ELT(levels, k)), 0.0, false});
    }
    const int* codes = INTEGER(vector);
    for (R_xlen_t r = 0; r < rows; ++r) {
      column.cells[static_cast<std::size_t>(r)] = codes[r] == NA_INTEGER ? missingCell : codes[r] - 1;
    }
    column.valuesAreOptions = true;
    return column;
  }
  switch (TYPEOF(vector)) {
    case LGLSXP:
    case INTSXP:
    case REALSXP: {
      std::unordered_map<double, std::int32_t> index;
      for (R_xlen_t r = 0; r < rows; ++r) {
        const Value value = valueAt(vector, r);
        if (std::isnan(value.number)) {
          column.cells[static_cast<std::size_t>(r)] = missingCell;
          continue;
        }
        const auto [slot, added] = index.try_emplace(value.number, static_cast<std::int32_t>(column.values.size()));
        if (added) column.values.push_back(value);
        column.cells[static_cast<std::size_t>(r)] = slot->second;
      }
      return column;
    }
    case STRSXP: {
      std::unordered_map<SEXP, std::int32_t> index;
      for (R_xlen_t r = 0; r < rows; ++r) {
        const SEXP text = STRING_ELT(vector, r);
        if (text == NA_STRING) {
          column.cells[static_cast<std::size_t>(r)] = missingCell;
          continue;
        }
        const auto [slot, added] = index.try_emplace(text, static_cast<std::int32_t>(column.values.size()));
        if (added) column.values.push_back({Rf_translateCharUTF8(text), 0.0, false});
        column.cells[static_cast<std::size_t>(r)] = slot->second;
      }
      return column;
    }
    default:
      column.unsupportedType = Rf_type2char(TYPEOF(vector));
      return column;
  }
}

// The answers of `columns` (a list of one vector per item, named by
// `names`) described with the key (one answer per element with
// `keyPerItem`), the item table (a list of its columns,
// each an atomic vector or a list of one vector per row), the default type
// and the codes of `omit` as the library describes them: the examinees x
// items answer bytes, their count, the items and each option's answer.
Rcpp::List describeAnswers(SEXP columns, const std::vector<std::string>& names, SEXP key, bool keyPerItem,
                           SEXP itemTable, const std::string& type, SEXP omit) {
  DescriptionRequest request;
  for (R_xlen_t i = 0; i < Rf_xlength(columns); ++i) {
    request.columns.push_back(columnOf(VECTOR_ELT(columns, i), names[static_cast<std::size_t>(i)]));
  }
  if (!Rf_isNull(itemTable)) {
    const Rcpp::CharacterVector tableNames(Rf_getAttrib(itemTable, R_NamesSymbol));
    for (R_xlen_t c = 0; c < Rf_xlength(itemTable); ++c) {
      ItemTableColumn& column = request.itemTable.emplace_back();
      column.name = Rcpp::as<std::string>(tableNames[c]);
      const SEXP cells = VECTOR_ELT(itemTable, c);
      for (R_xlen_t r = 0; r < Rf_xlength(cells); ++r) {
        column.cells.push_back(TYPEOF(cells) == VECSXP ? fieldOf(VECTOR_ELT(cells, r)) : Field{valueAt(cells, r)});
      }
    }
  }
  request.key = fieldOf(key);
  request.keyPerItem = keyPerItem;
  request.omit = fieldOf(omit);
  request.type = type;
  DescribedAnswers described;
  stopUnless(describeItems(request, described));
  Rcpp::RawVector bytes(Rf_allocVector(RAWSXP, static_cast<R_xlen_t>(described.bytes.size())));
  std::copy(described.bytes.begin(), described.bytes.end(), RAW(bytes));
  Rcpp::List answers(static_cast<R_xlen_t>(described.optionAnswers.size()));
  for (std::size_t i = 0; i < described.optionAnswers.size(); ++i) {
    Rcpp::CharacterVector texts(static_cast<R_xlen_t>(described.optionAnswers[i].size()));
    for (std::size_t k = 0; k < described.optionAnswers[i].size(); ++k) {
      texts[static_cast<R_xlen_t>(k)] = Rcpp::String(described.optionAnswers[i][k], CE_UTF8);
    }
    answers[static_cast<R_xlen_t>(i)] = texts;
  }
  return Rcpp::List::create(Rcpp::Named("bytes") = bytes,
                            Rcpp::Named("examinees") = static_cast<double>(described.examinees),
                            Rcpp::Named("items") = describedOf(described.items),
                            Rcpp::Named("option_answers") = answers);
}

Answers answersOf(const Rcpp::RawVector& bytes, double examinees, std::size_t items) {
  return {{RAW(bytes), static_cast<std::size_t>(Rf_xlength(bytes))}, static_cast<std::size_t>(examinees), items};
}

// The items as the R code describes them: lists of label, mc, codes,
// weights, option_labels and key (the right answer's index from 0).
std::vector<Item> itemsOf(const Rcpp::List& described) {
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(described.size()));
  for (R_xlen_t i = 0; i < described.size(); ++i) {
    const Rcpp::List entry = described[i];
    Item item;
    item.label = Rcpp::as<std::string>(entry["label"]);
    item.multipleChoice = Rcpp::as<bool>(entry["mc"]);
    item.codes = Rcpp::as<std::string>(entry["codes"]);
    item.weights = Rcpp::as<std::vector<float>>(entry["weights"]);
    item.optionLabels = Rcpp::as<std::vector<std::string>>(entry["option_labels"]);
    item.key = Rcpp::as<int>(entry["key"]);
    items.push_back(std::move(item));
  }
  return items;
}

Rcpp::List describedOf(const std::vector<Item>& items) {
  Rcpp::List out(static_cast<R_xlen_t>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    out[static_cast<R_xlen_t>(i)] = Rcpp::List::create(
        Rcpp::Named("label") = item.label, Rcpp::Named("mc") = item.multipleChoice,
        Rcpp::Named("codes") = Rcpp::String(item.codes, CE_LATIN1),
        Rcpp::Named("weights") = Rcpp::NumericVector(item.weights.begin(), item.weights.end()),
        Rcpp::Named("option_labels") = item.optionLabels, Rcpp::Named("key") = item.key);
  }
  return out;
}

Options optionsOf(int displayValues, double smoothing, double lower, double upper, bool monotone,
                  const Rcpp::NumericVector& scores) {
  return {displayValues, static_cast<float>(smoothing), static_cast<float>(lower), static_cast<float>(upper),
          monotone, std::vector<float>(scores.begin(), scores.end())};
}

template <typename T>
Rcpp::NumericVector vectorOf(const std::vector<T>& values, double scale = 1.0) {
  Rcpp::NumericVector out(static_cast<R_xlen_t>(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k) out[static_cast<R_xlen_t>(k)] = static_cast<double>(values[k]) / scale;
  return out;
}

template <std::size_t N>
Rcpp::NumericVector vectorOf(const std::array<float, N>& values) {
  return vectorOf(std::vector<float>(values.begin(), values.end()));
}

// Values given per option, [O x per], as an array items x widest options x
// per (R's order: the first index runs fastest); NA where an item has fewer
// options.
template <typename T>
Rcpp::NumericVector byItem(const std::vector<T>& flat, const std::vector<Item>& items, std::size_t widest,
                           std::size_t per, double scale) {
  const std::size_t count = items.size();
  Rcpp::NumericVector out(static_cast<R_xlen_t>(count * widest * per), NA_REAL);
  std::size_t first = 0;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < items[i].codes.size(); ++j) {
      for (std::size_t k = 0; k < per; ++k) {
        out[static_cast<R_xlen_t>(i + count * (j + widest * k))] =
            static_cast<double>(flat[(first + j) * per + k]) / scale;
      }
    }
    first += items[i].codes.size();
  }
  return out;
}

// Values given per item, [I x per], as an items x per matrix.
template <typename T>
Rcpp::NumericVector perItem(const std::vector<T>& flat, std::size_t items, std::size_t per, double scale) {
  Rcpp::NumericVector out(static_cast<R_xlen_t>(items * per));
  for (std::size_t i = 0; i < items; ++i) {
    for (std::size_t k = 0; k < per; ++k) {
      out[static_cast<R_xlen_t>(i + items * k)] = static_cast<double>(flat[i * per + k]) / scale;
    }
  }
  return out;
}

// A fingerprint of answers as R keeps it: 16 hexadecimal digits (R has no
// 64-bit integers).
std::string fingerprintText(std::uint64_t fingerprint) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
  return text;
}

std::uint64_t fingerprintOf(const std::string& text) {
  return static_cast<std::uint64_t>(std::strtoull(text.c_str(), nullptr, 16));
}

// Result tables as a named list of tables,
// each a named list of columns: integers for counts, numbers (NA where
// undefined) and texts (NA where missing).
Rcpp::List tablesList(const std::vector<ResultTable>& results) {
  Rcpp::List tables;
  for (const ResultTable& table : results) {
    Rcpp::List columns;
    for (const ResultColumn& column : table.columns) {
      const auto rows = static_cast<R_xlen_t>(column.kind == ColumnKind::text ? column.texts.size()
                                                                               : column.numbers.size());
      switch (column.kind) {
        case ColumnKind::number: {
          Rcpp::NumericVector numbers(rows);
          for (R_xlen_t r = 0; r < rows; ++r) {
            const double v = column.numbers[static_cast<std::size_t>(r)];
            numbers[r] = std::isnan(v) ? NA_REAL : v;
          }
          columns[column.name] = numbers;
          break;
        }
        case ColumnKind::count:
          columns[column.name] = Rcpp::IntegerVector(column.numbers.begin(), column.numbers.end());
          break;
        case ColumnKind::text: {
          Rcpp::CharacterVector texts(rows);
          for (R_xlen_t r = 0; r < rows; ++r) {
            const auto k = static_cast<std::size_t>(r);
            if (!column.missing.empty() && column.missing[k]) {
              texts[r] = NA_STRING;
            } else {
              texts[r] = Rcpp::String(column.texts[k], CE_UTF8);
            }
          }
          columns[column.name] = texts;
          break;
        }
      }
    }
    tables[table.name] = columns;
  }
  return tables;
}

// The analysis's result tables (resultTables), as tablesList gives them.
Rcpp::List tablesOf(const Analysis& analysis, const std::vector<std::vector<std::string>>& optionAnswers) {
  return tablesList(resultTables(analysis, optionAnswers));
}

// Every result, flat or as arrays without their names; the R code names
// them. Curves and standard errors become proportions and score units.
// `optionAnswers`: each option's answer, per item (empty: the codes).
Rcpp::List resultsOf(const Analysis& analysis, const std::vector<std::vector<std::string>>& optionAnswers = {}) {
  const Results& r = analysis.results;
  const std::size_t d = r.normalValues.size();
  const std::size_t items = analysis.items.size();
  std::size_t widest = 0;
  for (const Item& item : analysis.items) widest = std::max(widest, item.codes.size());
  Rcpp::List out;
  out["items"] = describedOf(analysis.items);
  out["examinees"] = static_cast<double>(analysis.examinees);
  out["title"] = analysis.title;
  out["subtitle"] = analysis.subtitle;
  out["smoothing"] = static_cast<double>(r.smoothing);
  out["widest"] = static_cast<double>(widest);
  out["curves"] = byItem(r.curves, analysis.items, widest, d, 1000.0);
  out["binned"] = byItem(r.binnedCurves, analysis.items, widest, d, 1000.0);
  out["quadratic"] = byItem(r.quadraticCoefficients, analysis.items, widest, 6, 1.0);
  out["expected_item_scores"] = perItem(r.expectedItemScores, items, d, 1.0);
  out["item_score_errors"] = perItem(r.itemScoreErrors, items, d, 1000.0);
  out["logistic3"] = perItem(r.logistic3, items, 3, 1.0);
  out["references"] = Rcpp::List::create(Rcpp::Named("normal") = vectorOf(r.normalReference),
                                         Rcpp::Named("expected_score") = vectorOf(r.scoreReference),
                                         Rcpp::Named("arc_length") = vectorOf(r.arcLengthReference));
  out["expected_mean"] = static_cast<double>(r.expectedMean);
  out["expected_sd"] = static_cast<double>(r.expectedStandardDeviation);
  out["monotone"] = r.monotone;
  out["scores"] = vectorOf(analysis.ranking.testScores);
  out["ranks"] = Rcpp::IntegerVector(analysis.ranking.rank.begin(), analysis.ranking.rank.end());
  out["normal_scores"] = vectorOf(analysis.ranking.normalScores);
  out["fingerprint"] = fingerprintText(analysis.ranking.answersFingerprint);
  out["tables"] = tablesOf(analysis, optionAnswers);
  out["monotone_curves"] = analysis.monotoneCurves;
  return out;
}

void stopUnless(const Status& status) {
  if (!status) Rcpp::stop(status.message);
}

}  // namespace

extern "C" {

SEXP marlowen_describe(SEXP columns, SEXP names, SEXP key, SEXP keyPerItem, SEXP itemTable, SEXP type, SEXP omit) {
  BEGIN_RCPP
  return describeAnswers(columns, Rcpp::as<std::vector<std::string>>(names), key, Rcpp::as<bool>(keyPerItem),
                         itemTable, Rcpp::as<std::string>(type), omit);
  END_RCPP
}

SEXP marlowen_option_number(SEXP value, SEXP option) {
  BEGIN_RCPP
  double number = 0;
  stopUnless(optionNumber(optionValueOf(value, Rcpp::as<std::string>(option)), Rcpp::as<std::string>(option), number));
  return Rcpp::wrap(number);
  END_RCPP
}

SEXP marlowen_option_whole_number(SEXP value, SEXP option) {
  BEGIN_RCPP
  std::int32_t number = 0;
  stopUnless(optionWholeNumber(optionValueOf(value, Rcpp::as<std::string>(option)), Rcpp::as<std::string>(option),
                               number));
  return Rcpp::wrap(static_cast<int>(number));
  END_RCPP
}

SEXP marlowen_analyse_bytes(SEXP bytes, SEXP examinees, SEXP items, SEXP displayValues, SEXP smoothing,
                            SEXP lower, SEXP upper, SEXP monotone, SEXP scores, SEXP optionAnswers) {
  BEGIN_RCPP
  const std::vector<Item> described = itemsOf(items);
  const Answers answers = answersOf(bytes, Rcpp::as<double>(examinees), described.size());
  const Options options = optionsOf(Rcpp::as<int>(displayValues), Rcpp::as<double>(smoothing),
                                    Rcpp::as<double>(lower), Rcpp::as<double>(upper), Rcpp::as<bool>(monotone),
                                    scores);
  Analysis analysis;
  stopUnless(analyse(answers, described, options, analysis));
  return resultsOf(analysis, Rcpp::as<std::vector<std::vector<std::string>>>(optionAnswers));
  END_RCPP
}

SEXP marlowen_read_project(SEXP path) {
  BEGIN_RCPP
  Analysis analysis;
  stopUnless(readProject(Rcpp::as<std::string>(path), analysis));
  return resultsOf(analysis);
  END_RCPP
}

SEXP marlowen_suggest_smoothing(SEXP bytes, SEXP examinees, SEXP items, SEXP displayValues, SEXP lower,
                                SEXP upper, SEXP scores) {
  BEGIN_RCPP
  const std::vector<Item> described = itemsOf(items);
  const Answers answers = answersOf(bytes, Rcpp::as<double>(examinees), described.size());
  const Options options = optionsOf(Rcpp::as<int>(displayValues), 0.5, Rcpp::as<double>(lower),
                                    Rcpp::as<double>(upper), false, scores);
  SmoothingSuggestion suggestion;
  stopUnless(suggestSmoothing(answers, described, options, suggestion));
  const auto count = static_cast<R_xlen_t>(suggestion.candidates.size());
  Rcpp::NumericVector smoothing(count);
  Rcpp::NumericVector criterion(count);
  for (R_xlen_t k = 0; k < count; ++k) {
    const SmoothingCandidate& candidate = suggestion.candidates[static_cast<std::size_t>(k)];
    smoothing[k] = static_cast<double>(candidate.smoothing);
    criterion[k] = candidate.usable ? candidate.criterion : NA_REAL;
  }
  return Rcpp::List::create(Rcpp::Named("smoothing") = smoothing, Rcpp::Named("criterion") = criterion,
                            Rcpp::Named("answers_scored") = static_cast<double>(suggestion.answersScored),
                            Rcpp::Named("rule_of_thumb") = suggestion.ruleOfThumb,
                            Rcpp::Named("best") = suggestion.best);
  END_RCPP
}

// The examinees' trait estimates under the curves of an analysis that the R
// code hands back: its items, display values, curves in thousandths and
// normal scores, and the fingerprint of the answers it was made from.
SEXP marlowen_examinee_scores(SEXP bytes, SEXP examinees, SEXP items, SEXP displayValues, SEXP curves,
                              SEXP normalScores, SEXP fingerprint, SEXP posterior) {
  BEGIN_RCPP
  Analysis analysis;
  analysis.items = itemsOf(items);
  analysis.examinees = static_cast<std::size_t>(Rcpp::as<double>(examinees));
  const Answers answers = answersOf(bytes, Rcpp::as<double>(examinees), analysis.items.size());
  analysis.results.normalValues = Rcpp::as<std::vector<float>>(displayValues);
  const Rcpp::NumericVector thousandths(curves);
  analysis.results.curves.reserve(static_cast<std::size_t>(thousandths.size()));
  for (const double value : thousandths) analysis.results.curves.push_back(static_cast<std::int32_t>(std::lround(value)));
  analysis.ranking.normalScores = Rcpp::as<std::vector<float>>(normalScores);
  analysis.ranking.answersFingerprint = fingerprintOf(Rcpp::as<std::string>(fingerprint));
  ExamineeScores scores;
  stopUnless(examineeScores(answers, analysis,
                            Rcpp::as<bool>(posterior) ? TraitMethod::expectedPosterior : TraitMethod::maximumLikelihood,
                            scores));
  Rcpp::IntegerVector maximum(static_cast<R_xlen_t>(scores.maximum.size()));
  for (std::size_t e = 0; e < scores.maximum.size(); ++e) {
    maximum[static_cast<R_xlen_t>(e)] = static_cast<int>(scores.maximum[e]) + 1;
  }
  return Rcpp::List::create(Rcpp::Named("trait") = scores.trait, Rcpp::Named("standard_error") = scores.standardError,
                            Rcpp::Named("expected_score") = scores.expectedScore, Rcpp::Named("maximum") = maximum);
  END_RCPP
}

// The group comparison of the examinees of an analysis that the R code
// hands back (its items, examinees, display values, smoothing, test scores,
// whether its curves were made monotone and its answers' fingerprint): the
// three tables as tablesList gives them.
SEXP marlowen_compare_groups(SEXP bytes, SEXP items, SEXP displayValues, SEXP smoothing, SEXP scores,
                             SEXP monotone, SEXP fingerprint, SEXP groups, SEXP reference, SEXP replicates,
                             SEXP seed) {
  BEGIN_RCPP
  Analysis analysis;
  analysis.items = itemsOf(items);
  analysis.ranking.testScores = Rcpp::as<std::vector<float>>(scores);
  analysis.examinees = analysis.ranking.testScores.size();
  analysis.results.normalValues = Rcpp::as<std::vector<float>>(displayValues);
  analysis.results.smoothing = static_cast<float>(Rcpp::as<double>(smoothing));
  analysis.monotoneCurves = Rcpp::as<bool>(monotone);
  analysis.ranking.answersFingerprint = fingerprintOf(Rcpp::as<std::string>(fingerprint));
  const Answers answers = answersOf(bytes, static_cast<double>(analysis.examinees), analysis.items.size());
  std::vector<ResultTable> tables;
  stopUnless(compareGroups(answers, analysis, Rcpp::as<std::vector<std::string>>(groups),
                           {Rcpp::as<std::string>(reference), Rcpp::as<int>(replicates),
                            static_cast<std::uint64_t>(Rcpp::as<double>(seed))},
                           tables));
  return tablesList(tables);
  END_RCPP
}

static const R_CallMethodDef callMethods[] = {
    {"marlowen_describe", reinterpret_cast<DL_FUNC>(&marlowen_describe), 7},
    {"marlowen_option_number", reinterpret_cast<DL_FUNC>(&marlowen_option_number), 2},
    {"marlowen_option_whole_number", reinterpret_cast<DL_FUNC>(&marlowen_option_whole_number), 2},
    {"marlowen_analyse_bytes", reinterpret_cast<DL_FUNC>(&marlowen_analyse_bytes), 10},
    {"marlowen_read_project", reinterpret_cast<DL_FUNC>(&marlowen_read_project), 1},
    {"marlowen_suggest_smoothing", reinterpret_cast<DL_FUNC>(&marlowen_suggest_smoothing), 7},
    {"marlowen_examinee_scores", reinterpret_cast<DL_FUNC>(&marlowen_examinee_scores), 8},
    {"marlowen_compare_groups", reinterpret_cast<DL_FUNC>(&marlowen_compare_groups), 11},
    {nullptr, nullptr, 0}};

void R_init_marlowen(DllInfo* info) {
  R_registerRoutines(info, nullptr, callMethods, nullptr, nullptr);
  R_useDynamicSymbols(info, FALSE);
}

}  // extern "C"
