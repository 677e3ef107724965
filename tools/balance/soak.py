"""./dev soak: plays matches under AddressSanitizer and UndefinedBehaviorSanitizer with advertisements
that often fail and analytics failing every tenth call; stops at the first sanitizer report, and
reports the matches played, the peak memory per hundred matches of each process and whether the
coins add up (the store's balance against the runner's ledger and the analytics file)."""

import argparse
import json
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import runs  # noqa: E402

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: AddressSanitizer")
ENVIRONMENT = {
    "FLOATFALL_ADS": "fill=0.3,latency=1,display-fail=0.2,watch=full",
    "FLOATFALL_ANALYTICS": "fail-every=10",
    "ASAN_OPTIONS": "halt_on_error=1:detect_leaks=1:abort_on_error=0",
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1",
}


def rss_kib(pid: int) -> int | None:
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError, ValueError):
        return None
    return None


class Watch:
    """Polls every running process: its memory per hundred matches it has played, and its log for a
    sanitizer report (which ends the soak)."""

    def __init__(self, out: Path):
        self.peaks = defaultdict(dict)  # "job.attempt" -> {hundred: KiB}
        self.report = None
        self.out = out
        self.polls = 0

    def __call__(self, jobs):
        for job in jobs:
            if not job.process:
                continue
            played = job.current_played() - job.lines_before
            kib = rss_kib(job.process.pid)
            if kib is not None:
                bucket = self.peaks[f"{job.index}.{job.restarts}"]
                hundred = played // 100
                bucket[hundred] = max(bucket.get(hundred, 0), kib)
            if self.report is None and job.log:
                text = job.log.read_text(errors="replace")
                if any(mark in text for mark in SANITIZER_MARKS):
                    self.report = {"job": job.index, "log": str(job.log), "text": text[-4000:]}
        self.polls += 1
        if self.polls % 120 == 0:
            # Every half minute, so that a soak cut short still leaves its memory curve.
            (self.out / "memory.json").write_text(json.dumps(self.peaks, indent=2) + "\n")
        if self.report:
            for job in jobs:
                if job.process and job.process.poll() is None:
                    job.process.kill()
            raise SanitizerReport()


class SanitizerReport(Exception):
    pass


def store_balance(game: Path, data_dir: Path) -> int | None:
    out = subprocess.run([str(game), "--dump-prefs", "--data-dir", str(data_dir)], capture_output=True,
                         text=True)
    try:
        return int(json.loads(out.stdout).get("COIN", 0))
    except (json.JSONDecodeError, ValueError, TypeError):
        return None


def analytics_counts(data_dir: Path) -> dict:
    counts = defaultdict(int)
    try:
        for line in (data_dir / "analytics.jsonl").read_text().splitlines():
            counts[json.loads(line)["event"]] += 1
    except FileNotFoundError:
        pass
    return dict(counts)


def coins(game: Path, jobs, matches) -> list[dict]:
    """Per process: the store's balance, the runner's ledger (coins earned minus coins spent, round
    by round) and the matches the analytics file saw finish (a tenth of the calls fail, so some
    are missing by design)."""
    by_job = defaultdict(list)
    for m in matches:
        by_job[m["job"]].append(m)
    rows = []
    for job in jobs:
        ms = by_job[job.index]
        # Within one process every round's change of the balance is what it paid minus what it
        # spent; a restarted process may have lost the coins of the round it stopped in.
        wrong = [b["order"] for a, b in zip(ms, ms[1:]) if a["attempt"] == b["attempt"] and
                 b["economy"]["balance"] - a["economy"]["balance"] != b["coins"] - b["spent"]]
        store = store_balance(game, job.data_dir)
        last = ms[-1]["economy"]["balance"] if ms else 0
        events = analytics_counts(job.data_dir)
        rows.append({"job": job.index, "store": store, "last_reported_balance": last,
                     "rounds_that_do_not_add_up": wrong, "matches": len(ms),
                     "level_finish_events": events.get("level_finish", 0),
                     "holds": store == last and not wrong})
    return rows


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(prog="./dev soak", description=__doc__)
    parser.add_argument("--matches", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=min(4, runs.usable_cores()))
    parser.add_argument("--game", type=Path, required=True, help="the sanitizer build's game binary")
    parser.add_argument("--out", type=Path, default=Path("build/soak"))
    args = parser.parse_args(argv)
    watch = Watch(args.out)
    try:
        matches, jobs, wall = runs.play(args.game, args.out, args.matches, args.seed, args.jobs,
                                        runs.base_env(ENVIRONMENT), label="soak matches", on_poll=watch)
    except SanitizerReport:
        print(f"soak: sanitizer report in {watch.report['log']}:\n{watch.report['text']}", file=sys.stderr)
        return 1
    ledger = coins(args.game, jobs, matches)
    result = {"matches": len(matches), "wall_seconds": wall, "environment": ENVIRONMENT,
              "restarts": sum(j.restarts for j in jobs),
              "failures": [dict(f, job=j.index) for j in jobs for f in j.failures],
              "peak_rss_kib_per_hundred": watch.peaks, "coins": ledger}
    (args.out / "soak.json").write_text(json.dumps(result, indent=2) + "\n")
    print(f"soak: {len(matches)} matches in {wall:.0f} s, no sanitizer report, {result['restarts']} restarts")
    for process, peaks in watch.peaks.items():
        curve = ", ".join(f"{h * 100}+: {kib // 1024} MiB" for h, kib in sorted(peaks.items()))
        print(f"  process {process} peak memory per hundred matches: {curve}")
    for row in ledger:
        print(f"  process {row['job']}: store {row['store']} coins, last round's balance "
              f"{row['last_reported_balance']}, rounds that do not add up: "
              f"{row['rounds_that_do_not_add_up'] or 'none'} ({'holds' if row['holds'] else 'DIFFERS'}); "
              f"analytics holds {row['level_finish_events']} finishes for {row['matches']} reported "
              f"matches (stopped rounds add some, failing calls lose some)")
    complete = len(matches) >= args.matches and all(r["holds"] for r in ledger)
    return 0 if complete else 1


if __name__ == "__main__":
    sys.exit(main())
