#!/usr/bin/env bash
# Runs two builds of marlowen-batch on copies of the same example project,
# each from its copy's folder, and checks that they write the same results:
# the quantile result file, the main result file but for its "Time: " line
# (the time of day of the run) and the rewritten project file.
# Usage: compare_runs.sh PROGRAM REFERENCE_PROGRAM EXAMPLE_FOLDER SCRATCH
set -euo pipefail
program=$1
reference=$2
example=$3
scratch=$4

analyse() {  # analyse <program> <folder>
  rm -rf "$2"
  mkdir -p "$2"
  cp "$example"/* "$2/"
  (cd "$2" && "$1" --yes list.txt < /dev/null > /dev/null)
}
analyse "$program" "$scratch/run"
analyse "$reference" "$scratch/reference-run"

status=0
if ! diff <(ls "$scratch/run") <(ls "$scratch/reference-run"); then
  echo "The two runs left different files"
  status=1
fi
ls "$scratch/reference-run"/*.out "$scratch/reference-run"/*.prb > /dev/null
for reference_file in "$scratch/reference-run"/*; do
  name=$(basename "$reference_file")
  file="$scratch/run/$name"
  [ -f "$file" ] || continue
  case $name in
    *.prb)
      if ! diff <(grep -v '^Time: ' "$file") <(grep -v '^Time: ' "$reference_file") > /dev/null; then
        echo "$name differs from the reference run's"
        status=1
      fi
      ;;
    *) cmp "$file" "$reference_file" || status=1 ;;
  esac
done
for project in "$scratch/run"/*.qv; do
  if cmp -s "$project" "$example/$(basename "$project")"; then
    echo "$(basename "$project") was not rewritten"
    status=1
  fi
done
exit $status
