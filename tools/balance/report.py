"""The balance report: pictures with matplotlib beside a self-contained HTML page."""

import base64
import html
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from figures import CAUSES  # noqa: E402

CAUSE_COLOURS = {"water": "#3b82f6", "fall": "#94a3b8", "blade": "#ef4444", "saw": "#f59e0b",
                 "train": "#8b5cf6", "bump_into_water": "#14b8a6"}


def _errors(entries, key):
    """Rates and the asymmetric error bars of their intervals."""
    values = [e[key]["rate"] if key == "win_rate" else e[key]["mean"] for e in entries]
    # A Wilson bound can land a rounding step on the wrong side of a rate of 0 or 1.
    low = [max(0.0, v - (e[key]["low"] if e[key]["low"] is not None else v)) for v, e in zip(values, entries)]
    high = [max(0.0, (e[key]["high"] if e[key]["high"] is not None else v) - v) for v, e in zip(values, entries)]
    return values, [low, high]


def results_picture(summary, path):
    fig, axes = plt.subplots(2, 2, figsize=(11, 7))
    arenas = list(summary["per_arena"])
    entries = [summary["per_arena"][a] for a in arenas]
    levels = [int(k) for k in summary["per_level"]]
    level_entries = [summary["per_level"][str(k)] for k in levels]
    for column, key, title in ((0, "win_rate", "Win rate"), (1, "mean_position", "Mean finishing position")):
        values, err = _errors(entries, key)
        axes[0][column].bar(arenas, values, yerr=err, capsize=6, color="#60a5fa")
        axes[0][column].set_title(f"{title} per arena (95 % interval)")
        values, err = _errors(level_entries, key)
        axes[1][column].errorbar(levels, values, yerr=err, fmt="o-", capsize=3, color="#2563eb")
        axes[1][column].set_title(f"{title} per level")
        axes[1][column].set_xlabel("level")
    axes[0][0].set_ylim(0, 1)
    axes[1][0].set_ylim(0, 1)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def causes_picture(summary, path):
    arenas = list(summary["per_arena"])
    fig, axes = plt.subplots(1, 2, figsize=(11, 4))
    for ax, who, title in ((axes[0], "player_deaths", "Player deaths"), (axes[1], "bot_deaths", "Bot deaths")):
        bottom = [0] * len(arenas)
        for cause in CAUSES:
            counts = [summary["per_arena"][a][who].get(cause, 0) for a in arenas]
            ax.bar(arenas, counts, bottom=bottom, label=cause.replace("_", " "), color=CAUSE_COLOURS[cause])
            bottom = [b + c for b, c in zip(bottom, counts)]
        ax.set_title(f"{title} by cause, per arena")
    axes[1].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def times_picture(summary, matches, path):
    arenas = list(summary["per_arena"])
    fig, axes = plt.subplots(1, 3, figsize=(13, 4))
    lengths = [[m["game_seconds"] for m in matches if m["arena"] == a] for a in arenas]
    axes[0].boxplot(lengths, labels=arenas)
    axes[0].set_title("Match length (game seconds)")
    first = [[min(d["time"] for d in m["deaths"]) for m in matches if m["arena"] == a and m["deaths"]]
             for a in arenas]
    axes[1].boxplot(first, labels=arenas)
    axes[1].set_title("Time to the first death (s)")
    for a in arenas:
        left = summary["per_arena"][a]["left_when_player_dies"]
        axes[2].plot([int(k) for k in left], list(left.values()), "o-", label=a)
    axes[2].set_title("Characters left when the player dies")
    axes[2].set_xlabel("characters still in the match")
    axes[2].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def economy_picture(summary, matches, path):
    fig, axes = plt.subplots(1, 3, figsize=(15, 4))
    for job, balance in summary["economy"]["balance_by_job"].items():
        axes[0].plot(range(1, len(balance) + 1), balance, lw=1)
    for m in matches:
        if m["spent"] > 0:
            axes[0].plot(m["order"], m["economy"]["balance"], "|", color="#dc2626", ms=7)
    for e in summary["economy"]["elites_earned"]:
        balance = summary["economy"]["balance_by_job"][str(e["job"])]
        axes[0].plot(e["match"], balance[e["match"] - 1], "k*", ms=8)
    axes[0].set_title("Coin balance (a line a chunk, | a purchase, * an elite)", fontsize=10)
    axes[0].set_xlabel("match")
    axes[1].hist([m["coins"] for m in matches], bins=20, color="#f59e0b")
    axes[1].set_title("Coins per match")
    run = summary["economy"]["over_the_run"]
    starts = [r["first_match"] for r in run]
    for key, label, colour in (("shield", "bump shield", "#2563eb"), ("blade_shield", "blade shield", "#ef4444"),
                               ("revive", "revived", "#14b8a6")):
        axes[2].plot(starts, [r[key] for r in run], "o-", ms=3, label=label, color=colour)
    axes[2].set_ylim(0, 1)
    axes[2].set_title("Share of matches with a shield or a revival")
    axes[2].set_xlabel("match (blocks of ten)")
    axes[2].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _pct(w):
    if w["rate"] is None:
        return "–"
    text = f"{100 * w['rate']:.1f} %"
    if w["low"] is not None:
        text += f" ({100 * w['low']:.1f}–{100 * w['high']:.1f})"
    return text


