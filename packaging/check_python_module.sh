#!/usr/bin/env bash
# Checks an installed Python module marlowen: imported from the installed
# folder of Python packages alone (run from outside the build tree), it
# analyses the installed example answers as marlowen-batch analysed the
# example project, curve for curve.
# Usage: check_python_module.sh PYTHON PACKAGES_DIR EXAMPLES_DIR ANALYSED_PROJECT
set -euo pipefail
python=$1
packages=$2
examples=$3
project=$4
[ -f "$packages/marlowen/__init__.py" ] || { echo "Not installed: $packages/marlowen"; exit 1; }
cd "$(dirname "$project")"
PYTHONPATH=$packages "$python" -I -c '
import sys
sys.path.insert(0, sys.argv[1])
import numpy as np
import pandas as pd
import marlowen
if not marlowen.__file__.startswith(sys.argv[1]):
    sys.exit("marlowen was imported from " + marlowen.__file__)
answers = pd.read_csv(sys.argv[2] + "/mathexam.csv").drop(columns="student")
ours = marlowen.analyse(answers, key="1" * 13, items=pd.read_csv(sys.argv[2] + "/mathexam-items.csv", dtype=str))
batch = marlowen.read_project(sys.argv[3])
for name in ["curves", "binned", "expected_total", "information_normal", "arc_length"]:
    if not np.array_equal(getattr(ours, name), getattr(batch, name), equal_nan=True):
        sys.exit("The installed module gives other " + name + " than marlowen-batch")
' "$packages" "$examples" "$project"
