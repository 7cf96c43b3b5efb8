#!/usr/bin/env python3
"""Plays every level over many seeds, with the bot and with the model of a person
(--autoplay human), and prints one table row per level: its idea, its target and clock, how often
each of them wins it and with how many points, the most that its sweets alone pay (a target above
that would need gift boxes to pay points) and the star thresholds.

    scripts/level_table.py [BUILD_DIR] [--seeds N] [--json FILE] [LEVEL ...]
        (default: build-release if it has the game, else build; 20 seeds; every level)

Runs at most six games at once. Exits 1 when the bot loses a level in more than one seed of
twenty, or a target asks more than the sweets pay.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYERS = ("bot", "human")
WORKERS = 6


def level_doc(n):
    with open(os.path.join(ROOT, "assets", "scenes", f"Level{n}.json"), encoding="utf-8") as f:
        return json.load(f)


def sweets_points(objects):
    """The most that the level's sweets pay: every catchable block of kind score with points."""
    total = 0
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "Cube" and c.get("Candy", "score") == "score":
                total += max(0, c.get("AddPoints", 5))
        total += sweets_points(o.get("children", []))
    return total


def level_values(n):
    doc = level_doc(n)
    stars, cannon = {}, {}
    for o in doc.get("overrides", []):
        if o.get("object") == "Outcome" and o.get("component") == "LevelStars":
            stars = o.get("fields", {})
        if o.get("object") == "Cannon" and o.get("component") == "RotateCannon":
            cannon = o.get("fields", {})
    return {"idea": doc.get("comment", ""), "two": stars.get("TwoStars"), "three": stars.get("ThreeStars"),
            "target": cannon.get("LevelMinScore"), "time": cannon.get("LevelTime"),
            "sweets": sweets_points(doc.get("objects", []))}


def play(binary, n, player, seed):
    with tempfile.TemporaryDirectory(prefix="candybeam-table-") as d:
        report = os.path.join(d, "report.json")
        r = subprocess.run([binary, "--headless", "--level", str(n), "--autoplay", player, "--seed", str(seed),
                            "--seconds", "200", "--data-dir", d, "--report", report],
                           capture_output=True, text=True, env=dict(os.environ, XDG_CACHE_HOME=os.path.join(d, "cache")))
        if r.returncode != 0:
            return {"error": r.stderr.strip().splitlines()[-1] if r.stderr.strip() else "failed"}
        with open(report, encoding="utf-8") as f:
            return json.load(f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default=None)
    ap.add_argument("levels", nargs="*", type=int)
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--json", help="also write every run's points to this file")
    args = ap.parse_args()
    if args.build and args.build.isdigit():
        args.levels.insert(0, int(args.build))
        args.build = None
    build = args.build or next((os.path.join(ROOT, b) for b in ("build-release", "build")
                                if os.path.exists(os.path.join(ROOT, b, "candybeam"))), os.path.join(ROOT, "build"))
    binary = os.path.join(build, "candybeam")
    levels = args.levels or list(range(1, 46))
    seeds = range(1, args.seeds + 1)
    jobs = [(n, p, s) for n in levels for p in PLAYERS for s in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        runs = dict(zip(jobs, pool.map(lambda j: play(binary, *j), jobs)))

    print("| level | world | idea | target | clock | bot wins | bot points | human wins | human points "
          "| sweets pay | two stars | three stars |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    bad, dump = 0, {}
    for n in levels:
        v = level_values(n)
        cells, dump[n] = [], {}
        for p in PLAYERS:
            rs = [runs[(n, p, s)] for s in seeds]
            errors = [r["error"] for r in rs if "error" in r]
            if errors:
                cells += [f"error: {errors[0]}", ""]
                bad += p == "bot"
                continue
            points = sorted(r["points"] for r in rs)
            wins = sum(r["points"] >= r["target"] for r in rs)
            dump[n][p] = points
            dump[n][p + " time left"] = sorted(r["time"] for r in rs)
            cells += [f"{100 * wins // len(rs)}%", f"{points[0]}–{statistics.median_low(points)}–{points[-1]}"]
            if p == "bot" and wins * 20 < 19 * len(rs):
                bad += 1
        if v["target"] is not None and v["target"] > v["sweets"]:
            bad += 1
        print(f"| {n} | {(n - 1) // 15 + 1} | {v['idea']} | {v['target']} | {v['time']} | " + " | ".join(cells)
              + f" | {v['sweets']} | {v['two']} | {v['three']} |")
    print(f"\npoints: lowest–median–highest over seeds 1 to {args.seeds}; sweets pay: the most the "
          "level's sweets pay, without any gift box")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(dump, f)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
