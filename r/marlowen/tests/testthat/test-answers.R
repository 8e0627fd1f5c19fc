# Answers are read as marlowen-import reads them, whatever R type holds them;
# refusals are errors with the batch run's message.

codes <- matrix(c(1L, 0L, 0L, 1L, 1L, 1L, 0L, 0L), ncol = 2, byrow = TRUE)[rep(1:4, 10), ]

test_that("integers, numbers, logicals, texts and factors are the same codes", {
  expected <- marlowen_analyse(codes, key = "11", display_values = 11)
  forms <- list(
    numbers = codes * 1.0,
    logicals = codes == 1L,
    texts = matrix(as.character(codes), ncol = 2),
    frame = data.frame(Item1 = codes[, 1], Item2 = as.character(codes[, 2])),
    factors = data.frame(Item1 = factor(codes[, 1]), Item2 = factor(codes[, 2], levels = c("0", "1"))))
  for (name in names(forms)) {
    ours <- marlowen_analyse(forms[[name]], key = "11", display_values = 11)
    expect_same_results(ours, expected)
    expect_identical(ours$options$code, c("0", "1", "0", "1"), label = name)
  }
  expect_identical(rownames(expected$items), c("Item1", "Item2"))
})

test_that("missing values are omitted answers", {
  base <- matrix(c(1, 0, 2, 0, 1, 2, 1, 1, 0, 0, 0, 1, 2, 1, 1), ncol = 3, byrow = TRUE)[rep(1:5, 8), ]
  base[seq(1, 40, by = 7), 2] <- NA
  texts <- matrix(as.character(base), ncol = 3)
  forms <- list(
    "texts with NA" = texts,
    "texts with \"NA\"" = ifelse(is.na(texts), "NA", texts),
    "texts with a point" = ifelse(is.na(texts), ".", texts),
    "texts with empty" = ifelse(is.na(texts), "", texts),
    "integers" = matrix(as.integer(base), ncol = 3))
  first <- marlowen_analyse(base, type = "scale", display_values = 11)
  expect_identical(first$items$options, c(3L, 2L, 3L))
  expect_true(all(is.na(first$curves[2, 3, ])))
  for (name in names(forms)) {
    expect_same_results(marlowen_analyse(forms[[name]], type = "scale", display_values = 11), first)
  }
})

test_that("codes given in omit are omitted answers, as numbers, texts or factors", {
  base <- matrix(c(1, 2, 3, 2, 3, 1, 3, 1, 2, 1, 1, 3, 2, 2, 2), ncol = 3, byrow = TRUE)[rep(1:5, 8), ]
  with_codes <- base
  with_codes[seq(1, 40, by = 7), 2] <- 0
  with_codes[seq(4, 40, by = 9), 3] <- -9
  expected <- base
  expected[with_codes != base] <- NA
  first <- marlowen_analyse(expected, type = "scale", display_values = 11)
  forms <- list(numbers = with_codes, texts = matrix(as.character(with_codes), ncol = 3),
                factors = as.data.frame(lapply(as.data.frame(with_codes), factor)))
  for (name in names(forms)) {
    ours <- marlowen_analyse(forms[[name]], type = "scale", display_values = 11, omit = c(0, "-9"))
    expect_identical(ours$options$code, rep(c("1", "2", "3"), 3), label = name)
    expect_same_results(ours, first)
  }
})

