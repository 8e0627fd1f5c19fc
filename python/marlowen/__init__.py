"""Marlowen from Python: kernel-smoothed option characteristic curves of test
items, and every result the batch run computes, from answers held in memory.

    import marlowen
    result = marlowen.analyse(answers, key="1111111111111")
    result.curves[6]          # item 7: options x display values

`answers` is a 2-D NumPy array or a pandas DataFrame with one row per
examinee and one column per item. A cell holds one answer, as
marlowen-import reads a cell: a whole number of any size or sign, or a
text of any length ("solved", "ja", non-ASCII characters); a categorical
column's categories are its options, in their order. None, NaN, pandas' NA,
an empty text, "NA", "." and a blank are omitted answers, which choose no
option, and so are the codes given as `omit=`. A number that is not whole
(1.5, inf) is refused.

Each item's options are, unless an item table says otherwise, the answers
found for it: in numeric order where all are numbers, otherwise in text
order, labelled with their answers. An answer of one character is its own
code; a longer one stands for a letter of its own (`option_table` shows
both). A multiple-choice item weighs 1 for its key and 0 for its other
options; a scale item's options weigh 0, 1, 2, ... in option order. The
rules and refusals are the library's, the same word for word in R.

The results are NumPy arrays; their axes are named in the documentation of
`Analysis`. With pandas installed, `Analysis.item_table` and
`Analysis.option_table` are DataFrames indexed by the item labels.

Every refusal raises `marlowen.Error` (a ValueError) with the message the
batch run would show.
"""

import numpy as _np

from . import _marlowen
from ._marlowen import Error, __version__

__all__ = ["Analysis", "Error", "__version__", "analyse", "compare_groups", "plot_item", "examinee_scores", "read_project", "suggest_smoothing"]

try:
    import pandas as _pd
except ImportError:  # pandas is optional
    _pd = None


def _is_frame(value):
    return _pd is not None and isinstance(value, _pd.DataFrame)


def _row_index(answers):
    """The rows' index of the answers: a data frame's own, else None."""
    return answers.index.copy() if _is_frame(answers) else None


def _columns(answers):
    """The answers' columns as the compiled module takes them (a 1-D array
    per item, or a categorical's categories and codes) and their names."""
    if _is_frame(answers):
        columns = []
        for k in range(answers.shape[1]):
            series = answers.iloc[:, k]
            if isinstance(series.dtype, _pd.CategoricalDtype):
                columns.append((series.cat.categories.to_numpy(dtype=object), series.cat.codes.to_numpy()))
            elif isinstance(series.dtype, _np.dtype) and series.dtype.kind not in "OUS":
                columns.append(series.to_numpy())
            else:
                columns.append(series.to_numpy(dtype=object))
        return columns, [str(name) for name in answers.columns]
    array = _np.asarray(answers)
    if array.ndim != 2:
        raise Error("the answers must be a matrix of examinees by items, not an array of %d dimensions"
                    % array.ndim)
    if array.dtype.kind in "US":
        array = array.astype(object)
    return [array[:, i] for i in range(array.shape[1])], ["Item%d" % (i + 1) for i in range(array.shape[1])]


def _table_columns(items):
    """The item table (a DataFrame or a list of dicts) as a dict of column
    name to one value per row."""
    if items is None:
        return {}
    if _is_frame(items):
        return {str(name): list(items.iloc[:, k].to_numpy(dtype=object)) for k, name in enumerate(items.columns)}
    rows = [dict(row) for row in items]
    names = list(dict.fromkeys(name for row in rows for name in row))
    return {str(name): [row.get(name) for row in rows] for name in names}