def _mean(m, digits=2):
    if m["mean"] is None:
        return "–"
    text = f"{m['mean']:.{digits}f}"
    if m["low"] is not None:
        text += f" ({m['low']:.{digits}f}–{m['high']:.{digits}f})"
    return text


def _table(headers, rows):
    head = "".join(f"<th>{html.escape(str(h))}</th>" for h in headers)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in r) + "</tr>" for r in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def write(summary, matches, out: Path):
    pictures = {
        "results.png": lambda p: results_picture(summary, p),
        "causes.png": lambda p: causes_picture(summary, p),
        "times.png": lambda p: times_picture(summary, matches, p),
        "economy.png": lambda p: economy_picture(summary, matches, p),
    }
    embedded = {}
    for name, draw in pictures.items():
        draw(out / name)
        embedded[name] = base64.b64encode((out / name).read_bytes()).decode()

    def image(name, alt):
        return f'<img alt="{alt}" src="data:image/png;base64,{embedded[name]}">'

    run, overall, pilot, eco = summary["run"], summary["overall"], summary["autopilot"], summary["economy"]
    arena_rows = [[a, e["matches"], _pct(e["win_rate"]), _mean(e["mean_position"]),
                   f"{e['match_seconds'].get('mean', 0):.1f}", f"{e['first_death_seconds'].get('median', 0):.1f}"]
                  for a, e in summary["per_arena"].items()]
    level_rows = [[k, e["matches"], _pct(e["win_rate"]), _mean(e["mean_position"])]
                  for k, e in summary["per_level"].items()]
    cause_rows = [[a] + [e["player_deaths"].get(c, 0) for c in CAUSES] + [e["bot_deaths"].get(c, 0) for c in CAUSES]
                  for a, e in summary["per_arena"].items()]
    cause_headers = ["arena"] + [f"player: {c}" for c in CAUSES] + [f"bots: {c}" for c in CAUSES]
    shields = eco["shields"]
    tiers = sorted({int(t) for counts in summary["coverage"].values() for t in counts})
    coverage_rows = [[a] + [counts.get(str(t), 0) for t in tiers] for a, counts in summary["coverage"].items()]

    def quantiles(q, digits=1):
        return "–" if not q.get("n") else f"{q['p10']:.{digits}f} / {q['median']:.{digits}f} / {q['p90']:.{digits}f}"

    def median_left(counts):
        ordered = sorted((int(k), n) for k, n in counts.items())
        total, seen = sum(n for _, n in ordered), 0
        for left, n in ordered:
            seen += n
            if 2 * seen >= total:
                return left
        return "–"

    time_rows = [[a, quantiles(e["match_seconds"]), f"{e['match_seconds'].get('max', 0):.0f}",
                  quantiles(e["first_death_seconds"]), sum(e["left_when_player_dies"].values()),
                  median_left(e["left_when_player_dies"])] for a, e in summary["per_arena"].items()]
    elite_rows = [[k, q["n"], f"{q['min']}", f"{q['median']}", f"{q['max']}"] for k, q in eco["elite_match"].items()]
    run_rows = [[f"{r['first_match']}–{r['last_match']}", r["matches"], f"{r['coins']:.0f}", f"{r['spent']:.0f}",
                 f"{100 * r['shield']:.0f} %", f"{100 * r['blade_shield']:.0f} %", f"{100 * r['revive']:.0f} %"]
                for r in eco["over_the_run"]]
    changes_note = "".join(f" {html.escape(f)}:{html.escape(p)} = {html.escape(str(v))}."
                           for f, p, v in run.get("changes") or [])
    game = run.get("game") or "floatfall"

    def watch(replay):
        if not replay:
            return "(not recorded)"
        return f"{game} --replay {replay}"

    notable_rows = [[n["what"], n["arena"] or "–", n["level"] if n["level"] is not None else "–",
                     f"{n['seconds']:.1f}" if n["seconds"] is not None else "–", watch(n["replay"])]
                    for n in summary.get("notable", [])]
    content_note = (f" Content played: {html.escape(run['content_dir'])}." if run.get("content_dir") else "")
    bought = eco["purchase_match"]
    last_purchase = f", the last one in match {bought['max']}" if bought.get("n") else ""
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Floatfall balance report</title>
<style>
body {{ font-family: sans-serif; margin: 2em auto; max-width: 1200px; color: #1f2937; }}
table {{ border-collapse: collapse; margin: 0.5em 0 1.5em; font-size: 0.9em; }}
td, th {{ border: 1px solid #d1d5db; padding: 0.25em 0.6em; text-align: right; }}
th {{ background: #eef2ff; }} img {{ max-width: 100%; }} .note {{ color: #6b7280; }}
</style></head><body>
<h1>Floatfall balance report</h1>
<p>{run['matches']} matches played by the autopilot in {run['chunks']} chunks from levels {run['levels']} on
{run['workers']} workers (seed {run['seed']}) in {run['wall_seconds']:.0f} s: {run['matches_per_second'] or 0:.2f}
matches per second{' (resumed: the chunks played before are not counted)' if run.get('resumed') else ''};
{run['restarts']} restarts after a round that did not finish.{content_note}{changes_note}</p>
<p>Player win rate {_pct(overall['win_rate'])}, mean finishing position {_mean(overall['mean_position'])},
mean match {overall['match_seconds'].get('mean', 0):.1f} s of game time.
Most common causes of the player's death: {', '.join(f'{c} ({n})' for c, n in overall['player_deaths_top3']) or 'none'}.</p>
<p class="note">Intervals are 95 %: Wilson score intervals for rates, normal intervals for means.</p>
<h2>Results per arena</h2>
{_table(["arena", "matches", "win rate", "mean position", "mean length (s)", "median first death (s)"], arena_rows)}
<h2>Matches per arena and tier</h2>
{_table(["arena"] + [f"{t} characters" for t in tiers], coverage_rows)}
<h2>Results per level</h2>
{_table(["level", "matches", "win rate", "mean position"], level_rows)}
{image("results.png", "win rate and position per arena and level")}
<h2>Causes of death</h2>
{_table(cause_headers, cause_rows)}
{image("causes.png", "causes of death per arena")}
<h2>Match length, first death, characters left</h2>
{_table(["arena", "length p10 / median / p90 (s)", "longest (s)", "first death p10 / median / p90 (s)",
         "matches with a player death", "median characters left at the player's death"], time_rows)}
{image("times.png", "match length and first death per arena")}
<h2>Matches to watch again</h2>
{_table(["match", "arena", "level", "seconds", "to watch it in a window"], notable_rows)}
<p class="note">Add <code>--headless</code> to print the match's line instead; <code>--speed 2</code> plays it
twice as fast. A stall is a match that did not end within the runner's limit.</p>
<h2>Economy</h2>
<p>Coins per match: mean {eco['coins_per_match'].get('mean', 0):.0f}, median {eco['coins_per_match'].get('median', 0):.0f};
{eco['purchases']} rounds with purchases{last_purchase}, {eco['spent_total']} coins spent; {len(eco['elites_earned'])}
elite characters earned (first one after a median of {eco['first_elite_match'].get('median', '–')} matches).
Shields: {shields['matches_with_shield']} matches with the bump shield, {shields['matches_with_blade_shield']} with the
blade shield, which took {shields['blade_shield_blocks']} hits; {shields['bot_shields']} bots began shielded;
{shields['revives']} revivals.</p>
{_table(["elite", "processes that earned it", "earliest match", "median match", "latest match"], elite_rows)}
{image("economy.png", "coin balance, coins per match, shields and revivals over the run")}
{_table(["matches", "played", "coins a match", "spent a match", "bump shield", "blade shield", "revived"], run_rows)}
<h2>The autopilot</h2>
{_table(["hazard jumps", "in time", "bumps given", "bots pushed off", "pushed off per bump", "pushed off per match"],
        [[pilot['hazard_jumps'], _pct(pilot['hazard_jumps_in_time']), pilot['bumps'], pilot['bots_pushed_off'],
          _pct(pilot['push_off_per_bump']), f"{pilot['bots_pushed_off_per_match'] or 0:.2f}"]])}
<p class="note">A hazard jump is in time when the player did not die to a blade, saw or train within two
seconds of it; a bot is pushed off when it drowned or fell within three seconds of the player's bump.</p>
</body></html>
"""
    (out / "report.html").write_text(page)


def write_comparison(comparison, out: Path):
    """The variants of a sweep side by side, each linking its own report."""
    arenas = sorted({a for v in comparison["variants"] for a in v["per_arena"]})
    headers = (["variant", "changes", "matches", "win rate"] + [f"{a}: win rate" for a in arenas] +
               [f"{a}: median length (s)" for a in arenas] + ["player deaths", "coins a match", "purchases"])
    if comparison["targets"]:
        headers.append("distance to targets")
    rows = []
    for v in comparison["variants"]:
        deaths = {}
        for e in v["per_arena"].values():
            for cause, n in e["player_deaths"].items():
                deaths[cause] = deaths.get(cause, 0) + n
        row = [v["name"], v["label"], v["matches"], _pct(v["win_rate"])]
        row += [_pct(v["per_arena"][a]["win_rate"]) if a in v["per_arena"] else "–" for a in arenas]
        row += [f"{v['per_arena'][a]['match_seconds'].get('median', 0):.1f}" if a in v["per_arena"] else "–"
                for a in arenas]
        row += [", ".join(f"{c} {n}" for c, n in deaths.items() if n) or "none",
                f"{v['coins_per_match'].get('mean', 0):.0f}", v["purchases"]]
        if comparison["targets"]:
            row.append("–" if v["distance"] is None else f"{v['distance']:.2f}")
        rows.append(row)
    targets = ", ".join(f"{k} = {val:g}" for k, val in comparison["targets"].items())
    pick = (f"<p>Closest to the targets ({html.escape(targets)}): <b>{html.escape(comparison['closest'])}</b>.</p>"
            if comparison["closest"] else "<p>No targets given (--target win_rate=0.5).</p>")
    links = " ".join(f'<a href="variants/{v["name"]}/report.html">{html.escape(v["name"])}</a>'
                     for v in comparison["variants"])
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Floatfall balance sweep</title>
<style>
body {{ font-family: sans-serif; margin: 2em auto; max-width: 1400px; color: #1f2937; }}
table {{ border-collapse: collapse; margin: 0.5em 0 1.5em; font-size: 0.85em; }}
td, th {{ border: 1px solid #d1d5db; padding: 0.25em 0.6em; text-align: right; }}
th {{ background: #eef2ff; }} .note {{ color: #6b7280; }}
</style></head><body>
<h1>Floatfall balance sweep</h1>
{pick}
{_table(headers, rows)}
<p class="note">Every variant plays the same chunks with the same seeds. Win rates carry 95 % Wilson intervals; the
distance is the mean over arenas of each figure's gap to its target, in steps of five points of win rate or five
seconds of median match length, summed over the targets.</p>
<p>Each variant's full report: {links}</p>
</body></html>
"""
    (out / "report.html").write_text(page)
