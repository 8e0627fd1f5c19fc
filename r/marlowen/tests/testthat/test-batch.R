# The package against marlowen-batch: the same answers and options give the
# same results, value for value.

test_that("the example from its data set equals the batch run's stored project", {
  batch <- read_marlowen_project(example_project())
  ours <- marlowen_analyse(example_answers(), key = "1111111111111", items = mathexam_items)
  expect_same_results(ours, batch)
  expect_identical(dim(ours$curves), c(13L, 2L, 51L))
  expect_identical(dimnames(ours$curves)$option, c("solved", "failed"))
  expect_identical(ours$curves["payflow", "solved", ], batch$curves[7, 1, ])
  expect_length(batch$ranks, 0)
  expect_identical(sort(ours$ranks), 1:389)
})

test_that("examinee scores and the smoothing suggestion equal the batch run's", {
  folder <- tempfile()
  dir.create(folder)
  file.copy(system.file("extdata", c("mathexam.qv", "mathexam.exo"), package = "marlowen"), folder)
  writeLines("mathexam.qv", file.path(folder, "list.txt"))
  analysis <- marlowen_analyse(example_answers(), key = "1111111111111", items = mathexam_items)
  for (trait in c("mle", "eap")) {
    ours <- examinee_scores(analysis, trait = trait)
    run_batch(folder, "--examinee-scores", "--trait", trait)
    written <- utils::read.csv(file.path(folder, "mathexam-examinees.csv"), na.strings = "")
    expect_identical(ours$rank, written$rank)
    expect_equal(ours$score, written$score)
    expect_identical(ours$maximum, written$maximum)
    expect_identical(ours$method, written$method)
    for (name in c("trait", "standard_error", "expected_score")) {
      expect_identical(ifelse(is.na(ours[[name]]), "", sprintf("%.4f", ours[[name]])),
                       ifelse(is.na(written[[name]]), "", sprintf("%.4f", written[[name]])),
                       label = paste(trait, name))
    }
  }
  expect_error(examinee_scores(analysis, trait = "map"), "should be one of")

  printed <- run_batch(folder, "--suggest-smoothing")
  best <- sub("best smoothing: ", "", grep("^best smoothing", printed, value = TRUE))
  suggestion <- suggest_smoothing(example_answers(), key = "1111111111111", items = mathexam_items)
  expect_identical(sprintf("%.2f", suggestion$best), best)
  expect_identical(min(suggestion$table$below_best, na.rm = TRUE), 0)
  expect_identical(nrow(suggestion$table), 30L)
})

test_that("letters with omitted answers, as factors, equal the batch run on the imported project", {
  importer <- batch_program("MARLOWEN_IMPORT")
  set.seed(20)
  examinees <- 700
  ability <- rnorm(examinees)
  cells <- sapply(1:9, function(i) c("A", "B", "C", "D")[pmin(pmax(floor(ability + rnorm(examinees, sd = 1.2) + 2), 0), 3) + 1])
  cells[runif(length(cells)) < 0.05] <- ""
  cells[runif(length(cells)) < 0.02] <- "NA"
  colnames(cells) <- paste0("q", 1:9)
  folder <- tempfile()
  dir.create(folder)
  utils::write.csv(cells, file.path(folder, "random.csv"), row.names = FALSE, quote = FALSE)
  types <- c(rep(c("mc", "scale"), 4), "mc")
  table <- data.frame(type = types, key = ifelse(types == "mc", "D", ""))
  utils::write.csv(table, file.path(folder, "items.csv"), row.names = FALSE, quote = FALSE)
  old <- setwd(folder)
  status <- system2(importer, c("--item-table", "items.csv", "random.csv", "random"), stdout = FALSE)
  setwd(old)
  expect_identical(status, 0L)
  file.copy(file.path(folder, "random.txt"), file.path(folder, "list.txt"))
  run_batch(folder, "--smoothing", "0.4", "--display-values", "31", "--monotone")

  batch <- read_marlowen_project(file.path(folder, "random.qv"))
  frame <- as.data.frame(cells, stringsAsFactors = TRUE)
  ours <- marlowen_analyse(frame, items = table, smoothing = 0.4, display_values = 31, monotone = TRUE)
  expect_same_results(ours, batch)
})

test_that("examinee results stay on their rows, named as the answers' rows", {
  answers <- mathexam[, -1]
  row.names(answers) <- mathexam$student
  in_order <- examinee_scores(marlowen_analyse(answers, key = "1111111111111"))
  expect_identical(row.names(in_order), as.character(mathexam$student))
  set.seed(3)
  shuffled <- answers[sample(nrow(answers)), ]
  ours <- examinee_scores(marlowen_analyse(shuffled, key = "1111111111111"))
  expect_identical(row.names(ours), row.names(shuffled))
  # Every student keeps his own score, whatever row he is on; his trait
  # moves only as far as the curves do when tied scores are ranked in
  # another order (results on wrong rows would not correlate).
  again <- ours[row.names(in_order), ]
  expect_identical(again$score, in_order$score)
  expect_gt(cor(again$trait, in_order$trait), 0.98)
  expect_identical(row.names(examinee_scores(marlowen_analyse(unname(as.matrix(answers)), key = "1111111111111"))),
                   as.character(seq_len(nrow(answers))))

  expect_error(examinee_scores(answers), "takes the result of marlowen_analyse")
  expect_error(examinee_scores(read_marlowen_project(example_project())), "read from a project file")
  other <- marlowen_analyse(answers, key = "1111111111111")
  other$answers$bytes <- marlowen_analyse(shuffled, key = "1111111111111")$answers$bytes
  expect_error(examinee_scores(other), "not those the analysis was made from")
})

