#!/usr/bin/env bash
# Builds the wheel of the Python module from the module CMake built: the
# package's files and the compiled half put together in a staging folder,
# then python3 -m build (no downloads: Debian's setuptools and wheel).
# Usage: build_wheel.sh PYTHON STAGING PACKAGE_DIR PYPROJECT SETUP README OUTDIR
set -euo pipefail
python=$1 staging=$2 package=$3 pyproject=$4 setup=$5 readme=$6 outdir=$7
rm -rf "$staging"
mkdir -p "$staging/marlowen" "$outdir"
cp "$package"/__init__.py "$package"/_marlowen*.so "$staging/marlowen/"
cp "$pyproject" "$staging/pyproject.toml"
cp "$setup" "$staging/setup.py"
cp "$readme" "$staging/README.txt"
rm -f "$outdir"/marlowen-*.whl
"$python" -m build --wheel --no-isolation --outdir "$outdir" "$staging" > "$staging.log" 2>&1 || { cat "$staging.log"; exit 1; }
ls "$outdir"/marlowen-*.whl
