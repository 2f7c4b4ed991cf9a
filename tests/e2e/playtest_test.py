#!/usr/bin/env python3
"""scripts/playtest: what it reads from a trace, the goals it holds rows to, and one real run.

Run by ctest with the game's path in THRUSTERCUP_BIN; without it the real run is skipped.
"""

import importlib.machinery
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "playtest")


def load_playtest():
    sys.dont_write_bytecode = True  # no cache folder beside the script in the source tree
    loader = importlib.machinery.SourceFileLoader("playtest", SCRIPT)
    found = importlib.util.spec_from_loader("playtest", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


playtest = load_playtest()


def racer(name, color, bot=True):
    return {"name": name, "color": color, "bot": bot}


BUILT = {"ev": "stage_built", "frame": 180, "racers": [
    racer("Ace", "red"), racer("Ace", "blue"), racer("Cog", "green"), racer("Player", "white", False)]}
STARTED = {"ev": "race_started", "frame": 540}


def finished(name, color, place, t, frame, bot=True):
    return {"ev": "racer_finished", "frame": frame, "name": name, "color": color, "bot": bot,
            "place": place, "t": t}


def stage_end(*racers):
    return {"ev": "stage_end", "frame": 3000, "standings": list(racers)}


class ReadTrace(unittest.TestCase):
    def read(self, events):
        with tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False) as trace:
            for event in events:
                trace.write(json.dumps(event) + "\n")
        try:
            return playtest.read_trace(trace.name, seed=7)
        finally:
            os.remove(trace.name)

    def test_a_race_gives_times_mishaps_and_places(self):
        race = self.read([
            BUILT,
            {"ev": "crash", "name": "Cog", "bot": True},  # before the start: not counted
            STARTED,
            {"ev": "crash", "name": "Ace", "bot": True},
            {"ev": "respawn", "name": "Ace", "reason": "crash"},
            {"ev": "crash", "name": "Player", "bot": False},
            {"ev": "respawn", "name": "Ace", "reason": "fall"},  # two bots named Ace: still a bot
            {"ev": "respawn", "name": "Player", "reason": "fall"},
            finished("Ace", "blue", 1, 30.5, 2370),
            finished("Player", "white", 2, 31.0, 2400, bot=False),
            finished("Cog", "green", 3, 32.0, 2460),
            {"ev": "player_view", "frames": 1860, "visible": 1800},
            stage_end(racer("Ace", "blue"), racer("Player", "white", False), racer("Cog", "green"),
                      racer("Ace", "red")),
            {"ev": "stage_built", "frame": 3200, "racers": BUILT["racers"]},  # a next stage: ignored
            finished("Ace", "red", 1, 20.0, 5000),
        ])
        self.assertTrue(race.ok, race.problem)
        self.assertEqual((race.bots, race.racers, race.bots_finished), (3, 4, 2))
        self.assertEqual((race.bot_crashes, race.bot_falls), (1, 1))
        self.assertEqual((race.winner_time, race.player_time, race.player_place), (30.5, 31.0, 2))
        self.assertEqual(race.order, ("blue", "white", "green", "red"))
        self.assertEqual(race.frames, {"race_started": 540, "winner_finished": 2370, "player_finished": 2400})
        self.assertEqual((race.view_frames, race.view_visible), (1860, 1800))

    def test_a_beaten_player_has_a_place_but_no_time(self):
        race = self.read([
            BUILT, STARTED,
            finished("Ace", "red", 1, 30.0, 2340), finished("Ace", "blue", 2, 30.1, 2346),
            finished("Cog", "green", 3, 30.2, 2352),
            {"ev": "player_beaten", "z": 200, "finish_z": 600},
            finished("Player", "white", 4, 30.2, 2352, bot=False),
            stage_end(racer("Ace", "red"), racer("Ace", "blue"), racer("Cog", "green"),
                      racer("Player", "white", False)),
        ])
        self.assertTrue(race.ok)
        self.assertIsNone(race.player_time)
        self.assertEqual(race.player_place, 4)
        self.assertNotIn("player_finished", race.frames)

    def test_unfinished_runs_say_why(self):
        self.assertEqual(self.read([BUILT]).problem, "the race never started")
        self.assertEqual(self.read([BUILT, STARTED]).problem, "the stage never ended")
        self.assertIn("no readable trace", playtest.read_trace("/nonexistent/trace.jsonl", 1).problem)


def race(seed, winner=30.0, player_place=2, order=None, bots=5, finished=5, crashes=1, falls=1, visible=1.0):
    made = playtest.Race(seed=seed, ok=True, bots=bots, bots_finished=finished, bot_crashes=crashes,
                         bot_falls=falls, winner_time=winner, player_time=winner + 1,
                         player_place=player_place, racers=bots + 1, view_frames=1000,
                         view_visible=int(1000 * visible))
    made.order = order or (str(seed),)
    return made


