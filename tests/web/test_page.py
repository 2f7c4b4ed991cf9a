"""The page on a phone: it loads, shows the loading scene and reaches the main menu with a clean
console, and the faults a browser can throw at it each get one clear line while the game goes on."""
import unittest

from browser import PageTest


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


if __name__ == "__main__":
    unittest.main()
