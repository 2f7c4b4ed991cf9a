"""A race at the phone's viewport, as the page shows it: written to build/web-test/race.png for a
person to look at beside the native screenshot, and checked to be a drawn frame, not a blank one."""
import os
import unittest

from browser import ROOT, PageTest, read_png

OUT = os.path.join(ROOT, "build", "web-test")


def size_and_colours(path):
    """Width, height and the number of distinct colours on the middle row of a PNG."""
    with open(path, "rb") as f:
        width, height, channels, rows = read_png(f.read())
    row = rows[height // 2]
    return width, height, len({row[i:i + channels] for i in range(0, len(row), channels)})


class ScreenshotTest(PageTest):
    def test_a_race_at_the_phone_viewport(self):
        os.makedirs(OUT, exist_ok=True)
        self.phone.open(self.url("trace=1&seed=5&autopilot=1&forced-track=14"))
        started = self.phone.wait_for_event("race_started", 60)[0]["frame"]
        self.phone.wait_for(lambda: self.phone.trace()[-1]["frame"] > started + 240, 60, "four seconds of racing")
        path = os.path.join(OUT, "race.png")
        self.phone.screenshot(path)
        width, height, colours = size_and_colours(path)
        self.assertEqual((width, height), (1170, 2532))  # 390x844 CSS pixels at a device pixel ratio of 3
        self.assertGreater(colours, 8)
        print(f"the race at the phone's viewport: {path}")
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
