#!/usr/bin/env bash
# Installs the R package from its source folder into a library folder,
# stripped and without the objects left in the source folder; the output goes
# to a log that is shown when the installation fails.
# Usage: install_package.sh R LIBRARY PACKAGE_DIR LOG
set -euo pipefail
r=$1 library=$2 package=$3 log=$4
# The engine's sources compile on every core, as in the check (a make
# that runs this script keeps its job slots to itself).
export MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)"
rm -rf "$library"
mkdir -p "$library"
if ! "$r" CMD INSTALL --no-html --strip --clean --no-test-load -l "$library" "$package" > "$log" 2>&1; then
  cat "$log"
  exit 1
fi
