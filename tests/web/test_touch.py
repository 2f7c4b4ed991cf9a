"""Touch on a phone: a real tap starts the race, a real drag steers the player's racer to the side
the finger moved (read from the pose trace)."""
import time
import unittest

from browser import PageTest


class TouchTest(PageTest):
    def player_x(self):
        poses = [e for e in self.phone.events("pose") if e["name"] == "Player"]
        return poses[-1]["x"], poses[-1]["frame"]

    def wait_for_new_pose(self, after_frame):
        return self.phone.wait_for(lambda: self.player_x()[1] > after_frame + 10 and self.player_x(), 20, "a new pose")

    def steer(self, dx):
        x, frame = self.player_x()
        self.phone.drag(195, 650, 195 + dx, 650, seconds=0.4, steps=8, hold=0.3)
        moved, _ = self.wait_for_new_pose(frame)
        return moved - x

    def test_a_tap_starts_the_race_and_a_drag_steers_to_its_side(self):
        # A wide-open straight, so the steering is not cut short by a wall.
        self.phone.open(self.url("trace=1&seed=4&trace-poses=5"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.phone.tap(195, 650)
        self.phone.wait_for_event("race_started", 20)
        self.wait_for_new_pose(self.player_x()[1])
        self.assertGreater(self.steer(+40), 0.3)
        self.assertLess(self.steer(-40), -0.3)
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
