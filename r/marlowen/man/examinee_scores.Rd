\name{examinee_scores}
\alias{examinee_scores}
\title{Every examinee's trait estimate}
\description{
Where each examinee stands under the smoothed curves of an analysis, as
\code{marlowen-batch --examinee-scores} writes it.
}
\usage{
examinee_scores(answers, analysis = NULL, key = NULL, items = NULL, ...)
}
\arguments{
  \item{answers}{the answers, as for \code{\link{marlowen_analyse}}.}
  \item{analysis}{the result of \code{\link{marlowen_analyse}} on the same
    answers; without it the answers are analysed first.}
  \item{key, items, ...}{for the analysis made when \code{analysis} is not
    given: the arguments of \code{\link{marlowen_analyse}}.}
}
\value{
A data frame, one row per examinee in data order, with the columns
\code{examinee} (from 1), \code{score}, \code{rank}, \code{normal_score},
\code{trait}, \code{standard_error}, \code{expected_score} and \code{maximum}
(\code{"inside"}, \code{"lower"} or \code{"upper"}: where the likelihood's
maximum lies among the display values; \code{"none"} when no answer matches
an option). \code{NA} where the batch run's file leaves a field empty.
}
\seealso{\code{\link{marlowen_analyse}}}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111")
scores <- examinee_scores(mathexam[, -1], result)
head(scores)
}