class Goals(unittest.TestCase):
    def misses(self, track, races, steering="drag"):
        return playtest.summarise(track, races, steering)["misses"]

    def test_a_balanced_track_misses_nothing(self):
        self.assertEqual(self.misses(6, [race(s) for s in range(1, 7)]), [])

    def test_each_goal_names_what_it_measured(self):
        cases = [
            (6, [race(1, winner=24.0), race(2, winner=40.0)], "winner times 24.0-40.0 s, 50% in 25-45 s"),
            # One slow winner in twenty is tolerated, one over 50 s never.
            (6, [race(s) for s in range(1, 20)] + [race(20, winner=51.0)], "none over 50 s"),
            (6, [race(1, visible=0.9), race(2, visible=0.96)], "in sight 93.0% of the race, goal 95%"),
            (2, [race(1, player_place=6), race(2, player_place=6), race(3), race(4)], "steering by keys the player wins 2 of 4"),
            (6, [race(1, finished=4), race(2)], "bots finish 90.0%, goal 100%"),
            (6, [race(1, crashes=0, falls=0), race(2, crashes=0, falls=0)], "crashes + falls 0.00 per bot"),
            (6, [race(1, crashes=5, falls=4), race(2, crashes=5, falls=4)], "crashes + falls 1.80 per bot"),
            (6, [race(1, order=("a", "b")), race(2, order=("a", "b"))], "the same finishing order in all 2 races"),
            (2, [race(1, player_place=6), race(2, player_place=6), race(3)], "the player wins 1 of 3 (goal: most)"),
            (13, [race(1), race(2), race(3, player_place=1)], "the player wins all 3 (goal: loses some)"),
        ]
        for track, races, expected in cases:
            steering = "keys" if "by keys" in expected else "drag"
            with self.subTest(expected=expected):
                self.assertTrue(any(expected in miss for miss in self.misses(track, races, steering)),
                                self.misses(track, races, steering))

    def test_a_slow_winner_in_twenty_and_keys_not_last_in_three_of_four_meet_the_goals(self):
        self.assertEqual(self.misses(6, [race(s) for s in range(1, 20)] + [race(20, winner=47.0)]), [])
        self.assertEqual(self.misses(2, [race(1, player_place=6), race(2), race(3), race(4)]), [])
        keys = [race(1, player_place=6), race(2), race(3), race(4)]
        self.assertEqual(self.misses(2, keys, "keys"), [])

    def test_a_sweep_of_start_waits_includes_both_ends(self):
        self.assertEqual(playtest.sweep("0:6:0.5"), [i * 0.5 for i in range(13)])
        self.assertEqual(playtest.sweep("1.5:1.5:1"), [1.5])
        for bad in ("0:6", "6:0:1", "0:6:0", "a:b:c"):
            with self.subTest(bad=bad), self.assertRaises(Exception):
                playtest.sweep(bad)

    def test_a_failed_run_is_a_miss_of_its_own(self):
        broken = playtest.Race(seed=3, problem="the race never started")
        self.assertIn("seed 3 wait 0.0: the race never started", self.misses(6, [race(1), race(2), broken]))
        self.assertEqual(self.misses(6, [broken]), ["seed 3 wait 0.0: the race never started"])

    def test_start_waits_spread_over_half_a_second_to_five_and_a_half(self):
        waits = [playtest.start_wait(seed) for seed in range(1, 13)]
        self.assertTrue(all(0.5 <= w <= 5.5 for w in waits), waits)
        self.assertEqual(len(set(waits)), len(waits))
        self.assertGreater(max(waits) - min(waits), 4)


@unittest.skipUnless(os.environ.get("THRUSTERCUP_BIN"), "needs THRUSTERCUP_BIN")
class RealRun(unittest.TestCase):
    def test_two_seeds_of_one_track_give_a_row_with_every_field(self):
        with tempfile.TemporaryDirectory() as folder:
            rows_file = os.path.join(folder, "rows.json")
            done = subprocess.run([sys.executable, SCRIPT, "--binary", os.environ["THRUSTERCUP_BIN"],
                                   "--tracks", "5", "--seeds", "2", "-j", "2", "--json", rows_file],
                                  capture_output=True, text=True, timeout=240)
            with open(rows_file) as rows_in:
                rows = json.load(rows_in)
        self.assertIn(done.returncode, (0, 1), done.stderr)
        self.assertIn("World1_Level5", done.stdout)
        self.assertEqual(done.returncode == 1, bool(rows[0]["misses"]), done.stdout)
        self.assertEqual(len(rows), 1)
        row = rows[0]
        for key in ("track", "races", "winner_time", "player_time", "bot_finish_rate", "crashes_per_bot",
                    "falls_per_bot", "player_places", "player_visible", "win_rate"):
            self.assertIn(key, row)
        self.assertEqual((row["track"], row["races"]), ("World1_Level5", 2))
        self.assertEqual(len(row["player_places"]), 2)
        self.assertTrue(all(1 <= p <= 6 for p in row["player_places"]))
        self.assertGreater(row["winner_time"], 5)
        self.assertTrue(0 <= row["bot_finish_rate"] <= 1)
        self.assertTrue(0 < row["player_visible"] <= 1, row["player_visible"])


if __name__ == "__main__":
    unittest.main()
