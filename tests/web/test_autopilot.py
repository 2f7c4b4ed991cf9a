"""The autopilot in the browser: it plays a whole stage, and the same seed gives the same race
twice, frame for frame, whatever the browser's timing (only rt and wall-clock fields differ)."""
import difflib
import json
import unittest

from browser import Phone, PageTest

# Fields that follow the wall clock or the installation rather than the game: the SDK's clock,
# the random installation id a fresh browser profile gets, the run's wall time.
WALL_CLOCK_FIELDS = {"rt", "wall_s", "dropped_s", "ts", "timestamp", "session_time", "client_ts", "device_id", "idfv"}


def comparable(trace):
    def strip(value):
        if isinstance(value, dict):
            return {k: strip(v) for k, v in value.items() if k not in WALL_CLOCK_FIELDS}
        if isinstance(value, list):
            return [strip(v) for v in value]
        return value
    return [strip(event) for event in trace]


class AutopilotTest(PageTest):
    # The SDK's clock starts where the headless runs start it, and the graphics tier is fixed (the
    # automatic one steps on the wall time frames take), so neither follows the wall clock.
    QUERY = "trace=1&seed=7&epoch=1700000000&graphics=high&autopilot=1&autopilot-stages=1&state-hash-every=120"

    def play_stage(self, phone):
        phone.open(self.url(self.QUERY))
        phone.wait_for_event("stage_end", 240)
        # The run is cut where the first stage ends, so both runs are compared over the same frames;
        # run_end (its wall time) comes after the last frame, whenever the page gets to it.
        end = phone.events("stage_end")[0]["frame"]
        return [e for e in phone.trace() if e["frame"] <= end and e["ev"] != "run_end"]

    def test_plays_a_stage_and_the_same_seed_plays_it_the_same_again(self):
        first = self.play_stage(self.phone)
        self.assertTrue(any(e["ev"] == "race_started" for e in first))
        self.assertNoConsoleErrors()
        again = Phone()
        self.addCleanup(again.close)
        second = self.play_stage(again)
        first, second = comparable(first), comparable(second)
        if first != second:
            lines = lambda trace: [json.dumps(event, sort_keys=True) for event in trace]
            diff = difflib.unified_diff(lines(first), lines(second), "first", "second", lineterm="", n=1)
            self.fail("the runs part:\n" + "\n".join(list(diff)[:40]))


if __name__ == "__main__":
    unittest.main()
