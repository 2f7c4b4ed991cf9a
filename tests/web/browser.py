"""The browser tests' fixture: the web build served on loopback, Debian's Chromium headless at a
phone's viewport (390x844 CSS pixels, device pixel ratio 3, touch, a phone's user agent), driven
through chromedriver; real touch events through the DevTools protocol; the page's trace.

Runs with Debian's python3 (python3-selenium). THRUSTERCUP_WEB_PAGE names the page's folder
(default: build/web of this checkout); CHROMIUM and CHROMEDRIVER the programs (default: on PATH).
"""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.environ.get("THRUSTERCUP_WEB_PAGE", os.path.join(ROOT, "build", "web"))
PHONE = {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0.0.0 Mobile Safari/537.36")


def program(name, setting):
    found = os.environ.get(setting) or shutil.which(name)
    if not found:
        raise unittest.SkipTest(f"{name} is not installed (scripts/setup installs it)")
    return found


class Server:
    """A server started from a command whose first output line is its address."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url:
            self.stop()
            raise RuntimeError(f"{command[0]} did not start")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class PageServer(Server):
    def __init__(self):
        if not os.path.isfile(os.path.join(PAGE, "index.html")):
            raise unittest.SkipTest(f"no web build in {PAGE} (scripts/web builds it)")
        super().__init__([sys.executable, os.path.join(ROOT, "scripts", "web-server"), "--root", PAGE, "0"])


class Phone:
    """One headless Chromium with its own profile (so its IndexedDB starts empty)."""

    def __init__(self, profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix="thrustercup-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = program("chromium", "CHROMIUM")
        # Sound waits for the first gesture as on a phone: "user-gesture-required" holds back only
        # media elements and cross-origin frames' audio, "document-user-activation-required" holds
        # the page's own Web Audio too.
        for flag in ("--headless=new", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--no-first-run", "--disable-features=Translate",
                     "--autoplay-policy=document-user-activation-required", f"--user-data-dir={self.profile}"):
            options.add_argument(flag)
        # Chromium will not start as root with its sandbox; an ordinary user keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE, "userAgent": PHONE_AGENT})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(program("chromedriver", "CHROMEDRIVER")), options=options)
        self.console = []

    def close(self, keep_profile=False):
        self.driver.quit()
        if not keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    # The page's trace: window.thrusterTrace, one JSON line a string.
    def trace(self):
        return [json.loads(line) for line in self.run("return window.thrusterTrace || []")]

    def events(self, name):
        return [event for event in self.trace() if event.get("ev") == name]

    def wait_for(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = predicate()
            if found:
                return found
            time.sleep(0.1)
        raise AssertionError(f"timed out after {timeout} s waiting for {what}")

    def wait_for_event(self, name, timeout, where=lambda event: True):
        return self.wait_for(lambda: [e for e in self.events(name) if where(e)], timeout, f"trace event {name}")

    def data_file(self, name):
        """A file of the game's data folder as IndexedDB holds it (what a reload finds), or None."""
        return self.driver.execute_async_script("""
            const [name, done] = arguments;
            const open = indexedDB.open("/data");
            open.onerror = () => done(null);
            open.onsuccess = () => {
              const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/" + name);
              get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
              get.onerror = () => done(null);
            };""", name)

    def console_lines(self):
        self.console += self.driver.get_log("browser")
        return self.console

    def console_errors(self):
        return [entry["message"] for entry in self.console_lines() if entry["level"] == "SEVERE"]

    # Real touch events, in CSS pixels of the viewport.
    def touch(self, kind, x, y):
        self.touches(kind, [] if kind == "touchEnd" else [(1, x, y)])

    def touches(self, kind, fingers):
        """Every finger still on the screen after this event, as (id, x, y); the browser works out
        which went down, moved or lifted. A touchEnd lists the fingers that stay."""
        points = [{"x": x, "y": y, "id": finger} for finger, x, y in fingers]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.08)
        self.touch("touchEnd", x, y)

    def drag(self, x0, y0, x1, y1, seconds=0.6, steps=12, hold=0.0):
        self.touch("touchStart", x0, y0)
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        time.sleep(hold)
        self.touch("touchEnd", x1, y1)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def picture(self):
        """What the page shows now, as read_png gives it."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        return read_png(base64.b64decode(shot["data"]))

    # The page's interface probe: a named interface object's rectangle in CSS pixels, or None.
    def interface_rect(self, path):
        return self.run("return window.thrusterInterfaceRect ? window.thrusterInterfaceRect(arguments[0]) : null", path)

    def tap_object(self, path, timeout=10):
        """Taps the interface object `path` names ("Sound/Down") once a tap would press it and its
        centre stands still: a panel that pops in grows past its size and back, moving its buttons,
        and a tap aimed at one on the way lands beside it (a button that pulses in place keeps its
        centre)."""
        last = {}

        def centre(rect):
            return rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2

        def settled():
            rect = self.interface_rect(path)
            here = centre(rect) if rect and rect["pressable"] else None
            before, last["at"] = last.get("at"), here
            still = here and before and abs(here[0] - before[0]) < 0.5 and abs(here[1] - before[1]) < 0.5
            return here if still else None

        self.tap(*self.wait_for(settled, timeout, f"{path} to be shown and still"))

    # The WebGL context as a browser takes it away (a GPU reset) and gives it back.
    def lose_context(self, restore_after_ms=None):
        self.run("""
            const [restoreAfterMs] = arguments;
            const canvas = document.getElementById("canvas");
            const lose = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
            window.thrusterLoseContext = lose;
            if (restoreAfterMs !== null)
              canvas.addEventListener("webglcontextlost", () => setTimeout(() => lose.restoreContext(), restoreAfterMs),
                                      { once: true });
            lose.loseContext();""", restore_after_ms)

    def restore_context(self):
        self.run("window.thrusterLoseContext.restoreContext()")


def read_png(data):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG: rows of bytes, the filters undone."""
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    if depth != 8 or kind not in (2, 6):
        raise ValueError(f"a PNG of depth {depth} and colour type {kind}")
    channels = 4 if kind == 6 else 3
    chunks, at = [], 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IDAT":
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, above = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride) if kind else ():
            left = line[i - channels] if i >= channels else 0
            corner = above[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + above[i]) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + above[i]) >> 1)) & 255
            else:  # Paeth
                guess = left + above[i] - corner
                pa, pb, pc = abs(guess - left), abs(guess - above[i]), abs(guess - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else above[i] if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        above = line
    return width, height, channels, rows


def differing_share(a, b):
    """The share of pixels that differ between two pictures of the same size, from 0 to 1."""
    (width, height, channels, rows_a), rows_b = a, b[3]
    differing = 0
    for row_a, row_b in zip(rows_a, rows_b):
        if row_a != row_b:
            differing += sum(row_a[i:i + channels] != row_b[i:i + channels] for i in range(0, len(row_a), channels))
    return differing / (width * height)


class PageTest(unittest.TestCase):
    """Starts the page's server once per test class and a fresh phone for every test."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.phone = Phone()
        self.addCleanup(self.phone.close)

    def url(self, query=""):
        return self.server.url + ("?" + query if query else "")

    def assertNoConsoleErrors(self):
        self.assertEqual(self.phone.console_errors(), [])