test_that("codes of any kind are answers, and a factor's levels are its options in their order", {
  set.seed(34)
  ability <- stats::rnorm(400)
  step <- function() pmin(pmax(floor(ability + stats::rnorm(400) + 2), 0), 3) + 1
  answers <- data.frame(points = c(10, 11, 12, 13)[step()], signed = c(-2L, -1L, 0L, 1L)[step()],
                        word = c("failed", "partly", "solved", "solved")[step()],
                        umlaut = c("n\u00f6", "naja", "j\u00e4", "j\u00e4")[step()], stringsAsFactors = FALSE)
  answers$points[seq(1, 400, by = 17)] <- -9
  ours <- marlowen_analyse(answers, key = list("", "", "solved", "j\u00e4"), type = "mc",
                           items = data.frame(type = c("scale", "scale", "mc", "mc")), omit = -9, display_values = 11)
  options <- ours$options
  expect_identical(options$answer[options$item == "points"], c("10", "11", "12", "13"))
  expect_identical(options$label[options$item == "signed"], c("-2", "-1", "0", "1"))
  expect_identical(options$answer[options$item == "umlaut"], c("j\u00e4", "naja", "n\u00f6"))
  as_factor <- answers
  as_factor$word <- factor(as_factor$word, levels = c("failed", "partly", "solved"))
  expect_same_results(marlowen_analyse(as_factor, key = list("", "", "solved", "j\u00e4"),
                                       items = data.frame(type = c("scale", "scale", "mc", "mc")), omit = "-9",
                                       display_values = 11), ours)

  one <- matrix(rep(c(9, 10, 11, 10), 15), ncol = 1)
  expect_identical(marlowen_analyse(one, key = list("10"), display_values = 11)$items$key, "A")
  expect_error(marlowen_analyse(one, key = "10"), "^the key has 2 codes for 1 item$")

  levels <- c("disagree", "neutral", "agree")
  likert <- data.frame(lapply(1:3, function(k) factor(ifelse(ability + k / 10 > 0, "agree", "disagree"),
                                                       levels = levels)))
  scale <- marlowen_analyse(likert, type = "scale", display_values = 11)
  expect_identical(scale$options$label[1:3], levels)
  expect_identical(scale$options$weight[1:3], c(0, 1, 2))
})

# The cases of tests/bindings/refusals.tsv, which the Python module's tests
# check too: the same inputs, the same message word for word.
shared_refusals <- function() {
  lines <- readLines(test_path("refusals.tsv"), encoding = "UTF-8")
  fields <- strsplit(lines[!startsWith(lines, "#")][-1], "\t", fixed = TRUE)
  columns <- function(text, separator) {
    out <- list()
    for (column in strsplit(text, " | ", fixed = TRUE)[[1]]) {
      parts <- regmatches(column, regexpr(": ", column, fixed = TRUE), invert = TRUE)[[1]]
      cells <- strsplit(parts[2], separator, fixed = TRUE)[[1]]
      name <- parts[1]
      if (endsWith(name, "#")) {
        name <- sub("#$", "", name)
        cells <- as.numeric(ifelse(cells == "NA", NA, cells))
      }
      out[[length(out) + 1L]] <- stats::setNames(list(cells), name)
    }
    # Pairs kept in order: a case may name two columns alike.
    do.call(c, out)
  }
  lapply(fields, function(f) {
    arguments <- list(answers = as.data.frame(columns(f[2], " "), check.names = FALSE, stringsAsFactors = FALSE))
    if (nzchar(f[3])) arguments$key <- f[3]
    if (nzchar(f[4])) arguments$type <- f[4]
    if (nzchar(f[5])) arguments$omit <- strsplit(f[5], " ", fixed = TRUE)[[1]]
    if (nzchar(f[6])) {
      arguments$items <- as.data.frame(columns(f[6], " ; "), check.names = FALSE, stringsAsFactors = FALSE)
    }
    if (nzchar(f[7])) {
      option <- strsplit(f[7], "=", fixed = TRUE)[[1]]
      arguments[[sub("#$", "", option[1])]] <- if (endsWith(option[1], "#")) as.numeric(option[2]) else option[2]
    }
    list(case = f[1], arguments = arguments, message = f[8])
  })
}

test_that("the bindings refuse alike, word for word", {
  for (refusal in shared_refusals()) {
    refused <- tryCatch({
      do.call(marlowen_analyse, refusal$arguments)
      NULL
    }, error = conditionMessage)
    expect_identical(refused, refusal$message, label = refusal$case)
  }
})

