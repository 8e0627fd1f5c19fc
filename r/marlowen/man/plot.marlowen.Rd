\name{plot.marlowen}
\alias{plot.marlowen}
\alias{print.marlowen}
\alias{summary.marlowen}
\alias{print.summary.marlowen}
\title{Print, summarise and plot an analysis}
\description{
\code{plot} draws an item's option characteristic curves (lines) with the
binned curves (markers) in the colours of the report that
\code{marlowen-report} makes: the right answer of a multiple-choice item in
thick black, the other options in a colour-blind-safe palette, each with its
own dash and marker; the dotted lines mark the reference values. It draws the
test information, the expected total score or the density of the expected
total score instead when \code{what} says so. \code{print} names the size of
the analysis; \code{summary} adds the item table and the reference values.
}
\usage{
\method{plot}{marlowen}(x, item = 1,
     what = c("options", "information", "expected", "density"), ...)
\method{print}{marlowen}(x, ...)
\method{summary}{marlowen}(object, ...)
\method{print}{summary.marlowen}(x, digits = 4, ...)
}
\arguments{
  \item{x, object}{an analysis, from \code{\link{marlowen_analyse}} or
    \code{\link{read_marlowen_project}}.}
  \item{item}{the item whose options are drawn: its number or its label.}
  \item{what}{\code{"options"}: the item's option curves;
    \code{"information"}: the test information over the display values;
    \code{"expected"}: the expected total score over them;
    \code{"density"}: the density of the expected total score.}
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
plot(result, what = "information")
plot(result, what = "expected")
plot(result, what = "density")
}
