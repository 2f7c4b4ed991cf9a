"""The web build draws through WebGL2's headers, the desktop through libepoxy's: every source takes
its GL entry points from engine/render/Gl.h, which picks them per target, except the desktop's own
window and offscreen sources. A direct include of epoxy breaks the web build; this says where."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESKTOP_ONLY = {"engine/include/engine/render/Gl.h", "engine/src/render/Window.cpp", "engine/src/render/Offscreen.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](epoxy/[^>"]+|GLES\d?/[^>"]+)[>"]', re.M)

problems = []
for top in ("engine", "game", "sdk", "app"):
    for folder, _, files in os.walk(os.path.join(ROOT, top)):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), ROOT)
            if path in DESKTOP_ONLY:
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                for match in INCLUDE.finditer(f.read()):
                    problems.append(f"{path}: includes <{match.group(1)}>; include \"engine/render/Gl.h\" instead")
for problem in problems:
    print(problem)
print(f"gl headers: {len(problems)} problem(s)" if problems else "gl headers: ok")
sys.exit(1 if problems else 0)
