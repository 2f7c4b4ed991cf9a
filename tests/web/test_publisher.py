"""The SDK in the browser against the local publisher server on loopback: the configuration comes
from the network (through fetch, across origins) and the analytics records reach the collector."""
import json
import os
import sys
import tempfile
import time
import unittest
import urllib.parse

from browser import ROOT, PageTest, Server


class PublisherTest(PageTest):
    def start_publisher(self, *extra):
        folder = tempfile.mkdtemp(prefix="thrustercup-publisher-")
        self.events_file = os.path.join(folder, "events.jsonl")
        self.requests_file = os.path.join(folder, "requests.jsonl")
        self.publisher = Server([sys.executable, os.path.join(ROOT, "scripts", "publisher-server"),
                                 "--events", self.events_file, "--requests", self.requests_file, *extra])
        self.addCleanup(self.publisher.stop)
        words = self.publisher.url.split()
        self.options = dict(zip((w[2:] for w in words[0::2]), words[1::2]))

    def lines(self, path):
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def test_configuration_comes_from_the_network_and_records_reach_the_collector(self):
        self.start_publisher()
        query = {"trace": "1", "config-base": self.options["config-base"],
                 "collector-base": self.options["collector-base"]}
        self.phone.open(self.url(urllib.parse.urlencode(query)))
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        loaded = self.phone.wait_for_event("analytics", 20, lambda e: e.get("event") == "config_loaded")
        self.assertIn("network", [e.get("extra") for e in loaded])
        self.assertTrue(any(r["path"].startswith("/config/") for r in self.lines(self.requests_file)))
        collected = self.phone.wait_for(lambda: self.lines(self.events_file), 60, "records at the collector")
        traced = [e["event"] for e in self.phone.events("analytics")]
        for record in collected:
            self.assertIn(record["event"], traced)
        self.assertNoConsoleErrors()

    def test_a_creative_the_browser_cannot_decode_is_one_line_each_and_the_game_plays_on(self):
        # The server's creatives are MPEG-4 Visual video with AAC sound: a valid MP4 that Chromium
        # opens, for its sound alone, since it has no decoder for the pictures.
        self.start_publisher("--lines", "2", "--creative-seconds", "1")
        query = dict(self.options, trace="1")
        self.phone.open(self.url(urllib.parse.urlencode(query)))
        self.assertEqual(self.phone.run("return document.createElement('video').canPlayType("
                                        "'video/mp4; codecs=\"mp4v.20.8\"')"), "")
        self.phone.wait_for_event("menu", 30, lambda e: e["name"] == "main" and e["shown"])
        said = lambda: [e["message"] for e in self.phone.console_lines() if "cannot be played" in e["message"]]
        self.phone.wait_for(lambda: len(said()) >= 2, 60, "a word on each creative")
        time.sleep(1)  # a creative said to fail is not tried again
        self.assertEqual(len(said()), 2, said())
        for line, title in zip(said(), ("Sky Hop", "Reef Run")):
            self.assertIn(f'the creative of \\"{title}\\" cannot be played (the browser cannot decode this video)', line)
        # The box never showed a picture it did not have, so no impression was counted.
        self.assertEqual(self.phone.events("promo_box"), [])
        self.assertFalse([r for r in self.lines(self.requests_file) if r["path"].startswith("/imp/")])
        self.phone.tap_object("StartButton")
        self.phone.wait_for_event("race_started", 20)
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
