"""The rows of a balance run as they arrive: one JSON-lines file per variant under the output folder,
each chunk's rows written in one piece; a run cut short is continued from what is there."""

import json
import os
from collections import defaultdict
from pathlib import Path


class RunMismatch(Exception):
    pass


class ResultStore:
    def __init__(self, out: Path):
        self.folder = out / "results"

    def start(self, manifest: dict, resume: bool):
        """A new run empties the folder; a resumed one must ask for the very run that was cut short."""
        path = self.folder / "run.json"
        manifest = json.loads(json.dumps(manifest))  # as it reads back: tuples are lists there
        if resume and path.exists():
            before = json.loads(path.read_text())
            differs = sorted(k for k in set(before) | set(manifest) if before.get(k) != manifest.get(k))
            if differs:
                raise RunMismatch("--resume: this run differs from the one in "
                                  f"{self.folder} in {', '.join(differs)}")
            return
        self.folder.mkdir(parents=True, exist_ok=True)
        for old in self.folder.glob("*.jsonl"):
            old.unlink()
        path.write_text(json.dumps(manifest, indent=2) + "\n")

    def path(self, variant: str) -> Path:
        return self.folder / f"{variant}.jsonl"

    def finished(self, variant: str, sizes: dict) -> dict:
        """Chunk index -> rows, for the chunks whose rows are all there; a file cut in the middle of
        a chunk's rows is written again without them."""
        by_chunk = defaultdict(list)
        path = self.path(variant)
        if path.exists():
            with open(path) as f:
                for line in f:
                    if line.endswith("\n"):
                        row = json.loads(line)
                        by_chunk[row["chunk"]].append(row)
        done = {c: rows for c, rows in by_chunk.items() if len(rows) == sizes.get(c)}
        if len(done) != len(by_chunk) or (path.exists() and not path.read_bytes().endswith(b"\n")
                                          and path.stat().st_size):
            kept = path.with_suffix(".kept")
            with open(kept, "w") as f:
                for c in sorted(done):
                    f.writelines(json.dumps(r) + "\n" for r in done[c])
            kept.replace(path)
        return done

    def add(self, variant: str, rows: list[dict]):
        text = "".join(json.dumps(r) + "\n" for r in rows)
        with open(self.path(variant), "a") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
