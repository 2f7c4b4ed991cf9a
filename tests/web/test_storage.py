"""Progress and settings kept in the browser: after a reload the page finds the level the game
saved and a setting the player changed."""
import json
import time
import unittest

from browser import PageTest

# CSS pixels at 390x844 of the main menu's gear and the settings panel's "-" and DONE, as
# assets/UI/RaceInterface.json lays them out (a new row in the panel moves them).
SETTINGS = (355, 55)
VOLUME_DOWN = (90, 313)
DONE = (195, 618)


class StorageTest(PageTest):
    def key(self, key, code, vk):
        for kind in ("keyDown", "keyUp"):
            self.phone.driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                                              {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk})

    def volume_down(self):
        # The gear pops in with the menu; a tap during its pop-in may fall beside it, so tap again.
        opened = lambda: [e for e in self.phone.events("menu") if e["name"] == "settings" and e["shown"]]
        for _ in range(5):
            self.phone.tap(*SETTINGS)
            try:
                self.phone.wait_for(opened, 2, "the settings panel")
                break
            except AssertionError:
                continue
        self.assertTrue(opened(), "the settings panel did not open")
        pressed = len(self.phone.events("button"))
        self.phone.tap(*VOLUME_DOWN)
        self.phone.wait_for(lambda: len(self.phone.events("button")) > pressed, 10, "the volume button")
        self.phone.tap(*DONE)

    def stored_volume(self):
        time.sleep(1.0)  # a write reaches IndexedDB on the next animation frame
        settings = self.phone.data_file("settings.json")
        self.assertIsNotNone(settings)
        return json.loads(settings)

    def test_a_reload_keeps_the_saved_level_and_a_changed_setting(self):
        self.phone.open(self.url("trace=1"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.volume_down()
        once = self.stored_volume()
        # A tournament won quickly: the autopilot plays, F (a development key) puts it at the finish.
        self.phone.open(self.url("trace=1&seed=2&autopilot=1&dev=1"))
        for stage in range(4):
            self.phone.wait_for(lambda n=stage: len(self.phone.events("race_started")) > n, 60, f"race {stage + 1}")
            time.sleep(0.3)
            self.key("f", "KeyF", 70)
            self.phone.wait_for(lambda n=stage: len(self.phone.events("level_saved")) > n, 60, f"stage {stage + 1} saved")
        self.assertEqual(self.phone.events("level_saved")[-1]["level"], 1)
        time.sleep(1.0)  # the write reaches IndexedDB on the next animation frame
        self.phone.open(self.url("trace=1"))
        built = self.phone.wait_for_event("stage_built", 30)[0]
        self.assertEqual(built["level"], 1)
        # The game read the lowered volume back: one more step lowers it from there.
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.volume_down()
        twice = self.stored_volume()
        self.assertLess(twice["sound_volume"], once["sound_volume"])
        self.assertLess(once["sound_volume"], 100)
        self.assertEqual(twice.get("level"), 1)
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
