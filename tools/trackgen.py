#!/usr/bin/env python3
"""Expands track recipes (tools/tracks/*.json) into track templates (assets/Levels/World1/*.json).

A recipe names a theme and lists the pieces of road from the start to the finish, along world +z;
items (boosters, collectables, hazards) are placed by their distance along the road. The template
it expands into is what the game loads; run `thrustercup --format-content` afterwards so the file
is in the dumper's form.

Bot paths are not made here: they are recorded by driving the track (tools/record-paths). This
tool writes, for every lane of a track, the guide line the recording drive follows
(tools/tracks/guides/NAME.json), and keeps the paths already stored in a template when it expands
the recipe again.

Recipe:
  {"name": "World1_Level3", "theme": "desert", "width": 12,
   "pieces": [{"straight": 40}, {"slope": 40, "rise": 3}, {"jump": 16, "power": 7}, ...],
   "items": [{"at": 120, "booster": "pad", "x": -2}, {"at": 300, "hazard": "Spinner"}, ...],
   "lanes": [[140, 220, [-3, 0, 3]]]}

Pieces (every one takes its length along z; "width" and "walls" carry on to the next pieces):
  straight L            flat road
  slope L rise H        the road climbs (or, with a negative rise, drops) H over L
  shift L dx D          the road bends sideways by D over L (flat)
  jump L power P        a jump ramp, then a gap of L with no road (the landing is the next piece)
  tilt L angle A        the whole road rolled by A degrees, eased in and out
  bank L angle A side S rolled aprons beside the road (S: left, right or both)
  keys on any piece: width W (narrows or widens from here), walls both|left|right|none
Items: booster (pad or zone), collectables (a row of N), hazard (a template of Hazards/, with
"set" fields, placed at the road's height), each at "at" (distance from the start line) and "x"
(sideways from the road's centre). A hazard's "risky" says how many lanes go through it; "clear"
keeps the others further from it and from the road's edges.
"lanes" pins the lanes' sideways offsets between two distances (to steer around a hazard).
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(ROOT, "tools", "tracks")
GUIDES = os.path.join(RECIPES, "guides")
OUT = os.path.join(ROOT, "assets", "Levels", "World1")

SLAB = 0.5  # thickness of the road
GROUND_Y = -8.5  # top of the ground, well under the fall-out height
START = -14.0  # the road begins behind the start grid
RUN_OUT = 48.0  # flat road after the finish line, where the racers park
GATE_SCALE = 0.6  # wall gates cover the middle of the road, x within ±3.6
LANES = (-0.55, -0.27, 0.0, 0.27, 0.55)  # lane offsets, in shares of the half width


def theme(sky, horizon, below, ground, fog, scenery, road=("road", "road_alt"), light=1.0, ambient=None,
          edge="kerb", wall="wall", fog_range=(70, 360), light_color=None):
    return {"sky": sky, "horizon": horizon, "below": below, "ground": ground, "fog": fog, "scenery": scenery,
            "road": road, "light": light, "ambient": ambient, "edge": edge, "wall": wall, "fog_range": fog_range,
            "light_color": light_color}


THEMES = {
    "meadow": theme([0.22, 0.48, 0.9], [0.8, 0.89, 0.97], [0.5, 0.62, 0.5], "grass", [0.8, 0.89, 0.97], "trees"),
    "desert": theme([0.3, 0.5, 0.85], [0.98, 0.88, 0.72], [0.85, 0.72, 0.5], "sand", [0.98, 0.88, 0.72], "cacti",
                    wall="kerb_red"),
    "dusk": theme([0.18, 0.16, 0.42], [0.98, 0.62, 0.45], [0.35, 0.3, 0.4], "grass_dark", [0.9, 0.6, 0.5], "trees",
                  light=0.7, light_color=[1.0, 0.75, 0.55]),
    "snow": theme([0.42, 0.6, 0.88], [0.9, 0.94, 0.98], [0.85, 0.9, 0.95], "snow", [0.9, 0.94, 0.98], "pines",
                  road=("road_ice", "road_ice_alt"), wall="kerb_red", ambient=[0.55, 0.6, 0.7]),
    "night": theme([0.02, 0.03, 0.1], [0.12, 0.16, 0.32], [0.05, 0.06, 0.12], "night_ground", [0.1, 0.13, 0.26],
                   "lamps", road=("road_dark", "road_dark_alt"), light=0.45, ambient=[0.22, 0.26, 0.42],
                   edge="lamp", fog_range=(50, 300), light_color=[0.7, 0.78, 1.0]),
    "canyon": theme([0.35, 0.55, 0.85], [0.96, 0.76, 0.58], [0.7, 0.4, 0.25], "canyon_ground", [0.95, 0.74, 0.56],
                    "mesas", wall="wall_dark", light_color=[1.0, 0.9, 0.78]),
    "beach": theme([0.15, 0.55, 0.95], [0.78, 0.93, 1.0], [0.3, 0.6, 0.8], "water", [0.78, 0.93, 1.0], "palms",
                   wall="kerb_red"),
    "neon": theme([0.06, 0.0, 0.16], [0.45, 0.08, 0.5], [0.05, 0.0, 0.1], "neon_ground", [0.3, 0.05, 0.38], "neon",
                  road=("road_dark", "road_dark_alt"), light=0.5, ambient=[0.35, 0.2, 0.45], edge="neon_cyan",
                  wall="neon_pink", fog_range=(50, 320), light_color=[0.9, 0.7, 1.0]),
}


def r(v):
    return [round(float(x), 4) for x in v]


def obj(name, components=None, position=None, rotation=None, scale=None, children=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if position is not None:
        o["position"] = r(position)
    if rotation is not None and any(abs(a) > 1e-6 for a in rotation):
        o["rotation"] = r([a % 360 for a in rotation])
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


class Segment:
    """One stretch of road between z0 and z1: its centre line, width, roll and walls."""

    def __init__(self, kind, z0, z1, x0, x1, y0, y1, width0, width1, walls, roll=0.0, bank=None):
        self.kind, self.z0, self.z1 = kind, z0, z1
        self.x0, self.x1, self.y0, self.y1 = x0, x1, y0, y1
        self.width0, self.width1 = width0, width1
        self.walls, self.roll, self.bank = walls, roll, bank

    def at(self, z):
        t = 0.0 if self.z1 == self.z0 else min(1.0, max(0.0, (z - self.z0) / (self.z1 - self.z0)))
        return (self.x0 + (self.x1 - self.x0) * t, self.y0 + (self.y1 - self.y0) * t,
                self.width0 + (self.width1 - self.width0) * t)


class Track:
    def __init__(self, recipe):
        self.recipe = recipe
        self.name = recipe["name"]
        self.theme = THEMES[recipe.get("theme", "meadow")]
        self.segments, self.pins = [], []
        self.lay_out(recipe["pieces"], recipe.get("width", 12))
        # The finish line stands on a flat stretch after the last piece.
        self.finish_z = self.z + 10
        self.add("finish", self.finish_z + RUN_OUT - self.z, 0, 0, 12, "both")

    # ---- the road's centre line ---------------------------------------------------------------

    def add(self, kind, length, dx, dy, width, walls, roll=0.0, bank=None):
        s = Segment(kind, self.z, self.z + length, self.x, self.x + dx, self.y, self.y + dy, self.width, width,
                    walls, roll, bank)
        self.segments.append(s)
        self.z, self.x, self.y, self.width = s.z1, s.x1, s.y1, width
        return s

    def lay_out(self, pieces, width):
        self.z, self.x, self.y, self.width = START, 0.0, 0.0, 12.0
        # The start grid: six racers side by side on a flat, walled straight.
        self.add("straight", 14 - START + 10, 0, 0, 12, "both")
        self.width, walls_setting = float(width), "both"
        for piece in pieces:
            w = piece.get("width", self.width)
            walls = walls_setting = piece.get("walls", walls_setting)
            if "straight" in piece:
                self.add("straight", piece["straight"], 0, 0, w, walls)
            elif "slope" in piece:
                self.add("slope", piece["slope"], 0, piece["rise"], w, walls)
            elif "shift" in piece:
                self.add("shift", piece["shift"], piece["dx"], 0, w, walls)
            elif "jump" in piece:
                self.add("ramp", 4, 0, 0, w, walls, bank={"power": piece.get("power", 7)})
                self.add("gap", piece["jump"], 0, piece.get("drop", 0), w, "none")
            elif "tilt" in piece:
                # Eased in and out by thirds, so the steps at the joints stay small near the centre.
                a, ease = piece.get("angle", 14), 5
                for share in (1 / 3, 2 / 3):
                    self.add("tilt", ease, 0, 0, w, "none", roll=a * share)
                self.add("tilt", piece["tilt"] - 4 * ease, 0, 0, w, "none", roll=a)
                for share in (2 / 3, 1 / 3):
                    self.add("tilt", ease, 0, 0, w, "none", roll=a * share)
            elif "bank" in piece:
                self.add("bank", piece["bank"], 0, 0, w, "none",
                         bank={"angle": piece.get("angle", 22), "side": piece.get("side", "both")})
            else:
                raise ValueError("%s: unknown piece %s" % (self.name, piece))

    def road_at(self, z):
        for s in self.segments:
            if s.z0 <= z <= s.z1:
                return s.at(z)
        s = self.segments[-1] if z > self.segments[-1].z1 else self.segments[0]
        return s.at(z)

    def segment_at(self, z):
        for s in self.segments:
            if s.z0 <= z < s.z1:
                return s
        return None

    # ---- road, walls, edges --------------------------------------------------------------------

    def slab(self, name, s, z0, z1, x_offset, width, material):
        """A box whose top face follows the segment from z0 to z1, `x_offset` beside its centre."""
        xa, ya, _ = s.at(z0)
        xb, yb, _ = s.at(z1)
        xa, xb = xa + x_offset, xb + x_offset
        dz, dy, dx = z1 - z0, yb - ya, xb - xa
        pitch = -math.degrees(math.atan2(dy, dz))
        yaw = math.degrees(math.atan2(dx, dz))
        length = math.sqrt(dz * dz + dy * dy + dx * dx)
        up = (0, math.cos(math.radians(pitch)), math.sin(math.radians(pitch)))
        centre = [(xa + xb) / 2, (ya + yb) / 2 - SLAB / 2 * up[1], (z0 + z1) / 2 - SLAB / 2 * up[2]]
        return obj(name, [mesh("Box", material), box_collider()], position=centre, rotation=[pitch, yaw, 0],
                   scale=[width, SLAB, length + 0.02])

    def pieces_of(self, s, tile=24.0):
        n = max(1, int(math.ceil((s.z1 - s.z0) / tile - 0.01)))
        return [(s.z0 + (s.z1 - s.z0) * i / n, s.z0 + (s.z1 - s.z0) * (i + 1) / n) for i in range(n)]

    def road(self):
        parts, count = [], 0
        for s in self.segments:
            if s.kind == "gap":
                continue
            for z0, z1 in self.pieces_of(s, 8.0 if s.kind == "shift" or s.width0 != s.width1 else 24.0):
                _, _, w = s.at((z0 + z1) / 2)
                material = self.theme["road"][count % 2]
                count += 1
                if s.kind == "tilt":
                    x, y, _ = s.at(z0)
                    parts.append(obj("Tilted", [mesh("Box", material), box_collider()],
                                     position=[x, y - SLAB / 2, (z0 + z1) / 2], rotation=[0, 0, s.roll],
                                     scale=[w, SLAB, z1 - z0 + 0.02]))
                    continue
                parts.append(self.slab("Slab", s, z0, z1, 0, w, material))
                if s.kind == "shift":
                    # A square under each joint fills the wedges between turned slabs.
                    x, y, _ = s.at(z1)
                    parts.append(obj("Joint", [mesh("Box", material), box_collider()], position=[x, y - SLAB / 2 - 0.01, z1],
                                     scale=[w, SLAB, 2.5]))
                if z1 - z0 > 6 and s.kind not in ("ramp",):
                    x, y, _ = s.at((z0 + z1) / 2)
                    parts.append(obj("Lane", [mesh("Box", "lane")], position=[x, y + 0.005, (z0 + z1) / 2],
                                     rotation=[-math.degrees(math.atan2(s.y1 - s.y0, s.z1 - s.z0)), 0, 0],
                                     scale=[0.18, 0.02, (z1 - z0) * 0.4]))
            if s.kind == "bank":
                parts += self.aprons(s)
            if s.kind == "ramp":
                parts += self.ramp(s)
        return obj("Road", children=parts)

    def aprons(self, s):
        """Rolled strips beside the road that rise outward: touching one tilts the push down."""
        out, a = [], s.bank["angle"]
        width = 3.0
        for side in (-1, 1):
            if s.bank["side"] not in ("both", "left" if side < 0 else "right"):
                continue
            x, y, w = s.at(s.z0)
            cx = x + side * (w / 2 + width / 2 * math.cos(math.radians(a)))
            cy = y + width / 2 * math.sin(math.radians(a)) - SLAB / 2
            out.append(obj("Apron", [mesh("Box", "kerb_red" if side < 0 else "kerb"), box_collider()],
                           position=[cx, cy, (s.z0 + s.z1) / 2], rotation=[0, 0, side * a],
                           scale=[width, SLAB, s.z1 - s.z0]))
        return out

    def ramp(self, s):
        """The kicker before a gap: a wedge to look at and a trigger that throws racers up."""
        x, y, w = s.at(s.z0)
        power = s.bank["power"]
        return [obj("Kicker", [mesh("Wedge", "jump")], position=[x, y + 0.3, (s.z0 + s.z1) / 2],
                    scale=[w, 0.6, s.z1 - s.z0]),
                obj("Jumper", [box_collider(trigger=True), {"Jumper": {"jumpPower": power}}],
                    position=[x, y + 1.5, s.z0 + 1.5], scale=[w + 1, 3, 3]),
                obj("GapStripe", [mesh("Box", "hazard_dark")], position=[x, y - 0.1, s.z1 - 0.4],
                    scale=[w, 0.22, 0.8])]

    def walls(self):
        out = []
        for s in self.segments:
            if s.walls == "none" or s.kind in ("gap", "tilt", "bank"):
                continue
            for z0, z1 in self.pieces_of(s, 8.0 if s.kind == "shift" or s.width0 != s.width1 else 30.0):
                _, _, w = s.at((z0 + z1) / 2)
                for side, name in ((-1, "WallLeft"), (1, "WallRight")):
                    if s.walls not in ("both", "left" if side < 0 else "right"):
                        continue
                    wall = self.slab(name, s, z0, z1, side * (w / 2 + 0.35), 0.7, self.theme["wall"])
                    wall["tag"] = "Wall"
                    wall["components"][1] = box_collider(trigger=True)
                    # Raise the slab into a wall: 1.2 high, its foot on the road.
                    wall["position"][1] = round(wall["position"][1] + SLAB / 2 + 0.6, 4)
                    wall["scale"][1] = 1.2
                    out.append(wall)
        return obj("Walls", children=out)

    def edges(self):
        """Open edges are marked with a low kerb strip (no collider) so a player sees the drop."""
        out = []
        for s in self.segments:
            if s.kind in ("gap", "tilt", "bank") or s.walls == "both":
                continue
            for z0, z1 in self.pieces_of(s, 8.0 if s.kind == "shift" or s.width0 != s.width1 else 24.0):
                _, _, w = s.at((z0 + z1) / 2)
                for side in (-1, 1):
                    if s.walls in ("left" if side < 0 else "right",):
                        continue
                    strip = self.slab("Edge", s, z0, z1, side * (w / 2 - 0.2), 0.4, self.theme["edge"])
                    strip["components"] = [strip["components"][0]]
                    strip["position"][1] = round(strip["position"][1] + SLAB / 2 + 0.01, 4)
                    strip["scale"][1] = 0.04
                    out.append(strip)
        return obj("Edges", children=out)

    def supports(self):
        """Pillars from the ground up to the road, so the raised road reads as a bridge."""
        out = []
        for s in self.segments:
            if s.kind == "gap":
                continue
            z = s.z0 + 6
            while z < s.z1 - 3:
                x, y, w = s.at(z)
                h = y - SLAB - GROUND_Y
                out.append(obj("Pillar", [mesh("Box", "rock")], position=[x, GROUND_Y + h / 2, z], scale=[w * 0.45, h, 2]))
                z += 36
        return obj("Supports", children=out)

    # ---- start, finish -------------------------------------------------------------------------

    def spawns(self):
        """Six racers side by side: five bots and, in the fourth place from the left, the player."""
        spawns, xs = [], [-4.75, -2.85, -0.95, 0.95, 2.85, 4.75]
        bots = [x for i, x in enumerate(xs) if i != 3]
        for i, x in enumerate(bots):
            spawns.append(obj("Bot%d" % i, [mesh("Box", "marker"), {"SpawnPoint": {}}], position=[x, 0.05, 3.0],
                              scale=[1.2, 0.1, 2.4]))
        # The player's racer is placed 3 behind its spawn point: in the row with the bots.
        spawns.append(obj("Player", [mesh("Box", "marker"), {"SpawnPoint": {}}], position=[xs[3], 0.05, 6.0],
                          scale=[1.2, 0.1, 2.4]))
        return obj("Spawns", children=spawns)

    def finish(self):
        """The finish line (the object tagged "Finish") and, beside it, its spots, camera points and arch."""
        f, width, half = self.finish_z, 12, 6
        thickness = 0.03
        spots = [obj("Spot%d" % i, position=[-half + 0.9 + i * (width - 1.8) / 7, 0.05, 22], rotation=[0, 180, 0])
                 for i in range(8)]
        cams = [obj("Cam0", position=[7, 5, -4], rotation=[15, 330, 0]),
                obj("Cam1", position=[9, 4, 12], rotation=[12, 300, 0]),
                obj("Cam2", position=[0, 3.6, 34], rotation=[10, 180, 0])]
        checks = []
        cells = 14
        for i in range(cells):
            for j in range(2):
                checks.append(obj("Check", [mesh("Box", "finish_dark" if (i + j) % 2 else "finish_light")],
                                  position=[-half - 1.3 + (i + 0.5) * (width + 2.6) / cells, 6.5 - j * 0.6, -0.2],
                                  scale=[(width + 2.6) / cells, 0.6, 0.1]))
        arch = [obj("PostLeft", [mesh("Cylinder", "finish_post")], position=[-half - 0.8, 3.5, 0], scale=[0.6, 7, 0.6]),
                obj("PostRight", [mesh("Cylinder", "finish_post")], position=[half + 0.8, 3.5, 0], scale=[0.6, 7, 0.6]),
                obj("Banner", [mesh("Box", "finish_banner")], position=[0, 6.2, 0], scale=[width + 2.6, 1.4, 0.3]),
                obj("Checks", children=checks)]
        # The line is a flat box; its trigger is given in the line's own (scaled) units and
        # reaches 8 units up, so a racer in the air still finishes.
        line = obj("Finish", [mesh("Box", "finish_light"),
                              box_collider(trigger=True, size=[1, 8 / thickness, 4], center=[0, 4 / thickness, 0]),
                              {"FinishGates": {"finishSpots": ["Track/FinishArea/Spots/" + s["name"] for s in spots],
                                               "cameraPoints": ["Track/FinishArea/CameraPoints/" + c["name"] for c in cams]}}],
                   tag="Finish", position=[0, self.road_at(f)[1] + 0.01, f], scale=[width, thickness, 1.2])
        area = obj("FinishArea", position=[0, self.road_at(f)[1], f],
                   children=[obj("Spots", children=spots), obj("CameraPoints", children=cams),
                             obj("Arch", children=arch)] + self.finish_props())
        return [line, area]

    def finish_props(self):
        """Confetti over the line, fired by a zone just before it when the player comes in first."""
        return [{"template": "Props/FinishConfetti", "name": "Confetti", "position": [0, 0, 1]},
                obj("CelebrationZone", [box_collider(trigger=True), {"FinishParticle": {"particles": "Track/FinishArea/Confetti"}}],
                    position=[0, 4, -3], scale=[14, 8, 2])]

    # ---- items ---------------------------------------------------------------------------------

    def items(self):
        out = []
        for item in self.recipe.get("items", []):
            z = item["at"]
            x, y, w = self.road_at(z)
            x += item.get("x", 0)
            if "booster" in item:
                out += self.booster(item, x, y, z, w)
            elif "collectables" in item:
                n, gap = item["collectables"], item.get("spacing", 5)
                for i in range(n):
                    cx, cy, _ = self.road_at(z + i * gap)
                    out.append({"template": "Pickups/Collectable",
                                "position": r([cx + item.get("x", 0), cy, z + i * gap])})
            elif "hazard" in item:
                out.append(self.hazard(item, x, y, z))
            else:
                raise ValueError("%s: unknown item %s" % (self.name, item))
        return obj("Items", children=out)

    def hazard(self, item, x, y, z):
        """A hazard template placed on the road: its moving limits are world values, so they are
        given here from the road's height and centre at that spot."""
        kind, centre = item["hazard"], self.road_at(z)[0]
        self.count = getattr(self, "count", 0) + 1
        # Names apart: references into a placed template go through its root's name.
        placed = {"template": "Hazards/" + kind, "name": "%s%d" % (kind, self.count), "position": r([x, y, z])}
        fields = {}
        if kind == "Grinder":
            placed["position"] = r([centre, y, z])
            fields = {"Grinder": {"interval": item.get("interval", 2)}}
        elif kind == "WallGate":
            # Narrowed to two thirds, the gate leaves a gap by each side wall: two lanes keep to
            # the gaps, the others go through the gate and need it open.
            placed["position"] = r([centre, y, z])
            placed["scale"] = [GATE_SCALE, 1, 1]
            fields = {"MovingWall": {"moveDown": round(y, 4), "moveUp": round(y + 3.4, 4), "moveDuration": item.get("time", 1.1)}}
            reach = 6 * GATE_SCALE
            self.corridors(item, z - 8, z + 2, centre - reach, centre + reach)
        elif kind == "SidewaysBlock":
            left, right = (centre + d for d in item.get("sweep", (-4.2, 4.2)))
            start_right = item.get("start") == "right"
            placed["position"] = r([right if start_right else left, y, z])
            self.corridors(item, z - 6, z + 3, left - 1.6, right + 1.6)
            fields = {"MovingSideways": {"maxMoveLeft": round(left, 4), "maxMoveRight": round(right, 4),
                                         "moveTime": item.get("time", 1.4), "startLeft": not start_right,
                                         "startRight": start_right}}
        elif kind == "VerticalBlock":
            placed["position"] = r([x, y + 3.2, z])
            self.corridors(item, z - 6, z + 3, x - 2, x + 2)
            fields = {"MovingVertically": {"moveTime": item.get("time", 0.9)}}
        elif kind == "Spinner":
            # The bar sweeps 4.5 around the hub.
            self.corridors(item, z - 6, z + 6, x - 4.8, x + 4.8)
            fields = {"Rotating": {"rotationTime": item.get("time", 3),
                                   "rotateTo": [0, -360 if item.get("reverse") else 360, 0]}}
        else:
            raise ValueError("%s: unknown hazard %s" % (self.name, kind))
        placed["set"] = fields
        return placed

    def corridors(self, item, z0, z1, a, b):
        """Pins the lanes around a hazard that blocks x from a to b: "risky" lanes (default 1)
        go through the blocked stretch and meet the hazard when its timing is wrong, the others
        keep to the free corridors beside it."""
        centre, _, w = self.road_at(z0)
        # "clear" keeps the free lanes further from the walls and from the hazard: a hand that
        # wanders a little off its line still passes.
        clear = item.get("clear", 0)
        low, high = centre - w / 2 + 1.1 + clear, centre + w / 2 - 1.1 - clear
        free = [(low, a - 0.85 - clear), (b + 0.85 + clear, high)]
        free = [(u, v) for u, v in free if v >= u]
        risky = item.get("risky", 1)
        offsets = []
        for n in range(len(LANES)):
            if n >= len(LANES) - risky or not free:
                offsets.append((a + b) / 2 + (n - 3) * 0.8 - centre)
                continue
            u, v = free[n % len(free)]
            share = (n // len(free)) / max(1, (len(LANES) - risky - 1) // len(free))
            offsets.append(u + (v - u) * (0.5 if u == v else min(1.0, share)) - centre)
        self.pins.append((z0, z1, offsets))

    def booster(self, item, x, y, z, w):
        kind = item["booster"]
        size = item.get("width", 3.0)
        if kind == "pad":
            booster = {"instantBoost": True, "boostSpeed": item.get("speed", 8), "boostDuration": item.get("duration", 1.5)}
            length = 3.0
        else:
            booster = {"permanentBoostStrength": item.get("strength", 0.12)}
            length = item.get("length", 14.0)
        pad = obj("Booster", [mesh("Box", "boost"), box_collider(trigger=True, size=[1, 40, 1], center=[0, 20, 0]),
                              {"Booster": booster}], tag="Boost", position=[x, y + 0.03, z + length / 2],
                  scale=[size, 0.05, length])
        arrows = [obj("Arrow", [mesh("Wedge", "lane")], position=[x, y + 0.09, z + length / 2 + (i - 0.5) * length * 0.4],
                      scale=[size * 0.5, 0.06, length * 0.25]) for i in range(2 if kind == "pad" else 3)]
        return [pad] + arrows

    # ---- scenery -------------------------------------------------------------------------------

    def scenery(self):
        kind = self.theme["scenery"]
        items = [obj("Ground", [mesh("Box", self.theme["ground"])], position=[0, GROUND_Y - 0.5, self.finish_z / 2],
                     scale=[420, 1, self.finish_z + 700])]
        if kind == "palms":  # sand banks along the water
            for side in (-1, 1):
                items.append(obj("Beach", [mesh("Box", "sand")], position=[side * 34, GROUND_Y + 0.1, self.finish_z / 2],
                                 scale=[30, 1, self.finish_z + 200]))
        i, z = 0, START + 8
        spacing = {"lamps": 20, "neon": 24}.get(kind, 26)
        while z < self.finish_z + 60:
            x0, y0, w = self.road_at(z)
            for side in (-1, 1):
                x = x0 + side * (w / 2 + 6 + (i * 37 % 9))
                items += self.prop(kind, i, x, z + (i * 11 % 7), side, x0, y0, w)
                i += 1
            z += spacing
        return obj("Scenery", children=items)

    def prop(self, kind, i, x, z, side, x0, y0, w):
        h = 8 + (i * 13 % 5)
        g = GROUND_Y
        if kind == "trees":
            return [obj("Trunk", [mesh("Cylinder", "tree_trunk")], position=[x, g + h / 2, z], scale=[0.9, h, 0.9]),
                    obj("Crown", [mesh("Sphere", "tree_leaves")], position=[x, g + h + 1.8, z], scale=[4.6, 4.2, 4.6])]
        if kind == "pines":
            return [obj("Trunk", [mesh("Cylinder", "tree_trunk")], position=[x, g + 1.5, z], scale=[0.8, 3, 0.8]),
                    obj("Pine", [mesh("Cone", "pine")], position=[x, g + 3 + h / 2, z], scale=[4.5, h, 4.5]),
                    obj("SnowCap", [mesh("Cone", "snow")], position=[x, g + 3 + h * 0.86, z], scale=[1.8, h * 0.28, 1.8])]
        if kind == "cacti":
            if i % 3 == 0:
                return [obj("Rock", [mesh("Sphere", "rock")], position=[x, g + 1, z], scale=[5, 3.5, 4])]
            return [obj("Cactus", [mesh("Capsule", "cactus")], position=[x, g + h / 2, z], scale=[1.4, h, 1.4]),
                    obj("Arm", [mesh("Capsule", "cactus")], position=[x + 1.2 * side, g + h * 0.6, z], scale=[0.9, h * 0.4, 0.9])]
        if kind == "mesas":
            if i % 2:
                return [obj("Mesa", [mesh("Box", "canyon_rock")], position=[x + side * 8, g + h, z], scale=[10, h * 2 + 6, 14],
                            rotation=[0, i * 23 % 40, 0])]
            return [obj("Boulder", [mesh("Sphere", "canyon_rock")], position=[x, g + 1.2, z], scale=[4, 3, 3.5])]
        if kind == "palms":
            lean = 8 * side
            return [obj("Trunk", [mesh("Cylinder", "tree_trunk")], position=[x, g + h / 2, z], rotation=[0, 0, lean],
                        scale=[0.7, h, 0.7]),
                    obj("Fronds", [mesh("Sphere", "palm")], position=[x - math.sin(math.radians(lean)) * h / 2, g + h + 0.5, z],
                        scale=[5.5, 1.6, 5.5])]
        if kind == "lamps":
            post_x = x0 + side * (w / 2 + 1.6)
            return [obj("Post", [mesh("Cylinder", "finish_post")], position=[post_x, y0 + 2.5 - SLAB, z], scale=[0.25, 5, 0.25]),
                    obj("Lamp", [mesh("Sphere", "lamp")], position=[post_x - side * 0.6, y0 + 5.1 - SLAB, z], scale=[0.9, 0.5, 0.9])] + \
                ([obj("Tower", [mesh("Box", "night_tower")], position=[x + side * 12, g + h * 1.5, z], scale=[8, h * 3, 8])]
                 if i % 4 < 2 else [])
        if kind == "neon":
            colour = "neon_pink" if i % 2 else "neon_cyan"
            return [obj("Pylon", [mesh("Box", colour)], position=[x, g + h, z], scale=[0.6, h * 2, 0.6]),
                    obj("Ring", [mesh("Cylinder", colour)], position=[x, g + h * 2 + 0.3, z], scale=[3, 0.3, 3])]
        raise ValueError("unknown scenery " + kind)

    # ---- guides --------------------------------------------------------------------------------

    def guides(self):
        """One polyline per lane for the recording drive: the road's centre plus the lane's share of
        the half width, pinned where the recipe says, from the start grid past the finish."""
        pins = self.recipe.get("lanes", []) + self.pins
        lanes = []
        for n, share in enumerate(LANES):
            points, z = [], 4.0
            while z <= self.finish_z + 20:
                x, y, w = self.road_at(z)
                lane = share * (w / 2 - 1.2)
                for z0, z1, offsets in pins:
                    # Eased in over the 24 units before a pinned stretch and out over 12 after.
                    weight = max(0.0, (z - (z0 - 24)) / 24) if z < z0 else 1 - (z - z1) / 12
                    weight = min(1.0, max(0.0, weight))
                    lane += (offsets[n] - lane) * weight
                points.append(r([x + lane, y, z]))
                z += 4
            lanes.append(points)
        return lanes

    def build(self, paths):
        t = self.theme
        env = {"skyTopColor": t["sky"], "skyHorizonColor": t["horizon"], "skyGroundColor": t["below"],
               "fogColor": t["fog"], "fogStart": t["fog_range"][0], "fogEnd": t["fog_range"][1]}
        if t["light"] != 1.0:
            env["lightIntensity"] = 0.75 * t["light"]
        if t["ambient"]:
            env["ambientColor"] = t["ambient"]
        if t["light_color"]:
            env["lightColor"] = t["light_color"]
        level = {"Level": {"botSpawnPoints": ["Track/Spawns/Bot%d" % i for i in range(5)], "playerSpawnPoint": "Track/Spawns/Player"}}
        root = obj("Track", [level, {"LevelPaths": {"levelPaths": paths}}, {"Environment": env}],
                   children=[self.road(), self.walls(), self.edges(), self.supports(), self.spawns(),
                             *self.finish(), self.items(), self.scenery()])
        return {"objects": [root]}


def kept_paths(path):
    """The recorded paths of an existing template, so expanding a recipe again keeps them."""
    try:
        with open(path) as f:
            root = json.load(f)["objects"][0]
        for component in root.get("components", []):
            if "LevelPaths" in component:
                return component["LevelPaths"].get("levelPaths") or []
    except (OSError, ValueError, KeyError, IndexError):
        pass
    return []


def main(argv):
    recipes = argv or sorted(os.path.join(RECIPES, n) for n in os.listdir(RECIPES) if n.endswith(".json"))
    os.makedirs(GUIDES, exist_ok=True)
    for file in recipes:
        with open(file) as f:
            recipe = json.load(f)
        track = Track(recipe)
        out = os.path.join(OUT, track.name + ".json")
        paths = kept_paths(out)
        with open(out, "w") as f:
            json.dump(track.build(paths), f, indent=1)
        guide = os.path.join(GUIDES, track.name + ".json")
        lanes = track.guides()
        # Beside the lanes, the road's centre and half width at each of their points: how far a
        # recording drive may be nudged sideways.
        road = [[round(x, 3), round(w / 2, 3)] for x, _, w in (track.road_at(p[2]) for p in lanes[0])]
        with open(guide, "w") as f:
            f.write('{"track": "Levels/World1/%s", "finish_z": %s,\n"road": %s,\n"lanes": [\n' % (
                track.name, round(track.finish_z, 2), json.dumps(road, separators=(",", ":"))))
            f.write(",\n".join(json.dumps(lane, separators=(",", ":")) for lane in lanes))
            f.write("\n]}\n")
        note = "" if paths else " (no recorded paths yet: run tools/record-paths)"
        print("wrote", os.path.relpath(out, ROOT), "and its guides%s" % note)


if __name__ == "__main__":
    main(sys.argv[1:])
