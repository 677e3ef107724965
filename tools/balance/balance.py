"""./dev balance: plays autopilot matches through the real scenes on Dask's distributed scheduler
(a local cluster of worker processes, or an existing one) and writes balance/report.html (pictures
beside it) and balance/summary.json; with sweeps, one report per content variant and a page that
compares them."""

import argparse
import json
import shutil
import sys
import time
import uuid
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import compare  # noqa: E402
import figures  # noqa: E402
import plan  # noqa: E402
import report  # noqa: E402
import runs  # noqa: E402
import variants  # noqa: E402
from progress import ProgressBar  # noqa: E402
from store import ResultStore, RunMismatch  # noqa: E402

SHIPPED_CONTENT = Path(__file__).resolve().parents[2] / "content"


def arguments(argv):
    parser = argparse.ArgumentParser(prog="./dev balance", description=__doc__)
    parser.add_argument("--matches", type=int, default=300, help="matches of each variant")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=runs.usable_cores(),
                        help="worker processes of the local cluster (default: the cores taskset allows)")
    parser.add_argument("--scheduler", help="tcp://HOST:PORT of a running Dask scheduler whose workers have the game")
    parser.add_argument("--game", type=Path, required=True, help="the game binary")
    parser.add_argument("--out", type=Path, default=Path("balance"))
    parser.add_argument("--content-dir", type=Path,
                        help="a copy of the content folder to play instead, to try a change before making it")
    parser.add_argument("--levels", default="1-40",
                        help="levels the chunks start on, spread evenly (default: the first cycle of arenas and tiers)")
    parser.add_argument("--chunk", type=int, default=10, help="matches a task plays on one fresh data folder")
    parser.add_argument("--career", action="store_true",
                        help="every chunk starts a fresh player at the first level and climbs on: the economy "
                             "of long sessions (e.g. --career --chunk 150)")
    parser.add_argument("--sweep", action="append", default=[], metavar="FILE:/POINTER=V1,V2,...",
                        help="a content field and the values to try; several sweeps play every combination")
    parser.add_argument("--target", action="append", default=[], metavar="NAME=VALUE",
                        help=f"what the best variant comes close to: {', '.join(compare.TARGETS)}")
    parser.add_argument("--resume", action="store_true",
                        help="continue a run that was cut short in --out without playing its finished chunks again")
    args = parser.parse_args(argv)
    if args.matches < 1 or args.jobs < 1 or args.chunk < 1:
        parser.error("--matches, --jobs and --chunk take a positive number")
    try:
        args.level_range = plan.parse_levels(args.levels)
        args.sweeps = [variants.parse_sweep(s) for s in args.sweep]
        args.targets = compare.parse_targets(args.target)
    except (ValueError, variants.VariantError) as error:
        parser.error(str(error))
    return args


def prepare_variants(args, base: Path) -> list:
    """Every variant's content copy, checked by the game before any match is played."""
    chosen = variants.combinations(args.sweeps)
    for variant in chosen:
        if not variant.changes:
            continue
        folder = args.out / "variants" / variant.name / "content"
        if folder.exists():
            shutil.rmtree(folder)
        folder.parent.mkdir(parents=True, exist_ok=True)
        variants.apply(base, folder, variant.changes)
        variants.check(args.game, folder, variant)
    return chosen


