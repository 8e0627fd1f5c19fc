#!/usr/bin/env bash
# Builds the R package from its source folder and checks the tarball as CRAN
# would (--as-cran), without the PDF manual; fails on any error or warning (notes pass).
# Usage: check_package.sh R PACKAGE_DIR WORK_DIR
set -euo pipefail
r=$1 package=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# The engine's sources compile on both cores.
export MAKEFLAGS="-j2"
export _R_CHECK_FORCE_SUGGESTS_=false
"$r" CMD build --no-build-vignettes "$package"
tarball=$(ls marlowen_*.tar.gz)
# As CRAN checks a submission, but for what needs the network (the
# incoming checks against CRAN's own lists, the clock checked against a time
# server) and the PDF manual.
export _R_CHECK_CRAN_INCOMING_REMOTE_=false
export _R_CHECK_SYSTEM_CLOCK_=false
"$r" CMD check --as-cran --no-manual "$tarball" >check.log 2>&1 || true
cat check.log
status=$(grep '^Status:' check.log || true)
if [ -z "$status" ] || grep -Eq 'ERROR|WARNING' <<<"$status"; then
  echo "R CMD check did not pass: ${status:-no status}" >&2
  cat marlowen.Rcheck/00install.out >&2 2>/dev/null || true
  exit 1
fi
