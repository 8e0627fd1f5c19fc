# The analysed example project the package ships, and marlowen-batch when the
# environment names it (MARLOWEN_BATCH, MARLOWEN_IMPORT), as it does where
# the package is checked from the build.

example_project <- function() system.file("extdata", "mathexam.qv", package = "marlowen")

example_answers <- function() mathexam[, -1]

# Every result the batch run stores or that follows from what it stores,
# value for value. The item labels are left out: a project stores eight
# characters of each.
expect_same_results <- function(ours, batch) {
  for (name in c("curves", "binned", "quadratic", "logistic3", "expected_item_scores", "item_score_errors",
                 "test", "references")) {
    expect_identical(unname(ours[[name]]), unname(batch[[name]]), label = name)
  }
  expect_identical(as.list(ours$items)[names(batch$items)], as.list(batch$items), label = "items")
  expect_identical(as.list(ours$options)[names(batch$options)][-1], as.list(batch$options)[-1], label = "options")
  for (name in c("smoothing", "expected_mean", "expected_sd", "monotone", "examinees")) {
    expect_identical(ours[[name]], batch[[name]], label = name)
  }
}

batch_program <- function(name = "MARLOWEN_BATCH") {
  program <- Sys.getenv(name)
  if (!nzchar(program)) skip(paste(name, "does not name the program"))
  program
}

# Runs marlowen-batch on the list file of `folder`; returns what it printed.
run_batch <- function(folder, ...) {
  old <- setwd(folder)
  on.exit(setwd(old))
  printed <- system2(batch_program(), c("--yes", ..., "list.txt"), stdout = TRUE, stderr = TRUE)
  expect_null(attr(printed, "status"))
  printed
}
