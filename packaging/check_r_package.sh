#!/usr/bin/env bash
# Checks an installed R package marlowen: loaded by R from the installed
# folder of R packages alone (run from outside the build tree), it analyses
# its data set of the example answers as marlowen-batch analysed the example
# project, curve for curve.
# Usage: check_r_package.sh R_LIBRARY_DIR ANALYSED_PROJECT
set -euo pipefail
library=$1
project=$2
[ -f "$library/marlowen/DESCRIPTION" ] || { echo "Not installed: $library/marlowen"; exit 1; }
cd "$(dirname "$project")"
R_LIBS="$library" R_LIBS_USER=NULL Rscript --vanilla -e '
args <- commandArgs(trailingOnly = TRUE)
library(marlowen)
if (!startsWith(find.package("marlowen"), args[1])) stop("marlowen was loaded from ", find.package("marlowen"))
ours <- marlowen_analyse(mathexam[, -1], key = "1111111111111", items = mathexam_items)
batch <- read_marlowen_project(args[2])
for (name in c("curves", "binned", "test", "references"))
  if (!identical(unname(ours[[name]]), unname(batch[[name]])))
    stop("The installed package gives other ", name, " than marlowen-batch")
' "$library" "$project"
