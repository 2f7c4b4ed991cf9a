#!/usr/bin/env python3
"""Expands track recipes (tools/tracks/*.json) into track templates (assets/Levels/World1/*.json).

A recipe is a compact description of a track: its theme, its length and width, and the pieces
along it. The template it expands into is what the game loads; run
`thrustercup --format-content` afterwards so the file is in the dumper's form. Paths recorded
on a track (its LevelPaths) are kept when its template is expanded again.

Usage: tools/trackgen.py [RECIPE.json ...]   (no argument: every recipe)
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(ROOT, "tools", "tracks")
OUT = os.path.join(ROOT, "assets", "Levels", "World1")

THEMES = {
    "meadow": {"sky": ([0.22, 0.48, 0.9], [0.8, 0.89, 0.97], [0.5, 0.62, 0.5]), "ground": "grass", "fog": [0.8, 0.89, 0.97]},
    "desert": {"sky": ([0.3, 0.5, 0.85], [0.98, 0.88, 0.72], [0.85, 0.72, 0.5]), "ground": "sand", "fog": [0.98, 0.88, 0.72]},
    "dusk": {"sky": ([0.18, 0.16, 0.42], [0.98, 0.62, 0.45], [0.35, 0.3, 0.4]), "ground": "grass_dark", "fog": [0.9, 0.6, 0.5]},
}


def r(v):
    return [round(float(x), 4) for x in v]


def obj(name, components=None, position=None, rotation=None, scale=None, children=None, tag=None, active=True, id=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = r(position)
    if rotation is not None:
        o["rotation"] = r(rotation)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material):
    return {"MeshRenderer": {"mesh": kind, "material": material}}


def box_collider(trigger=False, size=None, center=None):
    c = {}
    if trigger:
        c["isTrigger"] = True
    if size:
        c["size"] = r(size)
    if center:
        c["center"] = r(center)
    return {"BoxCollider": c}


class Track:
    def __init__(self, recipe):
        self.recipe = recipe
        self.name = recipe["name"]
        self.width = recipe.get("width", 12)
        self.length = recipe["length"]
        self.theme = THEMES[recipe.get("theme", "meadow")]
        self.start = -12.0  # the road begins behind the start grid

    def road(self):
        pieces = []
        z, tile, i = self.start, 24.0, 0
        end = self.length + 60
        while z < end:
            l = min(tile, end - z)
            pieces.append(obj("Slab", [mesh("Box", "road" if i % 2 == 0 else "road_alt"), box_collider()],
                              position=[0, -0.25, z + l / 2], scale=[self.width, 0.5, l]))
            # A dashed centre line: speed reads from what passes under the camera.
            pieces.append(obj("Lane", [mesh("Box", "lane")], position=[0, 0.005, z + l / 2], scale=[0.18, 0.02, l * 0.45]))
            z += l
            i += 1
        return obj("Road", children=pieces)

    def walls(self):
        walls = []
        z, seg = self.start, 30.0
        end = self.length + 60
        half = self.width / 2
        while z < end:
            l = min(seg, end - z)
            for side, name in ((-1, "WallLeft"), (1, "WallRight")):
                walls.append(obj(name, [mesh("Box", "wall"), box_collider(trigger=True)], tag="Wall",
                                 position=[side * (half + 0.35), 0.6, z + l / 2], scale=[0.7, 1.2, l]))
            z += l
        return obj("Walls", children=walls)

    def spawns(self):
        spawns = []
        xs = [-4.5, -2.25, 0.0, 2.25, 4.5]
        rows = [6.0, 3.0, 6.0, 3.0, 6.0]
        for i, (x, z) in enumerate(zip(xs, rows)):
            spawns.append(obj("Bot%d" % i, [mesh("Box", "marker"), {"SpawnPoint": {}}], position=[x, 0.05, z], scale=[1.2, 0.1, 2.4]))
        # The player's racer is placed 3 behind its spawn point.
        spawns.append(obj("Player", [mesh("Box", "marker"), {"SpawnPoint": {}}], position=[0, 0.05, 3.0], scale=[1.2, 0.1, 2.4]))
        return obj("Spawns", children=spawns)

    def finish(self):
        """The finish line (the object tagged "Finish") and, beside it, its spots, camera points and arch."""
        f = self.length
        half = self.width / 2
        thickness = 0.03
        spots = [obj("Spot%d" % i, position=[-half + 0.9 + i * (self.width - 1.8) / 7, 0.05, 16], rotation=[0, 180, 0])
                 for i in range(8)]
        cams = [obj("Cam0", position=[7, 5, -4], rotation=[15, 330, 0]),
                obj("Cam1", position=[9, 4, 10], rotation=[12, 300, 0]),
                obj("Cam2", position=[0, 3.6, 30], rotation=[10, 180, 0])]
        checks = []
        cells = 14
        for i in range(cells):
            for j in range(2):
                checks.append(obj("Check", [mesh("Box", "finish_dark" if (i + j) % 2 else "finish_light")],
                                  position=[-half - 1.3 + (i + 0.5) * (self.width + 2.6) / cells, 6.5 - j * 0.6, -0.2],
                                  scale=[(self.width + 2.6) / cells, 0.6, 0.1]))
        arch = [obj("PostLeft", [mesh("Cylinder", "finish_post")], position=[-half - 0.8, 3.5, 0], scale=[0.6, 7, 0.6]),
                obj("PostRight", [mesh("Cylinder", "finish_post")], position=[half + 0.8, 3.5, 0], scale=[0.6, 7, 0.6]),
                obj("Banner", [mesh("Box", "finish_banner")], position=[0, 6.2, 0], scale=[self.width + 2.6, 1.4, 0.3]),
                obj("Checks", children=checks)]
        # The line is a flat box; its trigger is given in the line's own (scaled) units and
        # reaches 8 units up, so a racer in the air still finishes.
        line = obj("Finish", [mesh("Box", "finish_light"),
                              box_collider(trigger=True, size=[1, 8 / thickness, 4], center=[0, 4 / thickness, 0]),
                              {"FinishGates": {"finishSpots": ["Track/FinishArea/Spots/" + s["name"] for s in spots],
                                               "cameraPoints": ["Track/FinishArea/CameraPoints/" + c["name"] for c in cams]}}],
                   tag="Finish", position=[0, 0.01, f], scale=[self.width, thickness, 1.2])
        area = obj("FinishArea", position=[0, 0, f], children=[obj("Spots", children=spots),
                                                             obj("CameraPoints", children=cams),
                                                             obj("Arch", children=arch)])
        return [line, area]

    def scenery(self):
        items = [obj("Ground", [mesh("Box", self.theme["ground"])], position=[0, -9, self.length / 2],
                     scale=[400, 1, self.length + 600])]
        z, i = 0.0, 0
        half = self.width / 2
        while z < self.length + 40:
            for side in (-1, 1):
                x = side * (half + 5 + (i * 37 % 7))
                h = 2 + (i * 13 % 5)
                items.append(obj("Trunk", [mesh("Cylinder", "tree_trunk")], position=[x, -8.5 + h / 2, z], scale=[0.8, h, 0.8]))
                items.append(obj("Crown", [mesh("Sphere", "tree_leaves")], position=[x, -8.5 + h + 1.6, z], scale=[4, 4, 4]))
                i += 1
            z += 18
        return obj("Scenery", children=items)

    def lane_paths(self):
        paths = []
        for lane, phase in ((-3.0, 0.0), (0.0, 2.0), (3.0, 4.0)):
            points = []
            z = 8.0
            while z <= self.length + 20:
                x = lane + 1.2 * math.sin(z / 40.0 + phase)
                points.append(r([x, 0, z]))
                z += 6
            paths.append({"path": points})
        return paths

    def build(self, paths):
        sky, horizon, ground = self.theme["sky"]
        env = {"Environment": {"skyTopColor": sky, "skyHorizonColor": horizon, "skyGroundColor": ground,
                               "fogColor": self.theme["fog"], "fogStart": 80, "fogEnd": 380}}
        level = {"Level": {"botSpawnPoints": ["Track/Spawns/Bot%d" % i for i in range(5)], "playerSpawnPoint": "Track/Spawns/Player"}}
        root = obj("Track", [level, {"LevelPaths": {"levelPaths": paths}}, env],
                   children=[self.road(), self.walls(), self.spawns(), *self.finish(), self.scenery()])
        return {"objects": [root]}


def kept_paths(path):
    """The recorded paths of an existing template, so expanding a recipe again keeps them."""
    try:
        with open(path) as f:
            root = json.load(f)["objects"][0]
        for component in root.get("components", []):
            if "LevelPaths" in component:
                return component["LevelPaths"].get("levelPaths")
    except (OSError, ValueError, KeyError, IndexError):
        pass
    return None


def main(argv):
    recipes = argv or sorted(os.path.join(RECIPES, n) for n in os.listdir(RECIPES) if n.endswith(".json"))
    for file in recipes:
        with open(file) as f:
            recipe = json.load(f)
        track = Track(recipe)
        out = os.path.join(OUT, track.name + ".json")
        paths = kept_paths(out) or track.lane_paths()
        with open(out, "w") as f:
            json.dump(track.build(paths), f, indent=1)
        print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main(sys.argv[1:])
