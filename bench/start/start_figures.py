#!/usr/bin/env python3
"""Start-up, memory and frame-rate figures of the game as a player meets them.

Each figure is the median of several fresh processes; peak memory and CPU time come from the
kernel's accounting of each child (wait4), so they do not depend on the machine's load the way
wall-clock times do. The columns are the scenes of this build (the demo scene, which every build
has, then the home and match scenes where the build has them) and, with --against, the demo scene
of other builds; their runs take turns, so a before and an after measured together see the same
machine. After the table come the rendered match on each arena (uncapped on the two cores and on
the first of them) and the windowed match's memory: its peak resident set and the game's own share
of it, which leaves out the files the GL driver maps (its code: tens of MiB that every GL program
on the machine shares). Usage: start_figures.py BUILD_DIR [--against [LABEL=]BUILD_DIR]... [--cores 0,1]
[--runs N] [--quick]
"""
import argparse
import contextlib
import os
import re
import sqlite3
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


# Files of the GL driver and the libraries only it loads: Mesa's drivers and their compiler.
DRIVER_FILES = re.compile(r"/(libgallium|[a-z0-9_]+_dri\.so|libLLVM|libGLX_mesa|libEGL_mesa|libglapi|libdrm|"
                          r"libz3|libelf|libsensors|libedit)")
# The arenas by a stored level counter: ten levels an arena, the fifth on has every spawn point filled.
ARENAS = (("circle", 5), ("train", 15), ("square", 25))


def memory_shares(pid):
    """(resident set, the part of it that is not the GL driver's mapped files), MiB, from smaps."""
    total = driver = 0
    path = None
    try:
        with open(f"/proc/{pid}/smaps") as smaps:
            for line in smaps:
                first = line.split(None, 1)[0]
                if "-" in first and not first.endswith(":"):
                    fields = line.split()
                    path = fields[5] if len(fields) > 5 else None
                elif first == "Rss:":
                    kib = int(line.split()[1])
                    total += kib
                    if path and DRIVER_FILES.search(path):
                        driver += kib
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None
    return total / 1024.0, (total - driver) / 1024.0


def run_sampling_memory(argv, env):
    """Runs argv to its end, reading its memory every 50 ms: the peaks (resident, own share), MiB."""
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = (0.0, 0.0)
    while child.poll() is None:
        shares = memory_shares(child.pid)
        if shares:
            peak = (max(peak[0], shares[0]), max(peak[1], shares[1]))
        time.sleep(0.05)
    if child.returncode != 0:
        sys.exit(f"start figures: {' '.join(argv)} failed ({child.returncode})")
    return peak


def arena_data(game, folder, level):
    """A data folder of a returning player (consent given) whose next match is on the arena of
    `level`."""
    subprocess.run([game, "--headless", "--frames", "1", "--data-dir", folder], check=True,
                   capture_output=True)
    with sqlite3.connect(os.path.join(folder, "preferences.db")) as db:
        for key, value in (("CURRENT_LEVEL", level), ("LEVEL_MAX", level), ("GDPR", 1),
                           ("PrivacyStatement", 1)):
            db.execute("insert or replace into preferences values (?, 0, ?)", (key, value))
    return folder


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


@contextlib.contextmanager
def xvfb_display():
    """A private X server the size of the game's portrait window while the with-block runs, for the
    figures that need one; its display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "540x960x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            sys.exit("start figures: Xvfb did not start")
        yield ":" + display
    finally:
        server.terminate()
        server.wait()


class Column:
    """One scene of one build: its label, the game's command line up to the scene's flag, and the
    build's arena workload (measured once per build)."""

    def __init__(self, label, build_dir, scene_args, data, arena):
        self.label = label
        self.base = [os.path.join(build_dir, "app", "floatfall"), "--data-dir", data] + scene_args
        self.arena = arena


