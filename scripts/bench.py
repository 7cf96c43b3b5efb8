#!/usr/bin/env python3
"""Measures the game's running costs and prints one table of figure | aim | measured | ratio.

Called by ../bench.sh after the build, with DISPLAY set to a virtual display it owns. Reads the
Google Benchmark programs' JSON, runs the windowed game for CPU and memory, times the start to
the first frame and the headless run with and without a screenshot.
"""
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
GAME = os.path.join(BUILD, "candybeam")
SECONDS = float(os.environ.get("BENCH_SECONDS", "20"))
RUNS = 3
TICKS = os.sysconf("SC_CLK_TCK")
# The pause button of the overlay in a 1280x720 window (1850,80 on the 1920x1080 screen).
PAUSE_AT = "1233 53"


def log(msg):
    print(f"bench: {msg}", file=sys.stderr, flush=True)


# --- Google Benchmark figures ----------------------------------------------------------------

def run_benchmark(program, name_filter):
    """Median real time of every benchmark the filter picks, in microseconds, by name."""
    out = subprocess.run(
        [os.path.join(BUILD, "bench", program), "--benchmark_format=json",
         f"--benchmark_filter={name_filter}", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True).stdout
    if not out.strip():  # no benchmark of that name in this build
        return {}
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
    return medians


def find(medians, name):
    """A benchmark's median by its name, ignoring suffixes such as /repeats:5 or /real_time."""
    for run_name, value in medians.items():
        if run_name == name or run_name.startswith(name + "/repeats:") or \
                run_name.startswith(name + "/real_time"):
            return value
    return None


# --- the windowed game -----------------------------------------------------------------------

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # After the command's closing parenthesis: state is field 3, utime 14 and stime 15.
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return None


def window_case(args, script, settle):
    """Runs the game in a 1280x720 window; returns (% of one core, peak RSS in MB).

    The CPU figure covers SECONDS of wall time after `settle` seconds (start-up, loading and the
    countdown are left out); the peak RSS is read just before the game is asked to end.
    """
    with tempfile.TemporaryDirectory(prefix="candybeam-bench-") as data:
        cmd = [GAME, "--size", "1280x720", "--data-dir", data] + args
        if script:
            path = os.path.join(data, "input.txt")
            with open(path, "w") as f:
                f.write(script)
            cmd += ["--input", path]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        game = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            cpu0, wall0 = cpu_seconds(game.pid), time.monotonic()
            time.sleep(SECONDS)
            cpu1, wall1 = cpu_seconds(game.pid), time.monotonic()
            rss = peak_rss_mb(game.pid)
        finally:
            # SDL turns SIGTERM into a quit event: the game closes as from the window's button.
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=5)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
    return 100.0 * (cpu1 - cpu0) / (wall1 - wall0), rss


