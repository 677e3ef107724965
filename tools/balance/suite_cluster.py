"""The balance run on a real cluster: a scheduler and two workers started as processes of their own on
the loopback address, one of them killed in the middle; a run cut short and resumed; a sweep of a field
that does not exist. Needs the game: FLOATFALL_BALANCE_TEST_GAME."""

import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
GAME = os.environ.get("FLOATFALL_BALANCE_TEST_GAME", "")
PYTHON = sys.executable
# 40 matches over two variants of a field that only the window sees (the circle's fog), so the
# matches stay short; chunks of five from levels 1-5.
SWEEP = "resources/GameResource.json:/mapDatas/0/end=55,56"
RUN = ["--matches", "20", "--levels", "1-5", "--chunk", "5", "--seed", "3", "--sweep", SWEEP]
# Wall-clock fields, and where this run kept its replays: neither says anything of the matches.
WALL_FIELDS = ("wall_ms", "load_ms", "rss_kib", "attempt", "replay")


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def rows(out: Path) -> dict:
    """Variant -> its rows without the wall-clock fields, in chunk order."""
    found = {}
    for path in sorted((out / "results").glob("*.jsonl")):
        table = [json.loads(line) for line in path.read_text().splitlines()]
        for row in table:
            for name in WALL_FIELDS:
                row.pop(name, None)
        found[path.stem] = sorted(table, key=lambda r: (r["chunk"], r["order"]))
    return found


def summary_without_run(path: Path) -> dict:
    summary = json.loads(path.read_text())
    summary.pop("run", None)
    for entry in summary.get("notable", []):
        entry.pop("replay", None)
    return summary


def balance(out: Path, *extra, wait=True):
    args = [PYTHON, str(HERE / "balance.py"), "--game", GAME, "--out", str(out), *RUN, *extra]
    if not wait:
        return subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                start_new_session=True)
    return subprocess.run(args, capture_output=True, text=True, timeout=600)


def finished_chunks(out: Path) -> int:
    return sum(len(p.read_text().splitlines()) for p in (out / "results").glob("*.jsonl")) // 5 \
        if (out / "results").exists() else 0


def wait_for(condition, seconds: float, what: str):
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


@unittest.skipUnless(GAME and Path(GAME).exists(), "FLOATFALL_BALANCE_TEST_GAME names no game")
class ClusterRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="floatfall-balance-suite-")
        cls.root = Path(cls.tmp.name)
        # The reference: the same run on the embedded local cluster.
        cls.reference = cls.root / "local"
        done = balance(cls.reference, "--jobs", "2")
        if done.returncode != 0:
            raise AssertionError(done.stdout + done.stderr)
        cls.reference_rows = rows(cls.reference)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_a_run_on_a_cluster_that_loses_a_worker_completes_with_the_local_rows(self):
        self.assertEqual(sum(len(r) for r in self.reference_rows.values()), 40)
        port = free_port()
        address = f"tcp://127.0.0.1:{port}"
        logs = self.root / "cluster-logs"
        logs.mkdir()
        processes = []

        def start(name, *args):
            with open(logs / f"{name}.log", "w") as log:
                p = subprocess.Popen([PYTHON, "-m", *args], stdout=log, stderr=subprocess.STDOUT,
                                     cwd=self.root, start_new_session=True)
            processes.append(p)
            return p

        try:
            start("scheduler", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", str(port),
                  "--no-dashboard")
            workers = [start(f"worker{i}", "distributed.cli.dask_worker", address, "--nworkers", "1",
                             "--nthreads", "1", "--no-dashboard", "--local-directory", str(self.root / f"w{i}"))
                       for i in range(2)]
            out = self.root / "cluster"
            run = balance(out, "--scheduler", address, wait=False)
            wait_for(lambda: finished_chunks(out) >= 1 or run.poll() is not None, 300, "the first chunk")
            # Killed with its nanny, so the scheduler sees it go in the middle of a chunk.
            os.killpg(workers[0].pid, signal.SIGKILL)
            output, _ = run.communicate(timeout=600)
            self.assertNotIn("KilledWorker", output)
            self.assertEqual(run.returncode, 0, output)
            self.assertEqual(rows(out), self.reference_rows)
        finally:
            for p in processes:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()

    def test_a_run_cut_short_and_resumed_reports_what_an_uncut_run_does(self):
        out = self.root / "resumed"
        run = balance(out, "--jobs", "2", wait=False)
        wait_for(lambda: finished_chunks(out) >= 2 or run.poll() is not None, 300, "two chunks")
        os.killpg(run.pid, signal.SIGKILL)
        run.communicate()
        self.assertLess(finished_chunks(out), 8, "the run ended before it could be cut short")
        done = balance(out, "--jobs", "2", "--resume")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(rows(out), self.reference_rows)
        for variant in ("v1", "v2"):
            with self.subTest(variant=variant):
                path = Path("variants") / variant / "summary.json"
                self.assertEqual(summary_without_run(out / path), summary_without_run(self.reference / path))
        comparison = json.loads((out / "summary.json").read_text())
        self.assertEqual([v["name"] for v in comparison["variants"]], ["v1", "v2"])


@unittest.skipUnless(GAME and Path(GAME).exists(), "FLOATFALL_BALANCE_TEST_GAME names no game")
class SweepOfAMissingField(unittest.TestCase):
    def test_stops_before_any_match_naming_the_file_and_path(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "out"
            done = subprocess.run([PYTHON, str(HERE / "balance.py"), "--game", GAME, "--out", str(out),
                                   "--matches", "4", "--sweep", "resources/Prefabs/Arenas/SquareArena/SquareArena.json:/noSuchField/speed=1,2"],
                                  capture_output=True, text=True, timeout=120)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("resources/Prefabs/Arenas/SquareArena/SquareArena.json: /noSuchField: no such field", done.stderr)
            self.assertFalse((out / "results").exists())


if __name__ == "__main__":
    unittest.main()
