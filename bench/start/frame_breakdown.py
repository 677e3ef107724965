#!/usr/bin/env python3
"""Where the CPU time of the demo, the home screen on a first launch and a match goes on two cores
under Xvfb: perf's CPU-clock samples of one run per scene grouped by thread (the game's, the software
rasteriser's) and by what ran (the JIT-compiled shaders, the rest of the GL driver, the game and
engine, the kernel), in ms per frame; then what the last frame drew (draw calls, triangles per layer
of the objects: water, platforms, characters, hazards, pieces; particles and blob shadows), and what
each part of the picture costs in wall time: the frame without it (each shader variant, the sky, the
blob shadows, the particles, the user interface) and with the 3D scene at its lowest scale (the
scene's pixel work: fragment shading and rasterising).

CPU time, not wall time, so the figure holds on a machine shared with other work. The frames
include the start-up and the first frame's shader compilation. With --loaded every run shares its two
cores with two busy loops, as on a loaded small machine (the game's own render scale, "auto", is then
kept for the profile, since what it chooses is part of the picture). Needs perf (linux-perf).
Usage: frame_breakdown.py BUILD_DIR [--scene demo|home|match]... [--level N] [--frames N] [--runs N]
[--cores 0,1] [--loaded]
"""
import contextlib
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

from loaded_match import Load
from start_figures import arena_data, xvfb_display

SAMPLES_PER_SECOND = 997
# What the game can leave out of its picture (engine/render/RenderOmissions.h): the mesh shader's
# variants, the sky, the blob shadows, the particles and the user interface.
PARTS = ("lit", "unlit", "water", "sky", "shadows", "particles", "ui")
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


def scene_command(game, scene, data, level):
    """The game's command line up to its frame count for `scene`, on a data folder of its own: the
    demo, the home screen as a new player meets it, a returning player's match on `level`'s arena."""
    folder = os.path.join(data, scene)
    if scene == "match":
        return [game, "--data-dir", arena_data(game, folder, level), "--match"]
    return [game, "--data-dir", folder] + (["--demo"] if scene == "demo" else [])


def last_frame(output):
    """The game's closing lines on what it drew."""
    lines = [line.split("] ", 2)[-1] for line in output.splitlines()
             if "] rendered " in line or "triangles by layer" in line]
    return lines


def rendered_rate(output):
    match = re.search(r"\(([\d.]+) frames/s after the first", output)
    return float(match.group(1)) if match else float("nan")


def breakdown(args, scene, env, data):
    game = os.path.join(args.build_dir, "app", "floatfall")
    record = os.path.join(data, f"{scene}.perf")
    shot = os.path.join(data, f"{scene}.png")
    pinned = ["taskset", "-c", args.cores]

    def loaded():
        return Load(args.cores) if args.loaded else contextlib.nullcontext()

    with loaded():
        profiled = subprocess.run(["perf", "record", "-q", "-e", "cpu-clock", "-F", str(SAMPLES_PER_SECOND),
                                   "-o", record, "--"] + pinned + scene_command(game, scene, data, args.level) +
                                  ["--frames", str(args.frames), "--screenshot", shot] +
                                  ([] if args.loaded else ["--render-scale", "1"]),
                                  env=env, check=True, capture_output=True, text=True)
    report = subprocess.run(["perf", "report", "-i", record, "--sort", "comm,dso", "--stdio", "-n"],
                            check=True, capture_output=True, text=True).stdout
    print_groups(scene, report, args)
    for line in last_frame(profiled.stdout + profiled.stderr):
        print(f"  {line}")
    # The same frames again without one part of the picture at a time (FLOATFALL_RENDER_OMIT) and
    # with the scene at its lowest scale: what the frame saves is what that part costs.
    # The fastest of a few runs: what another program on the machine took away is not the game's.
    def rate_of(extra, omit):
        run_env = dict(env, FLOATFALL_RENDER_OMIT=omit) if omit else env
        rates = []
        for _ in range(args.runs):
            with loaded():
                run = subprocess.run(pinned + scene_command(game, scene, data, args.level) +
                                     ["--frames", str(args.frames), "--screenshot", shot] + extra,
                                     env=run_env, check=True, capture_output=True, text=True)
            rates.append(rendered_rate(run.stdout + run.stderr))
        return max(rates)

    full = 1000.0 / rate_of(["--render-scale", "1"], None)
    print(f"  frame at scale 1 {full:6.2f} ms (wall, {1000.0 / full:.1f} frames/s); what each part costs:")
    variants = [("scene at 0.6 (its pixel work)", ["--render-scale", "0.6"], None)]
    variants += [(f"{part}", ["--render-scale", "1"], part) for part in PARTS]
    for label, extra, omit in variants:
        print(f"    {label:32} {full - 1000.0 / rate_of(extra, omit):6.2f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--scene", action="append", choices=("demo", "home", "match"),
                        help="the scenes to profile (all three when none is named)")
    parser.add_argument("--level", type=int, default=5, help="the stored level counter of the match (its arena)")
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--runs", type=int, default=3, help="runs of each variant, the fastest counts")
    parser.add_argument("--cores", default="0,1", help="the two cores the game runs on (taskset -c)")
    parser.add_argument("--loaded", action="store_true", help="two busy loops share the two cores")
    args = parser.parse_args()
    if not shutil.which("perf"):
        sys.exit("frame breakdown: perf is not installed")
    with tempfile.TemporaryDirectory(prefix="floatfall-breakdown-", ignore_cleanup_errors=True) as data, \
            xvfb_display() as display:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        for scene in args.scene or ("demo", "home", "match"):
            breakdown(args, scene, env, data)


def print_groups(scene, report, args):
    groups = collections.Counter()
    for line in report.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        _, samples, command, library = line.split(None, 3)
        groups[(thread_of(command), part_of(library.strip()))] += int(samples)
    to_ms = 1000.0 / SAMPLES_PER_SECOND / args.frames
    total = sum(groups.values())
    print(f"{scene} CPU per frame, cores {args.cores} (Xvfb, {args.frames} frames)   {total * to_ms:6.2f} ms")
    for (thread, part), samples in groups.most_common():
        print(f"  {thread:20} {part:24} {samples * to_ms:6.2f} ms  {100.0 * samples / total:5.1f}%")


if __name__ == "__main__":
    main()
