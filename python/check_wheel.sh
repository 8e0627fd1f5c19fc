#!/usr/bin/env bash
# Builds the wheel with the command given (build_wheel.sh and its arguments
# but the output folder), installs it with pip --no-index into a fresh
# virtual environment of the system Python (seeing Debian's NumPy) and
# analyses answers with it.
# Usage: check_wheel.sh PYTHON WORK BUILD_WHEEL_COMMAND...
set -euo pipefail
python=$1 work=$2
shift 2
rm -rf "$work"
"$@" "$work/dist"
"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --no-index --quiet "$work"/dist/marlowen-*.whl
cd "$work"
"$work/venv/bin/python" -c '
import importlib.metadata
import numpy as np
import marlowen
assert marlowen.__file__.startswith("'"$work/venv"'"), marlowen.__file__
assert importlib.metadata.version("marlowen") == marlowen.__version__
answers = np.array([[1, 0, 1], [0, 1, 1], [1, 1, 0], [0, 0, 1], [1, 1, 1]] * 8)
result = marlowen.analyse(answers, key="111", display_values=11)
assert result.curves.shape == (3, 2, 11)
print("marlowen", marlowen.__version__, "from the wheel analysed", result.examinees, "examinees")
'
