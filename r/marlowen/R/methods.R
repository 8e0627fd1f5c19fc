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
  structure(list(analysis = object, items = object$items, references = object$references), class = "summary.marlowen")
}

print.summary.marlowen <- function(x, digits = 4, ...) {
  print(x$analysis)
  cat("\nItems (three-parameter logistic a, b, c of the multiple-choice items):\n")
  print(x$items, digits = digits)
  cat("\nReference values of the display scales:\n")
  print(x$references, digits = digits)
  invisible(x)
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

plot.marlowen <- function(x, item = 1, what = c("options", "information", "expected", "density"), ...) {
  what <- match.arg(what)
  if (what != "options") {
    test <- x$test
    drawn <- switch(what,
      information = list(x = test$display_value, y = test$information_normal, xlab = "standard normal score",
                         ylab = "test information", main = "Test information"),
      expected = list(x = test$display_value, y = test$expected_total, xlab = "standard normal score",
                      ylab = "expected total score", main = "Expected total score"),
      density = list(x = test$expected_score_values, y = test$expected_score_density, xlab = "expected total score",
                     ylab = "density", main = "Density of the expected total score"))
    plot(drawn$x, drawn$y, type = "l", col = curve_colour, lwd = 2.2, xlab = drawn$xlab, ylab = drawn$ylab,
         main = drawn$main, ...)
    return(invisible(x))
  }
  labels <- rownames(x$items)
  index <- if (is.character(item)) match(item, labels) else as.integer(item)
  if (length(index) != 1L || is.na(index) || index < 1L || index > length(labels)) {
    stop("item must name one of the ", length(labels), " items by its label or number", call. = FALSE)
  }
  count <- x$items$options[index]
  described <- x$described[[index]]
  values <- x$test$display_value
  plot(range(values), c(0, 1), type = "n", xlab = "standard normal score", ylab = "probability",
       main = labels[index], ...)
  abline(v = x$references["normal", ], col = reference_colour, lty = "dotted")
  styles <- lapply(seq_len(count), function(j) option_style(j, described$mc && j == described$key + 1L))
  for (j in seq_len(count)) {
    s <- styles[[j]]
    lines(values, x$curves[index, j, ], col = s$col, lwd = s$lwd, lty = s$lty)
    points(values, x$binned[index, j, ], col = s$col, pch = s$pch, cex = 0.6)
  }
  legend("topleft", legend = described$option_labels, col = vapply(styles, `[[`, "", "col"),
         lwd = vapply(styles, `[[`, 0, "lwd"), lty = vapply(styles, `[[`, "", "lty"),
         pch = vapply(styles, `[[`, 0L, "pch"), bty = "n", cex = 0.8)
  invisible(x)
}
