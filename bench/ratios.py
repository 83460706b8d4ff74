#!/usr/bin/env python3
"""Runs graphics_bench once and prints the ratios its goals are stated in.

usage: bench/ratios.py [path/to/graphics_bench] [extra benchmark flags...]

Every figure comes from the same run (median of the repetitions, CPU time):
the surface's operations against QPainter's, its copies and fills against
memcpy / memset of the picture, the rubber-band step against QPainter's and
beside one memcpy, and the extreme-coordinate shapes against their
picture-sized counterparts.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The folder the README's benchmark command builds.
DEFAULT_EXE = os.path.join(HERE, "..", "build-bench", "bench", "graphics_bench")


def run(exe, extra):
    cmd = [exe, "--benchmark_format=json", "--benchmark_repetitions=5",
           "--benchmark_report_aggregates_only=true"] + extra
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    times = {}
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["cpu_time"] * scale[b["time_unit"]]
    return times


def width(name):
    parts = name.split("/")
    return parts[1] if len(parts) > 1 else ""


def rows(times):
    """(operation, ours, reference name, reference, goal ratio or None)."""
    out = []
    for name in times:
        if not name.startswith("Canvas_"):
            continue
        base = name.split("/")[0][len("Canvas_"):]
        qp = "QPainter_" + name[len("Canvas_"):]
        # Copies and fills: against the plain memory operation (when a
        # filter left it in the run).
        memory = None
        if base in ("Snapshot", "DrawPicture"):
            memory = ("Memcpy_Picture", 1.1)
        elif base == "FillPicture":
            memory = ("Memset_Picture", 1.1)
        elif base.startswith("RubberBand"):
            # Shown, not held to a goal: the snapshot drawn back copies what
            # the previous preview covered and the new one is written over
            # it, so at picture size the step is a copy and a fill of the
            # picture. Its goal is QPainter's same step, below.
            memory = ("Memcpy_Picture", None)
        if memory and memory[0] in times:
            out.append((name, times[name], memory[0], times[memory[0]], memory[1]))
        # Lines and shapes: against QPainter (the picture-sized rectangle is
        # only a counterpart for the extreme one, not a goal of its own); the
        # rubber-band step, which QPainter does with a whole copy of the
        # snapshot, ahead of it.
        goal = None if base == "RectPicture" else 1.0 if base.startswith("RubberBand") else 0.5
        if base in ("Snapshot", "DrawPicture", "FillPicture"):
            goal = None
        if qp in times:
            out.append((name, times[name], qp, times[qp], goal))
        # Extreme coordinates: against the same shape fitted to the picture.
        if base.endswith("Extreme"):
            shape = base[:-len("Extreme")]
            counterpart = [n for n in times
                           if n.startswith("Canvas_" + shape + "Picture/") and width(n) == width(name)]
            if counterpart:
                out.append((name, times[name], counterpart[0], times[counterpart[0]], 2.0))
    return out


def short(name):
    parts = name.split("/")
    return parts[0] + ("/w" + parts[1] if len(parts) > 1 else "")


def main():
    args = sys.argv[1:]
    exe = args.pop(0) if args and not args[0].startswith("-") else DEFAULT_EXE
    times = run(exe, args)
    table = rows(times)
    print(f"{'operation':<28} {'us':>9}  {'against':<28} {'us':>9} {'ratio':>7} {'goal':>6}")
    failed = 0
    for name, ours, ref, theirs, goal in table:
        ratio = ours / theirs
        mark = ""
        if goal is not None:
            ok = ratio <= goal
            failed += not ok
            mark = f"<={goal:<4}" + (" ok" if ok else " MISSED")
        print(f"{short(name):<28} {ours:9.2f}  {short(ref):<28} {theirs:9.2f} {ratio:7.2f} {mark}")
    print(f"\n{failed} goal(s) missed" if failed else "\nall goals met")


if __name__ == "__main__":
    main()
