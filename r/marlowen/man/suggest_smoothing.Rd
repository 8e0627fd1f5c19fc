\name{suggest_smoothing}
\alias{suggest_smoothing}
\title{Which smoothing parameter: leave-one-out cross-validation}
\description{
Scores the candidate smoothing parameters 0.05, 0.10, \dots, 1.50 by the
leave-one-out log-likelihood of the examinees' option choices, as
\code{marlowen-batch --suggest-smoothing} does, on the answers and items as
\code{\link{marlowen_analyse}} takes them.
}
\usage{
suggest_smoothing(answers, key = NULL, items = NULL, display_values = 51,
                  lower = -2.5, upper = 2.5, type = "mc", scores = NULL, omit = NULL)
}
\arguments{
  \item{answers, key, items, type, scores, omit}{as for \code{\link{marlowen_analyse}}.}
  \item{display_values, lower, upper}{the display values the examinees are
    binned on, as for \code{\link{marlowen_analyse}}.}
}
\value{
A list: \code{table}, a data frame with the columns \code{smoothing},
\code{criterion}, \code{per_answer} and \code{below_best} (\code{NA} where the
analysis would refuse the candidate's kernel weights); \code{best}, the best
smoothing parameter (\code{NA} when none is usable); \code{rule_of_thumb},
1.06 times the number of examinees to the power -1/5; and
\code{answers_scored}, the answers that match an option.
}
\seealso{\code{\link{marlowen_analyse}}}
\examples{
suggestion <- suggest_smoothing(mathexam[, -1], key = "1111111111111")
suggestion$best
head(suggestion$table)
}