test_that("the slope is the derivative of the expected total score", {
  test <- marlowen_analyse(example_answers(), key = "1111111111111")$test
  d <- nrow(test)
  inside <- 2:(d - 1)
  numerical <- (test$expected_total[inside + 1] - test$expected_total[inside - 1]) /
    (test$display_value[inside + 1] - test$display_value[inside - 1])
  # Inside the ends the run's slope spans four display values, the numerical
  # one two: they agree to the curvature between them, units and all.
  expect_equal(test$expected_slope[inside], numerical, tolerance = 0.02)
})

test_that("the item analysis equals the batch run's tables", {
  folder <- tempfile()
  dir.create(folder)
  file.copy(system.file("extdata", c("mathexam.qv", "mathexam.exo"), package = "marlowen"), folder)
  writeLines("mathexam.qv", file.path(folder, "list.txt"))
  run_batch(folder, "--item-statistics")
  ours <- marlowen_analyse(example_answers(), key = "1111111111111", items = mathexam_items)
  # As the batch run writes them: 6 decimals, no sign on a zero, empty
  # where undefined.
  fixed <- function(values) {
    shown <- ifelse(is.na(values), "", sprintf("%.6f", values))
    sub("^-(0\\.0+)$", "\\1", shown)
  }
  read <- function(name) {
    utils::read.csv(file.path(folder, name), colClasses = "character", na.strings = character())
  }
  items <- read("mathexam-items.csv")
  for (name in c("mean", "sd", "proportion_right", "item_total", "item_rest", "alpha_if_deleted")) {
    expect_identical(fixed(ours$items[[name]]), items[[name]], label = name)
  }
  expect_identical(ours$items$flags, items$flags)
  written <- read("mathexam-options.csv")
  options <- written[written$option != "omitted", ]
  omitted <- written[written$option == "omitted", ]
  expect_identical(format(ours$options$count, scientific = FALSE, trim = TRUE), options$count)
  omitted_columns <- c(proportion = "omitted_proportion", mean_criterion = "omitted_mean_criterion",
                       option_rest = "omitted_rest")
  for (name in names(omitted_columns)) {
    expect_identical(fixed(ours$options[[name]]), options[[name]], label = name)
    expect_identical(fixed(ours$items[[omitted_columns[[name]]]]), omitted[[name]], label = name)
  }
  expect_identical(ours$options$flags, options$flags)
  expect_identical(ours$items$omitted_flags, omitted$flags)
  test <- ours$test_statistics
  expect_equal(test$mean, sum(ours$items$mean))
  expect_gt(test$alpha, 0)
  expect_null(read_marlowen_project(example_project())$test_statistics)
})

test_that("the group comparison equals the batch run's tables", {
  folder <- tempfile()
  dir.create(folder)
  file.copy(system.file("extdata", c("mathexam.qv", "mathexam.exo"), package = "marlowen"), folder)
  writeLines("mathexam.qv", file.path(folder, "list.txt"))
  groups <- ifelse(mathexam$student %% 2 == 0, "even", "odd")
  utils::write.csv(data.frame(examinee = seq_along(groups), group = groups), file.path(folder, "mathexam-groups.csv"),
                   row.names = FALSE, quote = FALSE)
  run_batch(folder, "--compare-groups", "--reference", "odd", "--replicates", "30", "--seed", "5")
  analysis <- marlowen_analyse(example_answers(), key = "1111111111111", items = mathexam_items)
  ours <- compare_groups(analysis, groups, reference = "odd", replicates = 30, seed = 5)
  for (name in c("items", "curves", "options")) {
    written <- utils::read.csv(file.path(folder, paste0("mathexam-groups-", name, ".csv")), na.strings = "",
                               stringsAsFactors = FALSE)
    # The project file keeps 8 characters of a label, the analysis all.
    for (column in c("item_name", "item_label")) {
      expect_identical(unique(ours[[name]][[column]][ours[[name]]$item == 3]), "elasticity")
      ours[[name]][[column]] <- written[[column]]
    }
    expect_identical(names(ours[[name]]), names(written))
    for (column in names(written)) {
      mine <- ours[[name]][[column]]
      theirs <- written[[column]]
      label <- paste(name, column)
      if (all(is.na(theirs))) {
        # A column the file leaves empty throughout is read as logical NA.
        expect_true(all(is.na(mine)), label = label)
      } else if (is.double(theirs)) {
        # The files round to 6 decimals (probabilities to 6 digits).
        expect_identical(is.na(mine), is.na(theirs), label = label)
        expect_lte(max(abs(mine - theirs), na.rm = TRUE), 6e-7, label = label)
      } else {
        expect_equal(mine, theirs, label = label)
      }
    }
  }
  expect_error(compare_groups(analysis, groups, reference = "none"), "names no group \"none\"")
  expect_error(compare_groups(analysis, rep("a", 389)), "names 1 group")
})
