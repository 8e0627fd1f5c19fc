\name{marlowen_analyse}
\alias{marlowen_analyse}
\alias{marlowen}
\title{Analyse answers as marlowen-batch analyses a project}
\description{
Estimates the kernel-smoothed option characteristic curves of every item and
every result of the test that the command-line program \code{marlowen-batch}
computes and stores, from answers held in a data frame or a matrix. The
results equal, value for value, those of the batch run on a project holding
the same answers, items and options.
}
\usage{
marlowen_analyse(answers, key = NULL, items = NULL, smoothing = 0.5,
                 display_values = 51, lower = -2.5, upper = 2.5,
                 monotone = FALSE, type = "mc", scores = NULL, omit = NULL)
}
\arguments{
  \item{answers}{a data frame or a matrix, one row per examinee and one column
    per item (the column names label the items; a matrix without them gets
    \code{Item1}, \code{Item2}, \dots). A cell holds one answer, as
    \code{marlowen-import} reads a cell: a whole number of any size or sign
    (\code{FALSE} and \code{TRUE} are 0 and 1), or a text of any length
    (\code{"solved"}, non-ASCII characters); a factor's levels are its
    item's options, in their order, used or not. \code{NA}, an empty text,
    \code{"NA"}, \code{"."} and a blank are omitted answers, which choose no
    option. A number that is not whole (1.5, \code{Inf}) and dates are
    refused.}
  \item{key}{the right answer of every item: one text of one character per
    item (\code{"1111"}, blanks ignored), or a vector or list of one answer
    per item (\code{list("10", "solved")}); needed for multiple-choice items
    unless the item table gives it.}
  \item{items}{an item table: a data frame (or a list of lists), one row per
    item, with any of the columns \code{item} (the answer column the row
    describes; rows then in any order), \code{label}, \code{type}
    (\code{"mc"} or \code{"scale"}), \code{key}, \code{codes} (the answers
    in option order, \code{"ABCD"}, \code{"10 9 8"} or a list column),
    \code{weights} (one number per option, blank separated or a list
    column) and \code{option_labels} (\code{"|"}-separated or a list
    column). An empty or \code{NA} field leaves it to the data. Read such a
    table with \code{colClasses = "character"}: codes read as a number
    (\code{"012"} as 12) are refused.}
  \item{smoothing}{the smoothing parameter, above 0 (\code{--smoothing}).}
  \item{display_values}{the number of display values, 3 to 101
    (\code{--display-values}).}
  \item{lower, upper}{the lowest and the highest display value on the
    standard-normal scale (\code{--lower}, \code{--upper}).}
  \item{monotone}{whether the right answers' curves are made non-decreasing
    (\code{--monotone}).}
  \item{type}{the type of the items the item table does not type.}
  \item{scores}{given test scores, one per examinee, used instead of scoring
    the answers (\code{--input-scores}).}
  \item{omit}{codes that mean an omitted answer besides the missing values,
    such as \code{c(0, -9)}; compared as numbers and as texts (a factor's
    by its labels), as \code{marlowen-import --omit} does.}
}
\details{
Unless the item table says otherwise, an item's options are a factor's levels,
or else the answers found, in numeric order where all are numbers and
otherwise in text order, labelled with their answers. An answer of one
character is its own code; a longer one gets a letter of its own (the
\code{options} table gives both, \code{code} and \code{answer}). A
multiple-choice item weighs 1 for its key and 0 for its other options; a scale
item's options weigh 0, 1, 2, \dots in option order. Weights are read by
\code{marlowen-import}'s grammar of numbers (\code{"1_0"} and \code{"0x10"}
are refused). These rules and their refusals are the library's, shared with
the Python module word for word. Everything the batch run would refuse (the
options, the items, answers whose scores do not vary) is an error with the
batch run's message. An expected total score that does not rise is no error:
\code{monotone} is then \code{FALSE}.
}
\value{
An object of class \code{"marlowen"}, a list with (I items, J the most options
of an item, D display values):
  \item{curves, binned}{I x J x D arrays of the smoothed and the binned option
    characteristic curves, as proportions (the thousandths a project stores,
    divided by 1000). The dimnames are the item labels, the option labels
    and the display values: the options are every label of any item, in the
    order met, and each item's curves stand at its own options' labels
    (\code{NA} at the others), so \code{curves["A1", "yes", ]} is the curve
    of item A1's option labelled yes. Only where an item has two options of
    one label are the options named by their places.}
  \item{test}{a data frame, one row per display value: \code{display_value}
    (the standard-normal display scale, the unit of every slope and density
    over it), \code{normal_density} (per unit of that scale),
    \code{expected_total} (the expected total score, in score points),
    \code{total_variance} (its variance, in squared score points),
    \code{expected_slope} (the slope of \code{expected_total}: score points
    per unit of the display scale), \code{expected_score_values} (the
    expected total score again, as the project stores it, in score points),
    \code{expected_score_density} (per score point), \code{arc_length} (the
    arc-length scale), \code{arc_length_density} (per unit of it),
    \code{information_normal} and \code{information_expected} (the test
    information on the standard-normal and on the expected-score scale, per
    squared unit of each).}
  \item{items}{a data frame, one row per item named by its label: type, key,
    number of options and the three-parameter logistic a, b, c (\code{NA} for
    scale items); then the item analysis of
    \code{marlowen-batch --item-statistics}: \code{answered},
    \code{omitted}, \code{mean} and \code{sd} of the item score (score
    points), \code{proportion_right}, \code{item_total}, \code{item_rest},
    \code{alpha_if_deleted}, the omitted answers' \code{omitted_proportion},
    \code{omitted_mean_criterion}, \code{omitted_rest} and
    \code{omitted_flags}, and \code{flags} (every rule the item breaks, in
    words, joined by \code{"; "}); \code{NA} where a statistic is undefined.
    A project file holds no item analysis: read from one, the table ends
    with the logistic parameters. The items, options and curve tables are
    built column by column from the library's result tables, as the Python
    module's \code{item_table}, \code{option_table} and \code{curve_table}
    are: a column added there reaches both.}
  \item{options}{a data frame, one row per option: item, option (its place),
    code, answer (what the code stands for: itself, or a longer answer such
    as "10" or "solved"), label, weight and the logistic-quadratic coefficients on both
    scales (\code{a_normal} to \code{c_expected}); then \code{count},
    \code{proportion} (of all examinees), \code{mean_criterion} (their mean
    test score), \code{option_rest} (the point-biserial correlation with the
    rest score) and \code{flags} (the item's flags about the option).}
  \item{curve_table}{the option curves as one long data frame, as
    \code{as.data.frame} gives them.}
  \item{test_statistics}{the test score's \code{mean}, \code{sd},
    \code{alpha} (Cronbach's) and \code{sem} (its standard error of
    measurement); \code{NULL} when read from a project file.}
  \item{quadratic}{the same coefficients as an items x options x 3 x 2
    array, its options named as those of \code{curves}.}
  \item{logistic3}{the three-parameter logistic parameters, I x 3.}
  \item{expected_item_scores, item_score_errors}{I x D matrices: each
    item's expected score and its standard error, in score points of the
    item.}
  \item{references}{the reference values of the display scales at 5, 25, 50,
    75 and 95 percent, one row per scale.}
  \item{smoothing, expected_mean, expected_sd, monotone, examinees, title,
    subtitle}{the smoothing parameter, the mean and standard deviation of the
    expected total score, whether it rises, the number of examinees and a
    project's titles.}
  \item{scores, ranks, normal_scores}{per examinee in data order: the test
    scores the ranking started from, the ranks (1 for the lowest tie-broken
    score) and the rank-based normal scores; empty when read from a
    project.}
}
\seealso{
\code{\link{read_marlowen_project}}, \code{\link{suggest_smoothing}},
\code{\link{examinee_scores}}, \code{\link{plot.marlowen}},
\code{\link{mathexam}}.
}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111",
                           items = mathexam_items)
result
result$curves["payflow", "solved", ]
head(result$options)
plot(result, item = "payflow")
}
