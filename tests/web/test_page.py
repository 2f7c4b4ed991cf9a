"""The page on a phone: it loads, shows the loading scene and reaches the main menu with a clean
console, and the faults a browser can throw at it each get one clear line while the game goes on."""
import time
import unittest

from browser import PageTest, differing_share


class PageLoadTest(PageTest):
    def test_reaches_the_main_menu_through_the_loading_scene_with_no_console_error(self):
        self.phone.open(self.url("trace=1"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        scenes = [e["scene"] for e in self.phone.events("scene_loaded")]
        self.assertEqual(scenes, ["Loading", "Main"])
        self.assertIsNotNone(self.phone.run("return window.thrusterFirstFrameMs"))
        # The canvas is drawn at the device's pixel ratio capped at 2, over the whole viewport.
        size = self.phone.run("const c = document.getElementById('canvas'); return [c.width, c.height]")
        self.assertEqual(size, [780, 1688])
        self.assertTrue(self.phone.run("return document.getElementById('message').hidden"))
        self.assertNoConsoleErrors()

    def test_platform_comes_from_the_user_agent(self):
        self.phone.open(self.url("trace=1"))
        record = self.phone.wait_for_event("analytics", 30, lambda e: "device_os" in e)[0]
        self.assertEqual(record["device_os"], "Android")


class PageFaultTest(PageTest):
    def before_page(self, script):
        self.phone.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def test_without_webgl2_the_page_says_so(self):
        self.before_page("HTMLCanvasElement.prototype.getContext = function () { return null; };")
        self.phone.open(self.url())
        shown = "const m = document.getElementById('message'); return m.hidden ? '' : m.textContent"
        text = self.phone.wait_for(lambda: "WebGL2" in self.phone.run(shown) and self.phone.run(shown), 30,
                                   "the page's word on WebGL2")
        self.assertIn("needs WebGL2", text)

    def test_refused_storage_gives_one_console_line_and_the_game_plays_on(self):
        self.before_page("Object.defineProperty(window, 'indexedDB', { get() { throw new Error('blocked'); } });")
        self.phone.open(self.url("trace=1"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main")
        lines = [e["message"] for e in self.phone.console_lines() if "storage:" in e["message"]]
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("kept only until the page closes", lines[0])
        self.assertNoConsoleErrors()


class ContextLossTest(PageTest):
    """The browser takes the WebGL context away, as a GPU reset does (WEBGL_lose_context here)."""

    def message(self):
        return self.phone.run("const m = document.getElementById('message'); return m.hidden ? null : m.textContent")

    def frame(self):
        return self.phone.trace()[-1]["frame"]

    def frames_pass(self, count):
        start = self.frame()
        self.phone.wait_for(lambda: self.frame() >= start + count, 20, f"{count} more frames")

    def player_z(self):
        return [e["z"] for e in self.phone.events("pose") if e["name"] == "Player"][-1]

    def test_a_lost_context_is_made_again_and_the_race_goes_on(self):
        self.phone.open(self.url("trace=1&seed=4&trace-poses=10"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.phone.tap_object("StartButton")
        self.phone.wait_for_event("race_started", 20)
        self.phone.tap_object("PauseButton")
        self.phone.wait_for_event("menu", 10, lambda e: e["name"] == "pause" and e["shown"])
        self.frames_pass(60)  # the panel's pop-in
        paused = self.phone.picture()
        self.phone.lose_context(restore_after_ms=200)
        self.phone.wait_for(lambda: any("the WebGL context is back" in e["message"] for e in self.phone.console_lines()),
                            10, "the context to come back")
        # Meshes, programs, the scenery merged again, the atlas with its glyphs and sprites: the
        # paused race looks as it did before, to the pixel, and the page says nothing.
        self.frames_pass(60)
        self.assertLess(differing_share(paused, self.phone.picture()), 0.001)
        self.assertIsNone(self.message())
        self.phone.tap_object("ResumeButton")
        z = self.player_z()
        self.phone.wait_for(lambda: self.player_z() > z + 5, 20, "the racer to move on")
        self.assertNoConsoleErrors()

    def test_a_context_that_stays_away_is_reported_and_taken_back_when_it_comes(self):
        self.phone.open(self.url("trace=1"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        self.phone.lose_context()
        text = self.phone.wait_for(self.message, 20, "the page's word on the graphics")
        self.assertIn("Reload the page", text)
        self.assertEqual(len(self.phone.console_errors()), 1, self.phone.console_errors())
        blank = self.phone.picture()
        # Late is still welcome: the menu is drawn again and the word goes.
        self.phone.restore_context()
        self.phone.wait_for(lambda: self.message() is None, 10, "the page's word to go")
        self.frames_pass(60)
        self.assertGreater(differing_share(blank, self.phone.picture()), 0.5)
        self.assertEqual(len(self.phone.console_errors()), 1)


if __name__ == "__main__":
    unittest.main()