def main(argv=None) -> int:
    args = arguments(argv)
    base = (args.content_dir or SHIPPED_CONTENT).resolve()
    game = args.game.resolve()
    args.out.mkdir(parents=True, exist_ok=True)
    try:
        chosen = prepare_variants(args, base)
    except variants.VariantError as error:
        runs.fail(str(error))
    chunks = (plan.career(args.matches, args.level_range[0], args.chunk, args.seed) if args.career else
              plan.plan(args.matches, args.level_range, args.chunk, args.seed))
    store = ResultStore(args.out)
    manifest = {"matches": args.matches, "seed": args.seed, "levels": list(args.level_range), "chunk": args.chunk,
                "career": args.career, "content": str(base), "variants": {v.name: v.changes for v in chosen}}
    try:
        store.start(manifest, args.resume)
    except RunMismatch as error:
        runs.fail(str(error))
    sizes = {c.index: c.matches for c in chunks}
    rows = {v.name: store.finished(v.name, sizes) for v in chosen}
    run_id = uuid.uuid4().hex[:8]
    tasks = [{"run": run_id, "variant": v.name, "chunk": c.index, "start_level": c.start_level,
              "matches": c.matches, "seed": c.seed, "game": str(game), "content": str(base),
              "changes": v.changes}
             for v in chosen for c in chunks if c.index not in rows[v.name]]
    total = args.matches * len(chosen)
    done = [sum(len(r) for by in rows.values() for r in by.values())]
    done_before = done[0]
    restarts = [0]
    failures = []
    bar = ProgressBar(total, "matches")
    start = time.monotonic()

    import cluster  # Dask takes a second to import: not before the arguments are known to be good
    client, local = cluster.connect(args.scheduler, args.jobs)
    workers = [cluster.worker_count(client)]

    replays = (args.out / "replays").resolve()
    if not args.resume and replays.exists():
        shutil.rmtree(replays)  # a new run's report names only its own recordings

    def on_result(task, result):
        keep_replays(replays, task, result)
        store.add(task["variant"], result["rows"])
        rows[task["variant"]][task["chunk"]] = result["rows"]
        done[0] += len(result["rows"])
        restarts[0] += len(result["failures"])
        failures.extend(dict(f, variant=task["variant"], chunk=task["chunk"]) for f in result["failures"])

    def on_progress():
        workers[0] = cluster.worker_count(client) or workers[0]
        bar.show(done[0], workers[0])

    try:
        cluster.run(client, tasks, on_result, on_progress)
    except Exception as error:  # a chunk failed for good: what finished is kept for --resume
        bar.done(done[0], workers[0])
        runs.fail(f"a chunk failed for good ({error}); the finished chunks are in {store.folder}, "
                  "and --resume goes on from them")
    finally:
        client.close()
        if local:
            local.close()
    bar.done(done[0], workers[0])
    wall = time.monotonic() - start

    summaries = {}
    for variant in chosen:
        matches = ordered(rows[variant.name])
        run = {"matches": len(matches), "workers": workers[0], "chunks": len(chunks), "seed": args.seed,
               "levels": args.levels, "wall_seconds": wall, "variant": variant.name, "changes": variant.changes,
               "content_dir": str(args.content_dir) if args.content_dir else None,
               "matches_per_second": (done[0] - done_before) / wall if wall > 0 else None, "restarts": restarts[0],
               "resumed": args.resume, "game": str(game),
               "failures": [f for f in failures if f["variant"] == variant.name]}
        summaries[variant.name] = figures.summarise(matches, run)
        folder = args.out if len(chosen) == 1 else args.out / "variants" / variant.name
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "summary.json").write_text(json.dumps(summaries[variant.name], indent=2) + "\n")
        report.write(summaries[variant.name], matches, folder)
    if len(chosen) > 1:
        comparison = compare.compare(chosen, summaries, args.targets)
        (args.out / "summary.json").write_text(json.dumps(comparison, indent=2) + "\n")
        report.write_comparison(comparison, args.out)
        pick = comparison["closest"]
        print(f"balance: {total} matches of {len(chosen)} variants in {wall:.0f} s ({(done[0] - done_before) / wall:.2f}/s); "
              f"closest to the targets: {pick or 'no targets given'}; {args.out / 'report.html'}")
        return 0
    overall = summaries[chosen[0].name]["overall"]
    print(f"balance: {total} matches in {wall:.0f} s ({(done[0] - done_before) / wall:.2f}/s) on {workers[0]} workers, "
          f"win rate {100 * overall['win_rate']['rate']:.1f} %, {restarts[0]} restarts; {args.out / 'report.html'}")
    return 0


def keep_replays(folder: Path, task: dict, result: dict):
    """Writes the replays a chunk sent back beside the results; its rows and failures then name the
    files, so the report can say how to watch each match again."""
    target = folder / task["variant"]
    target.mkdir(parents=True, exist_ok=True)
    for item in result["rows"] + result["failures"]:
        data = item.pop("replay_bytes", None)
        if data is not None:
            path = target / f"chunk{task['chunk']}-{item.get('order', 'stopped')}-{item.pop('replay_name')}"
            path.write_bytes(data)
            item["replay"] = str(path)


def ordered(by_chunk: dict) -> list[dict]:
    """A variant's rows in chunk order, whatever order they arrived in: the report of a resumed
    run is that of an uncut one. Each chunk is one process's climb for the economy figures."""
    matches = []
    for chunk in sorted(by_chunk):
        for row in sorted(by_chunk[chunk], key=lambda r: r["order"]):
            matches.append(dict(row, job=chunk))
    return matches


if __name__ == "__main__":
    sys.exit(main())
