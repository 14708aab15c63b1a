#!/usr/bin/env python3
"""Whole-process benchmark of classify against four reference programs.

Builds everything in Release, checks that every program writes byte-identical
output on every input, then prints Markdown tables: medians over several
runs (programs alternate within each run), MB/s, ratios to the floor program
(bench/floor.c, the fastest we could write), standard output to /dev/null, to
a pipe and to a regular file; instructions per input byte (callgrind), peak
memory per destination (GNU time), and a 100-byte line (start-up). With
--baseline, another classify binary (today's, built from an earlier commit)
runs side by side with this one in every table. A full run also draws the
main table as bench/chart.svg. Progress goes to standard error.

    python3 bench/bench.py            # 64 MiB inputs, 5 runs, and the chart
    python3 bench/bench.py --smoke    # tiny inputs, one run: checks only
    python3 bench/bench.py --baseline /path/to/old/classify
"""
import argparse
import hashlib
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-release")
PROGRAMS = {
    "classify": os.path.join(BUILD, "classify"),
    "obvious (getchar + printf)": os.path.join(BUILD, "bench", "obvious"),
    "stdio loop (fread + fwrite_unlocked)": os.path.join(BUILD, "bench", "stdio_loop"),
    "table copy (a lookup and a copy per byte)": os.path.join(BUILD, "bench", "limit"),
    "floor (AVX2, 8-byte blocks)": os.path.join(BUILD, "bench", "floor"),
}
FLOOR = "floor (AVX2, 8-byte blocks)"
BASELINE = "classify (baseline)"
GEN = os.path.join(BUILD, "bench", "gen_input")


def progress(message):
    print(f"[bench {time.strftime('%H:%M:%S')}] {message}", file=sys.stderr, flush=True)


def sh(cmd, **kw):
    return subprocess.run(cmd, shell=True, check=True, **kw)


def build():
    sh(f"cd {ROOT} && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null")


def generate(kind, size, path):
    if not os.path.exists(path) or os.path.getsize(path) != size:
        sh(f"{GEN} {kind} {size} > {path}")
    return path


def model(data):
    """What every program must print: the prompt and a message per byte."""
    out = [b"Enter String: "]
    for b in data.split(b"\n", 1)[0]:
        out.append(b"Single lowercase letter\n" if 97 <= b <= 122 else b"Not a single lowercase letter")
    return b"".join(out)


def digest_of_run(program, path):
    with open(path, "rb") as f:
        p = subprocess.run([program], stdin=f, stdout=subprocess.PIPE, check=True)
    return hashlib.sha256(p.stdout).hexdigest()


def verify(paths, work):
    """Byte-identical output from every program, and equal to the model."""
    cases = [b"", b"\n", b"aB\n", b"a\0b\n", b"\0", b"ab", b"\xc3\xa9\x80\xff\r\n", b"a\nb\n",
             bytes(range(256)), b"x" * 70000 + b"\nrest"]
    for i, data in enumerate(cases):
        path = os.path.join(work, f"case{i}")
        with open(path, "wb") as f:
            f.write(data)
        paths = paths + [path]
        want = hashlib.sha256(model(data)).hexdigest()
        for name, program in PROGRAMS.items():
            if digest_of_run(program, path) != want:
                sys.exit(f"{name} differs from the model on case {i}")
    for path in paths[:2]:
        want = digest_of_run(PROGRAMS["classify"], path)
        for name, program in PROGRAMS.items():
            if digest_of_run(program, path) != want:
                sys.exit(f"{name} differs from classify on {os.path.basename(path)}")


def wall(command):
    t = time.perf_counter()
    sh(command)
    return time.perf_counter() - t


def timings(path, sink, runs, label):
    """Median wall time per program; programs alternate within each run."""
    times = {name: [] for name in PROGRAMS}
    names = list(PROGRAMS)
    for r in range(runs):
        progress(f"timing {os.path.basename(path)} to {label}: run {r + 1} of {runs}")
        for name in names[r % len(names):] + names[:r % len(names)]:
            times[name].append(wall(f"{PROGRAMS[name]} < {path} {sink}"))
    return {name: statistics.median(t) for name, t in times.items()}


def short_line(path, runs, repeat):
    """Whole-process time for a short line, per process: the classify
    binaries and the obvious program, alternating within each run."""
    names = [n for n in PROGRAMS if n.startswith("classify")] + ["obvious (getchar + printf)"]
    samples = {name: [] for name in names}
    for _ in range(runs):
        for name in names:
            samples[name].append(wall(f"i=0; while [ $i -lt {repeat} ]; do {PROGRAMS[name]} < {path} >/dev/null; "
                                      f"i=$((i+1)); done") / repeat)
    return {name: statistics.median(t) for name, t in samples.items()}


def instructions(program, path):
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program],
                         stdin=open(path, "rb"), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, check=True).stderr
    return int(re.search(r"Collected : (\d+)", out).group(1))


