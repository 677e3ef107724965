"""Every figure of the balance report, from the runner's per-match JSON objects."""

import math
import statistics
from collections import Counter, defaultdict

CAUSES = ["water", "fall", "blade", "saw", "train", "bump_into_water"]
Z95 = 1.959964


def wilson(successes: int, n: int) -> dict:
    """A proportion with its 95 % Wilson score interval (sound for rates near 0 or 1 and small n)."""
    if n == 0:
        return {"rate": None, "low": None, "high": None, "n": 0}
    p = successes / n
    denominator = 1 + Z95 ** 2 / n
    centre = (p + Z95 ** 2 / (2 * n)) / denominator
    half = Z95 * math.sqrt(p * (1 - p) / n + Z95 ** 2 / (4 * n * n)) / denominator
    return {"rate": p, "low": max(0.0, centre - half), "high": min(1.0, centre + half), "n": n}


def mean_interval(values: list[float]) -> dict:
    """The mean with a 95 % normal interval (none for fewer than two values)."""
    n = len(values)
    if n == 0:
        return {"mean": None, "low": None, "high": None, "n": 0}
    mean = statistics.fmean(values)
    if n < 2:
        return {"mean": mean, "low": None, "high": None, "n": n}
    half = Z95 * statistics.stdev(values) / math.sqrt(n)
    return {"mean": mean, "low": mean - half, "high": mean + half, "n": n}


def spread(values: list[float]) -> dict:
    if not values:
        return {"n": 0}
    ordered = sorted(values)

    def quantile(q):
        return ordered[min(len(ordered) - 1, int(q * len(ordered)))]

    return {"n": len(values), "mean": statistics.fmean(values), "median": statistics.median(values),
            "p10": quantile(0.1), "p90": quantile(0.9), "min": ordered[0], "max": ordered[-1]}


def results(matches: list[dict]) -> dict:
    wins = sum(m["result"] == "win" for m in matches)
    return {"matches": len(matches), "win_rate": wilson(wins, len(matches)),
            "mean_position": mean_interval([m["position"] for m in matches])}


def grouped(matches: list[dict], key) -> dict:
    groups = defaultdict(list)
    for m in matches:
        groups[key(m)].append(m)
    return {k: groups[k] for k in sorted(groups)}


def causes(matches: list[dict], who: str) -> dict:
    counts = Counter(d["cause"] for m in matches for d in m["deaths"] if d["who"] == who)
    return {c: counts.get(c, 0) for c in CAUSES + sorted(set(counts) - set(CAUSES))}


def player_death(m: dict) -> dict | None:
    """The player's last death of the match (it may have been revived before)."""
    deaths = [d for d in m["deaths"] if d["who"] == "player"]
    return deaths[-1] if deaths else None


def economy(matches: list[dict]) -> dict:
    by_job = grouped(matches, lambda m: m["job"])
    elites = []
    for job, ms in by_job.items():
        earned = 0
        for m in sorted(ms, key=lambda m: m["order"]):
            while m["economy"]["elites"] > earned:
                earned += 1
                elites.append({"job": job, "match": m["order"], "level": m["level"], "elite": earned})
    first_elite = [e["match"] for e in elites if e["elite"] == 1]
    bought = [m["order"] for m in matches if m["spent"] > 0]
    return {
        "coins_per_match": spread([m["coins"] for m in matches]),
        "spent_total": sum(m["spent"] for m in matches),
        "purchases": len(bought),
        # When the shop runs dry, coins keep coming with nothing left to buy.
        "purchase_match": spread(bought),
        "elite_match": {str(k): spread([e["match"] for e in elites if e["elite"] == k])
                        for k in sorted({e["elite"] for e in elites})},
        "over_the_run": over_the_run(matches),
        "balance_by_job": {str(j): [m["economy"]["balance"] for m in sorted(ms, key=lambda m: m["order"])]
                           for j, ms in by_job.items()},
        "elites_earned": elites,
        "first_elite_match": spread(first_elite),
        "shields": {
            "matches_with_shield": sum(m["shields"]["player_shield"] for m in matches),
            "matches_with_blade_shield": sum(m["shields"]["player_blade_shield"] for m in matches),
            "blade_shield_blocks": sum(m["shields"]["blade_shield_blocks"] for m in matches),
            "bot_shields": sum(m["shields"]["bot_shields"] for m in matches),
            "revives": sum(m["revives"] for m in matches),
        },
    }


