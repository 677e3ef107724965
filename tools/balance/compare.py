"""Content variants side by side, and the one closest to the designer's targets."""

import statistics

# What a target may name, and the difference that counts as one step away from it: five points of
# win rate weigh as much as five seconds of median match length.
TARGETS = {"win_rate": 0.05, "match_seconds": 5.0}


def parse_targets(texts: list[str]) -> dict:
    targets = {}
    for text in texts:
        name, sep, value = text.partition("=")
        if not sep or name not in TARGETS:
            raise ValueError(f"--target {text!r}: expected NAME=VALUE with NAME one of {', '.join(TARGETS)}")
        try:
            targets[name] = float(value)
        except ValueError:
            raise ValueError(f"--target {text!r}: {value!r} is not a number") from None
    return targets


def arena_values(summary: dict, name: str) -> dict:
    per_arena = summary["per_arena"]
    if name == "win_rate":
        return {a: e["win_rate"]["rate"] for a, e in per_arena.items()}
    return {a: e["match_seconds"].get("median") for a, e in per_arena.items()}


def distance(summary: dict, targets: dict) -> float | None:
    """Mean over arenas of how far each figure lies from its target, in steps, summed over the
    targets: every arena is to come close, not only the average."""
    if not targets:
        return None
    total = 0.0
    for name, target in targets.items():
        values = [v for v in arena_values(summary, name).values() if v is not None]
        if not values:
            return None
        total += statistics.fmean(abs(v - target) / TARGETS[name] for v in values)
    return total


def compare(chosen: list, summaries: dict, targets: dict) -> dict:
    rows = []
    for variant in chosen:
        s = summaries[variant.name]
        rows.append({
            "name": variant.name, "label": variant.label, "changes": variant.changes,
            "matches": s["overall"]["matches"], "win_rate": s["overall"]["win_rate"],
            "per_arena": {a: {"win_rate": e["win_rate"], "match_seconds": e["match_seconds"],
                              "player_deaths": e["player_deaths"]} for a, e in s["per_arena"].items()},
            "coins_per_match": s["economy"]["coins_per_match"], "purchases": s["economy"]["purchases"],
            "distance": distance(s, targets)})
    scored = [r for r in rows if r["distance"] is not None]
    closest = min(scored, key=lambda r: r["distance"]) if scored else None
    return {"targets": targets, "variants": rows,
            "closest": f"{closest['name']} ({closest['label']})" if closest else None,
            "closest_name": closest["name"] if closest else None}
