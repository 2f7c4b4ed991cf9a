"""A race at the phone's viewport, as the page shows it: written to build/web-test/race.png for a
person to look at beside the native screenshot, and checked to be a drawn frame, not a blank one."""
import os
import struct
import unittest
import zlib

from browser import ROOT, PageTest

OUT = os.path.join(ROOT, "build", "web-test")


def png_size_and_colours(path):
    """Width, height and the number of distinct colours on the middle row of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    chunks, at = b"", 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IDAT":
            chunks += data[at + 8:at + 8 + length]
        at += 12 + length
    pixels = zlib.decompress(chunks)
    channels = 4 if kind == 6 else 3
    stride = 1 + width * channels
    row = height // 2
    line = pixels[row * stride:(row + 1) * stride]
    # Filters other than "none" change the bytes but not whether a row is uniform; count byte groups.
    colours = {line[1 + i * channels:1 + (i + 1) * channels] for i in range(width)}
    return width, height, len(colours)


class ScreenshotTest(PageTest):
    def test_a_race_at_the_phone_viewport(self):
        os.makedirs(OUT, exist_ok=True)
        self.phone.open(self.url("trace=1&seed=5&autopilot=1&forced-track=14"))
        started = self.phone.wait_for_event("race_started", 60)[0]["frame"]
        self.phone.wait_for(lambda: self.phone.trace()[-1]["frame"] > started + 240, 60, "four seconds of racing")
        path = os.path.join(OUT, "race.png")
        self.phone.screenshot(path)
        width, height, colours = png_size_and_colours(path)
        self.assertEqual((width, height), (1170, 2532))  # 390x844 CSS pixels at a device pixel ratio of 3
        self.assertGreater(colours, 8)
        print(f"the race at the phone's viewport: {path}")
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
