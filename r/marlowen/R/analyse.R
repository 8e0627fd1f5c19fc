# The answers and items as the library takes them, the analysis and what is
# made of its results: arrays named by the labels, and data frames.

# The answers' columns (a list of one vector per item) and their labels.
answer_columns <- function(answers) {
  if (is.data.frame(answers)) {
    return(list(columns = unname(as.list(answers)), labels = as.character(names(answers))))
  }
  if (!is.matrix(answers)) {
    stop("the answers must be a data frame or a matrix of examinees by items", call. = FALSE)
  }
  labels <- colnames(answers)
  if (is.null(labels)) labels <- paste0("Item", seq_len(ncol(answers)))
  list(columns = lapply(seq_len(ncol(answers)), function(i) answers[, i]), labels = as.character(labels))
}

# The answers as examinees x items answer bytes, the items described and each
# option's answer, as the library describes them (the same rules and
# refusals as the Python module's and marlowen-import's), with the rows' own
# names: a data frame's row names unless R made them up, a matrix's row names.
prepare <- function(answers, key, items, type, omit = NULL) {
  found <- answer_columns(answers)
  table <- if (is.null(items)) NULL else if (is.data.frame(items)) as.list(items) else {
    # A list of rows, each a list of fields.
    names <- unique(unlist(lapply(items, names)))
    stats::setNames(lapply(names, function(name) lapply(items, function(row) row[[name]])), names)
  }
  # One text is a key written together ("1111"); anything else gives one
  # answer per item (list("10", "solved")).
  key_per_item <- !is.null(key) && !(is.character(key) && length(key) == 1L)
  prepared <- .Call(marlowen_describe, found$columns, found$labels, key, key_per_item, table, as.character(type), omit)
  prepared$row_names <- if (is.data.frame(answers)) {
    if (.row_names_info(answers) > 0L) row.names(answers) else NULL
  } else {
    rownames(answers)
  }
  prepared
}

# A run's option as a number (a whole number), read as the batch run reads
# its command line, with its refusals: one grammar in R and in Python.
option_number <- function(value, option) .Call(marlowen_option_number, value, option)
whole_number <- function(value, option) .Call(marlowen_option_whole_number, value, option)

given_scores <- function(scores) if (is.null(scores)) numeric() else as.numeric(scores)

marlowen_analyse <- function(answers, key = NULL, items = NULL, smoothing = 0.5, display_values = 51,
                             lower = -2.5, upper = 2.5, monotone = FALSE, type = "mc", scores = NULL, omit = NULL) {
  prepared <- prepare(answers, key, items, type, omit)
  core <- .Call(marlowen_analyse_bytes, prepared$bytes, prepared$examinees, prepared$items,
                whole_number(display_values, "--display-values"), option_number(smoothing, "--smoothing"),
                option_number(lower, "--lower"), option_number(upper, "--upper"),
                as.logical(monotone), given_scores(scores), prepared$option_answers)
  # The answers stay with their results, so that the examinees' results are
  # given for these rows alone.
  new_marlowen(core, answers = prepared[c("bytes", "examinees", "row_names")])
}

read_marlowen_project <- function(path) {
  new_marlowen(.Call(marlowen_read_project, path.expand(as.character(path))))
}

# Names the library's results and makes the object of class "marlowen".
new_marlowen <- function(core, answers = NULL) {
  described <- core$items
  labels <- vapply(described, function(item) item$label, "")
  counts <- vapply(described, function(item) nchar(item$codes, type = "bytes"), 0L)
  widest <- as.integer(core$widest)
  values <- core$tables$test$display_value
  option_labels <- lapply(described, function(item) item$option_labels)
  # The options are named by their labels: every label of any item, in the
  # order met, each item's options at their labels' places (NA at the
  # others). Only where an item has two options of one label are they named
  # by their places.
  labelled <- all(vapply(option_labels, function(l) !anyDuplicated(l), TRUE))
  option_names <- if (labelled) unique(unlist(option_labels, use.names = FALSE)) else as.character(seq_len(widest))
  if (is.null(option_names)) option_names <- character()
  slots <- if (labelled) lapply(option_labels, match, option_names) else lapply(counts, seq_len)
  display_names <- format(round(values, 4), trim = TRUE)
  curve_names <- list(item = labels, option = option_names, display_value = display_names)
  # An array of the library's, items x options by place x ..., with the
  # options at their slots.
  by_label <- function(positional, names) {
    dims <- dim(positional)
    dims[2] <- length(option_names)
    out <- array(NA_real_, dims, dimnames = names)
    for (i in seq_along(slots)) {
      k <- seq_along(slots[[i]])
      if (length(dims) == 3L) {
        out[i, slots[[i]], ] <- positional[i, k, , drop = FALSE]
      } else {
        out[i, slots[[i]], , ] <- positional[i, k, , , drop = FALSE]
      }
    }
    out
  }

  quadratic <- array(core$quadratic, c(length(labels), widest, 3L, 2L))

  # The tables, column by column as the library gives them (the Python
  # module builds its data frames from the same tables).
  frame <- function(columns) as.data.frame(columns, stringsAsFactors = FALSE, optional = TRUE)
  item_table <- frame(core$tables$items[names(core$tables$items) != "item"])
  row.names(item_table) <- core$tables$items$item
  option_table <- frame(core$tables$options)
  logistic3 <- as.matrix(item_table[c("a", "b", "c")])
  dimnames(logistic3) <- list(labels, c("a", "b", "c"))

  quadratic <- by_label(quadratic, list(item = labels, option = option_names, coefficient = c("a", "b", "c"),
                                        scale = c("normal", "expected")))

  structure(list(
    curves = by_label(array(core$curves, c(length(labels), widest, length(values))), curve_names),
    binned = by_label(array(core$binned, c(length(labels), widest, length(values))), curve_names),
    test = frame(core$tables$test),
    items = item_table,
    options = option_table,
    quadratic = quadratic,
    logistic3 = logistic3,
    expected_item_scores = matrix(core$expected_item_scores, length(labels), length(values),
                                  dimnames = curve_names[c(1L, 3L)]),
    item_score_errors = matrix(core$item_score_errors, length(labels), length(values),
                               dimnames = curve_names[c(1L, 3L)]),
    references = matrix(unlist(core$references, use.names = FALSE), 3L, 5L, byrow = TRUE,
                        dimnames = list(c("normal", "expected_score", "arc_length"),
                                        c("5%", "25%", "50%", "75%", "95%"))),
    smoothing = core$smoothing,
    expected_mean = core$expected_mean,
    expected_sd = core$expected_sd,
    monotone = core$monotone,
    examinees = core$examinees,
    title = core$title,
    subtitle = core$subtitle,
    scores = core$scores,
    ranks = core$ranks,
    normal_scores = core$normal_scores,
    test_statistics = if (length(core$tables$test_statistics)) lapply(core$tables$test_statistics, `[[`, 1),
    curve_table = frame(core$tables$curves),
    monotone_curves = core$monotone_curves,
    described = described,
    slots = slots,
    answers = if (is.null(answers)) NULL else c(answers, list(fingerprint = core$fingerprint))),
    class = "marlowen")
}

