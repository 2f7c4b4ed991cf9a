"""Progress and settings kept in the browser: after a reload the page finds the level the game
saved and a setting the player changed."""
import json
import time
import unittest

from browser import PageTest


class StorageTest(PageTest):
    def key(self, key, code, vk):
        for kind in ("keyDown", "keyUp"):
            self.phone.driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                                              {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk})

    def volume_down(self):
        """Opens the settings from the main menu's gear, lowers the sound a step and closes them."""
        self.phone.tap_object("SettingsButton")
        self.phone.wait_for(lambda: [e for e in self.phone.events("menu") if e["name"] == "settings" and e["shown"]],
                            10, "the settings panel")
        pressed = len(self.phone.events("button"))
        self.phone.tap_object("Settings/Sound/Down")
        self.phone.wait_for(lambda: [e for e in self.phone.events("button")[pressed:] if e["name"] == "Down"], 10,
                            "the volume button")
        self.phone.tap_object("Settings/CloseButton")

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
