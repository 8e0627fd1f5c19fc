"""marlowen.analyse on a 1,000,000 x 50 NumPy array of integer codes beside
marlowen-batch on the same answers: the time of each, their ratio, and how
much the Python process grew beyond the array itself (the module holds one
byte per answer besides it).

    PYTHONPATH=build/python /usr/bin/python3 bench/python_analyse_bench.py build/bin [EXAMINEES]

The answers go to a CSV file in a temporary folder, which marlowen-import
turns into the project that marlowen-batch analyses (neither is timed).
"""

import os
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np

import marlowen

ITEMS = 50


def simulate(examinees, seed=5):
    """Four options per item, the right one (3) likelier the abler the examinee."""
    rng = np.random.default_rng(seed)
    ability = rng.normal(size=(examinees, 1)).astype(np.float32)
    difficulty = np.linspace(-1.5, 1.5, ITEMS, dtype=np.float32)
    right = rng.random((examinees, ITEMS), dtype=np.float32) < 1 / (1 + np.exp(difficulty - 1.7 * ability))
    answers = rng.integers(0, 3, size=(examinees, ITEMS), dtype=np.int64)
    answers[right] = 3
    return answers


def write_csv(path, answers):
    """The answers as CSV: a header row, then digits separated by commas."""
    examinees = answers.shape[0]
    text = np.empty((examinees, 2 * ITEMS), dtype=np.uint8)
    text[:, 0::2] = answers + ord("0")
    text[:, 1::2] = ord(",")
    text[:, -1] = ord("\n")
    with open(path, "wb") as out:
        out.write((",".join("q%d" % (i + 1) for i in range(ITEMS)) + "\n").encode())
        text.tofile(out)


def reset_peak():
    """Makes the process's current memory its peak (Linux)."""
    with open("/proc/self/clear_refs", "w") as out:
        out.write("5")


def memory_mb(field):
    """VmRSS (now) or VmHWM (the peak since reset_peak) in MB."""
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def child_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def main():
    programs = os.path.abspath(sys.argv[1])
    examinees = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    key = "3" * ITEMS
    answers = simulate(examinees)
    with tempfile.TemporaryDirectory() as folder:
        write_csv(os.path.join(folder, "answers.csv"), answers)
        subprocess.run([os.path.join(programs, "marlowen-import"), "--key", key, "answers.csv", "bench"],
                       cwd=folder, check=True, capture_output=True)
        start, cpu = time.perf_counter(), child_cpu()
        subprocess.run([os.path.join(programs, "marlowen-batch"), "--yes", "bench.txt"], cwd=folder, check=True,
                       capture_output=True)
        batch, batch_cpu = time.perf_counter() - start, child_cpu() - cpu
        stored = marlowen.read_project(os.path.join(folder, "bench.qv"))

    reset_peak()
    before = memory_mb("VmRSS")
    start, cpu = time.perf_counter(), time.process_time()
    result = marlowen.analyse(answers, key=key)
    module, module_cpu = time.perf_counter() - start, time.process_time() - cpu
    grown = memory_mb("VmHWM") - before
    same = all(np.array_equal(getattr(result, name), getattr(stored, name), equal_nan=True)
               for name in ["curves", "binned", "expected_total", "total_variance", "information_normal"])
    print("answers: %d x %d int64 (%.0f MB)" % (examinees, ITEMS, answers.nbytes / 2**20))
    print("marlowen-batch: %.2f s (processor %.2f s)" % (batch, batch_cpu))
    print("marlowen.analyse: %.2f s (processor %.2f s): %.2f x the batch run (processor %.2f x)"
          % (module, module_cpu, module / batch, module_cpu / batch_cpu))
    print("peak memory grew by %.0f MB while analysing (one byte per answer: %.0f MB)"
          % (grown, examinees * ITEMS / 2**20))
    print("results equal the batch run's: %s" % same)


if __name__ == "__main__":
    main()