def columns_of(label, build_dir, scenes, data):
    game = os.path.join(build_dir, "app", "floatfall")
    if not os.access(game, os.X_OK):
        sys.exit(f"start figures: {game} is not built")
    usage = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
    arena = os.path.join(build_dir, "bench", "ArenaWorkload")
    arena = arena if os.access(arena, os.X_OK) else None
    # A build without a --match flag starts in its only scene with --demo.
    offered = {"demo": ["--demo"]}
    if "--match" in usage:
        offered.update(home=[], match=["--match"])
    columns = []
    for scene in scenes:
        if scene in offered:
            columns.append(Column(f"{label} {scene}", build_dir, offered[scene], data, arena))
            arena = None
    return columns


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--against", action="append", default=[], metavar="[LABEL=]BUILD_DIR",
                        help="another build whose demo scene is measured in the same run")
    parser.add_argument("--cores", default="0,1", help="the cores of the two-core figures (taskset -c)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--quick", action="store_true", help="fewer runs and frames, for a smoke check")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="floatfall-start-", ignore_cleanup_errors=True) as data, \
            xvfb_display() as display:
        figures(args, data, display)


def figures(args, data, display):
    runs = 2 if args.quick else args.runs
    frames = 120 if args.quick else 600
    shot = os.path.join(data, "frame.png")

    columns = []
    for other in args.against:
        label, _, build_dir = other.rpartition("=")
        columns += columns_of(label or build_dir, build_dir, ["demo"], data)
    columns += columns_of("this" if args.against else "", args.build_dir, ["demo", "home", "match"], data)

    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    offscreen = dict(env, SDL_VIDEODRIVER="offscreen")
    xvfb = dict(env, DISPLAY=display)
    width = max(25, max(len(c.label) for c in columns) + 2)
    print(f"{'figure':46}" + "".join(f"{c.label.strip():>{width}}" for c in columns) + "   command")

    def each(times, measure):
        """measure(column) times times per column, the columns taking turns."""
        values = {id(c): [] for c in columns}
        for _ in range(times):
            for column in columns:
                values[id(column)].append(measure(column))
        return values

    def row(name, values, unit, command, columns_of_row=None):
        cells = []
        for column in columns:
            got = values.get(id(column))
            if not got or (columns_of_row is not None and column not in columns_of_row):
                cells.append(f"{'-':>{width}}")
                continue
            spread = f" ({min(got):.3g}-{max(got):.3g})" if len(got) > 1 else ""
            cells.append(f"{statistics.median(got):.3f}{spread}".rjust(width))
        print(f"{name + ' [' + unit + ']':46}" + "".join(cells) + f"   {command}", flush=True)

    headless = each(runs, lambda c: run(c.base + ["--headless", "--frames", "1"], env))
    row("headless start", {k: [r[0] for r in v] for k, v in headless.items()}, "s",
        "floatfall --headless --frames 1")
    row("peak memory headless, 1 frame", {k: [r[1] for r in v] for k, v in headless.items()}, "MiB",
        "same")
    long = each(1, lambda c: run(c.base + ["--headless", "--frames", str(frames)], env))
    row(f"peak memory headless, {frames} frames", {k: [r[1] for r in v] for k, v in long.items()},
        "MiB", f"floatfall --headless --frames {frames}")

    # The first drawn home screen as a new player meets it (a fresh data folder: the preference
    # database is made and the privacy statement shows; the game's files dropped from the page
    # cache) and as a returning one does (the same data again, everything cached).
    content = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    homes = [c for c in columns if c.label.endswith("home")]

    def home_start(c, folder, cold):
        if cold:
            drop_from_page_cache(game_files(c.base[0], content))
        played = os.path.join(data, f"home-{id(c)}-{folder}")
        return first_frame_seconds(run([c.base[0], "--data-dir", played, "--frames", "1"], xvfb))

    cold = {id(c): [home_start(c, i, True) for i in range(runs)] for c in homes}
    row("first drawn home screen, cold (Xvfb)", cold, "s",
        "fresh --data-dir, files dropped from the page cache", homes)
    warm = {id(c): [home_start(c, 0, False) for _ in range(runs)] for c in homes}
    row("first drawn home screen, warm (Xvfb)", warm, "s", "the first run's --data-dir again", homes)

    for driver, denv in (("offscreen", offscreen), ("Xvfb", xvfb)):
        first = each(runs, lambda c: run(c.base + ["--frames", "1"], denv))
        row(f"windowed start to first frame ({driver})",
            {k: [first_frame_seconds(r) for r in v] for k, v in first.items()}, "s", "floatfall --frames 1")
        row(f"windowed start to exit ({driver})", {k: [r[0] for r in v] for k, v in first.items()}, "s",
            "floatfall --frames 1")

    counts = (frames // 10, frames)
    capped = each(max(1, runs // 3),
                  lambda c: [run(c.base + ["--frames", str(n)], xvfb) for n in counts])
    row(f"peak memory windowed, {frames} frames (Xvfb)",
        {k: [pair[1][1] for pair in v] for k, v in capped.items()}, "MiB", f"floatfall --frames {frames}")
    row("frame cap (Xvfb)", {k: [rate(pair, counts) for pair in v] for k, v in capped.items()},
        "frames/s", f"floatfall --frames {counts[0]} and {counts[1]}")

    pinned = ["taskset", "-c", args.cores]
    uncapped = each(runs, lambda c: [run(pinned + c.base + ["--frames", str(n), "--screenshot", shot], xvfb)
                                     for n in counts])
    command = f"taskset -c {args.cores} floatfall --frames {counts[0]} and {counts[1]} --screenshot F (Xvfb)"
    row("uncapped, 2 cores (Xvfb)", {k: [rate(pair, counts) for pair in v] for k, v in uncapped.items()},
        "frames/s", command)
    row("CPU per frame, 2 cores (Xvfb)",
        {k: [cpu_per_frame(pair, counts) for pair in v] for k, v in uncapped.items()}, "ms", command)
    growth = each(1, lambda c: run(c.base + ["--frames", str(frames * 3), "--screenshot", shot], offscreen))
    row(f"peak memory offscreen uncapped, {frames * 3} fr.", {k: [r[1] for r in v] for k, v in growth.items()},
        "MiB", f"floatfall --frames {frames * 3} --screenshot F (offscreen)")

    matches = [c for c in columns if c.label.endswith("match")]
    one_core = ["taskset", "-c", args.cores.split(",")[0].split("-")[0]]
    for arena, level in ARENAS:
        for name, cores in (("2 cores", pinned), ("1 core", one_core)):
            rates = {}
            for c in matches:
                folder = arena_data(c.base[0], os.path.join(data, f"{arena}-{id(c)}"), level)
                argv = cores + [c.base[0], "--data-dir", folder, "--match", "--screenshot", shot]
                rates[id(c)] = [rate(pair, counts) for pair in
                                [[run(argv + ["--frames", str(n)], xvfb) for n in counts]
                                 for _ in range(max(1, runs // 2))]]
            row(f"rendered match {arena}, {name} (Xvfb)", rates, "frames/s",
                f"{' '.join(cores)} floatfall --match --frames {counts[1]} --screenshot F, level {level}", matches)
    for c in matches:
        folder = arena_data(c.base[0], os.path.join(data, f"memory-{id(c)}"), ARENAS[0][1])
        peaks = [run_sampling_memory([c.base[0], "--data-dir", folder, "--match", "--frames", str(frames)], xvfb)
                 for _ in range(max(1, runs // 3))]
        row("windowed match, peak resident (Xvfb)", {id(c): [p[0] for p in peaks]}, "MiB",
            f"floatfall --match --frames {frames}, /proc/PID/smaps every 50 ms", [c])
        row("windowed match, the game's own share", {id(c): [p[1] for p in peaks]}, "MiB",
            "resident minus the GL driver's mapped files", [c])

    with_arena = [c for c in columns if c.arena]
    for label, prefix in (("", []), (" setarch -R", ["setarch", "-R"])):
        means = each(4 if args.quick else 10, lambda c: float(re.search(
            r"mean=([\d.e-]+)", run(prefix + [c.arena, "--single", "--variant", "full", "--frames",
                                              "600" if args.quick else "3600"], env)[3]).group(1))
            if c.arena else None)
        row(f"arena full frame mean{label}", means, "ms",
            f"{' '.join(prefix)} ArenaWorkload --single --variant full (per process)", with_arena)

if __name__ == "__main__":
    main()
