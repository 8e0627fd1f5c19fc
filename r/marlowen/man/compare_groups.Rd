\name{compare_groups}
\alias{compare_groups}
\title{Groups of examinees compared}
\description{
Compares groups of the examinees of an analysis on its scale, with its
smoothing and display values, as \code{marlowen-batch --compare-groups}
does: the weighted areas between the groups' expected item scores with their
bootstrap standard errors, and the Mantel-Haenszel check of the right
answers.
}
\usage{
compare_groups(analysis, groups, reference = NULL, replicates = 200, seed = 1)
}
\arguments{
  \item{analysis}{the result of \code{\link{marlowen_analyse}}; it keeps its
    answers.}
  \item{groups}{each examinee's group, in the order of the answers;
    \code{NA} or an empty text puts an examinee in no group.}
  \item{reference}{the reference group's name; \code{NULL}: the largest
    group.}
  \item{replicates, seed}{the bootstrap's replicates (below 2: no standard
    errors) and the seed of its generator.}
}
\value{
A list of three data frames, as the batch run's files hold them:
\code{items} (per item and focal group: \code{signed_area} and
\code{unsigned_area} between the groups' expected item scores, in score
points, their standard errors, \code{area_flag}, and the Mantel-Haenszel
\code{mh_alpha}, \code{mh_delta}, \code{mh_delta_se} and \code{mh_class}),
\code{curves} (every group's expected item score at every display value)
and \code{options} (every group's option curves, probabilities). Items and
options are numbered from 1. A group list with fewer than two groups or a
group of fewer than 50 examinees is refused, as the batch run refuses it.
}
\seealso{\code{\link{marlowen_analyse}}}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111")
groups <- ifelse(mathexam$student \%\% 2 == 0, "even", "odd")
compared <- compare_groups(result, groups, replicates = 20)
head(compared$items)
}
