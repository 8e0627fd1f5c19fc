\name{plot.marlowen}
\alias{plot.marlowen}
\alias{print.marlowen}
\alias{summary.marlowen}
\alias{print.summary.marlowen}
\title{Print, summarise and plot an analysis}
\description{
\code{plot} draws items' option characteristic curves (lines) with the
binned curves (markers) in the colours of the report that
\code{marlowen-report} makes: the right answer of a multiple-choice item in
thick black, the other options in a colour-blind-safe palette, each with its
own dash and marker; the dotted lines mark the reference values. Several
items are drawn side by side. \code{type} draws, instead, their expected
item scores or the standard errors of those, or, for the test, the test
information or the density of the expected total score (and, with
\code{item = NULL}, the expected total score or its standard deviation).
\code{print} names the size of the analysis; \code{summary} adds the test
score's statistics, the item table with the item analysis and the reference
values.
}
\usage{
\method{plot}{marlowen}(x, item = 1,
     type = c("options", "expected", "sd", "information", "density"), ...)
\method{print}{marlowen}(x, ...)
\method{summary}{marlowen}(object, ...)
\method{print}{summary.marlowen}(x, digits = 4, ...)
}
\arguments{
  \item{x, object}{an analysis, from \code{\link{marlowen_analyse}} or
    \code{\link{read_marlowen_project}}.}
  \item{item}{the items drawn: their numbers or their labels; \code{NULL}
    for the test.}
  \item{type}{\code{"options"}: the items' option curves (probabilities);
    \code{"expected"}: their expected scores in score points (the test's
    expected total score for \code{item = NULL});
    \code{"sd"}: their standard errors in score points (the standard
    deviation of the total score for \code{item = NULL});
    \code{"information"}: the test information over the display values;
    \code{"density"}: the density of the expected total score, per score
    point.}
  \item{digits}{the significant digits of the printed tables.}
  \item{...}{further graphical parameters for \code{plot}; not used by the
    others.}
}
\value{\code{x} or \code{object}, invisibly; \code{summary} returns an object
of class \code{"summary.marlowen"}.}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111",
                           items = mathexam_items)
summary(result)
plot(result, item = 7)
plot(result, item = c("payflow", "elasticity"), type = "expected")
plot(result, type = "information")
plot(result, item = NULL, type = "expected")
plot(result, type = "density")
}
