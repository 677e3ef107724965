import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import compare  # noqa: E402
import plan  # noqa: E402
import progress  # noqa: E402
import variants  # noqa: E402
from store import ResultStore, RunMismatch  # noqa: E402


class Chunks(unittest.TestCase):
    def levels_played(self, chunks):
        return [c.start_level + k for c in chunks for k in range(c.matches)]

    def test_a_short_run_samples_the_whole_range_and_never_leaves_it(self):
        chunks = plan.plan(12, (1, 40), 3, 1)
        self.assertEqual([(c.start_level, c.matches) for c in chunks], [(1, 3), (11, 3), (21, 3), (31, 3)])
        played = self.levels_played(plan.plan(900, (1, 40), 10, 1))
        self.assertEqual(len(played), 900)
        counts = [played.count(level) for level in range(1, 41)]
        self.assertLessEqual(max(counts) - min(counts), 1)
        self.assertTrue(all(1 <= level <= 40 for level in played))

    def test_seeds_are_fixed_by_the_chunk_and_career_chunks_start_at_the_first_level(self):
        self.assertEqual(plan.plan(30, (1, 40), 10, 7), plan.plan(30, (1, 40), 10, 7))
        self.assertEqual(len({c.seed for c in plan.plan(90, (1, 40), 10, 7)}), 11)
        self.assertEqual([(c.start_level, c.matches) for c in plan.career(300, 1, 150, 1)], [(1, 150), (1, 150)])

    def test_levels_are_parsed_or_refused(self):
        self.assertEqual(plan.parse_levels("1-40"), (1, 40))
        self.assertEqual(plan.parse_levels("11"), (11, 11))
        for text in ("0-3", "5-2", "a-b", "1-"):
            with self.subTest(text=text), self.assertRaises(ValueError):
                plan.parse_levels(text)


class Variants(unittest.TestCase):
    def test_every_combination_of_the_sweeps_is_a_variant(self):
        sweeps = [variants.parse_sweep("a.json:/speed=4,6"), variants.parse_sweep("b.json:/spawn/0=x,[1, 2]")]
        chosen = variants.combinations(sweeps)
        self.assertEqual([v.name for v in chosen], ["v1", "v2", "v3", "v4"])
        self.assertEqual(chosen[1].changes, [("a.json", "/speed", 4), ("b.json", "/spawn/0", [1, 2])])
        self.assertEqual(chosen[2].changes[1], ("b.json", "/spawn/0", "x"))
        self.assertEqual([v.name for v in variants.combinations([])], ["base"])

    def test_malformed_sweeps_and_paths_outside_the_content_are_refused(self):
        for text in ("a.json=1", "a.json:speed=1", "a.json:/speed=", "../a.json:/x=1", "/etc/a.json:/x=1"):
            with self.subTest(text=text), self.assertRaises(variants.VariantError):
                variants.parse_sweep(text)

    def test_a_copy_gets_the_values_and_a_missing_field_names_file_and_path(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = Path(tmp) / "content"
            (source / "arenas").mkdir(parents=True)
            (source / "arenas" / "Square.json").write_text(json.dumps({"saws": [{"speed": 3, "a/b": 1}]}))
            (source / "keep.txt").write_text("kept")
            copy = Path(tmp) / "v1"
            variants.apply(source, copy, [("arenas/Square.json", "/saws/0/speed", 5),
                                          ("arenas/Square.json", "/saws/0/a~1b", 2)])
            self.assertEqual(json.loads((copy / "arenas" / "Square.json").read_text()),
                             {"saws": [{"speed": 5, "a/b": 2}]})
            self.assertEqual((copy / "keep.txt").read_text(), "kept")
            cases = [("/saws/1/speed", "arenas/Square.json: /saws/1: no such element"),
                     ("/saws/0/sped", "arenas/Square.json: /saws/0/sped: no such field"),
                     ("/saws/0/speed/x", "arenas/Square.json: /saws/0/speed/x: int has no fields")]
            for pointer, message in cases:
                with self.subTest(pointer=pointer):
                    with self.assertRaises(variants.VariantError) as caught:
                        variants.apply(source, Path(tmp) / "bad", [("arenas/Square.json", pointer, 1)])
                    self.assertIn(message, str(caught.exception))
                    self.assertFalse((Path(tmp) / "bad").exists())


class Results(unittest.TestCase):
    def test_a_chunk_cut_in_the_middle_of_its_rows_is_dropped_and_a_different_run_refuses_to_resume(self):
        with tempfile.TemporaryDirectory() as tmp:
            store = ResultStore(Path(tmp))
            store.start({"matches": 4, "levels": (1, 40)}, resume=False)
            store.add("v1", [{"chunk": 0, "order": 1}, {"chunk": 0, "order": 2}])
            store.add("v1", [{"chunk": 1, "order": 1}])
            with open(store.path("v1"), "a") as f:
                f.write('{"chunk": 1, "ord')
            store.start({"matches": 4, "levels": [1, 40]}, resume=True)
            self.assertEqual(list(store.finished("v1", {0: 2, 1: 2})), [0])
            self.assertEqual(len(store.path("v1").read_text().splitlines()), 2)
            with self.assertRaises(RunMismatch):
                store.start({"matches": 5, "levels": [1, 40]}, resume=True)


class Comparison(unittest.TestCase):
    def summary(self, rates, medians):
        return {"overall": {"matches": 10, "win_rate": {"rate": sum(rates) / len(rates)}},
                "economy": {"coins_per_match": {"mean": 100}, "purchases": 1},
                "per_arena": {a: {"win_rate": {"rate": r}, "match_seconds": {"median": m}, "player_deaths": {}}
                              for a, r, m in zip(("Circle", "Square"), rates, medians)}}

    def test_the_variant_closest_on_every_arena_is_named(self):
        chosen = [variants.Variant("v1", [("a.json", "/x", 1)]), variants.Variant("v2", [("a.json", "/x", 2)])]
        # v1's mean win rate is on target but each arena misses it; v2 is close on both.
        summaries = {"v1": self.summary([0.2, 0.8], [40, 40]), "v2": self.summary([0.45, 0.55], [45, 45])}
        result = compare.compare(chosen, summaries, compare.parse_targets(["win_rate=0.5"]))
        self.assertEqual(result["closest_name"], "v2")
        both = compare.compare(chosen, summaries, compare.parse_targets(["win_rate=0.5", "match_seconds=40"]))
        self.assertAlmostEqual(both["variants"][1]["distance"], 1.0 + 1.0)
        self.assertIsNone(compare.compare(chosen, summaries, {})["closest"])
        for text in ("speed=1", "win_rate", "win_rate=half"):
            with self.subTest(text=text), self.assertRaises(ValueError):
                compare.parse_targets([text])

    def test_the_progress_line_shows_the_rate_and_the_workers(self):
        self.assertTrue(progress.line(100, 300, 60.0, workers=8).endswith("2:00 left  1.67/s  8 workers"))


if __name__ == "__main__":
    unittest.main()