def _prepare(answers, key, items, kind, omit=None):
    """The answer bytes, the items described and each option's answer, as
    the library describes them, and the rows' index."""
    columns, names = _columns(answers)
    if isinstance(omit, (str, bytes)) or not hasattr(omit, "__iter__"):
        omit = None if omit is None else [omit]
    # A text is a key written together ("1111"); anything else gives one
    # answer per item (["10", "solved"]).
    key_per_item = key is not None and not isinstance(key, str)
    matrix, described, option_answers = _marlowen.describe(columns, names, key, key_per_item, _table_columns(items),
                                                           str(kind), None if omit is None else list(omit))
    return matrix, described, option_answers, _row_index(answers)


def _scores(scores):
    return [] if scores is None else [float(s) for s in _np.asarray(scores, dtype=float).ravel()]


class Analysis:
    """The results of one analysis, as the batch run computes and stores them.

    Axes: I items, J the most options of any item, D display values, E
    examinees. Where an item has fewer than J options its missing options
    hold NaN. Curves and standard errors are given as proportions and score
    units (the project file stores them in thousandths; multiplied by 1000
    they are those integers exactly).

    Units: curves are proportions; scores are score points; every slope,
    density and information over the display values is per unit of the
    standard-normal display scale (information per squared unit).

    Per display value: `display_values` (D, the standard-normal scale),
    `normal_density`, `expected_total` (the expected total score, score
    points), `total_variance` (its variance, squared score points),
    `expected_slope` (the slope of `expected_total`, score points per unit
    of the display scale), `expected_score_values` (the expected total score
    as the project stores it), `expected_score_density` (per score
    point), `arc_length`, `arc_length_density` (per unit of arc length),
    `information_normal` and `information_expected` (the test information on
    the standard-normal and on the expected-score scale).

    Per item and option: `curves` and `binned` (I x J x D, smoothed and binned
    option characteristic curves), `quadratic` (I x J x 2 x 3: the
    logistic-quadratic a, b, c on the standard-normal scale, then on the
    expected-score scale), `expected_item_scores` and `item_score_errors`
    (I x D, score points of the item), `logistic3` (I x 3: the three-parameter logistic a, b, c of
    multiple-choice items, NaN for scale items).

    Scalars and references: `smoothing`, `expected_mean`, `expected_sd`,
    `monotone` (whether the expected total score rises; the batch run asks
    whether to go on when it does not), `references` (the five reference
    values of each display scale), `examinees`, `title`, `subtitle`.

    The item analysis (after `analyse`; empty when read from a project
    file): the columns of `item_table` and `option_table` named there, and
    `test_statistics`, a dict of the test score's mean, sd, alpha
    (Cronbach's) and sem (its standard error of measurement).

    Per examinee (E, in data order; empty when read from a project file):
    `scores` (the test scores the ranking started from), `ranks` (1 for the
    lowest tie-broken score to E) and `normal_scores`.

    `items` lists per item a dict of its label, type, codes, weights, option
    labels and key; `item_table` and `option_table` hold them with the fitted
    parameters, as DataFrames when pandas is installed and as dicts of arrays
    otherwise.
    """

    def __init__(self, core, answers=None, index=None, inputs=None, option_answers=None):
        self._core = core
        # What analyse was given besides the answers (the items and the
        # options): with the answers they make the same analysis again,
        # for examinee_scores on an unpickled copy.
        self._inputs = inputs
        # The answer bytes the analysis was made from and the rows' index:
        # examinee_scores puts its results on these rows.
        self._answers = answers
        self._index = index
        arrays = core.arrays()
        described = arrays.pop("items")
        self.items = [
            {"label": label, "type": "mc" if mc else "scale", "codes": codes.decode("latin-1"),
             "weights": list(weights), "option_labels": list(option_labels),
             "key": codes.decode("latin-1")[key] if mc else None}
            for label, mc, codes, weights, option_labels, key in described]
        # The result tables, with the answer each option stands for (its
        # code, or the longer answer such as "10" that the code stands for).
        self._tables = core.tables(option_answers or [])
        self.test_statistics = {name: float(column[0]) for name, column in self._tables["test_statistics"].items()}
        self._described = described
        counts = [len(item["codes"]) for item in self.items]
        self.option_counts = _np.array(counts, dtype=int)
        widest = max(counts, default=0)
        d = len(arrays["display_values"])

        def by_item(flat, shape_tail, scale=None):
            out = _np.full((len(counts), widest) + shape_tail, _np.nan)
            first = 0
            for i, count in enumerate(counts):
                block = flat[first:first + count]
                out[i, :count] = block if scale is None else block / scale
                first += count
            return out

        self.curves = by_item(arrays.pop("curves"), (d,), 1000.0)
        self.binned = by_item(arrays.pop("binned"), (d,), 1000.0)
        self.quadratic = by_item(arrays.pop("quadratic"), (2, 3))
        self.item_score_errors = arrays.pop("item_score_errors") / 1000.0
        self.expected_total = arrays.pop("expected_total").astype(float) / 1000.0
        self.expected_slope = arrays.pop("expected_slope").astype(float) / 1000.0
        self.total_variance = arrays.pop("total_variance").astype(float) / 1000.0
        logistic3 = arrays.pop("logistic3").astype(float)
        logistic3[[item["type"] == "scale" for item in self.items]] = _np.nan
        self.logistic3 = logistic3
        self.references = {
            "normal": arrays.pop("normal_reference"),
            "expected_score": arrays.pop("score_reference"),
            "arc_length": arrays.pop("arc_length_reference"),
        }
        for name, value in arrays.items():
            # One float type for every array: float64 holds each stored
            # float32 exactly.
            if isinstance(value, _np.ndarray) and value.dtype == _np.float32:
                value = value.astype(_np.float64)
            setattr(self, name, value)

    def __getstate__(self):
        # The compiled results are not pickled: every array is, and the
        # answers with the items and options that make them again.
        state = dict(self.__dict__)
        state["_core"] = None
        return state

    def _compiled(self):
        """The compiled results, made again from the answers after unpickling."""
        if self._core is None:
            described, options = self._inputs
            self._core = _marlowen.analyse(self._answers, described, *options)
        return self._core

    @property
    def labels(self):
        """The item labels, in item order."""
        return [item["label"] for item in self.items]

    def _table(self, name, index=None):
        """The library's result table `name` as a DataFrame (indexed by the
        columns `index`), or a dict of arrays without pandas. Every table
        comes from the one mapping the R package builds its data frames
        from too, column by column."""
        columns = dict(self._tables[name])
        if _pd is None:
            return columns
        frame = _pd.DataFrame(columns)
        return frame.set_index(index) if index else frame

    @property
    def item_table(self):
        """One row per item, indexed by its label (item): type, key (the
        right answer's code; None for a scale item), options (their count)
        and the three-parameter logistic a, b, c (NaN for a scale item);
        after `analyse` also the item analysis of marlowen-batch
        --item-statistics: answered, omitted, mean, sd, proportion_right,
        item_total, item_rest, alpha_if_deleted, the omitted answers'
        omitted_proportion, omitted_mean_criterion, omitted_rest (NaN where
        undefined or not applying) and omitted_flags, and flags (every rule
        the item breaks, in words, joined by "; ")."""
        return self._table("items", "item")

    @property
    def option_table(self):
        """One row per option, indexed by item and option (its place from
        1): code, answer (what the code stands for: itself, or a longer
        answer such as "10" or "solved"), label, weight and the
        logistic-quadratic coefficients on both scales (a_normal to
        c_expected); after `analyse` also count, proportion (of all
        examinees), mean_criterion (their mean test score), option_rest
        (the point-biserial correlation with the rest score) and flags (the
        item's flags about this option, in words, joined by "; ")."""
        return self._table("options", ["item", "option"])

    @property
    def curve_table(self):
        """The option curves as one long table, one row per item, option and
        display value, as seaborn and plotting by groups take them: item,
        option (its label), code, display_value, probability (the smoothed
        curve) and binned (the proportion observed in the display value's
        bin). A DataFrame, or a dict of arrays without pandas."""
        return self._table("curves")

    @property
    def test_table(self):
        """The test's functions over the display values, one row per display
        value: display_value, normal_density, expected_total,
        total_variance, expected_slope, expected_score_values,
        expected_score_density, arc_length, arc_length_density,
        information_normal and information_expected, in the units of the
        arrays of the same names. A DataFrame, or a dict of arrays without
        pandas."""
        return self._table("test")

    def __repr__(self):
        return "<marlowen.Analysis: %d examinees, %d items, %d display values, smoothing %.2f>" % (
            self.examinees, len(self.items), len(self.display_values), self.smoothing)


