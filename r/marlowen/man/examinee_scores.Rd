\name{examinee_scores}
\alias{examinee_scores}
\title{Every examinee's trait estimate}
\description{
Where each examinee of an analysis stands under its smoothed curves, as
\code{marlowen-batch --examinee-scores --trait} writes it.
}
\usage{
examinee_scores(analysis, trait = c("mle", "eap"))
}
\arguments{
  \item{analysis}{the result of \code{\link{marlowen_analyse}}. It keeps the
    answers it was made from, so the results are those of its own rows;
    an analysis read by \code{\link{read_marlowen_project}} holds no
    examinees and is refused.}
  \item{trait}{\code{"mle"} (the default): the maximum of the likelihood,
    its standard error from the test information of the answered items,
    none where the maximum lies at an end of the display values;
    \code{"eap"}: the mean of the posterior under a standard normal prior,
    its standard deviation as the error, for every examinee with an answer
    that counts.}
}
\value{
A data frame, one row per examinee in the order of the answers, with their
row names (a data frame's or a matrix's own; numbers from 1 when they had
none), and the columns \code{examinee} (the row's place, from 1),
\code{score} (the test score, in score points), \code{rank},
\code{normal_score} (standard normal units), \code{trait} (the trait
estimate on the standard-normal display scale), \code{standard_error} (its
standard error, in the same units), \code{expected_score} (the expected total
score at the trait, in score points) and \code{maximum} (\code{"inside"},
\code{"lower"} or \code{"upper"}: where the likelihood's maximum lies among
the display values; \code{"none"} when no answer matches an option) and
\code{method} (\code{"mle"} or \code{"eap"}).
\code{NA} where the batch run's file leaves a field empty.
}
\seealso{\code{\link{marlowen_analyse}}}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111")
scores <- examinee_scores(result)
head(scores)
}
