import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import figures  # noqa: E402
import progress  # noqa: E402
import runs  # noqa: E402


def match(job, order, arena, level, result, position, deaths=(), coins=100, spent=0, balance=0, elites=0,
          jumps=(0, 0), bumps=0):
    return {"job": job, "order": order, "arena": arena, "level": level, "result": result, "position": position,
            "characters": 4, "coins": coins, "spent": spent, "game_seconds": 30.0 + order,
            "deaths": [{"who": w, "cause": c, "time": t, "position": [0, 0, 0], "left": left,
                        "pushed_by_player": pushed} for w, c, t, left, pushed in deaths],
            "shields": {"player_shield": False, "player_blade_shield": order == 2, "blade_shield_blocks": 0,
                        "bot_shields": 0},
            "revives": 0, "autopilot": {"hazard_jumps": jumps[0], "hazard_jumps_in_time": jumps[1], "bumps": bumps},
            "economy": {"balance": balance, "owned": 1, "elites": elites}}


class Notable(unittest.TestCase):
    def test_longest_every_stall_and_quickest_player_death_per_arena_with_their_replays(self):
        ms = [match(0, 1, "Circle", 1, "lose", 3, [("player", "water", 9.0, 2, False)]),
              match(0, 2, "Circle", 2, "lose", 4, [("player", "blade", 4.0, 3, False)]),
              match(1, 3, "Square", 1, "win", 1, [("bot", "water", 2.0, 3, False)])]
        for i, m in enumerate(ms):
            m["replay"] = f"r{i}.ffreplay"
        failures = [{"log_tail": ["[error] match 4 did not end within 900 s of game time"], "replay": "stall.ffreplay"},
                    {"log_tail": ["[error] round 2: the screens did not lead home"], "replay": "screens.ffreplay"}]
        found = figures.notable(ms, failures)
        self.assertEqual([(n["what"], n["replay"]) for n in found],
                         [("longest match", "r2.ffreplay"), ("stall", "stall.ffreplay"),
                          ("quickest player death", "r1.ffreplay")])
        self.assertEqual(found[2]["seconds"], 4.0)


class Intervals(unittest.TestCase):
    def test_wilson_intervals(self):
        cases = [  # successes, n, rate, low, high (to 3 places)
            (0, 10, 0.0, 0.0, 0.278), (10, 10, 1.0, 0.722, 1.0), (5, 10, 0.5, 0.237, 0.763),
            (50, 100, 0.5, 0.404, 0.596)]
        for successes, n, rate, low, high in cases:
            with self.subTest(successes=successes, n=n):
                w = figures.wilson(successes, n)
                self.assertAlmostEqual(w["rate"], rate, 3)
                self.assertAlmostEqual(w["low"], low, 3)
                self.assertAlmostEqual(w["high"], high, 3)
        self.assertIsNone(figures.wilson(0, 0)["rate"])

    def test_mean_interval_needs_two_values(self):
        self.assertIsNone(figures.mean_interval([3])["low"])
        m = figures.mean_interval([1, 2, 3, 4])
        self.assertAlmostEqual(m["mean"], 2.5)
        self.assertLess(m["low"], 2.5)
        self.assertGreater(m["high"], 2.5)