def analyse(answers, key=None, items=None, *, type="mc", scores=None, smoothing=0.5, display_values=51,
            lower=-2.5, upper=2.5, monotone=False, omit=None):
    """Analyses the answers exactly as marlowen-batch analyses a project
    holding them, and returns an `Analysis`.

    answers: 2-D NumPy array or pandas DataFrame, examinees x items, of
        whole numbers, texts or categories (missing values omitted).
    key: the right answer of every item: one text of one character per
        item ("1111"; blanks ignored) or a list of one answer per item
        (["10", "solved"]); needed for multiple-choice items unless the
        item table gives it.
    items: an item table, one row per item (a DataFrame or a list of dicts)
        with any of the columns item (the answer column it describes; rows
        then in any order), label, type ("mc" or "scale"), key, codes (the
        answers in option order, "ABCD", "10 9 8" or a list), weights (one
        number per option, a list or blank-separated) and option_labels (a
        list or "|"-separated); an empty field leaves it to the data. Read
        a table from a file with dtype=str: codes read as a number are
        refused (012 would be 12).
    type: the type of items the table does not type: "mc" or "scale".
    omit: codes that mean an omitted answer (such as [0] or [-9, "x"]),
        besides the missing values; compared as numbers and as texts.
    scores: given test scores, one per examinee, used instead of scoring.
    smoothing, display_values, lower, upper, monotone: the batch run's
        options (--smoothing, --display-values, --lower, --upper,
        --monotone), checked as it checks them.

    Raises marlowen.Error with the batch run's message when it would refuse
    the answers, the items or the options. An expected total score that does
    not rise is no error: `Analysis.monotone` is then False.
    """
    matrix, described, option_answers, index = _prepare(answers, key, items, type, omit)
    options = (_marlowen.option_whole_number(display_values, "--display-values"),
               _marlowen.option_number(smoothing, "--smoothing"), _marlowen.option_number(lower, "--lower"),
               _marlowen.option_number(upper, "--upper"), bool(monotone), _scores(scores))
    return Analysis(_marlowen.analyse(matrix, described, *options), matrix, index, (described, options),
                    option_answers)


