"""Touch on a phone: a real tap starts the race, a real drag steers the player's racer to the side
the finger moved (read from the pose trace), and only the first finger on the screen counts."""
import time
import unittest

from browser import PageTest


class TouchTest(PageTest):
    def player(self):
        poses = [e for e in self.phone.events("pose") if e["name"] == "Player"]
        return (poses[-1]["frame"], poses[-1]["x"]) if poses else (0, 0.0)

    def x_after(self, frames):
        """The player's x once the game has run `frames` more frames."""
        start = self.player()[0]
        return self.phone.wait_for(lambda: self.player()[0] >= start + frames and [self.player()[1]], 20,
                                   f"{frames} more frames")[0]

    def test_a_tap_starts_the_race_and_a_drag_steers_to_its_side(self):
        self.phone.open(self.url("trace=1&seed=4&trace-poses=3"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.phone.tap(195, 650)
        self.phone.wait_for_event("race_started", 20)
        # A drag to the right turns the racer right: it moves right. The turn holds until the
        # finger moves back, so the racer meets the wall and respawns at its start spot, straight.
        before = self.x_after(20)
        self.phone.drag(195, 650, 225, 650, seconds=0.25, steps=6)
        self.assertGreater(self.x_after(15) - before, 0.2)
        self.phone.wait_for_event("respawn", 30, lambda e: e["name"] == "Player")
        # From there a drag to the left moves it left.
        before = self.x_after(20)
        self.phone.drag(195, 650, 165, 650, seconds=0.25, steps=6)
        self.assertLess(self.x_after(15) - before, -0.2)
        self.assertNoConsoleErrors()

    def test_a_second_finger_neither_steers_nor_presses(self):
        self.phone.open(self.url("trace=1&seed=4&trace-poses=3"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.phone.tap(195, 650)
        self.phone.wait_for_event("race_started", 20)
        pause = self.phone.wait_for(lambda: self.phone.interface_rect("PauseButton"), 10, "the pause button")
        before = self.x_after(20)
        # The first finger steers right and stays down.
        for step in range(7):
            self.phone.touches("touchStart" if step == 0 else "touchMove", [(1, 195 + 5 * step, 650)])
            time.sleep(0.04)
        # A second comes down on the pause button, drags far to the left and lifts.
        px, py = pause["x"] + pause["width"] / 2, pause["y"] + pause["height"] / 2
        for step in range(7):
            self.phone.touches("touchStart" if step == 0 else "touchMove", [(1, 225, 650), (2, px - 50 * step, py)])
            time.sleep(0.04)
        self.phone.touches("touchEnd", [(1, 225, 650)])
        self.assertGreater(self.x_after(15) - before, 0.2)
        self.phone.touches("touchEnd", [])
        self.assertEqual([e for e in self.phone.events("menu") if e["name"] == "pause"], [])
        self.assertEqual([e for e in self.phone.events("button") if e["name"] == "PauseButton"], [])
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
