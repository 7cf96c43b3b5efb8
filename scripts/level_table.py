#!/usr/bin/env python3
"""Plays every level with the bot and prints one table row per level: its idea, the bot's points,
the target, the seconds left on the clock, the margin and the star thresholds.

    scripts/level_table.py [BUILD_DIR] [LEVEL ...]     (default: build, every level)
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def level_values(n):
    with open(os.path.join(ROOT, "assets", "scenes", f"Level{n}.json"), encoding="utf-8") as f:
        doc = json.load(f)
    stars = {}
    for o in doc.get("overrides", []):
        if o.get("object") == "Outcome" and o.get("component") == "LevelStars":
            stars = o.get("fields", {})
    return doc.get("comment", ""), stars.get("TwoStars"), stars.get("ThreeStars")


def bot_run(binary, n):
    with tempfile.TemporaryDirectory(prefix="candybeam-table-") as d:
        report = os.path.join(d, "report.json")
        r = subprocess.run([binary, "--headless", "--level", str(n), "--autoplay", "--seconds", "200",
                            "--data-dir", d, "--report", report], capture_output=True, text=True,
                           env=dict(os.environ, XDG_CACHE_HOME=os.path.join(d, "cache")))
        if r.returncode != 0:
            return {"error": r.stderr.strip().splitlines()[-1] if r.stderr.strip() else "failed"}
        with open(report, encoding="utf-8") as f:
            return json.load(f)


def main():
    args = sys.argv[1:]
    build = args.pop(0) if args and not args[0].isdigit() else os.path.join(ROOT, "build")
    levels = [int(a) for a in args] or list(range(1, 46))
    binary = os.path.join(build, "candybeam")
    with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
        runs = dict(zip(levels, pool.map(lambda n: bot_run(binary, n), levels)))
    print("| level | world | idea | bot points | target | margin | time left | two stars | three stars | bot stars |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    lost = 0
    for n in levels:
        idea, two, three = level_values(n)
        r = runs[n]
        if "error" in r:
            print(f"| {n} | {(n - 1) // 15 + 1} | {idea} | error: {r['error']} | | | | | | |")
            lost += 1
            continue
        points, target, time = r["points"], r["target"], r["time"]
        stars = 0 if points < target else 1 + (two is not None and points >= two) + (
            three is not None and points >= three)
        lost += points < target
        print(f"| {n} | {(n - 1) // 15 + 1} | {idea} | {points} | {target} | {points - target} | {time} "
              f"| {two} | {three} | {stars} |")
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
