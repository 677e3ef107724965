#!/usr/bin/env python3
"""Start-up, memory and frame-rate figures of the game as a player meets them.

Each figure is the median of several fresh processes; peak memory and CPU time come from the
kernel's accounting of each child (wait4), so they do not depend on the machine's load the way
wall-clock times do. Usage: start_figures.py BUILD_DIR [--runs N] [--quick]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RENDERED = re.compile(r"\[(\d+):(\d+):([\d.]+)\] \[info\] rendered (\d+) frames in ([\d.]+) s "
                      r"\(([\d.]+) frames/s( after the first)?")


def run(argv, env=None):
    """Runs argv to its end: (wall seconds, peak RSS MiB, CPU seconds, output, start as time.time())."""
    started = time.time()
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"start figures: {' '.join(argv)} failed ({code}):\n{output}")
    return wall, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime, output, started


def first_frame_seconds(result):
    """From the process's start to the log line written after its first frame (1 ms steps)."""
    match = RENDERED.search(result[3])
    h, m, sec = int(match.group(1)), int(match.group(2)), float(match.group(3))
    day = time.localtime(result[4])
    logged = time.mktime(day[:3] + (h, m, 0) + day[6:]) + sec
    return logged - result[4]


def loop_seconds(result):
    return float(RENDERED.search(result[3]).group(5))


def rate(pair, counts):
    """Frames per second after the first frame, which compiles shaders: as the game logs it, or for
    a game that counts the first frame in, from the frames a long run drew beyond a short one."""
    short, long = pair
    match = RENDERED.search(long[3])
    if match.group(7):
        return float(match.group(6))
    return (counts[1] - counts[0]) / (loop_seconds(long) - loop_seconds(short))


def cpu_per_frame(pair, counts):
    short, long = pair
    return (long[2] - short[2]) * 1000.0 / (counts[1] - counts[0])


def game_files(game, content):
    """The game's executable, every shared library it links and its content files."""
    listed = subprocess.run(["ldd", game], capture_output=True, text=True).stdout
    files = [game] + [line.split()[2] for line in listed.splitlines()
                      if len(line.split()) > 2 and line.split()[2].startswith("/")]
    for folder, _, names in os.walk(content):
        files += [os.path.join(folder, name) for name in names]
    return files


def drop_from_page_cache(files):
    """Asks the kernel to forget the cached pages of `files`, so that the next start reads them from
    the disk again. Pages another process has mapped stay, and the driver's own libraries (loaded
    later, by name) are not listed: as cold a start as can be had without emptying the whole
    machine's cache under the other programs that run on it."""
    for path in files:
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def median(values):
    return statistics.median(values)


def start_xvfb():
    """A private X server the size of the game's portrait window, for the figures that need one; its
    display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "540x960x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        sys.exit("start figures: Xvfb did not start")
    return server, ":" + display


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--quick", action="store_true", help="fewer runs and frames, for a smoke check")
    args = parser.parse_args()
    game = os.path.join(args.build_dir, "app", "floatfall")
    arena = os.path.join(args.build_dir, "bench", "ArenaWorkload")
    runs = 2 if args.quick else args.runs
    frames = 120 if args.quick else 600
    data = tempfile.mkdtemp(prefix="floatfall-start-")
    shot = os.path.join(data, "frame.png")
    base = [game, "--data-dir", data]

    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    offscreen = dict(env, SDL_VIDEODRIVER="offscreen")
    server, display = start_xvfb()
    xvfb = dict(env, DISPLAY=display)
    try:
        def row(name, command, values, unit):
            print(f"{name:48} {median(values):9.3f} {unit:8} (median of {len(values)}: "
                  f"{min(values):.3f}-{max(values):.3f})   {command}", flush=True)

        headless = [run(base + ["--headless", "--frames", "1"], env) for _ in range(runs)]
        row("headless start (--headless --frames 1)", "floatfall --headless --frames 1",
            [r[0] for r in headless], "s")
        row("peak memory headless, 1 frame", "same", [r[1] for r in headless], "MiB")
        headless600 = run(base + ["--headless", "--frames", str(frames)], env)
        row(f"peak memory headless, {frames} frames", f"floatfall --headless --frames {frames}",
            [headless600[1]], "MiB")

        # The first drawn home screen as a new player meets it (a fresh data folder: the preference
        # database is made and the privacy statement shows; the game's files dropped from the page
        # cache) and as a returning one does (the same data again, everything cached).
        files = game_files(game, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
        cold = []
        for index in range(runs):
            fresh = os.path.join(data, f"cold-{index}")
            drop_from_page_cache(files)
            cold.append(first_frame_seconds(run([game, "--data-dir", fresh, "--frames", "1"], xvfb)))
        row("first drawn home screen, cold (Xvfb)", "fresh --data-dir, files dropped from the page cache",
            cold, "s")
        warm_data = os.path.join(data, "cold-0")
        warm = [first_frame_seconds(run([game, "--data-dir", warm_data, "--frames", "1"], xvfb))
                for _ in range(runs)]
        row("first drawn home screen, warm (Xvfb)", "the first run's --data-dir again, files cached", warm, "s")

        for driver, denv in (("offscreen", offscreen), ("Xvfb", xvfb)):
            first = [run(base + ["--frames", "1"], denv) for _ in range(runs)]
            row(f"windowed start to first frame ({driver})", "floatfall --frames 1",
                [first_frame_seconds(r) for r in first], "s")
            row(f"windowed start to exit ({driver})", "floatfall --frames 1", [r[0] for r in first], "s")
        counts = (frames // 10, frames)
        # The demo scene, whatever the start scene is now, so that a change of content does not
        # pass for a change of the frame pacing or the renderer's memory.
        capped = [[run(base + ["--demo", "--frames", str(n)], xvfb) for n in counts]
                  for _ in range(max(1, runs // 3))]
        row(f"peak memory windowed, demo, {frames} frames (Xvfb)", f"floatfall --demo --frames {frames}",
            [pair[1][1] for pair in capped], "MiB")
        row("frame cap, demo (Xvfb)", f"floatfall --demo --frames {counts[0]} and {counts[1]}",
            [rate(pair, counts) for pair in capped], "frames/s")

        pinned = ["taskset", "-c", "0,1"]
        uncapped = [[run(pinned + base + ["--demo", "--frames", str(n), "--screenshot", shot], xvfb)
                     for n in counts] for _ in range(runs)]
        command = f"taskset -c 0,1 floatfall --demo --frames {counts[0]} and {counts[1]} --screenshot F (Xvfb)"
        row("demo uncapped, 2 cores (Xvfb)", command,
            [rate(pair, counts) for pair in uncapped], "frames/s")
        row("demo CPU per frame, 2 cores (Xvfb)", command,
            [cpu_per_frame(pair, counts) for pair in uncapped], "ms")
        leak = run(base + ["--demo", "--frames", str(frames * 3), "--screenshot", shot], offscreen)
        row(f"peak memory offscreen uncapped, {frames * 3} frames", f"floatfall --demo --frames {frames * 3} "
            "--screenshot F (offscreen)", [leak[1]], "MiB")

        if os.path.exists(arena):
            for label, prefix in (("", []), (" setarch -R", ["setarch", "-R"])):
                means = []
                for _ in range(4 if args.quick else 10):
                    output = run(prefix + [arena, "--single", "--variant", "full",
                                           "--frames", "600" if args.quick else "3600"], env)[3]
                    means.append(float(re.search(r"mean=([\d.e-]+)", output).group(1)))
                row(f"arena full frame mean{label}, per process", f"{' '.join(prefix)} ArenaWorkload "
                    "--single --variant full", means, "ms")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
