\name{marlowen-package}
\alias{marlowen-package}
\docType{package}
\title{Kernel-smoothed option characteristic curves of test items}
\description{
Analyses how a group of examinees answered the items of a test or
questionnaire without a parametric model, from answers held in a data frame
or a matrix, exactly as the command-line program \code{marlowen-batch}
analyses a project holding them. Start with \code{\link{marlowen_analyse}};
\code{\link{read_marlowen_project}} reads an analysed project file,
\code{\link{suggest_smoothing}} scores the smoothing parameters,
\code{\link{examinee_scores}} estimates every examinee's trait and
\code{\link{plot.marlowen}} draws the results. The example answers are
\code{\link{mathexam}}.
}
\examples{
result <- marlowen_analyse(mathexam[, -1], key = "1111111111111")
plot(result, item = "payflow")
}
