#!/usr/bin/env python3
"""Where the demo scene's CPU time goes on two cores under Xvfb: perf's CPU-clock samples of one
run grouped by thread (the game's, the software rasteriser's) and by what ran (the JIT-compiled
shaders, the rest of the GL driver, the game and engine, the kernel), in ms per frame.

CPU time, not wall time, so the figure holds on a machine shared with other work. The frames
include the start-up and the first frame's shader compilation. Needs perf (linux-perf).
Usage: frame_breakdown.py BUILD_DIR [--frames N] [--cores 0,1]
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile

from start_figures import start_xvfb

SAMPLES_PER_SECOND = 997
OUR_LIBRARIES = ("libengine_", "libframework_", "libmatch_", "libscreens_", "libads_", "floatfall")


def thread_of(command):
    if command.startswith("llvmpipe"):
        return "rasteriser threads"
    return "game thread" if command == "floatfall" else "other threads"


def part_of(library):
    if library.startswith("[JIT]"):
        return "shaders (JIT code)"
    if library.startswith("swrast_dri") or library.startswith("libgallium"):
        return "GL driver, rasteriser"
    if library.startswith("libLLVM"):
        return "shader compiling"
    if library.startswith(OUR_LIBRARIES):
        return "game and engine"
    return "kernel" if library.startswith("[kernel") else "other libraries"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--cores", default="0,1", help="the two cores the game runs on (taskset -c)")
    args = parser.parse_args()
    if not shutil.which("perf"):
        sys.exit("frame breakdown: perf is not installed")
    data = tempfile.mkdtemp(prefix="floatfall-breakdown-")
    record = os.path.join(data, "perf.data")
    game = os.path.join(args.build_dir, "app", "floatfall")
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["perf", "record", "-q", "-e", "cpu-clock", "-F", str(SAMPLES_PER_SECOND), "-o", record,
                        "--", "taskset", "-c", args.cores, game, "--data-dir", data, "--demo", "--frames",
                        str(args.frames), "--screenshot", os.path.join(data, "frame.png")],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = subprocess.run(["perf", "report", "-i", record, "--sort", "comm,dso", "--stdio", "-n"],
                                check=True, capture_output=True, text=True).stdout
    finally:
        server.terminate()
        server.wait()
    shutil.rmtree(data, ignore_errors=True)

    groups = collections.Counter()
    for line in report.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        _, samples, command, library = line.split(None, 3)
        groups[(thread_of(command), part_of(library.strip()))] += int(samples)
    to_ms = 1000.0 / SAMPLES_PER_SECOND / args.frames
    total = sum(groups.values())
    print(f"demo CPU per frame, cores {args.cores} (Xvfb, {args.frames} frames)   {total * to_ms:6.2f} ms")
    for (thread, part), samples in groups.most_common():
        print(f"  {thread:20} {part:24} {samples * to_ms:6.2f} ms  {100.0 * samples / total:5.1f}%")


if __name__ == "__main__":
    main()