test_that("refusals are errors with the run's message", {
  two <- matrix(c(1L, 0L, 0L, 1L), ncol = 2, byrow = TRUE)[rep(1:2, 5), ]
  refusals <- list(
    list(list(data.frame(a = rep(0:1, 5), b = Sys.Date() + 1:10), key = "11"),
         "^item \"b\" holds values of type Date, which are neither numbers nor texts$"),
    list(list(two, key = "11", smoothing = 0), "^Smoothing parameter is not positive.$"),
    list(list(two, key = "11", display_values = 2), "^Number of display values is less than 3.$"),
    list(list(matrix(1L, 6, 2), key = "11"), "^There is no variation in test scores$"),
    list(list(two, key = "11", scores = c(1, 2)), "^There are 2 given scores for 10 examinees$"),
    list(list(1:3, key = "1"), "data frame or a matrix"))
  for (refusal in refusals) expect_error(do.call(marlowen_analyse, refusal[[1]]), refusal[[2]])
  expect_error(read_marlowen_project(file.path(tempdir(), "missing.qv")), "Unable to open file")
})

test_that("the methods print, summarise and plot an analysis", {
  ours <- marlowen_analyse(example_answers(), key = "1111111111111", items = mathexam_items)
  expect_output(print(ours), "389 examinees, 13 items, 51 display values, smoothing 0.50")
  expect_output(print(summary(ours)), "payflow")
  file <- tempfile(fileext = ".pdf")
  grDevices::pdf(file)
  for (type in c("information", "expected", "sd", "density")) expect_invisible(plot(ours, item = NULL, type = type))
  for (type in c("options", "expected", "sd")) expect_invisible(plot(ours, item = c("payflow", "elasticity"), type = type))
  expect_invisible(plot(ours, item = "payflow"))
  expect_error(plot(ours, item = 14), "among the 13 by their labels or numbers")
  grDevices::dev.off()
  expect_gt(file.size(file), 0)
})

test_that("coef, nobs, fitted, predict and as.data.frame give the analysis's own values", {
  answers <- example_answers()
  row.names(answers) <- paste0("s", seq_len(nrow(answers)))
  ours <- marlowen_analyse(answers, key = "1111111111111", items = mathexam_items)
  expect_identical(coef(ours), ours$logistic3)
  expect_identical(coef(ours, "quadratic"), ours$quadratic)
  expect_identical(nobs(ours), 389)
  fits <- fitted(ours)
  expect_identical(names(fits), row.names(answers))
  expect_gt(cor(fits, ours$scores), 0.9)
  expect_error(fitted(read_marlowen_project(example_project())), "holds no examinees")

  values <- ours$test$display_value
  expect_equal(unname(predict(ours, values)), unname(ours$expected_item_scores))
  between <- predict(ours, (values[10] + values[11]) / 2)
  expect_equal(unname(between[, 1]), unname(rowMeans(ours$expected_item_scores[, 10:11])))
  expect_true(all(is.na(predict(ours, c(-9, 9)))))

  long <- as.data.frame(ours)
  expect_identical(nrow(long), 26L * 51L)
  expect_identical(names(long), c("item", "option", "code", "display_value", "probability", "binned"))
  one <- long[long$item == "payflow" & long$option == "solved", ]
  expect_identical(one$probability, unname(ours$curves["payflow", "solved", ]))
  expect_identical(one$display_value, values)
})

test_that("options are named by their labels, whichever item has them", {
  answers <- data.frame(a = c(1, 2, 3, 1, 2, 3, 3, 2), b = c(1, 2, 2, 1, 2, 1, 2, 2))[rep(1:8, 5), ]
  items <- data.frame(type = c("scale", "scale"), option_labels = c("low|mid|high", "no|yes"))
  ours <- marlowen_analyse(answers, items = items, display_values = 11)
  expect_identical(dimnames(ours$curves)$option, c("low", "mid", "high", "no", "yes"))
  long <- as.data.frame(ours)
  for (label in c("mid", "yes")) {
    item <- if (label == "mid") "a" else "b"
    expect_identical(unname(ours$curves[item, label, ]),
                     long$probability[long$item == item & long$option == label], label = label)
  }
  expect_true(all(is.na(ours$curves["a", "yes", ])))
  expect_identical(ours$quadratic["b", "yes", , ],
                   matrix(unlist(ours$options[ours$options$label == "yes", c("a_normal", "b_normal", "c_normal",
                                                                             "a_expected", "b_expected",
                                                                             "c_expected")]), 3, 2,
                          dimnames = list(coefficient = c("a", "b", "c"), scale = c("normal", "expected"))))
  expect_identical(nrow(examinee_scores(ours)), 40L)
})
