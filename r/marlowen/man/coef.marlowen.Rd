\name{coef.marlowen}
\alias{coef.marlowen}
\alias{nobs.marlowen}
\alias{fitted.marlowen}
\alias{predict.marlowen}
\alias{as.data.frame.marlowen}
\title{Parameters, fitted values, predictions and the curves as a table}
\description{
The usual extractors on an analysis. \code{coef} gives the
three-parameter logistic a, b, c of every item (\code{NA} for scale items)
or the logistic-quadratic coefficients of every option; \code{nobs} the
number of examinees; \code{fitted} each examinee's expected total score at
his normal score; \code{predict} each item's expected score at given display
values; \code{as.data.frame} the option curves as one long table, one row per
item, option and display value, as \code{ggplot2} draws them.
}
\usage{
\method{coef}{marlowen}(object, which = c("logistic3", "quadratic"), ...)
\method{nobs}{marlowen}(object, ...)
\method{fitted}{marlowen}(object, ...)
\method{predict}{marlowen}(object, newdata = object$test$display_value, ...)
\method{as.data.frame}{marlowen}(x, row.names = NULL, optional = FALSE, ...)
}
\arguments{
  \item{object, x}{an analysis, from \code{\link{marlowen_analyse}} (or,
    but for \code{fitted}, \code{\link{read_marlowen_project}}).}
  \item{which}{\code{"logistic3"}: an items x 3 matrix;
    \code{"quadratic"}: the items x options x 3 x 2 array of
    \code{\link{marlowen_analyse}}.}
  \item{newdata}{display values, on the standard-normal scale.}
  \item{row.names, optional}{as for \code{\link[base]{as.data.frame}};
    \code{optional} is not used.}
  \item{...}{not used.}
}
\value{
\code{fitted}: a vector in score points, one value per examinee in data
order, named by the answers' row names. \code{predict}: an items x values
matrix of expected item scores in score points, interpolated linearly
between the analysis's display values, \code{NA} outside them.
\code{as.data.frame}: a data frame with the columns \code{item},
\code{option} (its label), \code{code}, \code{display_value},
\code{probability} (the smoothed curve) and \code{binned} (the proportion
observed in the display value's bin).
}
\seealso{\code{\link{marlowen_analyse}}}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111",
                           items = mathexam_items)
coef(result)
nobs(result)
predict(result, c(-1, 0, 1))
head(as.data.frame(result))
}