suggest_smoothing <- function(answers, key = NULL, items = NULL, display_values = 51, lower = -2.5, upper = 2.5,
                              type = "mc", scores = NULL, omit = NULL) {
  prepared <- prepare(answers, key, items, type, omit)
  found <- .Call(marlowen_suggest_smoothing, prepared$bytes, prepared$examinees, prepared$items,
                 whole_number(display_values, "--display-values"), option_number(lower, "--lower"),
                 option_number(upper, "--upper"), given_scores(scores))
  best <- if (found$best >= 0L) found$criterion[found$best + 1L] else NA_real_
  table <- data.frame(smoothing = round(found$smoothing, 2), criterion = found$criterion,
                      per_answer = if (found$answers_scored > 0) found$criterion / found$answers_scored else NA_real_,
                      below_best = best - found$criterion)
  list(table = table, best = if (found$best >= 0L) table$smoothing[found$best + 1L] else NA_real_,
       rule_of_thumb = found$rule_of_thumb, answers_scored = found$answers_scored)
}

examinee_scores <- function(analysis, trait = c("mle", "eap")) {
  trait <- match.arg(trait)
  if (!inherits(analysis, "marlowen")) {
    stop("examinee_scores takes the result of marlowen_analyse, not the answers: ",
         "examinee_scores(marlowen_analyse(answers, ...))", call. = FALSE)
  }
  kept <- analysis$answers
  if (is.null(kept)) {
    stop("The analysis holds no examinees (it was read from a project file); analyse their answers first",
         call. = FALSE)
  }
  counts <- analysis$items$options
  # The curves option after option, each over the display values, in thousandths.
  flat <- unlist(lapply(seq_along(counts), function(i) {
    as.vector(t(matrix(analysis$curves[i, analysis$slots[[i]], ], counts[i])))
  }), use.names = FALSE) * 1000
  found <- .Call(marlowen_examinee_scores, kept$bytes, kept$examinees, analysis$described,
                 analysis$test$display_value, flat, analysis$normal_scores, kept$fingerprint, trait == "eap")
  data.frame(examinee = seq_along(found$trait), score = analysis$scores, rank = analysis$ranks,
             normal_score = analysis$normal_scores, trait = found$trait, standard_error = found$standard_error,
             expected_score = found$expected_score,
             maximum = c("inside", "lower", "upper", "none")[found$maximum],
             method = rep(trait, length(found$trait)),
             row.names = kept$row_names)
}

compare_groups <- function(analysis, groups, reference = NULL, replicates = 200, seed = 1) {
  if (!inherits(analysis, "marlowen")) {
    stop("compare_groups takes the result of marlowen_analyse, not the answers", call. = FALSE)
  }
  kept <- analysis$answers
  if (is.null(kept)) {
    stop("The analysis holds no examinees (it was read from a project file); analyse their answers first",
         call. = FALSE)
  }
  names <- as.character(groups)
  names[is.na(names)] <- ""
  found <- .Call(marlowen_compare_groups, kept$bytes, analysis$described, analysis$test$display_value,
                 analysis$smoothing, analysis$scores, analysis$monotone_curves, kept$fingerprint, names,
                 if (is.null(reference)) "" else as.character(reference), whole_number(replicates, "--replicates"),
                 whole_number(seed, "--seed"))
  # The same tables of columns as the batch's files are written from.
  lapply(found, function(columns) as.data.frame(columns, stringsAsFactors = FALSE, optional = TRUE))
}
