# Printing, summarising and plotting an analysis.

print.marlowen <- function(x, ...) {
  cat(sprintf("Marlowen analysis: %s examinees, %d items, %d display values, smoothing %.2f\n",
              format(x$examinees, big.mark = ","), nrow(x$items), nrow(x$test), x$smoothing))
  if (nzchar(x$title)) cat(x$title, "\n", sep = "")
  cat(sprintf("Expected total score: mean %.3f, standard deviation %.3f%s\n", x$expected_mean, x$expected_sd,
              if (x$monotone) "" else " (it does not rise everywhere)"))
  invisible(x)
}

summary.marlowen <- function(object, ...) {
  structure(list(analysis = object, items = object$items, test_statistics = object$test_statistics,
                 references = object$references), class = "summary.marlowen")
}

print.summary.marlowen <- function(x, digits = 4, ...) {
  print(x$analysis)
  test <- x$test_statistics
  if (!is.null(test)) {
    cat(sprintf("Test score: mean %.3f, standard deviation %.3f, alpha %.3f, standard error of measurement %.3f\n",
                test$mean, test$sd, test$alpha, test$sem))
  }
  cat("\nItems (three-parameter logistic a, b, c of the multiple-choice items",
      if (is.null(test)) "" else ", and the item analysis", "):\n", sep = "")
  print(x$items, digits = digits)
  cat("\nReference values of the display scales:\n")
  print(x$references, digits = digits)
  invisible(x)
}

# The parameters of the fitted summaries: the three-parameter logistic a, b,
# c per item (NA for scale items), or the logistic-quadratic coefficients per
# option.
coef.marlowen <- function(object, which = c("logistic3", "quadratic"), ...) {
  which <- match.arg(which)
  if (which == "logistic3") object$logistic3 else object$quadratic
}

nobs.marlowen <- function(object, ...) object$examinees

# Each examinee's expected total score at his normal score, in score points,
# in data order, named by the answers' row names.
fitted.marlowen <- function(object, ...) {
  if (length(object$normal_scores) == 0L) {
    stop("The analysis holds no examinees (it was read from a project file)", call. = FALSE)
  }
  values <- stats::approx(object$test$display_value, object$test$expected_total, xout = object$normal_scores,
                          rule = 2)$y
  names(values) <- object$answers$row_names
  values
}

# Each item's expected score (score points) at the display values
# `newdata` (standard-normal units), interpolated linearly between the
# analysis's display values; NA outside them. Items x values.
predict.marlowen <- function(object, newdata = object$test$display_value, ...) {
  if (!is.numeric(newdata)) stop("newdata must be display values: numbers on the standard-normal scale",
                                 call. = FALSE)
  values <- object$test$display_value
  scores <- object$expected_item_scores
  out <- t(apply(scores, 1L, function(row) stats::approx(values, row, xout = newdata, rule = 1)$y))
  if (length(newdata) == 1L) out <- t(out)
  dimnames(out) <- list(item = rownames(scores), display_value = format(newdata, trim = TRUE))
  out
}

# The option curves as one long data frame, one row per item, option and
# display value, as ggplot2 draws them: item, option (its label), code,
# display_value, probability (smoothed) and binned (the observed proportion
# in the display value's bin).
as.data.frame.marlowen <- function(x, row.names = NULL, optional = FALSE, ...) {
  out <- x$curve_table
  rownames(out) <- row.names
  out
}

# The report's look: the colours of Okabe and Ito's palette for the options
# (black kept for the right answer, yellow last), a dash and a marker for
# each option, and blue for a curve of its own.
option_colours <- c("#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#F0E442")
option_dashes <- c("solid", "dashed", "dotted", "dotdash", "3313")
option_markers <- c(1L, 0L, 2L, 5L)
curve_colour <- "#0072B2"
reference_colour <- "#767676"

option_style <- function(index, right) {
  k <- index - 1L
  if (right) return(list(col = "#000000", lwd = 3.2, lty = "solid", pch = option_markers[k %% 4L + 1L]))
  list(col = option_colours[k %% 7L + 1L], lwd = 1.8, lty = option_dashes[k %% 5L + 1L], pch = option_markers[k %% 4L + 1L])
}

plot.marlowen <- function(x, item = 1, type = c("options", "expected", "sd", "information", "density"), ...) {
  type <- match.arg(type)
  test <- x$test
  if (type %in% c("information", "density") || is.null(item)) {
    drawn <- switch(type,
      information = list(x = test$display_value, y = test$information_normal, xlab = "standard normal score",
                         ylab = "test information", main = "Test information"),
      expected = list(x = test$display_value, y = test$expected_total, xlab = "standard normal score",
                      ylab = "expected total score", main = "Expected total score"),
      sd = list(x = test$display_value, y = sqrt(test$total_variance), xlab = "standard normal score",
                ylab = "standard deviation", main = "Standard deviation of the total score"),
      density = list(x = test$expected_score_values, y = test$expected_score_density, xlab = "expected total score",
                     ylab = "density", main = "Density of the expected total score"),
      options = stop("type = \"options\" needs one or more items", call. = FALSE))
    plot(drawn$x, drawn$y, type = "l", col = curve_colour, lwd = 2.2, xlab = drawn$xlab, ylab = drawn$ylab,
         main = drawn$main, ...)
    return(invisible(x))
  }
  labels <- rownames(x$items)
  index <- if (is.character(item)) match(item, labels) else as.integer(item)
  if (length(index) == 0L || anyNA(index) || any(index < 1L | index > length(labels))) {
    stop("item must name items among the ", length(labels), " by their labels or numbers", call. = FALSE)
  }
  if (length(index) > 1L) {
    columns <- ceiling(sqrt(length(index)))
    old <- graphics::par(mfrow = c(ceiling(length(index) / columns), columns))
    on.exit(graphics::par(old))
  }
  for (i in index) plot_item(x, i, type, ...)
  invisible(x)
}

# One item's plot of `type`: its options' curves, its expected score or its
# standard error over the display values.
plot_item <- function(x, index, type, ...) {
  labels <- rownames(x$items)
  values <- x$test$display_value
  if (type != "options") {
    y <- if (type == "expected") x$expected_item_scores[index, ] else x$item_score_errors[index, ]
    plot(values, y, type = "l", col = curve_colour, lwd = 2.2, xlab = "standard normal score",
         ylab = if (type == "expected") "expected item score" else "standard error of the item score",
         main = labels[index], ...)
    abline(v = x$references["normal", ], col = reference_colour, lty = "dotted")
    return(invisible())
  }
  count <- x$items$options[index]
  described <- x$described[[index]]
  plot(range(values), c(0, 1), type = "n", xlab = "standard normal score", ylab = "probability",
       main = labels[index], ...)
  abline(v = x$references["normal", ], col = reference_colour, lty = "dotted")
  styles <- lapply(seq_len(count), function(j) option_style(j, described$mc && j == described$key + 1L))
  for (j in seq_len(count)) {
    s <- styles[[j]]
    slot <- x$slots[[index]][j]
    lines(values, x$curves[index, slot, ], col = s$col, lwd = s$lwd, lty = s$lty)
    points(values, x$binned[index, slot, ], col = s$col, pch = s$pch, cex = 0.6)
  }
  legend("topleft", legend = described$option_labels, col = vapply(styles, `[[`, "", "col"),
         lwd = vapply(styles, `[[`, 0, "lwd"), lty = vapply(styles, `[[`, "", "lty"),
         pch = vapply(styles, `[[`, 0L, "pch"), bty = "n", cex = 0.8)
}