class Summary(unittest.TestCase):
    matches = [
        match(0, 1, "Circle", 1, "win", 1, [("bot", "bump_into_water", 5.0, 2, True), ("bot", "blade", 9.0, 1, False)],
              balance=100, jumps=(3, 2), bumps=4),
        match(0, 2, "Circle", 2, "lose", 3, [("bot", "water", 4.0, 3, False), ("player", "blade", 6.0, 2, False)],
              coins=80, spent=50, balance=130, elites=1, jumps=(1, 0), bumps=2),
        match(1, 1, "Train", 1, "lose", 4, [("player", "train", 2.5, 3, False)], balance=100),
    ]

    def setUp(self):
        self.s = figures.summarise(self.matches, {"matches": 3})

    def test_results_per_arena_and_level(self):
        self.assertEqual(self.s["per_arena"]["Circle"]["win_rate"]["rate"], 0.5)
        self.assertEqual(self.s["per_arena"]["Train"]["win_rate"]["rate"], 0.0)
        self.assertEqual(self.s["per_level"]["1"]["matches"], 2)
        self.assertAlmostEqual(self.s["overall"]["mean_position"]["mean"], 8 / 3)

    def test_causes_first_death_and_characters_left(self):
        circle = self.s["per_arena"]["Circle"]
        self.assertEqual(circle["bot_deaths"], {"water": 1, "fall": 0, "blade": 1, "saw": 0, "train": 0,
                                                "bump_into_water": 1})
        self.assertEqual(circle["player_deaths"]["blade"], 1)
        self.assertEqual(circle["first_death_seconds"]["median"], 4.5)
        self.assertEqual(circle["left_when_player_dies"], {"2": 1})
        self.assertEqual(self.s["overall"]["player_deaths_top3"], [("blade", 1), ("train", 1)])

    def test_economy_and_autopilot(self):
        eco = self.s["economy"]
        self.assertEqual(eco["balance_by_job"], {"0": [100, 130], "1": [100]})
        self.assertEqual(eco["elites_earned"], [{"job": 0, "match": 2, "level": 2, "elite": 1}])
        self.assertEqual((eco["purchases"], eco["spent_total"]), (1, 50))
        self.assertEqual(eco["shields"]["matches_with_blade_shield"], 1)
        self.assertEqual((eco["purchase_match"]["min"], eco["purchase_match"]["max"]), (2, 2))
        self.assertEqual(eco["elite_match"], {"1": figures.spread([2])})
        # Every process's first ten matches fall in one block, whatever process played them.
        self.assertEqual([(r["first_match"], r["matches"]) for r in eco["over_the_run"]], [(1, 3)])
        self.assertAlmostEqual(eco["over_the_run"][0]["spent"], 50 / 3)
        self.assertAlmostEqual(eco["over_the_run"][0]["blade_shield"], 1 / 3)
        pilot = self.s["autopilot"]
        self.assertEqual(pilot["hazard_jumps"], 4)
        self.assertEqual(pilot["hazard_jumps_in_time"]["rate"], 0.5)
        self.assertEqual((pilot["bumps"], pilot["bots_pushed_off"]), (6, 1))

    def test_report_page_is_self_contained(self):
        try:
            import report
        except ImportError:
            self.skipTest("no matplotlib")
        run = {"matches": 3, "chunks": 2, "workers": 2, "levels": "1-40", "seed": 1, "wall_seconds": 2.0,
               "matches_per_second": 1.5, "restarts": 0}
        with tempfile.TemporaryDirectory() as out:
            report.write(figures.summarise(self.matches, run), self.matches, Path(out))
            page = (Path(out) / "report.html").read_text()
            self.assertEqual(page.count('src="data:image/png;base64,'), 4)
            self.assertNotIn('src="http', page)
            self.assertTrue((Path(out) / "causes.png").stat().st_size > 0)


class Runs(unittest.TestCase):
    def test_matches_are_shared_out_evenly(self):
        cases = [(300, 16, [19] * 12 + [18] * 4), (5, 8, [1] * 5), (7, 1, [7])]
        for matches, jobs, shares in cases:
            with self.subTest(matches=matches, jobs=jobs):
                self.assertEqual(runs.split(matches, jobs), shares)

    def test_progress_line_estimates_the_time_left(self):
        cases = [(0, 300, 5.0, "0/300 matches  0:05 elapsed  ? left"),
                 (100, 300, 60.0, "100/300 matches  1:00 elapsed  2:00 left"),
                 (300, 300, 3700.0, "300/300 matches  1:01:40 elapsed  0:00 left")]
        for done, total, elapsed, text in cases:
            with self.subTest(done=done):
                self.assertTrue(progress.line(done, total, elapsed).endswith(text))

    def test_a_stopped_process_is_restarted_on_its_data_with_another_seed(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            # A stand-in game: plays one match per start, writing its seed, then stops early.
            game = tmp / "game.py"
            game.write_text("import json, sys\nargs = sys.argv\n"
                            "out = args[args.index('--report-json') + 1]\n"
                            "seed = int(args[args.index('--seed') + 1])\n"
                            "open(out, 'w').write(json.dumps({'seed': seed}) + '\\n')\n"
                            "sys.exit(0 if args[args.index('--matches') + 1] == '1' else 1)\n")
            game.chmod(0o755)
            launcher = tmp / "game"
            launcher.write_text(f"#!/bin/sh\nexec {sys.executable} {game} \"$@\"\n")
            launcher.chmod(0o755)
            matches, jobs, _ = runs.play(launcher, tmp / "work", 3, 5, 1, runs.base_env({}))
            self.assertEqual([m["seed"] for m in matches], [5, 5 + 7919, 5 + 2 * 7919])
            self.assertEqual([m["attempt"] for m in matches], [0, 1, 2])
            self.assertEqual(jobs[0].restarts, 2)
            self.assertEqual(len(jobs[0].failures), 2)


if __name__ == "__main__":
    unittest.main()