def read_project(path):
    """Reads an analysed project file (.qv) and returns its `Analysis`: the
    results stored in it, value for value, and those that follow from them
    (the slope, moments and three-parameter logistic parameters). The
    examinee arrays are empty. Raises marlowen.Error for a file the batch run
    would refuse or one that holds no results."""
    return Analysis(_marlowen.read_project(str(path)))


def suggest_smoothing(answers, key=None, items=None, *, type="mc", scores=None, display_values=51, lower=-2.5,
                      upper=2.5, omit=None):
    """Scores the candidate smoothing parameters 0.05, 0.10, ..., 1.50 by the
    leave-one-out log-likelihood of the examinees' answers, as
    marlowen-batch --suggest-smoothing does, on the answers and items as
    `analyse` takes them.

    Returns a dict: "table" (a DataFrame, or a dict of arrays, with the
    columns smoothing, criterion, per_answer and below_best; NaN where the
    analysis would refuse the candidate), "best" (the best smoothing, or None),
    "rule_of_thumb" (1.06 n^(-1/5)) and "answers_scored"."""
    matrix, described, _, _ = _prepare(answers, key, items, type, omit)
    rows, scored, rule, best = _marlowen.suggest_smoothing(matrix, described,
                                                           _marlowen.option_whole_number(display_values,
                                                                                         "--display-values"),
                                                           _marlowen.option_number(lower, "--lower"),
                                                           _marlowen.option_number(upper, "--upper"), _scores(scores))
    smoothing = _np.array([round(float(s), 2) for s, _, _ in rows])
    criterion = _np.array([c if usable else _np.nan for _, usable, c in rows])
    best_value = criterion[best] if best >= 0 else _np.nan
    table = {
        "smoothing": smoothing,
        "criterion": criterion,
        "per_answer": criterion / scored if scored else _np.full(len(rows), _np.nan),
        "below_best": best_value - criterion,
    }
    if _pd is not None:
        table = _pd.DataFrame(table)
    return {"table": table, "best": float(smoothing[best]) if best >= 0 else None, "rule_of_thumb": rule,
            "answers_scored": scored}


