"""Sound on a phone: the browser keeps a page silent until the person first touches it (Chromium
runs with the phones' autoplay rule here), the first tap lets the sound out, and nothing the game
started before is lost: the engine hum plays with the race that tap started."""
import time
import unittest

from browser import PageTest


class AudioTest(PageTest):
    def sound(self):
        """Each of OpenAL's Web Audio contexts: its state, its clock and its looping sources playing."""
        return self.phone.run("""
            if (typeof AL === "undefined" || !AL.contexts) return [];
            return Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => ({
              state: c.audioCtx.state,
              seconds: c.audioCtx.currentTime,
              loops: Object.values(c.sources).filter((s) => s && s.looping && s.state === 0x1012 /* AL_PLAYING */).length,
            }));""")

    def test_the_first_tap_lets_the_sound_out_and_the_hum_plays_with_the_race(self):
        self.phone.open(self.url("trace=1&seed=4"))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        time.sleep(1)
        before = self.sound()
        self.assertEqual([c["state"] for c in before], ["suspended"])
        self.assertEqual(before[0]["seconds"], 0)
        self.phone.tap_object("StartButton")
        self.phone.wait_for_event("race_started", 20)
        running = self.phone.wait_for(lambda: [c for c in self.sound() if c["state"] == "running" and c["loops"]], 10,
                                      "the hum to play")[0]
        # The clock runs: what the sources queue is heard, not held.
        time.sleep(0.5)
        self.assertGreater(self.sound()[0]["seconds"], running["seconds"] + 0.3)
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
