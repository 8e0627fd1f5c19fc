"""The Python module against marlowen-batch: the same answers give the same
results, value for value; answers are read as the import reads them; refusals
are exceptions; DataFrames go in and come out."""

import os
import pathlib
import shutil
import subprocess

import numpy as np
import pandas as pd
import pytest

import marlowen

SOURCE = pathlib.Path(os.environ["MARLOWEN_SOURCE_DIR"])
BATCH = os.environ["MARLOWEN_BATCH"]
EXAMPLES = SOURCE / "examples"

# Every array of an Analysis that the batch run stores or that follows from
# what it stores.
RESULT_ARRAYS = [
    "display_values", "normal_density", "curves", "binned", "quadratic", "expected_item_scores",
    "item_score_errors", "logistic3", "expected_total", "total_variance", "expected_slope",
    "expected_score_values", "expected_score_density", "arc_length", "arc_length_density",
    "information_normal", "information_expected",
]


def run_batch(folder, *options):
    """Runs marlowen-batch on the list file of `folder`; returns its output."""
    done = subprocess.run([BATCH, "--yes", *options, "list.txt"], cwd=folder, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


def assert_same_results(ours, batch):
    for name in RESULT_ARRAYS:
        np.testing.assert_array_equal(getattr(ours, name), getattr(batch, name), err_msg=name)
    for name in ["normal", "expected_score", "arc_length"]:
        np.testing.assert_array_equal(ours.references[name], batch.references[name], err_msg=name)
    assert (ours.smoothing, ours.expected_mean, ours.expected_sd, ours.monotone) == (
        batch.smoothing, batch.expected_mean, batch.expected_sd, batch.monotone)


@pytest.fixture(scope="module")
def example(tmp_path_factory):
    """The shipped example project, analysed by marlowen-batch."""
    folder = tmp_path_factory.mktemp("example")
    for name in ["mathexam.qv", "mathexam.exo", "list.txt"]:
        shutil.copy(EXAMPLES / "mathexam" / name, folder / name)
    run_batch(folder)
    return folder


def example_answers():
    return pd.read_csv(EXAMPLES / "mathexam.csv").drop(columns="student")


def example_items():
    return pd.read_csv(EXAMPLES / "mathexam-items.csv", dtype=str)


def test_the_example_from_its_csv_equals_the_batch_run(example):
    batch = marlowen.read_project(example / "mathexam.qv")
    ours = marlowen.analyse(example_answers(), key="1" * 13, items=example_items())
    assert_same_results(ours, batch)
    assert ours.curves.shape == (13, 2, 51)


def test_the_example_from_its_answer_bytes_equals_the_batch_run(example):
    batch = marlowen.read_project(example / "mathexam.qv")
    answers = np.fromfile(example / "mathexam.exo", dtype=np.uint8).reshape(batch.examinees, 13)
    items = [dict(item) for item in batch.items]
    ours = marlowen.analyse(answers.view("S1").astype(str), items=items)
    assert_same_results(ours, batch)


def test_examinee_scores_and_smoothing_equal_the_batch_run(example):
    answers = example_answers()
    analysis = marlowen.analyse(answers, key="1" * 13, items=example_items())
    for trait in ["mle", "eap"]:
        run_batch(example, "--examinee-scores", "--trait", trait)
        written = pd.read_csv(example / "mathexam-examinees.csv", keep_default_na=False)
        ours = marlowen.examinee_scores(analysis, trait=trait)
        np.testing.assert_array_equal(ours["rank"], written["rank"])
        np.testing.assert_array_equal(ours["score"], written["score"])
        np.testing.assert_array_equal(ours["maximum"], written["maximum"])
        np.testing.assert_array_equal(ours["method"], written["method"])
        for name in ["trait", "standard_error", "expected_score"]:
            shown = ["" if np.isnan(v) else "%.4f" % v for v in ours[name]]
            assert shown == [str(v) if v == "" else "%.4f" % float(v) for v in written[name]], (trait, name)
    with pytest.raises(marlowen.Error, match='trait is "mle" or "eap"'):
        marlowen.examinee_scores(analysis, trait="map")

    printed = run_batch(example, "--suggest-smoothing")
    best = [line.split(": ")[1] for line in printed.splitlines() if line.startswith("best smoothing")][0]
    suggestion = marlowen.suggest_smoothing(answers, key="1" * 13, items=example_items())
    assert "%.2f" % suggestion["best"] == best
    assert suggestion["table"]["below_best"].min() == 0


def fixed(values):
    """Numbers as the batch run's item analysis tables write them: 6 decimals,
    no sign on a zero, empty where undefined."""
    shown = ["" if np.isnan(v) else "%.6f" % v for v in np.asarray(values, dtype=float)]
    return [v[1:] if v.startswith("-") and not v.strip("-0.") else v for v in shown]


def assert_same_item_statistics(ours, folder, base):
    """The item analysis of `ours` against the tables marlowen-batch
    --item-statistics wrote in `folder`, as written."""
    written = pd.read_csv(folder / (base + "-items.csv"), dtype=str, keep_default_na=False)
    table = ours.item_table
    for name in ["answered", "omitted"]:
        assert [str(v) for v in table[name]] == list(written[name]), name
    for name in ["mean", "sd", "proportion_right", "item_total", "item_rest", "alpha_if_deleted"]:
        assert fixed(table[name]) == list(written[name]), name
    assert list(table["flags"]) == list(written["flags"])

    written = pd.read_csv(folder / (base + "-options.csv"), dtype=str, keep_default_na=False)
    options = written[written["option"] != "omitted"]
    omitted = written[written["option"] == "omitted"]
    answers = ours.option_table
    assert [str(v) for v in answers["count"]] == list(options["count"])
    for name in ["proportion", "mean_criterion", "option_rest"]:
        assert fixed(answers[name]) == list(options[name]), name
    for name, column in [("omitted_proportion", "proportion"), ("omitted_mean_criterion", "mean_criterion"),
                         ("omitted_rest", "option_rest")]:
        assert fixed(table[name]) == list(omitted[column]), name
    assert list(answers["flags"]) == list(options["flags"])
    assert list(table["omitted_flags"]) == list(omitted["flags"])

    # The test score is the sum of the item scores: its mean and, through
    # the item variances, its alpha and standard error follow from the table.
    test = ours.test_statistics
    k = len(table)
    alpha = k / (k - 1) * (1 - (table["sd"] ** 2).sum() / test["sd"] ** 2)
    assert test["mean"] == pytest.approx(table["mean"].sum(), rel=1e-12)
    assert test["alpha"] == pytest.approx(alpha, rel=1e-9)
    assert test["sem"] == pytest.approx(test["sd"] * np.sqrt(1 - alpha), rel=1e-9)


def test_item_statistics_equal_the_batch_runs_tables(example):
    run_batch(example, "--item-statistics")
    ours = marlowen.analyse(example_answers(), key="1" * 13, items=example_items())
    assert_same_item_statistics(ours, example, "mathexam")
    assert 0 < ours.test_statistics["alpha"] < 1
    assert marlowen.read_project(example / "mathexam.qv").test_statistics == {}


def test_a_random_project_of_texts_equals_the_batch_run(tmp_path):
    """Letters with omitted answers, multiple-choice and scale items, through
    marlowen-import and marlowen-batch, against analyse on the same CSV."""
    rng = np.random.default_rng(20)
    examinees, items = 700, 9
    ability = rng.normal(size=examinees)
    cells = np.empty((examinees, items), dtype=object)
    for i in range(items):
        step = np.clip(np.floor(ability + rng.normal(scale=1.2, size=examinees) + 2), 0, 3).astype(int)
        cells[:, i] = np.array(list("ABCD"))[step]
    cells[rng.random(cells.shape) < 0.05] = ""
    cells[rng.random(cells.shape) < 0.02] = "NA"
    frame = pd.DataFrame(cells, columns=["q%d" % (i + 1) for i in range(items)])
    frame.to_csv(tmp_path / "random.csv", index=False)
    types = ["mc", "scale"] * 4 + ["mc"]
    table = pd.DataFrame({"type": types, "key": ["D" if t == "mc" else "" for t in types]})
    table.to_csv(tmp_path / "items.csv", index=False)
    importer = pathlib.Path(BATCH).with_name("marlowen-import")
    done = subprocess.run([str(importer), "--item-table", "items.csv", "random.csv", "random"], cwd=tmp_path,
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    shutil.copy(tmp_path / "random.txt", tmp_path / "list.txt")
    run_batch(tmp_path, "--smoothing", "0.4", "--display-values", "31", "--monotone", "--item-statistics")

    batch = marlowen.read_project(tmp_path / "random.qv")
    read = pd.read_csv(tmp_path / "random.csv", dtype=str, keep_default_na=False)
    ours = marlowen.analyse(read, items=pd.read_csv(tmp_path / "items.csv", dtype=str), smoothing=0.4,
                            display_values=31, monotone=True)
    assert_same_results(ours, batch)
    assert_same_item_statistics(ours, tmp_path, "random")


def test_codes_of_any_kind_equal_the_import(tmp_path):
    """Two-digit and negative numbers, words and non-ASCII texts, a code
    meaning omitted: marlowen-import and marlowen-batch on the CSV, and
    analyse on the frame pandas reads from it (numbers as integers or, with
    omitted cells, as floats) and as categoricals."""
    rng = np.random.default_rng(34)
    examinees = 600
    ability = rng.normal(size=examinees)
    answers = {
        "points": [10, 11, 12, 13],
        "signed": [-2, -1, 0, 1],
        "word": ["failed", "partly", "solved", "solved"],
        "umlaut": ["nö", "naja", "jä", "jä"],
    }
    frame = pd.DataFrame({name: np.array(codes, dtype=object)[
        np.clip(np.floor(ability + rng.normal(scale=1.0, size=examinees) + 2), 0, 3).astype(int)]
        for name, codes in answers.items()})
    frame.loc[rng.random(examinees) < 0.05, "points"] = -9
    frame.loc[rng.random(examinees) < 0.05, "word"] = ""
    frame.to_csv(tmp_path / "codes.csv", index=False)
    pd.DataFrame({"item": ["word", "umlaut", "points", "signed"], "type": ["mc", "mc", "scale", "scale"],
                  "key": ["solved", "jä", "", ""]}).to_csv(tmp_path / "items.csv", index=False)
    importer = pathlib.Path(BATCH).with_name("marlowen-import")
    done = subprocess.run([str(importer), "--item-table", "items.csv", "--omit", "-9,NA", "codes.csv", "codes"],
                          cwd=tmp_path, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    shutil.copy(tmp_path / "codes.txt", tmp_path / "list.txt")
    run_batch(tmp_path, "--display-values", "21")
    batch = marlowen.read_project(tmp_path / "codes.qv")

    read = pd.read_csv(tmp_path / "codes.csv")
    table = pd.read_csv(tmp_path / "items.csv", dtype=str)
    ours = marlowen.analyse(read, items=table, omit=-9, display_values=21)
    assert_same_results(ours, batch)
    options = ours.option_table
    assert list(options.loc["points", "answer"]) == ["10", "11", "12", "13"]
    assert list(options.loc["signed", "label"]) == ["-2", "-1", "0", "1"]
    assert list(options.loc["umlaut", "answer"]) == ["jä", "naja", "nö"]
    assert ours.item_table.loc["word", "key"] == options.loc[("word", 3), "code"]

    categories = read.astype({"word": pd.CategoricalDtype(["failed", "partly", "solved"])})
    assert_same_results(marlowen.analyse(categories, items=table, omit=[-9], display_values=21), batch)


def test_a_key_may_give_one_answer_per_item():
    answers = np.array([[9], [10], [11], [10]] * 15)
    ours = marlowen.analyse(answers, key=["10"], display_values=11)
    assert ours.items[0]["codes"] == "9AB"
    assert ours.item_table.loc["Item1", "key"] == "A"
    with pytest.raises(marlowen.Error, match="^the key has 2 codes for 1 item$"):
        marlowen.analyse(answers, key="10")


def test_categories_are_the_options_in_their_order():
    """A categorical column's categories, used or not, in their order: the
    scale's weights follow them, not the alphabet."""
    levels = ["disagree", "neutral", "agree"]
    ability = np.random.default_rng(5).normal(size=300)
    frame = pd.DataFrame({"q%d" % k: pd.Categorical(np.where(ability + k * 0.1 > 0, "agree", "disagree"),
                                                    categories=levels) for k in range(3)})
    ours = marlowen.analyse(frame, type="scale", display_values=11)
    assert ours.items[0]["option_labels"] == levels
    assert ours.items[0]["weights"] == [0.0, 1.0, 2.0]
    assert (ours.curves[:, 1] == 0).all()


CODES = [
    ("integers", np.array([[1, 0], [0, 1], [1, 1], [0, 0]] * 10)),
    ("small integers", np.array([[1, 0], [0, 1], [1, 1], [0, 0]] * 10, dtype=np.int8)),
    ("column order", np.asfortranarray(np.array([[1, 0], [0, 1], [1, 1], [0, 0]] * 10, dtype=np.uint16))),
    ("every other column", np.array([[1, 7, 0], [0, 7, 1], [1, 7, 1], [0, 7, 0]] * 10)[:, ::2]),
    ("booleans", np.array([[1, 0], [0, 1], [1, 1], [0, 0]] * 10, dtype=bool)),
    ("digit texts", np.array([["1", "0"], ["0", "1"], ["1", "1"], ["0", "0"]] * 10)),
    ("digit bytes", np.array([[b"1", b"0"], [b"0", b"1"], [b"1", b"1"], [b"0", b"0"]] * 10)),
    ("objects", np.array([[1, "0"], ["0", 1], [1, 1.0], [0, "0"]] * 10, dtype=object)),
]


@pytest.mark.parametrize("name,answers", CODES, ids=[c[0] for c in CODES])
def test_integers_and_texts_are_the_same_codes(name, answers):
    expected = marlowen.analyse(CODES[0][1], key="11", display_values=11)
    ours = marlowen.analyse(answers, key="11", display_values=11)
    assert_same_results(ours, expected)
    assert [item["codes"] for item in ours.items] == ["01", "01"]


def test_missing_values_are_omitted_answers():
    base = np.array([[1, 0, 2], [0, 1, 2], [1, 1, 0], [0, 0, 1], [2, 1, 1]] * 8, dtype=float)
    base[::7, 1] = np.nan
    texts = np.nan_to_num(base).astype(int).astype(str).astype(object)
    forms = {
        "floats with NaN": base,
        "texts with None": np.where(np.isnan(base), None, texts),
        "texts with NA": np.where(np.isnan(base), "NA", texts),
        "texts with a point": np.where(np.isnan(base), ".", texts),
        "texts with empty": np.where(np.isnan(base), "", texts),
        "nullable integers": pd.DataFrame(base).astype("Int64"),
    }
    results = {name: marlowen.analyse(form, type="scale", display_values=11) for name, form in forms.items()}
    first = results.pop("floats with NaN")
    assert [item["codes"] for item in first.items] == ["012", "01", "012"]
    assert np.isnan(first.curves[1, 2]).all()
    for name, ours in results.items():
        assert_same_results(ours, first)


REFUSALS = [
    ("smoothing", dict(answers=np.array([[1, 0], [0, 1]] * 5), key="11", smoothing=0),
     "^Smoothing parameter is not positive.$"),
    ("display values", dict(answers=np.array([[1, 0], [0, 1]] * 5), key="11", display_values=2),
     "^Number of display values is less than 3.$"),
    ("no variation", dict(answers=np.ones((6, 2), dtype=int), key="11"), "^There is no variation in test scores$"),
    ("given scores", dict(answers=np.array([[1, 0], [0, 1]] * 5), key="11", scores=[1, 2]),
     "^There are 2 given scores for 10 examinees$"),
    ("one dimension", dict(answers=np.array([1, 0, 1]), key="1"), "matrix of examinees by items"),
    ("dates", dict(answers=pd.DataFrame({"a": [1, 0], "b": pd.to_datetime(["2024-01-01", "2024-01-02"])}), key="11"),
     '^item "b" holds values of type datetime64\\[ns\\], which are neither numbers nor texts$'),
    ("fraction among objects", dict(answers=np.array([[1, 0.5]] * 5, dtype=object), key="11"),
     '^item "Item2": the answer 0.5 is not a whole number, so it is no answer code$'),
]


@pytest.mark.parametrize("name,arguments,message", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_are_exceptions_with_the_runs_message(name, arguments, message):
    with pytest.raises(marlowen.Error, match=message):
        marlowen.analyse(**arguments)


def shared_refusals():
    """The cases of tests/bindings/refusals.tsv, which the R package's tests
    check too, as analyse's arguments and the message."""
    def columns(text, separator):
        out = {}
        for column in text.split(" | "):
            name, cells = column.split(": ", 1)
            cells = cells.split(separator)
            if name.endswith("#"):
                name, cells = name[:-1], [np.nan if cell == "NA" else float(cell) for cell in cells]
            out[name] = cells
        return out

    lines = (SOURCE / "tests" / "bindings" / "refusals.tsv").read_text(encoding="utf-8").splitlines()
    rows = [line.split("\t") for line in lines if not line.startswith("#")]
    for case, answers, key, kind, omit, items, option, message in rows[1:]:
        # Pairs, not a dict: a case may name two columns alike.
        named = [column.split(": ", 1) for column in answers.split(" | ")]
        arguments = dict(answers=pd.concat([pd.Series(cells, name=name) for name, cells in
                                            (next(iter(columns(name + ": " + cells, " ").items()))
                                             for name, cells in named)], axis=1))
        if key:
            arguments["key"] = key
        if kind:
            arguments["type"] = kind
        if omit:
            arguments["omit"] = omit.split(" ")
        if items:
            arguments["items"] = pd.DataFrame(columns(items, " ; "))
        if option:
            name, value = option.split("=", 1)
            arguments[name.rstrip("#")] = float(value) if name.endswith("#") else value
        yield pytest.param(arguments, message, id=case)


@pytest.mark.parametrize("arguments,message", list(shared_refusals()))
def test_the_bindings_refuse_alike(arguments, message):
    with pytest.raises(marlowen.Error) as refusal:
        marlowen.analyse(**arguments)
    assert str(refusal.value) == message


def test_the_tables_hold_the_arrays_values(example):
    """The tables come from the library's one mapping; their values are the
    arrays' own."""
    for ours in [marlowen.analyse(example_answers(), key="1" * 13, items=example_items()),
                 marlowen.read_project(example / "mathexam.qv")]:
        test = ours.test_table
        for name in ["expected_total", "expected_slope", "information_normal", "arc_length"]:
            np.testing.assert_array_equal(test[name], getattr(ours, name), err_msg=name)
        np.testing.assert_array_equal(test["display_value"], ours.display_values)
        curves = ours.curve_table
        np.testing.assert_array_equal(curves["probability"], ours.curves.reshape(-1))
        assert list(ours.item_table["options"]) == [2] * 13


def test_reading_a_missing_or_unanalysed_project_raises(tmp_path):
    with pytest.raises(marlowen.Error, match="Unable to open file"):
        marlowen.read_project(tmp_path / "missing.qv")
    shutil.copy(EXAMPLES / "mathexam" / "mathexam.qv", tmp_path / "fresh.qv")
    with pytest.raises(marlowen.Error, match="holds no results"):
        marlowen.read_project(tmp_path / "fresh.qv")


def test_a_data_frame_in_gives_tables_by_its_labels(example):
    ours = marlowen.analyse(example_answers(), key="1" * 13, items=example_items())
    items = ours.item_table
    assert list(items.index) == list(example_answers().columns)
    assert list(items.columns)[:6] == ["type", "key", "options", "a", "b", "c"]
    assert (items["key"] == "1").all()
    np.testing.assert_array_equal(items[["a", "b", "c"]].to_numpy(), ours.logistic3)
    options = ours.option_table
    assert options.loc[("elasticity", 1), "label"] == "solved"
    assert options.loc[("elasticity", 2), "code"] == "0"
    assert len(options) == 26
    np.testing.assert_array_equal(options["a_expected"].to_numpy().reshape(13, 2), ours.quadratic[:, :, 1, 0])
    scores = marlowen.examinee_scores(ours)
    assert isinstance(scores, pd.DataFrame) and len(scores) == 389
    np.testing.assert_array_equal(scores["rank"], ours.ranks)


def test_examinee_results_stay_on_their_rows_whatever_the_row_order():
    frame = pd.read_csv(EXAMPLES / "mathexam.csv").set_index("student")
    in_order = marlowen.examinee_scores(marlowen.analyse(frame, key="1" * 13))
    assert in_order.index.name == "student"
    assert list(in_order.index) == list(frame.index)
    shuffled = frame.sample(frac=1, random_state=3)
    ours = marlowen.examinee_scores(marlowen.analyse(shuffled, key="1" * 13))
    assert list(ours.index) == list(shuffled.index)
    # Each student keeps his own score, whatever row he is on; his trait
    # moves only as far as the curves do when tied scores are ranked in
    # another order (results on wrong rows would not correlate).
    again = ours.loc[in_order.index]
    np.testing.assert_array_equal(again["score"], in_order["score"])
    assert np.corrcoef(again["trait"], in_order["trait"])[0, 1] > 0.98


def test_examinee_scores_need_an_analysis_of_answers(example):
    with pytest.raises(marlowen.Error, match="read from a project file"):
        marlowen.examinee_scores(marlowen.read_project(example / "mathexam.qv"))
    with pytest.raises(marlowen.Error, match="takes the Analysis"):
        marlowen.examinee_scores(example_answers())


def test_the_slope_is_the_derivative_of_the_expected_total(example):
    for ours in [marlowen.analyse(example_answers(), key="1" * 13), marlowen.read_project(example / "mathexam.qv")]:
        numerical = np.gradient(ours.expected_total, ours.display_values.astype(float))[1:-1]
        # Inside the ends the run's slope spans four display values, the
        # numerical one two: they agree to the curvature between them, units
        # and all.
        np.testing.assert_allclose(ours.expected_slope[1:-1], numerical, rtol=0.05, atol=0.01 * numerical.max())


def test_omitted_codes_are_omitted_answers():
    """iqitems-like answers: 0 means not reached, -9 refused, and as texts."""
    base = np.array([[1, 2, 3], [2, 3, 1], [3, 1, 2], [1, 1, 3], [2, 2, 2]] * 8)
    with_codes = base.copy()
    with_codes[::7, 1] = 0
    with_codes[3::9, 2] = -9
    expected = base.astype(float)
    expected[::7, 1] = np.nan
    expected[3::9, 2] = np.nan
    first = marlowen.analyse(expected, type="scale", display_values=11)
    for answers in [with_codes, pd.DataFrame(with_codes).astype(str)]:
        ours = marlowen.analyse(answers, type="scale", display_values=11, omit=[0, "-9"])
        assert [item["codes"] for item in ours.items] == ["123"] * 3
        assert_same_results(ours, first)


def test_an_analysis_pickles_and_copies_whole():
    import copy
    import pickle
    import re

    assert re.fullmatch(r"\d+\.\d+\.\d+", marlowen.__version__)
    frame = pd.read_csv(EXAMPLES / "mathexam.csv").set_index("student")
    ours = marlowen.analyse(frame, key="1" * 13)
    floats = {name: getattr(ours, name).dtype for name in RESULT_ARRAYS + ["scores", "normal_scores"]}
    assert set(floats.values()) == {np.dtype(np.float64)}, floats
    expected = marlowen.examinee_scores(ours)
    for copied in [pickle.loads(pickle.dumps(ours)), copy.deepcopy(ours)]:
        assert_same_results(copied, ours)
        pd.testing.assert_frame_equal(copied.item_table, ours.item_table)
        pd.testing.assert_frame_equal(marlowen.examinee_scores(copied), expected)


def test_the_curves_as_a_long_table_and_plotted():
    import matplotlib
    import matplotlib.pyplot as plt

    matplotlib.use("Agg")
    ours = marlowen.analyse(example_answers(), key="1" * 13, items=example_items())
    long = ours.curve_table
    assert list(long.columns) == ["item", "option", "code", "display_value", "probability", "binned"]
    assert len(long) == 26 * 51
    one = long[(long["item"] == "payflow") & (long["option"] == "solved")]
    np.testing.assert_array_equal(one["probability"], ours.curves[ours.labels.index("payflow"), 0])
    np.testing.assert_array_equal(one["display_value"], ours.display_values)

    for kind in ["options", "expected", "information"]:
        figure, ax = plt.subplots()
        assert marlowen.plot_item(ours, "payflow", kind=kind, ax=ax) is ax
        assert ax.lines
        plt.close(figure)
    with pytest.raises(marlowen.Error, match="no item labelled"):
        marlowen.plot_item(ours, "nothing")
    with pytest.raises(marlowen.Error, match="kind must be"):
        marlowen.plot_item(ours, 0, kind="sd")


def test_group_comparison_equals_the_batch_runs_tables(example):
    """The example's students in two groups by the parity of their number,
    through a group file for marlowen-batch and as a list for
    compare_groups: the same tables, number for number as written."""
    frame = pd.read_csv(EXAMPLES / "mathexam.csv")
    groups = np.where(frame["student"] % 2 == 0, "even", "odd")
    pd.DataFrame({"examinee": np.arange(1, len(frame) + 1), "group": groups}).to_csv(
        example / "mathexam-groups.csv", index=False)
    run_batch(example, "--compare-groups", "--reference", "odd", "--replicates", "30", "--seed", "5")
    ours = marlowen.compare_groups(marlowen.analyse(frame.drop(columns="student"), key="1" * 13,
                                                    items=example_items()),
                                   list(groups), reference="odd", replicates=30, seed=5)
    for name in ["items", "curves", "options"]:
        written = pd.read_csv(example / ("mathexam-groups-%s.csv" % name), keep_default_na=False, na_values=[""],
                              dtype={"group": str, "focal_group": str, "reference_group": str})
        # The project file keeps 8 characters of a label, the analysis all.
        for column in ["item_name", "item_label"]:
            assert set(ours[name][column][ours[name]["item"] == 3]) == {"elasticity"}
            ours[name][column] = written[column]
        # The files round to 6 decimals (probabilities to 6 digits).
        pd.testing.assert_frame_equal(ours[name], written, check_dtype=False, rtol=0, atol=6e-7, obj=name)
    with pytest.raises(marlowen.Error, match="names no group \"none\""):
        marlowen.compare_groups(marlowen.analyse(frame.drop(columns="student"), key="1" * 13), list(groups),
                                reference="none")
