\name{mathexam}
\alias{mathexam}
\alias{mathexam_items}
\docType{data}
\title{The example answers: a mathematics examination}
\description{
\code{mathexam} holds how 389 students answered the 13 tasks of a
mathematics examination: 1 solved, 0 failed. \code{mathexam_items} is its item
table: the codes in option order (\code{"10"}) and their labels
(\code{"solved|failed"}). They are the answers of the example project that
comes with \code{marlowen-batch}; the package's \code{extdata} folder holds
them as CSV files beside that project (\code{mathexam.qv} and
\code{mathexam.exo}) as \code{marlowen-batch} analysed it.
}
\usage{
mathexam
mathexam_items
}
\format{
\code{mathexam}: a data frame of 389 rows: \code{student} (1 to 389), then one
column per task (\code{quad}, \code{deriv}, \dots, \code{lagrange}) of 0 and
1. \code{mathexam_items}: a data frame of 13 rows with the columns
\code{codes} and \code{option_labels}.
}
\examples{
colMeans(mathexam[, -1])
marlowen_analyse(mathexam[, -1], key = "1111111111111", items = mathexam_items)
}
\keyword{datasets}
