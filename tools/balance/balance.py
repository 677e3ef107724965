"""./dev balance: plays autopilot matches through the real scenes in parallel processes and writes
balance/report.html (pictures beside it) and balance/summary.json."""

import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import figures  # noqa: E402
import report  # noqa: E402
import runs  # noqa: E402


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(prog="./dev balance", description=__doc__)
    parser.add_argument("--matches", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=runs.usable_cores())
    parser.add_argument("--game", type=Path, required=True, help="the game binary")
    parser.add_argument("--out", type=Path, default=Path("balance"))
    parser.add_argument("--content-dir", type=Path,
                        help="a copy of the content folder to play instead, to try a change before making it")
    args = parser.parse_args(argv)
    if args.matches < 1 or args.jobs < 1:
        parser.error("--matches and --jobs take a positive number")
    args.out.mkdir(parents=True, exist_ok=True)
    extra = ["--content-dir", str(args.content_dir.resolve())] if args.content_dir else []
    matches, jobs, wall = runs.play(args.game, args.out / "runs", args.matches, args.seed, args.jobs,
                                    runs.base_env({}), extra_args=extra, record=True)
    if not matches:
        runs.fail(f"no match was played; see {args.out / 'runs'}")
    run = {"matches": len(matches), "jobs": len(jobs), "seed": args.seed, "wall_seconds": wall,
           "game": str(args.game),
           "content_dir": str(args.content_dir) if args.content_dir else None,
           "matches_per_second": len(matches) / wall if wall > 0 else None,
           "restarts": sum(j.restarts for j in jobs),
           "failures": [dict(f, job=j.index) for j in jobs for f in j.failures]}
    summary = figures.summarise(matches, run)
    (args.out / "summary.json").write_text(json.dumps(summary, indent=2) + "\n")
    report.write(summary, matches, args.out)
    overall = summary["overall"]
    print(f"balance: {len(matches)} matches in {wall:.0f} s ({run['matches_per_second']:.2f}/s), "
          f"win rate {100 * overall['win_rate']['rate']:.1f} %, {run['restarts']} restarts; "
          f"{args.out / 'report.html'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
