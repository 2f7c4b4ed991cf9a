#!/usr/bin/env python3
"""--help: every option the code reads is listed, the executable and scripts/play print the same
text under the name the user typed, and scripts/play prints it without setting up or building."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
USAGE = os.path.join(ROOT, "app", "Usage.txt")
READ_OPTION = re.compile(r'Options::(?:Has|Get|GetInt|GetDouble)\("([a-z0-9-]+)"')


def options_read_by_the_code():
    found = set()
    for folder in ("app", "engine", "game"):
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8") as source:
                        found.update(READ_OPTION.findall(source.read()))
    return found


def main():
    failures = []
    with open(USAGE, encoding="utf-8") as f:
        usage = f.read()
    options = options_read_by_the_code()
    if len(options) < 40:
        failures.append(f"only {len(options)} options found in the sources: is the pattern still right?")
    missing = sorted(o for o in options if not re.search(r"--" + re.escape(o) + r"\b", usage))
    if missing:
        failures.append("options the code reads but --help does not list: " + ", ".join("--" + o for o in missing))
    for section in ("Controls", "Left, Right", "Escape", "Space, Enter", "start spot"):
        if section not in usage:
            failures.append(f"the help says nothing of {section!r}")

    binary = os.environ.get("THRUSTERCUP_BIN")
    if binary:
        shown = subprocess.run([binary, "--help"], capture_output=True, text=True)
        if shown.returncode != 0 or shown.stdout != usage.replace("{program}", binary):
            failures.append("thrustercup --help does not print app/Usage.txt under the name it was run by")

    # scripts/play in a tree with no set-up script and no build: the help still prints.
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "scripts"))
        os.makedirs(os.path.join(tree, "app"))
        shutil.copy(os.path.join(ROOT, "scripts", "play"), os.path.join(tree, "scripts", "play"))
        shutil.copy(USAGE, os.path.join(tree, "app", "Usage.txt"))
        for flag in ("--help", "-h"):
            shown = subprocess.run([os.path.join(tree, "scripts", "play"), "--headless", flag],
                                   capture_output=True, text=True)
            if shown.returncode != 0 or "Usage: scripts/play [options]" not in shown.stdout:
                failures.append(f"scripts/play {flag} needs more than the source tree: {shown.stderr.strip()[:200]}")
            elif "{program}" in shown.stdout or "Usage: thrustercup" in shown.stdout:
                failures.append(f"scripts/play {flag} names another command than scripts/play")

    for failure in failures:
        print("FAIL:", failure)
    print("help: " + ("ok" if not failures else f"{len(failures)} problem(s)"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
