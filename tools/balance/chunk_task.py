"""One task of a balance run, as a worker runs it: a chunk of matches of one content variant, played
by the game's headless autopilot on a fresh data folder of the worker's, returning the per-match
rows. The same chunk gives the same rows on any worker, so a task the scheduler runs again (after a
lost worker or a failure) changes nothing in the report.

A worker finds the game at FLOATFALL_BALANCE_GAME (else the client's path), its content folder at
FLOATFALL_BALANCE_CONTENT (else the client's) and writes below FLOATFALL_BALANCE_TMP (else the
system's temporary folder)."""

import json
import os
import subprocess
import tempfile
from pathlib import Path

import variants

# A process that stops early (a round the screens could not finish) goes on from the same data
# with a seed derived from the chunk's, at most this many times: still the same rows on any worker.
MAX_RESTARTS = 20
RESTART_SEED_STRIDE = 7919


class ChunkFailed(Exception):
    pass


def complete_rows(path: Path) -> list[dict]:
    try:
        with open(path) as f:
            return [json.loads(line) for line in f if line.endswith("\n")]
    except FileNotFoundError:
        return []


def log_tail(path: Path, lines: int = 3) -> list[str]:
    try:
        return path.read_text(errors="replace").splitlines()[-lines:]
    except FileNotFoundError:
        return []


def replay_of(folder: Path, number: int) -> tuple[str, bytes] | None:
    """The recording of an attempt's match `number` (from 1), to send back: the worker's folder goes."""
    found = sorted(folder.glob(f"*-match{number}.ffreplay"))
    return (found[-1].name, found[-1].read_bytes()) if found else None


def attach_replay(item: dict, folder: Path, number: int):
    found = replay_of(folder, number)
    if found:
        item["replay_name"], item["replay_bytes"] = found


def play_chunk(task: dict) -> dict:
    game = Path(os.environ.get("FLOATFALL_BALANCE_GAME", task["game"]))
    base = Path(os.environ.get("FLOATFALL_BALANCE_CONTENT", task["content"]))
    temporary = os.environ.get("FLOATFALL_BALANCE_TMP") or None
    env = dict(os.environ)
    env.update(task.get("env", {}))
    with tempfile.TemporaryDirectory(prefix="floatfall-chunk-", dir=temporary) as folder:
        work = Path(folder)
        content = base
        if task["changes"]:
            content = work / "content"
            variants.apply(base, content, [tuple(c) for c in task["changes"]])
        data = work / "data"
        data.mkdir()
        rows, failures, attempt = [], [], 0
        while True:
            remaining = task["matches"] - len(rows)
            report = work / f"attempt{attempt}.jsonl"
            log = work / f"attempt{attempt}.log"
            recorded = work / f"replays{attempt}"
            args = [str(game), "--headless", "--autoplay", "--matches", str(remaining),
                    "--seed", str(task["seed"] + RESTART_SEED_STRIDE * attempt), "--data-dir", str(data),
                    "--report-json", str(report), "--content-dir", str(content), "--record", str(recorded)]
            if attempt == 0:
                args += ["--start-level", str(task["start_level"])]
            with open(log, "w") as out:
                try:
                    code = subprocess.run(args, stdout=out, stderr=subprocess.STDOUT, env=env,
                                          timeout=task.get("timeout_seconds", 300) * remaining).returncode
                except subprocess.TimeoutExpired:
                    code = "timeout"
            finished = complete_rows(report)[:remaining]
            for number, row in enumerate(finished, start=1):
                row.update(variant=task["variant"], chunk=task["chunk"], order=len(rows) + 1, attempt=attempt)
                attach_replay(row, recorded, row.get("match", number))
                rows.append(row)
            if len(rows) >= task["matches"]:
                return {"rows": rows, "failures": failures}
            failure = {"exit_code": code, "after_matches": len(rows), "log_tail": log_tail(log)}
            # The match the process stopped in was recorded up to where it stopped.
            attach_replay(failure, recorded, len(finished) + 1)
            failures.append(failure)
            attempt += 1
            if attempt > MAX_RESTARTS:
                raise ChunkFailed(f"chunk {task['chunk']} of {task['variant']}: {attempt} processes stopped "
                                  f"early; the last said: {' | '.join(failures[-1]['log_tail'])}")
