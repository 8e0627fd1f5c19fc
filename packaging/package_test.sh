#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its name, its control fields
# (library dependencies worked out from the binaries) and its programs, then
# unpacks it into a scratch folder and checks that the unpacked
# marlowen-batch writes what the build tree's program writes, and the unpacked
# Python module (when MARLOWEN_PYTHON names its Python) and R package (when
# MARLOWEN_R_DIR names its folder) analyse as it does.
# Usage: package_test.sh CPACK BUILD_DIR SOURCE_DIR SCRATCH VERSION
# Exits with 77 (skipped) where the Debian package tools are missing.
set -euo pipefail
cpack=$1
build=$2
source=$3
scratch=$4
version=$5
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (Debian dpkg-dev): skipped"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
package=$scratch/cpack/marlowen_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { echo "No $(basename "$package") among:"; ls "$scratch/cpack"; exit 1; }

status=0
field() { dpkg-deb --field "$package" "$1"; }
check_field() {  # check_field <field> <extended regular expression>
  local value
  value=$(field "$1")
  if ! grep -qE "$2" <<<"$value"; then
    echo "The control field $1 does not match $2: $value"
    status=1
  fi
}
check_field Package '^marlowen$'
check_field Version "^${version//./\\.}\$"
check_field Section '^science$'
check_field Maintainer '<.+@.+>'
check_field Depends '(^|, )libc6 '
check_field Depends '(^|, )libstdc\+\+6 '
# marlowen-import reads statistical data files through ReadStat.
check_field Depends '(^|, )libreadstat1 '
if grep -qx marlowen "$build/installed_programs.txt"; then
  check_field Depends '(^|, )libqt6widgets6 '
fi
# marlowen-report adds the PDF report's outline with qpdf.
if grep -qx marlowen-report "$build/installed_programs.txt"; then
  check_field Depends '(^|, )libqpdf[0-9]+ '
fi
# A summary line and a long description.
[ "$(field Description | wc -l)" -ge 3 ] || { echo "No long description"; status=1; }

# The programs in usr/bin are exactly the installed ones: no test, no
# benchmark, no developer tool.
contents=$(dpkg-deb --contents "$package" | awk '{print $NF}')
if ! diff <(sed -n 's|^\./usr/bin/||p' <<<"$contents" | grep . | sort) \
          <(sort "$build/installed_programs.txt"); then
  echo "The package's programs (<) differ from the installed programs (>)"
  status=1
fi
for file in copyright changelog.gz; do
  grep -qx "./usr/share/doc/marlowen/$file" <<<"$contents" \
    || { echo "No usr/share/doc/marlowen/$file"; status=1; }
done

root=$scratch/root
dpkg-deb --extract "$package" "$root"
"$(dirname "$0")/compare_runs.sh" "$root/usr/bin/marlowen-batch" "$build/bin/marlowen-batch" \
  "$source/examples/mathexam" "$scratch" || status=1
if [ -n "${MARLOWEN_PYTHON:-}" ]; then
  check_field Depends '(^|, )python3-numpy'
  "$(dirname "$0")/check_python_module.sh" "$MARLOWEN_PYTHON" "$root/usr/$MARLOWEN_PYTHON_DIR" \
    "$root/usr/share/doc/marlowen/examples" "$scratch/run/mathexam.qv" || status=1
fi
if [ -n "${MARLOWEN_R_DIR:-}" ]; then
  check_field Depends '(^|, )r-cran-rcpp'
  check_field Depends '(^|, )r-base-core'
  "$(dirname "$0")/check_r_package.sh" "$root/usr/$MARLOWEN_R_DIR" "$scratch/run/mathexam.qv" || status=1
fi
exit $status
