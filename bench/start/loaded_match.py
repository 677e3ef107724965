#!/usr/bin/env python3
"""The rendered match on each arena as a player on a small machine meets it: on one idle core, on two
idle cores and on a loaded two-core host, which is the same two cores with two busy loops pinned to
them (other programs that want the whole machine, as a compile or a browser does). Each figure is the
median of several runs of the game's own frame rate (the one it logs after its first frame, at its
default render scale, "auto") with the lowest and highest run, and the scene scale its last frame
was drawn at, the lowest of the runs.

With --against, another build is measured in the same run, the builds taking turns, so that a before
and an after see the same machine. Xvfb at the game's portrait size, Mesa's software rasteriser.
Usage: loaded_match.py BUILD_DIR [--against [LABEL=]BUILD_DIR]... [--cores 0,1] [--runs N]
[--frames N] [--arena circle|train|square]... [--case idle1|idle2|loaded2]... [-- GAME ARGS]
"""
import argparse
import contextlib
import os
import re
import statistics
import subprocess
import sys
import tempfile

from start_figures import ARENAS, arena_data, xvfb_display

RATE = re.compile(r"\(([\d.]+) frames/s after the first.*scene scale ([\d.]+)")
CASES = ("idle1", "idle2", "loaded2")
CASE_NAMES = {"idle1": "idle, 1 core", "idle2": "idle, 2 cores", "loaded2": "loaded, 2 cores"}
# A busy loop that never sleeps and never calls the kernel: it takes all the time it is given.
BUSY = [sys.executable, "-c", "while True: pass"]


class Load:
    """Two busy loops pinned to `cores` while the with-block runs."""

    def __init__(self, cores):
        self.cores = cores
        self.loops = []

    def __enter__(self):
        self.loops = [subprocess.Popen(["taskset", "-c", self.cores] + BUSY) for _ in range(2)]
        return self

    def __exit__(self, *_):
        for loop in self.loops:
            loop.kill()
            loop.wait()


def library_path(build_dir):
    """The folders of the build's shared libraries, first in the search: a build copied elsewhere (a
    before kept aside) then loads its own, not the ones its run path names."""
    return ":".join(sorted({root for root, _, names in os.walk(build_dir) if any(n.endswith(".so") for n in names)}))


def measure(game, folder, cores, frames, extra, env):
    """One run: (frames/s after the first frame, scene scale of the last frame)."""
    env = dict(env, LD_LIBRARY_PATH=library_path(os.path.dirname(os.path.dirname(game))))
    shot = os.path.join(folder, "frame.png")
    argv = ["taskset", "-c", cores, game, "--data-dir", folder, "--match", "--frames", str(frames),
            "--screenshot", shot] + extra
    done = subprocess.run(argv, env=env, capture_output=True, text=True)
    found = RATE.search(done.stdout + done.stderr)
    if done.returncode != 0 or not found:
        sys.exit(f"loaded match: {' '.join(argv)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return float(found.group(1)), float(found.group(2))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--against", action="append", default=[], metavar="[LABEL=]BUILD_DIR",
                        help="another build measured in the same run (a before)")
    parser.add_argument("--cores", default="0,1", help="the two cores (taskset -c A,B); one core is the first")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--arena", action="append", choices=[name for name, _ in ARENAS])
    parser.add_argument("--case", action="append", choices=CASES)
    args, extra = parser.parse_known_args()
    # What follows "--" goes to the game.
    args.extra = extra[1:] if extra[:1] == ["--"] else extra
    builds = [(label or path, path) for label, _, path in (a.rpartition("=") for a in args.against)]
    builds.append(("this" if builds else "", args.build_dir))
    games = []
    for label, path in builds:
        game = os.path.join(path, "app", "floatfall")
        if not os.access(game, os.X_OK):
            sys.exit(f"loaded match: {game} is not built")
        games.append((label, game))
    one_core = args.cores.split(",")[0].split("-")[0]
    with tempfile.TemporaryDirectory(prefix="floatfall-loaded-", ignore_cleanup_errors=True) as data, \
            xvfb_display() as display:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        print(f"rendered match, {args.frames} frames, median (min-max) of {args.runs} runs, scene scale of the last "
              f"frame (lowest run); loaded = two busy loops on cores {args.cores}")
        print(f"{'arena':8} {'case':16} {'build':8} {'frames/s':>22} {'scale':>6}   command")
        for arena, level in ARENAS:
            if args.arena and arena not in args.arena:
                continue
            folders = {game: arena_data(game, os.path.join(data, f"{arena}-{i}"), level)
                       for i, (_, game) in enumerate(games)}
            for case in args.case or CASES:
                cores = one_core if case == "idle1" else args.cores
                results = {game: [] for _, game in games}
                for _ in range(args.runs):
                    for _, game in games:
                        with Load(args.cores) if case == "loaded2" else contextlib.nullcontext():
                            results[game].append(measure(game, folders[game], cores, args.frames, args.extra,
                                                         env))
                for label, game in games:
                    rates = [r for r, _ in results[game]]
                    cell = f"{statistics.median(rates):.1f} ({min(rates):.1f}-{max(rates):.1f})"
                    command = f"taskset -c {cores} floatfall --match --frames {args.frames} --screenshot F"
                    if case == "loaded2":
                        command += f" + 2x taskset -c {cores} busy loop"
                    print(f"{arena:8} {CASE_NAMES[case]:16} {label:8} {cell:>22} "
                          f"{min(s for _, s in results[game]):6.2f}   {command}", flush=True)


if __name__ == "__main__":
    main()
