library(testthat)
library(marlowen)

test_check("marlowen")
