"""Plays autopilot matches in parallel game processes and gathers their per-match JSON lines."""

import json
import os
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

from progress import ProgressBar

# A process that stops early (a round the screens could not finish) is started again on the same
# data directory, so levels and coins carry on, with another seed, at most this many times.
MAX_RESTARTS = 20


@dataclass
class Job:
    """One game process's share of the matches, on its own data directory."""

    index: int
    matches: int
    seed: int
    data_dir: Path
    report: Path
    env: dict
    restarts: int = 0
    failures: list = field(default_factory=list)
    process: subprocess.Popen | None = None
    log: Path | None = None
    lines_before: int = 0  # matches of earlier attempts
    done_lines: int = 0
    replays: Path | None = None  # where each attempt records its matches (None: not recorded)

    def played(self) -> int:
        return count_lines(self.report)

    def start(self, game: Path, extra_args: list[str]):
        self.lines_before = self.played()
        remaining = self.matches - self.lines_before
        attempt = self.report.with_suffix(f".attempt{self.restarts}.jsonl")
        self.log = self.report.with_suffix(f".attempt{self.restarts}.log")
        args = [str(game), "--headless", "--autoplay", "--matches", str(remaining),
                "--seed", str(self.seed + 7919 * self.restarts),
                "--data-dir", str(self.data_dir), "--report-json", str(attempt)] + extra_args
        if self.replays:
            args += ["--record", str(self.attempt_replays())]
        self._attempt = attempt
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, env=self.env)

    def attempt_replays(self) -> Path:
        return self.replays / f"attempt{self.restarts}"

    def replay_of(self, number: int) -> str | None:
        """The replay of the attempt's match `number` (1-based), if it was recorded."""
        if not self.replays:
            return None
        found = sorted(self.attempt_replays().glob(f"*-match{number}.ffreplay"))
        return str(found[-1]) if found else None

    def current_played(self) -> int:
        return self.lines_before + count_lines(self._attempt) if self.process else self.played()

    def finish_attempt(self) -> bool:
        """Folds the attempt's lines into the job's report; True when the job is complete."""
        code = self.process.returncode
        finished = 0
        with open(self.report, "a") as out, open(self._attempt) as attempt:
            for line in attempt:
                if line.endswith("\n"):
                    match = json.loads(line)
                    match["attempt"] = self.restarts
                    finished += 1
                    replay = self.replay_of(match["match"]) if "match" in match else None
                    if replay:
                        match["replay"] = replay
                    out.write(json.dumps(match) + "\n")
        self._attempt.unlink()
        self.process = None
        if self.played() >= self.matches:
            return True
        failure = {"exit_code": code, "after_matches": self.played(), "log_tail": tail(self.log, 3)}
        # The match the attempt stopped in was recorded up to where it stopped.
        replay = self.replay_of(finished + 1)
        if replay:
            failure["replay"] = replay
        self.failures.append(failure)
        self.restarts += 1
        return self.restarts > MAX_RESTARTS


def count_lines(path: Path) -> int:
    try:
        with open(path, "rb") as f:
            return sum(1 for line in f if line.endswith(b"\n"))
    except FileNotFoundError:
        return 0


def tail(path: Path, lines: int) -> list[str]:
    try:
        return path.read_text(errors="replace").splitlines()[-lines:]
    except FileNotFoundError:
        return []


def split(matches: int, jobs: int) -> list[int]:
    """Shares of `matches` over `jobs` processes, differing by at most one."""
    jobs = max(1, min(jobs, matches))
    return [matches // jobs + (1 if i < matches % jobs else 0) for i in range(jobs)]


def play(game: Path, work: Path, matches: int, seed: int, jobs: int, env: dict,
         extra_args: list[str] | None = None, label: str = "matches",
         on_poll=None, record: bool = False) -> tuple[list[dict], list[Job], float]:
    """Plays `matches` matches in `jobs` processes; returns the parsed match objects in job order,
    the jobs (with their failures) and the wall seconds. With `record`, every match is recorded and
    its object names its replay file ("replay"), as does a failure the match it stopped in."""
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    shares = split(matches, jobs)
    all_jobs = []
    for i, share in enumerate(shares):
        data = work / f"data{i}"
        data.mkdir()
        all_jobs.append(Job(i, share, seed + 1000003 * i, data, work / f"matches{i}.jsonl", env,
                            replays=(work / f"replays{i}").resolve() if record else None))
    bar = ProgressBar(matches, label)
    start = time.monotonic()
    running = list(all_jobs)
    for job in running:
        job.start(game, extra_args or [])
    while running:
        time.sleep(0.25)
        for job in list(running):
            if job.process.poll() is None:
                continue
            if job.finish_attempt():
                running.remove(job)
            else:
                job.start(game, extra_args or [])
        bar.show(sum(j.current_played() for j in all_jobs))
        if on_poll:
            on_poll(all_jobs)
    bar.done(sum(j.played() for j in all_jobs))
    wall = time.monotonic() - start
    results = []
    for job in all_jobs:
        with open(job.report) as f:
            for n, line in enumerate(f):
                match = json.loads(line)
                match["job"] = job.index
                match["order"] = n + 1
                results.append(match)
    return results, all_jobs, wall


def usable_cores() -> int:
    """The cores this process may run on: under taskset that is fewer than the machine has."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def base_env(overrides: dict) -> dict:
    env = dict(os.environ)
    env.update(overrides)
    return env


def fail(message: str):
    print(f"balance: {message}", file=sys.stderr)
    sys.exit(1)
