\name{read_marlowen_project}
\alias{read_marlowen_project}
\title{Read an analysed project file}
\description{
Reads a project file (\code{.qv}) that \code{marlowen-batch} or the desktop
program has analysed and returns its results as \code{\link{marlowen_analyse}}
returns them: the results stored in the file, value for value, and those that
follow from them (the slope, the moments and the three-parameter logistic
parameters).
}
\usage{
read_marlowen_project(path)
}
\arguments{
  \item{path}{the path of the project file.}
}
\value{
An object of class \code{"marlowen"}; its examinee vectors (\code{scores},
\code{ranks}, \code{normal_scores}) are empty. A project stores eight
characters of each item label. A file the batch run would refuse, or one that
holds no results, is an error with its message.
}
\seealso{\code{\link{marlowen_analyse}}}
\examples{
# The example project as marlowen-batch analysed it.
stored <- read_marlowen_project(system.file("extdata", "mathexam.qv",
                                            package = "marlowen"))
stored
ours <- marlowen_analyse(mathexam[, -1], key = "1111111111111",
                         items = mathexam_items)
identical(unname(ours$curves), unname(stored$curves))
}
