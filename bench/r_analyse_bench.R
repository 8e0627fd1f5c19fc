# marlowen_analyse on a 1,000,000 x 50 R matrix of integer codes beside
# marlowen-batch on the same answers: the time of each, and the peak memory
# of each (for R, how much the process grew beyond what it held before the
# call, the matrix among it; for the batch run, /usr/bin/time -v's maximum
# resident set size). Checks that both give the same curves.
#
#     R_LIBS=build/r/library Rscript bench/r_analyse_bench.R build/bin [EXAMINEES]
#
# The answers go to a CSV file in a temporary folder, which marlowen-import
# turns into the project that marlowen-batch analyses (neither is timed).

library(marlowen)

items <- 50L
arguments <- commandArgs(trailingOnly = TRUE)
programs <- normalizePath(arguments[1])
examinees <- if (length(arguments) > 1) as.integer(arguments[2]) else 1000000L

# Four options per item, the right one (3) likelier the abler the examinee.
simulate <- function(examinees) {
  set.seed(5)
  ability <- rnorm(examinees)
  difficulty <- seq(-1.5, 1.5, length.out = items)
  answers <- matrix(sample.int(3L, examinees * items, replace = TRUE) - 1L, examinees, items)
  for (i in seq_len(items)) {
    right <- runif(examinees) < 1 / (1 + exp(difficulty[i] - 1.7 * ability))
    answers[right, i] <- 3L
  }
  colnames(answers) <- paste0("q", seq_len(items))
  answers
}

# The answers as CSV: a header row, then digits separated by commas.
write_answers <- function(path, answers) {
  text <- matrix(as.raw(44L), 2L * items, nrow(answers))
  text[seq(1L, 2L * items, by = 2L), ] <- as.raw(t(answers) + 48L)
  text[2L * items, ] <- as.raw(10L)
  out <- file(path, "wb")
  writeLines(paste(colnames(answers), collapse = ","), out)
  writeBin(as.vector(text), out)
  close(out)
}

memory_mb <- function(field) {
  line <- grep(paste0("^", field, ":"), readLines("/proc/self/status"), value = TRUE)
  as.numeric(strsplit(line, "[[:space:]]+")[[1]][2]) / 1024
}

answers <- simulate(examinees)
folder <- tempfile("marlowen-bench")
dir.create(folder)
write_answers(file.path(folder, "answers.csv"), answers)
old <- setwd(folder)
stopifnot(system2(file.path(programs, "marlowen-import"), c("--key", strrep("3", items), "answers.csv", "bench"),
                  stdout = FALSE, stderr = FALSE) == 0)
batch_seconds <- system.time(
  printed <- system2("/usr/bin/time", c("-v", file.path(programs, "marlowen-batch"), "--yes", "bench.txt"),
                     stdout = TRUE, stderr = TRUE))[["elapsed"]]
batch_peak <- as.numeric(sub(".*: ", "", grep("Maximum resident set size", printed, value = TRUE))) / 1024
batch <- read_marlowen_project("bench.qv")
setwd(old)

invisible(gc())
writeLines("5", "/proc/self/clear_refs")  # the peak starts from what the process holds now
before <- memory_mb("VmRSS")
seconds <- system.time(ours <- marlowen_analyse(answers, key = strrep("3", items)))[["elapsed"]]
peak <- memory_mb("VmHWM")
stopifnot(identical(unname(ours$curves), unname(batch$curves)), identical(ours$test, batch$test))

cat(sprintf("answers: %s x %d, the R matrix %.0f MB (integers)\n", format(examinees, big.mark = ","), items,
            object.size(answers) / 2^20))
cat(sprintf("marlowen_analyse: %.2f s, peak %.0f MB above the %.0f MB the process held before\n", seconds,
            peak - before, before))
cat(sprintf("marlowen-batch:   %.2f s, peak resident %.0f MB\n", batch_seconds, batch_peak))
cat(sprintf("ratio (R / batch): time %.2f\n", seconds / batch_seconds))
unlink(folder, recursive = TRUE)