def _check_examinees(analysis, caller):
    """Raises marlowen.Error unless `analysis` is an Analysis that keeps the
    answers it was made from, as `caller` needs."""
    if not isinstance(analysis, Analysis):
        raise Error("%s takes the Analysis that analyse made from the answers, "
                    "not %s" % (caller, type(analysis).__name__))
    if analysis._answers is None:
        raise Error("The analysis holds no examinees (it was read from a project file); "
                    "analyse their answers first")


_MAXIMUM = _np.array(["inside", "lower", "upper", "none"], dtype=object)


def examinee_scores(analysis, trait="mle"):
    """Where each examinee of `analysis` (made by `analyse`) stands, as
    marlowen-batch --examinee-scores --trait TRAIT writes it: trait "mle"
    (the likelihood's maximum, no standard error at an end of the display
    values) or "eap" (the posterior mean under a standard normal prior, its
    deviation as the error, for every examinee). One row per examinee, in the
    order of the answers the analysis was made from and indexed as they
    were (a DataFrame's index; 0 to E-1 for an array), with the columns
    examinee (the row's place, from 1), score, rank, normal_score (standard
    normal units), trait (on the standard-normal display scale),
    standard_error (of the trait, same units), expected_score (score
    points), maximum ("inside", "lower", "upper" or "none": where the
    likelihood is highest) and method ("mle" or "eap"); NaN where the file
    leaves a field empty.

    The analysis keeps its answers, so no rows can be matched with another
    examinee's results. Raises marlowen.Error for an analysis read from a
    project file, which holds no examinees. Returns a DataFrame, or a dict
    of arrays without pandas."""
    _check_examinees(analysis, "examinee_scores")
    if trait not in ("mle", "eap"):
        raise Error('trait is "mle" or "eap", not %r' % (trait,))
    estimate, error, expected, maximum = _marlowen.examinee_scores(analysis._answers, analysis._compiled(),
                                                                   trait == "eap")
    table = {
        "examinee": _np.arange(1, len(estimate) + 1),
        "score": analysis.scores,
        "rank": analysis.ranks,
        "normal_score": analysis.normal_scores,
        "trait": estimate,
        "standard_error": error,
        "expected_score": expected,
        "maximum": _MAXIMUM[maximum],
        "method": _np.full(len(estimate), trait, dtype=object),
    }
    if _pd is None:
        return table
    return _pd.DataFrame(table, index=analysis._index)



