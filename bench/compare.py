#!/usr/bin/env python3
"""Compares two builds' benchmarks, run interleaved on the same machine.

usage: bench/compare.py BEFORE_BUILD AFTER_BUILD [rounds] [extra benchmark flags...]

BEFORE_BUILD and AFTER_BUILD are build folders configured with
-DSKETCHPAD_BENCH=ON (bench/graphics_bench and bench/e2e_bench in each).
Each round runs graphics_bench before, then after, then e2e_bench before,
then after, so that a machine getting busier or quieter weighs on both
alike. For every benchmark the median over all rounds of each build is
kept (CPU time), and each of ours is set against its comparison from the
same build: the canvas against QPainter, the copies, fills and rubber band
against memcpy / memset, the window's handlers against the plain ones. The
table gives those ratios before and after, and after / before; a change
beyond 10 % either way is marked. A second table sets the rubber-band steps
against QPainter's too.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def run(exe, extra):
    # The JSON goes to a file: e2e_bench reports to the console whatever
    # format is asked for, and prints its own table after it.
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.json")
        cmd = [exe, "--benchmark_out_format=json", "--benchmark_out=" + out, "--benchmark_repetitions=3",
               "--benchmark_report_aggregates_only=true"] + extra
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run(cmd, check=True, capture_output=True, text=True, env=env)
        with open(out) as f:
            data = json.load(f)
    times = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["cpu_time"] * SCALE[b["time_unit"]]
    return times


def comparison(name, times):
    """The benchmark `name` is measured against, from the same run."""
    if name.startswith("Canvas_"):
        base = name.split("/")[0][len("Canvas_"):]
        if base in ("Snapshot", "DrawPicture") or base.startswith("RubberBand"):
            return "Memcpy_Picture"
        if base == "FillPicture":
            return "Memset_Picture"
        qp = "QPainter_" + name[len("Canvas_"):]
        return qp if qp in times else None
    if name.startswith("Ours/"):
        if name.startswith("Ours/rubber-band"):
            return "Memcpy/picture"
        return "Plain/" + name[len("Ours/"):]
    return None


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    before, after = args[0], args[1]
    rounds = int(args[2]) if len(args) > 2 and args[2].isdigit() else 3
    extra = args[3:] if len(args) > 2 and args[2].isdigit() else args[2:]
    samples = {"before": {}, "after": {}}
    for r in range(rounds):
        for bench in ("graphics_bench", "e2e_bench"):
            for side, folder in (("before", before), ("after", after)):
                print(f"round {r + 1}/{rounds}: {bench} {side}", file=sys.stderr)
                for name, t in run(os.path.join(folder, "bench", bench), extra).items():
                    samples[side].setdefault(name, []).append(t)
    med = {side: {n: statistics.median(v) for n, v in s.items()} for side, s in samples.items()}
    print(f"{'benchmark':<40} {'before us':>10} {'after us':>10} {'ratio before':>13} {'ratio after':>12} "
          f"{'after/before':>12}")
    worst = 0.0
    for name in med["after"]:
        ref = comparison(name, med["after"])
        if ref is None or name not in med["before"] or ref not in med["before"]:
            continue
        rb = med["before"][name] / med["before"][ref]
        ra = med["after"][name] / med["after"][ref]
        change = ra / rb
        worst = max(worst, abs(change - 1))
        mark = "  <-- beyond 10 %" if abs(change - 1) > 0.10 else ""
        print(f"{name:<40} {med['before'][name]:10.2f} {med['after'][name]:10.2f} {rb:13.3f} {ra:12.3f} "
              f"{change:12.3f}{mark}")
    print(f"\nlargest change of a ratio: {worst * 100:.1f} %")
    # The rubber-band steps are held against memcpy above; they must also
    # stay ahead of QPainter's same step (a whole copy of the snapshot, then
    # the shape) from the same run.
    print(f"\n{'rubber-band step against QPainter':<40} {'ratio before':>13} {'ratio after':>12}")
    for name in med["after"]:
        qp = "QPainter_" + name[len("Canvas_"):]
        if not name.startswith("Canvas_RubberBand") or qp not in med["after"] or name not in med["before"]:
            continue
        rb = med["before"][name] / med["before"][qp]
        ra = med["after"][name] / med["after"][qp]
        mark = "  <-- behind QPainter" if ra >= 1 else ""
        print(f"{name:<40} {rb:13.3f} {ra:12.3f}{mark}")


if __name__ == "__main__":
    main()