def peak_kib(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M", "sh", "-c", command],
                         stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(out.strip().splitlines()[-1])


def draw(rates, path):
    """Grouped bars of MB/s: one panel per destination, a group per program."""
    try:
        import matplotlib
    except ImportError:
        progress("no chart: this python3 has no matplotlib (Debian's python3-matplotlib, "
                 "which tools/deps.sh all installs, serves /usr/bin/python3)")
        return
    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "classify"  # the same drawing, the same file
    import matplotlib.pyplot as plt

    sinks = list(rates)
    fig, axes = plt.subplots(1, len(sinks), figsize=(16, 4.2), sharey=False)
    for ax, sink in zip(axes, sinks):
        kinds = list(rates[sink])
        names = list(PROGRAMS)
        width = 0.8 / len(kinds)
        for k, kind in enumerate(kinds):
            xs = [i + (k - (len(kinds) - 1) / 2) * width for i in range(len(names))]
            values = [rates[sink][kind][n] for n in names]
            bars = ax.bar(xs, values, width, label=f"{kind} input")
            ax.bar_label(bars, fmt="%.0f", fontsize=7)
        ax.set_xticks(range(len(names)), [n.split(" (")[0] for n in names])
        ax.set_title(f"standard output to {sink}")
        ax.set_ylabel("input MB/s (higher is better)")
        ax.legend(fontsize=8)
    fig.suptitle("64 MiB first line through classify and the reference programs")
    fig.tight_layout()
    fig.savefig(path, format="svg", metadata={"Date": None})
    progress(f"chart written to {os.path.relpath(path, ROOT)}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--mib", type=int, default=64, help="size of the large inputs")
    ap.add_argument("--big-mib", type=int, default=1024, help="size of the input for the memory check")
    ap.add_argument("--smoke", action="store_true", help="tiny inputs, one run")
    ap.add_argument("--baseline", help="another classify binary to run side by side (today's)")
    ap.add_argument("--no-build", action="store_true")
    ap.add_argument("--chart", default=os.path.join(ROOT, "bench", "chart.svg"),
                    help="where a full run draws its chart (none with --smoke)")
    a = ap.parse_args()
    if a.smoke:
        a.runs, a.mib, a.big_mib = 1, 1, 2
    if a.baseline:
        PROGRAMS[BASELINE] = os.path.abspath(a.baseline)
    if not a.no_build:
        progress("building the Release preset")
        build()

    work = os.path.join(BUILD, "bench-data")
    os.makedirs(work, exist_ok=True)
    size = a.mib << 20
    inputs = {kind: generate(kind, size, os.path.join(work, f"{kind}-{a.mib}m")) for kind in ("random", "text")}
    small = {kind: generate(kind, min(size, 4 << 20), os.path.join(work, f"{kind}-callgrind"))
             for kind in ("random", "text")}
    short = os.path.join(work, "short")
    with open(short, "wb") as f:
        f.write(bytes(b"aB3 xyz"[i % 7] for i in range(99)) + b"\n")

    progress("checking that every program writes the same output")
    verify(list(inputs.values()), work)
    print(f"All {len(PROGRAMS)} programs wrote identical output on every input.\n")

    print(f"Input: {a.mib} MiB first line without a newline, from a file; median of {a.runs} runs.\n")
    rates = {}
    out_file = os.path.join(work, "output")
    sinks = (("/dev/null", "> /dev/null"), ("a pipe", "| cat > /dev/null"), ("a file", f"> {out_file}"))
    for sink_name, sink in sinks:
        rates[sink_name] = {}
        rows = []
        for kind, path in inputs.items():
            t = timings(path, sink, a.runs, sink_name)
            rates[sink_name][kind] = {name: size / t[name] / 1e6 for name in PROGRAMS}
            for name in PROGRAMS:
                rows.append(f"| {name} | {kind} | {t[name]:.3f} | {size / t[name] / 1e6:.0f} | {t[name] / t[FLOOR]:.2f} |")
        print(f"Standard output to {sink_name}:\n")
        print("| program | input | median wall (s) | MB/s | x floor |")
        print("|---|---|---|---|---|")
        print("\n".join(rows), flush=True)
        print()

    print(f"Instructions per input byte (callgrind, {os.path.getsize(small['random']) >> 20} MiB), "
          f"and peak resident memory ({a.mib} MiB random, from a file, to /dev/null):\n")
    print("| program | instructions / byte, random | instructions / byte, text | peak memory (KiB) |")
    print("|---|---|---|---|")
    progress("counting instructions (callgrind) and peak memory")
    for name, program in PROGRAMS.items():
        ipb = {kind: instructions(program, path) / os.path.getsize(path) for kind, path in small.items()}
        peak = peak_kib(f"{program} < {inputs['random']} > /dev/null")
        print(f"| {name} | {ipb['random']:.1f} | {ipb['text']:.1f} | {peak} |")
    print()

    for name in [n for n in PROGRAMS if n.startswith("classify")]:
        program = PROGRAMS[name]
        peaks = {label: peak_kib(f"{program} < {inputs['random']} {sink}") for label, sink in sinks}
        big = peak_kib(f"{GEN} random {a.big_mib << 20} | {program} > /dev/null")
        print(f"{name} peak memory (KiB), {a.mib} MiB random: "
              + ", ".join(f"{peaks[label]} to {label}" for label, _ in sinks)
              + f"; {big} for a {a.big_mib} MiB line through a pipe.\n")

    progress("timing a short line")
    s = short_line(short, a.runs, 20 if a.smoke else 300)
    o = s["obvious (getchar + printf)"]
    print("100-byte line, whole process: " + ", ".join(f"{n} {t * 1e3:.3f} ms" for n, t in s.items())
          + f"; classify / obvious {s['classify'] / o:.2f}"
          + (f", classify / baseline {s['classify'] / s[BASELINE]:.2f}" if BASELINE in s else "") + ".")
    if not a.smoke:
        draw(rates, a.chart)


if __name__ == "__main__":
    main()