def first_frame_ms():
    """Milliseconds from starting the process to the creation of its frame-0 screenshot.

    The game saves the picture after drawing frame 0 and before presenting it, so this is the
    start-up plus one frame's drawing and its read-back, short of the present itself.
    """
    with tempfile.TemporaryDirectory(prefix="candybeam-bench-") as data:
        shot = os.path.join(data, "first.png")
        script = os.path.join(data, "input.txt")
        with open(script, "w") as f:
            f.write("3 quit\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        start = time.time_ns()
        subprocess.run([GAME, "--menu", "touch", "--size", "1280x720", "--data-dir", data,
                        "--input", script, "--screenshot", shot, "--at-frame", "0"],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        born = subprocess.run(["stat", "-c", "%.9W", shot], check=True, capture_output=True,
                              text=True).stdout.strip()
        if born in ("0", "-", "0.000000000"):  # no birth time on this file system
            born = str(os.stat(shot).st_mtime)
        return (float(born) * 1e9 - start) / 1e6


def headless_seconds(screenshot):
    with tempfile.TemporaryDirectory(prefix="candybeam-bench-") as data:
        cmd = [GAME, "--headless", "--level", "1", "--seconds", "5", "--data-dir", data]
        if screenshot:
            cmd += ["--screenshot", os.path.join(data, "shot.png"), "--at-frame", "299"]
        start = time.monotonic()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.monotonic() - start


def median_of(runs, fn):
    return statistics.median(fn() for _ in range(runs))


# --- the table --------------------------------------------------------------------------------

def main():
    rows = []  # (figure, aim text, limit, measured value or None, unit, ratio text, missing text)

    def row(figure, limit, unit, value, ratio="", missing=None):
        rows.append((figure, f"<= {limit:g} {unit}", limit, value, unit, ratio, missing))

    log("benchmarks")
    logic = run_benchmark("frame_bench", "BM_LogicFrameBlocks|BM_LoadBlocks")
    soft = run_benchmark("render_bench", "BM_SoftwareFrame1080p")

    blocks = {n: find(logic, f"BM_LogicFrameBlocks/{n}") for n in (300, 10000, 50000)}
    missing = "not measured (no benchmark BM_LogicFrameBlocks)"
    row("logic frame, 10,000 blocks", 250, "us", blocks[10000], missing=missing)
    if blocks[300] and blocks[50000]:
        flat = (blocks[50000] / 50000) / (blocks[300] / 300)
        rows.append(("per-block cost 50,000 vs 300", "<= 1.3x", 1.3, flat, "x",
                     f"{blocks[300] / 300 * 1000:.1f} -> {blocks[50000] / 50000 * 1000:.1f} "
                     "ns/block", None))
    else:
        rows.append(("per-block cost 50,000 vs 300", "<= 1.3x", 1.3, None, "x", "", missing))

    loads = {n: find(logic, f"BM_LoadBlocks/{n}") for n in (1000, 50000)}
    loads = {n: v / 1000 if v else None for n, v in loads.items()}  # milliseconds
    missing = "not measured (no benchmark BM_LoadBlocks)"
    row("load a scene of 50,000 blocks", 1000, "ms", loads[50000], missing=missing)
    if loads[1000] and loads[50000]:
        rows.append(("load cost per block, 50,000 vs 1,000", "<= 1.3x", 1.3,
                     (loads[50000] / 50000) / (loads[1000] / 1000), "x",
                     f"{loads[1000]:.1f} ms -> {loads[50000]:.0f} ms", None))
    else:
        rows.append(("load cost per block, 50,000 vs 1,000", "<= 1.3x", 1.3, None, "x", "", missing))

    plain = find(soft, "BM_SoftwareFrame1080p")
    rotated = find(soft, "BM_SoftwareFrame1080pRotatedBlocks")
    row("software frame 1080p, blocks rotated", 3, "ms",
        rotated / 1000 if rotated else None,
        f"{rotated / plain:.2f}x unrotated" if rotated and plain else "",
        missing="not measured (no benchmark BM_SoftwareFrame1080pRotatedBlocks)")

    cases = [
        ("touch menu idle", ["--menu", "touch"], None, 2.0),
        # Play starts near frame 547; the pause button is clicked at frame 600 (10 s at 60 Hz).
        ("pause screen", ["--level", "1"],
         f"600 pointer-down {PAUSE_AT}\n601 pointer-up {PAUSE_AT}\n", 11.5),
        # Loading (3 s) and the countdown (6 s) first; then the bot plays.
        ("Level 30 in play", ["--level", "30", "--autoplay"], None, 10.0),
        ("Level 30 in play, 1920x1080", ["--level", "30", "--autoplay", "--size", "1920x1080"],
         None, 10.0),
    ]
    results = {}
    for name, args, script, settle in cases:
        log(f"window: {name}, {RUNS} runs of {settle:g} s + {SECONDS:g} s")
        runs = [window_case(args, script, settle) for _ in range(RUNS)]
        results[name] = (statistics.median(r[0] for r in runs),
                         statistics.median(r[1] for r in runs))
    row("CPU, touch menu idle", 5, "%", results["touch menu idle"][0])
    row("CPU, pause screen", 5, "%", results["pause screen"][0])
    row("CPU, Level 30 in play", 12, "%", results["Level 30 in play"][0])
    row("CPU, Level 30 in play, 1920x1080", 12, "%", results["Level 30 in play, 1920x1080"][0])
    row("peak RSS, touch menu", 64, "MB", results["touch menu idle"][1])
    row("peak RSS, Level 30", 64, "MB", results["Level 30 in play"][1])

    log("start to first frame")
    row("start to first frame (window)", 100, "ms", median_of(RUNS, first_frame_ms))

    log("headless runs with and without a screenshot")
    without = median_of(RUNS, lambda: headless_seconds(False))
    with_shot = median_of(RUNS, lambda: headless_seconds(True))
    rows.append(("headless 5 s run + screenshot", "<= 2x", 2.0, with_shot / without, "x",
                 f"{with_shot:.2f} s vs {without:.2f} s", None))

    # The browser's figures, as the page test measured them last (./web.sh --test).
    figures = os.path.join(ROOT, "build-web", "test-shots", "figures.json")
    page = {}
    if os.path.exists(figures):
        with open(figures, encoding="utf-8") as f:
            page = json.load(f)
    gone = "not measured (run ./web.sh --test first)"
    row("browser, bytes of a first visit", 2.5, "MB",
        page["bytes"] / 1e6 if "bytes" in page else None, missing=gone)
    row("browser, navigation to first frame (warm)", 700, "ms", page.get("firstFrameMs"), missing=gone)
    row("browser, longest frame in the first 10 s", 20, "ms", page.get("longestFrameMs"), missing=gone)

    header = ("figure", "aim", "measured", "ratio to the plain way", "")
    lines = []
    for figure, aim, limit, value, unit, ratio, missing_text in rows:
        if value is None:
            lines.append((figure, aim, missing_text or "not measured", ratio, ""))
            continue
        shown = f"{value:.2f} {unit}" if unit == "x" else f"{value:.1f} {unit}"
        lines.append((figure, aim, shown, ratio, "ok" if value <= limit else "over"))
    widths = [max(len(r[i]) for r in [header] + lines) for i in range(len(header))]
    fmt = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print(fmt(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in lines:
        print(fmt(r))


if __name__ == "__main__":
    main()