def compare_groups(analysis, groups, reference=None, *, replicates=200, seed=1):
    """Compares groups of the examinees of `analysis` (made by `analyse`) on
    its scale, with its smoothing and display values, as marlowen-batch
    --compare-groups does.

    groups: each examinee's group, in the order of the answers (a sequence
        or a pandas Series; None, NaN or an empty text: in no group).
    reference: the reference group's name; None: the largest group.
    replicates, seed: the bootstrap's (--replicates, --seed).

    Returns a dict of three tables, as the batch run's files hold them:
    "items" (per item and focal group: the signed and unsigned weighted areas
    between the groups' expected item scores, in score points, with their
    bootstrap standard errors, the area flag and the Mantel-Haenszel
    alpha, delta, its standard error and class), "curves" (every group's
    expected item score at every display value: item, group,
    display_value, expected_score) and "options" (every group's option
    curves: item, option, group, display_value, probability); items and
    options are numbered from 1. DataFrames (or dicts of arrays without
    pandas) from the same table of columns the batch's files are written
    from, the numbers unrounded. Raises marlowen.Error as the batch run refuses a group file
    (fewer than two groups, a group of fewer than 50 examinees)."""
    _check_examinees(analysis, "compare_groups")
    values = list(groups.to_numpy() if hasattr(groups, "to_numpy") else groups)
    names = ["" if value is None or (isinstance(value, float) and value != value) else str(value)
             for value in values]
    tables = _marlowen.compare_groups(analysis._answers, analysis._compiled(), names,
                                      "" if reference is None else str(reference), int(replicates), int(seed))
    if _pd is None:
        return {name: dict(columns) for name, columns in tables.items()}
    return {name: _pd.DataFrame(dict(columns)) for name, columns in tables.items()}

# The report's look: Okabe and Ito's colours for the options, black and
# thick for the right answer, a dash of its own for each option.
_OPTION_COLOURS = ["#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#F0E442"]
_OPTION_DASHES = ["-", "--", ":", "-."]
_CURVE_COLOUR = "#0072B2"


def plot_item(analysis, item, kind="options", ax=None):
    """Draws one item of `analysis` on a matplotlib Axes (`ax`, or the
    current one) and returns the Axes.

    item: the item's label or its number from 0.
    kind: "options" (every option's smoothed curve, probabilities, with its
        binned proportions as markers), "expected" (the expected item
        score, score points) or "information" (the test information over
        the display values; `item` only names the title's item).
    The x axis is the standard-normal display scale; dotted lines mark its
    reference values."""
    import matplotlib.pyplot as plt

    labels = analysis.labels
    if isinstance(item, str):
        if item not in labels:
            raise Error("there is no item labelled %r" % item)
        index = labels.index(item)
    else:
        index = int(item)
        if not 0 <= index < len(labels):
            raise Error("item %d is not among the %d items (numbered from 0)" % (index, len(labels)))
    if kind not in ("options", "expected", "information"):
        raise Error("kind must be \"options\", \"expected\" or \"information\", not %r" % (kind,))
    ax = plt.gca() if ax is None else ax
    x = analysis.display_values
    described = analysis.items[index]
    if kind == "options":
        key = described["key"]
        for j, code in enumerate(described["codes"]):
            right = code == key
            colour = "#000000" if right else _OPTION_COLOURS[j % len(_OPTION_COLOURS)]
            ax.plot(x, analysis.curves[index, j], color=colour, linewidth=3.2 if right else 1.8,
                    linestyle="-" if right else _OPTION_DASHES[j % len(_OPTION_DASHES)],
                    label=described["option_labels"][j])
            ax.plot(x, analysis.binned[index, j], ".", color=colour)
        ax.set_ylim(0, 1)
        ax.set_ylabel("probability")
        ax.legend(title=labels[index], frameon=False)
    elif kind == "expected":
        ax.plot(x, analysis.expected_item_scores[index], color=_CURVE_COLOUR, linewidth=2.2)
        ax.set_ylabel("expected item score")
    else:
        ax.plot(x, analysis.information_normal, color=_CURVE_COLOUR, linewidth=2.2)
        ax.set_ylabel("test information")
    for value in analysis.references["normal"]:
        ax.axvline(value, color="#767676", linestyle=":", linewidth=0.8)
    ax.set_xlabel("standard normal score")
    ax.set_title(labels[index] if kind != "information" else "Test information")
    return ax
