#!/usr/bin/env bash
# Checks a desktop entry with desktop-file-validate: no error, no warning and
# no hint.
# Usage: check_desktop_entry.sh FILE
set -euo pipefail
report=$(desktop-file-validate "$1" 2>&1) || true
if [ -n "$report" ]; then
  echo "$report"
  exit 1
fi