def over_the_run(matches: list[dict], width: int = 10) -> list[dict]:
    """Per block of `width` matches of each process's run: mean coins earned and spent a match, and
    the share of matches with each shield and with a revival."""
    blocks = grouped(matches, lambda m: (m["order"] - 1) // width)
    rows = []
    for block, ms in blocks.items():
        n = len(ms)
        rows.append({"first_match": block * width + 1, "last_match": (block + 1) * width, "matches": n,
                     "coins": sum(m["coins"] for m in ms) / n, "spent": sum(m["spent"] for m in ms) / n,
                     "shield": sum(m["shields"]["player_shield"] for m in ms) / n,
                     "blade_shield": sum(m["shields"]["player_blade_shield"] for m in ms) / n,
                     "revive": sum(m["revives"] > 0 for m in ms) / n})
    return rows


def autopilot(matches: list[dict]) -> dict:
    jumps = sum(m["autopilot"]["hazard_jumps"] for m in matches)
    in_time = sum(m["autopilot"]["hazard_jumps_in_time"] for m in matches)
    bumps = sum(m["autopilot"]["bumps"] for m in matches)
    pushed = sum(d["pushed_by_player"] for m in matches for d in m["deaths"])
    return {"hazard_jumps": jumps, "hazard_jumps_in_time": wilson(in_time, jumps),
            "bumps": bumps, "bots_pushed_off": pushed, "push_off_per_bump": wilson(pushed, bumps),
            "bots_pushed_off_per_match": pushed / len(matches) if matches else None}


STALL = "did not end within"


def notable(matches: list[dict], failures: list[dict]) -> list[dict]:
    """The matches worth watching again, each with its replay: the longest, every match that did not
    end (a stall), and per arena the quickest death of the player."""
    found = []

    def add(what, m, seconds):
        found.append({"what": what, "arena": m.get("arena"), "level": m.get("level"), "seconds": seconds,
                      "replay": m.get("replay")})

    if matches:
        longest = max(matches, key=lambda m: m["game_seconds"])
        add("longest match", longest, longest["game_seconds"])
    for f in failures:
        if any(STALL in line for line in f.get("log_tail", [])):
            found.append({"what": "stall", "arena": None, "level": None, "seconds": None,
                          "replay": f.get("replay"), "job": f.get("job")})
    for arena, ms in grouped(matches, lambda m: m["arena"]).items():
        dying = [(player_death(m)["time"], m) for m in ms if player_death(m)]
        if dying:
            seconds, m = min(dying, key=lambda pair: pair[0])
            add("quickest player death", m, seconds)
    return found


def summarise(matches: list[dict], run: dict) -> dict:
    per_arena = {}
    for arena, ms in grouped(matches, lambda m: m["arena"]).items():
        first = [min(d["time"] for d in m["deaths"]) for m in ms if m["deaths"]]
        left = Counter(player_death(m)["left"] for m in ms if player_death(m))
        per_arena[arena] = {
            **results(ms),
            "match_seconds": spread([m["game_seconds"] for m in ms]),
            "first_death_seconds": spread(first),
            "player_deaths": causes(ms, "player"),
            "bot_deaths": causes(ms, "bot"),
            "left_when_player_dies": {str(k): left[k] for k in sorted(left)},
        }
    player_causes = Counter(d["cause"] for m in matches for d in m["deaths"] if d["who"] == "player")
    return {
        "run": run,
        "overall": {**results(matches), "match_seconds": spread([m["game_seconds"] for m in matches]),
                    "player_deaths_top3": player_causes.most_common(3)},
        "per_level": {str(level): results(ms) for level, ms in grouped(matches, lambda m: m["level"]).items()},
        "per_arena": per_arena,
        "economy": economy(matches),
        "autopilot": autopilot(matches),
        "coverage": coverage(matches),
        "notable": notable(matches, run.get("failures", [])),
    }


def coverage(matches: list[dict]) -> dict:
    """Matches per arena and tier (the number of characters on the arena): every one should have
    its share, or the figures above speak for only part of the game."""
    counts = defaultdict(Counter)
    for m in matches:
        counts[m["arena"]][m["characters"]] += 1
    return {a: {str(k): counts[a][k] for k in sorted(counts[a])} for a in sorted(counts)}
