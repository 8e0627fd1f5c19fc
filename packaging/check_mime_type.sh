#!/usr/bin/env bash
# Checks the project file type: update-mime-database takes it without a
# word, and the database it builds knows the type by the project's
# identification text and by its name ending.
# Usage: check_mime_type.sh FILE PROJECT
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mime="$scratch/mime"
mkdir -p "$mime/packages"
cp "$1" "$mime/packages/"
# The database is built where it would be found, as a user's own.
said=$(XDG_DATA_HOME="$scratch" update-mime-database "$mime" 2>&1)
[ -z "$said" ] || { echo "$said"; exit 1; }
[ -f "$mime/application/x-marlowen-project.xml" ] || { echo "no type application/x-marlowen-project"; exit 1; }
grep -q '^[0-9]*:application/x-marlowen-project:\*\.qv$' "$mime/globs2" || { echo "*.qv is not the type's name"; exit 1; }
# The magic database holds the text the type is known by; the project begins with it.
text=$(head -c 17 "$2")
grep -qaF "$text" "$mime/magic" || { echo "the magic does not hold \"$text\""; exit 1; }
