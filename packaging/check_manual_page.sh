#!/usr/bin/env bash
# Shows a manual page as man(1) does and checks it: nothing on standard error
# (groff's warnings included), a NAME line that whatis(1) can read, that
# names the program and says what it does, no option name broken across
# lines, and, when the program itself is given, every long option that its
# --help lists.
# Usage: check_manual_page.sh PAGE NAME [PROGRAM]
set -euo pipefail
page=$1
name=$2
program=${3:-}

export MANWIDTH=80 LC_ALL=C.UTF-8
unset MAN_KEEP_FORMATTING MANPAGER PAGER
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

text=$(man --warnings=w -l "$page" 2>"$errors")
if [ -s "$errors" ]; then
  echo "man -l $page wrote on standard error:"
  cat "$errors"
  exit 1
fi

status=0
whatis_line=$(lexgrog "$page" || true)
if ! grep -qF ": \"$name - " <<<"$whatis_line"; then
  echo "The NAME section does not name $name: $whatis_line"
  status=1
fi
if grep -qF " - manual page for " <<<"$whatis_line"; then
  echo "The NAME section is help2man's stand-in; give it in the program's .h2m file"
  status=1
fi

# groff marks a word it breaks at a line end with U+2010.
if grep -nE -- '--[a-z][a-z-]*‐$' <<<"$text"; then
  echo "The page breaks these option names across lines (.nh keeps them whole)"
  status=1
fi

if [ -n "$program" ]; then
  options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  [ -n "$options" ] || { echo "$program --help lists no options"; exit 1; }
  for option in $options; do
    if ! grep -qF -- "$option" <<<"$text"; then
      echo "The page does not name the option $option"
      status=1
    fi
  done
fi
exit $status
