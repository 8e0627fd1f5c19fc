#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installation
# stands on its own: every program with its manual page, the desktop entry
# with its icons, the licence; no installed file names the source or the
# build tree; every installed command-line program gives its name and version;
# the installed marlowen-batch, marlowen-report and marlowen-import, run
# outside the build tree, write what the build tree's programs write; the
# installed Python module (when MARLOWEN_PYTHON names the Python it was built
# for) and R package (when MARLOWEN_R_DIR names its folder) analyse as
# marlowen-batch does; the installed desktop program starts.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR SCRATCH VERSION
set -euo pipefail
cmake=$1
build=$2
source=$3
scratch=$4
version=$5
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" --strip > /dev/null

status=0
expect() {  # expect <file>...: each must exist in the prefix
  for file in "$@"; do
    [ -f "$prefix/$file" ] || { echo "Not installed: $file"; status=1; }
  done
}
while read -r program; do
  expect "bin/$program" "share/man/man1/$program.1.gz"
done < "$build/installed_programs.txt"
expect share/doc/marlowen/copyright share/doc/marlowen/changelog.gz share/doc/marlowen/examples/mathexam/list.txt

desktop=false
if grep -qx marlowen "$build/installed_programs.txt"; then
  desktop=true
  entry=share/applications/marlowen.desktop
  expect "$entry" share/icons/hicolor/scalable/apps/marlowen.svg \
    share/icons/hicolor/48x48/apps/marlowen.png share/icons/hicolor/128x128/apps/marlowen.png
  expect share/mime/packages/marlowen.xml
  grep -qx 'Exec=marlowen %f' "$prefix/$entry" || { echo "$entry does not start marlowen with the file"; status=1; }
  grep -qx 'Icon=marlowen' "$prefix/$entry" || { echo "$entry does not show the marlowen icon"; status=1; }
fi

if grep -rlF -e "$source" -e "$build" "$prefix"; then
  echo "These installed files name the source or the build tree."
  status=1
fi

while read -r program; do
  [ "$program" = marlowen ] && continue  # the desktop program, which has no command line
  said=$(cd "$scratch" && "$prefix/bin/$program" --version) || true
  [ "$said" = "$program $version" ] || { echo "$program --version says \"$said\""; status=1; }
done < "$build/installed_programs.txt"

"$(dirname "$0")/compare_runs.sh" "$prefix/bin/marlowen-batch" "$build/bin/marlowen-batch" \
  "$source/examples/mathexam" "$scratch" || status=1

# compare_runs.sh has left the project analysed in both folders.
if grep -qx marlowen-report "$build/installed_programs.txt"; then
  (cd "$scratch/run" && "$prefix/bin/marlowen-report" mathexam.qv > /dev/null)
  (cd "$scratch/reference-run" && "$build/bin/marlowen-report" mathexam.qv > /dev/null)
  diff -r "$scratch/run/mathexam-report" "$scratch/reference-run/mathexam-report" || status=1
fi

# The installed marlowen-import, on the installed example answers, writes
# what the build tree's writes from the source tree's.
if grep -qx marlowen-import "$build/installed_programs.txt"; then
  mkdir -p "$scratch/import" "$scratch/reference-import"
  (cd "$scratch/import" && "$prefix/bin/marlowen-import" --id-columns student --key 1111111111111 \
     "$prefix/share/doc/marlowen/examples/mathexam.csv" mathexam > /dev/null 2>&1)
  (cd "$scratch/reference-import" && "$build/bin/marlowen-import" --id-columns student --key 1111111111111 \
     "$source/examples/mathexam.csv" mathexam > /dev/null 2>&1)
  diff -r "$scratch/import" "$scratch/reference-import" || status=1
fi

# The installed Python module, imported by the Python it was built for.
if [ -n "${MARLOWEN_PYTHON:-}" ]; then
  "$(dirname "$0")/check_python_module.sh" "$MARLOWEN_PYTHON" "$prefix/$MARLOWEN_PYTHON_DIR" \
    "$prefix/share/doc/marlowen/examples" "$scratch/run/mathexam.qv" || status=1
fi

# The installed R package, loaded by R.
if [ -n "${MARLOWEN_R_DIR:-}" ]; then
  "$(dirname "$0")/check_r_package.sh" "$prefix/$MARLOWEN_R_DIR" "$scratch/run/mathexam.qv" || status=1
fi

# The desktop program ends at once with 255 when it cannot build its main
# window; one that starts keeps running until the timeout ends it.
if $desktop; then
  started=0
  (cd "$scratch" && QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/marlowen") || started=$?
  if [ "$started" -ne 124 ]; then
    echo "The installed marlowen ended with status $started instead of showing its window"
    status=1
  fi
fi
exit $status
