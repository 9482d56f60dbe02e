#!/usr/bin/env python3
"""Writes the world looks' palettes, sky gradients and light ramps to data/resources/textures/
as small PNG files, and the scenes and sky materials of the worlds other than the default.

  FrontPalette  64x64: the terrain's colours. Without UVs the terrain shader picks
                u by height (0 at the floor, 0.9 at 20 units) and v by steepness (0 flat,
                1 a wall); the last columns hold the distant mountains, which read the
                palette at the offset (501/512, 293/512).
  SkyGradient   4x64: the sky from the horizon (bottom) up; the fog takes its low part.
  RampGame      64x4: toon light steps for the game plane, by N.L from -1 (left) to 1.
  RampBack      64x4: softer steps for the distant mountains.
  Ramp_Self     64x4: for objects lit by their own ramp.
  RampMilestone 64x4: for milestone scenes.

The script always writes the same bytes.
"""
import json
import math
import os
import struct
import zlib

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "resources", "textures"))


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y = 0 the bottom row."""
    rows = []
    for row in range(height):
        y = height - 1 - row  # PNG rows run top down
        line = bytearray([0])
        for x in range(width):
            line.extend(pixel(x, y))
        rows.append(bytes(line))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def hexcolor(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def bands(stops, t):
    """Piecewise-constant colour: stops = [(upTo, colour), ...]."""
    for up_to, colour in stops:
        if t <= up_to:
            return colour
    return stops[-1][1]


# By height: sand and dry grass at the floor, meadows, forest, rock, snow on the peaks.
FLAT = [(0.06, hexcolor("#d8c48e")), (0.16, hexcolor("#9cc35a")), (0.30, hexcolor("#6aa84f")),
        (0.46, hexcolor("#3f8a45")), (0.62, hexcolor("#2f6b3c")), (0.74, hexcolor("#8c8273")),
        (0.84, hexcolor("#a39a8c")), (1.00, hexcolor("#f1f3f6"))]
STEEP = [(0.06, hexcolor("#b59a6a")), (0.30, hexcolor("#8d7656")), (0.62, hexcolor("#6e5e4d")),
         (0.84, hexcolor("#5b5148")), (1.00, hexcolor("#c9ced6"))]
FAR_LIGHT, FAR_DARK = hexcolor("#9fb2cf"), hexcolor("#6d80a3")


def palette(x, y):
    u, v = (x + 0.5) / 64.0, (y + 0.5) / 64.0
    if x >= 61:  # the distant mountains
        return lerp(FAR_LIGHT, FAR_DARK, min(1.0, max(0.0, (v - 0.55) / 0.45))) + (255,)
    height = min(1.0, u / 0.9)
    flat, steep = bands(FLAT, height), bands(STEEP, height)
    # Slopes up to about 35 degrees keep their ground colour.
    t = min(1.0, max(0.0, (v - 0.25) / 0.35))
    return lerp(flat, steep, t) + (255,)


def sky(x, y):
    t = (y + 0.5) / 64.0
    horizon, middle, top = hexcolor("#dbe9f2"), hexcolor("#8fc0e6"), hexcolor("#3f7fc4")
    colour = lerp(horizon, middle, t / 0.35) if t < 0.35 else lerp(middle, top, (t - 0.35) / 0.65)
    return colour + (255,)


def ramp(steps):
    def pixel(x, y):
        t = (x + 0.5) / 64.0
        level = bands(steps, t)
        return (level, level, level, 255)
    return pixel


def puff(x, y):
    # A white disc, solid in its middle and soft at its rim: one particle of flame or smoke.
    r = math.hypot((x + 0.5) / 16.0 - 1.0, (y + 0.5) / 16.0 - 1.0)
    t = min(1.0, max(0.0, (1.0 - r) / 0.45))
    return (255, 255, 255, round(255 * t * t * (3 - 2 * t)))


# The other world looks: (flat bands, steep bands, far light, far dark, sky horizon, middle, top,
# game ramp steps). Each world scene names its own textures, "<Texture>_<World>".
LOOKS = {
    "DesertWorld": (
        [(0.10, "#f0d9a0"), (0.30, "#e4bf7a"), (0.50, "#d79f5c"), (0.70, "#c27d47"), (1.00, "#f3e3c0")],
        [(0.30, "#b7704a"), (0.62, "#9a5a3c"), (1.00, "#d9b48a")],
        "#e6b98c", "#b98462", "#fbe6c4", "#f4b87a", "#d0704a", [(0.45, 110), (0.7, 190), (1.0, 255)]),
    "SnowWorld": (
        [(0.10, "#f7fbff"), (0.30, "#e3eef8"), (0.50, "#cfe0f0"), (0.70, "#b7cde4"), (1.00, "#ffffff")],
        [(0.30, "#8ea5bd"), (0.62, "#74899f"), (1.00, "#d5e2ef")],
        "#c7d8ea", "#93a9c4", "#f4f8fc", "#c4daef", "#7fa4cf", [(0.4, 150), (0.7, 210), (1.0, 255)]),
    "NightWorld": (
        [(0.10, "#4b5a7a"), (0.30, "#3b4a6c"), (0.50, "#2f3c5c"), (0.70, "#27304c"), (1.00, "#8792b4")],
        [(0.30, "#2a2f45"), (0.62, "#222638"), (1.00, "#5c6484")],
        "#3d4770", "#232a4a", "#33406e", "#1d2550", "#0a0f2a", [(0.5, 70), (0.75, 130), (1.0, 200)]),
    "AutumnWorld": (
        [(0.08, "#d9b36c"), (0.22, "#e08a3c"), (0.40, "#c8612c"), (0.60, "#9c3f24"), (0.80, "#7c6a58"), (1.00, "#efe2cf")],
        [(0.30, "#8a5a3a"), (0.62, "#6e4a34"), (1.00, "#b9a48c")],
        "#c99a86", "#8e6a66", "#fde8c8", "#f3b88a", "#c7706a", [(0.45, 100), (0.65, 165), (1.0, 250)]),
    "LagoonWorld": (
        [(0.08, "#f2e6b8"), (0.20, "#5fd0b8"), (0.40, "#2fae9c"), (0.60, "#1e8a84"), (0.80, "#5a8a7a"), (1.00, "#e8f6f0")],
        [(0.30, "#3f7f74"), (0.62, "#2e6660"), (1.00, "#a8d4c8")],
        "#7fc8d0", "#4a90a8", "#e4fbf8", "#8fe0e6", "#2a9ad0", [(0.45, 100), (0.7, 185), (1.0, 255)]),
}


def look_palette(flat, steep, far_light, far_dark):
    flat = [(t, hexcolor(c)) for t, c in flat]
    steep = [(t, hexcolor(c)) for t, c in steep]
    light, dark = hexcolor(far_light), hexcolor(far_dark)

    def pixel(x, y):
        u, v = (x + 0.5) / 64.0, (y + 0.5) / 64.0
        if x >= 61:
            return lerp(light, dark, min(1.0, max(0.0, (v - 0.55) / 0.45))) + (255,)
        height = min(1.0, u / 0.9)
        t = min(1.0, max(0.0, (v - 0.25) / 0.35))
        return lerp(bands(flat, height), bands(steep, height), t) + (255,)
    return pixel


def look_sky(horizon, middle, top):
    horizon, middle, top = hexcolor(horizon), hexcolor(middle), hexcolor(top)

    def pixel(x, y):
        t = (y + 0.5) / 64.0
        colour = lerp(horizon, middle, t / 0.35) if t < 0.35 else lerp(middle, top, (t - 0.35) / 0.65)
        return colour + (255,)
    return pixel


# What grows in each world: (plant template, small plant template, ambient clip).
DRESS = {
    "DesertWorld": ("Rock", "Rock", "wind"),
    "SnowWorld": ("DefaultPlant", "Rock", "wind"),
    "NightWorld": ("DefaultPlant", "DefaultSmallPlant", "wind"),
    "AutumnWorld": ("DefaultPlant", "DefaultSmallPlant", "wind"),
    "LagoonWorld": ("DefaultSmallPlant", "DefaultSmallPlant", "wind"),
}
DATA = os.path.normpath(os.path.join(OUT, "..", ".."))


def world_scene(world):
    """The world scene: its look on the first root, its sky behind everything, its ambience."""
    plant, small, clip = DRESS[world]
    return {"objects": [
        {"name": world, "components": [{
            "type": "WorldCustomizer", "FrontPalette": f"FrontPalette_{world}", "SkyGradient": f"SkyGradient_{world}",
            "RampGame": f"RampGame_{world}", "RampBack": "RampBack", "RampSelf": "Ramp_Self",
            "RampMilestone": "RampMilestone", "PlantAngleFactor": 1,
            "Plant": {"template": plant}, "SmallPlant": {"template": small}}]},
        {"name": "Sky", "components": [{"type": "FollowMainCamera", "FollowX": True, "FollowY": True}],
         "children": [{"name": "Backdrop", "position": [0, 0, 1500], "scale": [6000, 2600, 1],
                       "components": [{"type": "quor.MeshRenderer", "Mesh": "Box", "Material": f"Sky_{world}"}]}]},
        {"name": "Ambient", "components": [
            {"type": "quor.AudioSource", "Clip": clip, "Output": "MainMixer/Ambient", "Loop": True, "Volume": 0.5},
            {"type": "AmbientOnPlatform"}]},
    ]}


def write_json(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for world in LOOKS:
        write_json(os.path.join(DATA, "scenes", f"{world}.json"), world_scene(world))
        write_json(os.path.join(DATA, "resources", "materials", f"Sky_{world}.json"),
                   {"shader": "Unlit/Tint", "properties": {"_TintColor": [0.5, 0.5, 0.5, 0.5],
                                                          "_MainTex": f"SkyGradient_{world}"}})
    for world, (flat, steep, far_light, far_dark, horizon, middle, top, steps) in LOOKS.items():
        png(os.path.join(OUT, f"FrontPalette_{world}.png"), 64, 64, look_palette(flat, steep, far_light, far_dark))
        png(os.path.join(OUT, f"SkyGradient_{world}.png"), 4, 64, look_sky(horizon, middle, top))
        png(os.path.join(OUT, f"RampGame_{world}.png"), 64, 4, ramp(steps))
    png(os.path.join(OUT, "FrontPalette.png"), 64, 64, palette)
    png(os.path.join(OUT, "SkyGradient.png"), 4, 64, sky)
    png(os.path.join(OUT, "RampGame.png"), 64, 4, ramp([(0.45, 92), (0.62, 150), (0.8, 210), (1.0, 255)]))
    png(os.path.join(OUT, "RampBack.png"), 64, 4, ramp([(0.4, 150), (0.7, 200), (1.0, 235)]))
    png(os.path.join(OUT, "Ramp_Self.png"), 64, 4, ramp([(0.5, 170), (1.0, 255)]))
    png(os.path.join(OUT, "Puff.png"), 32, 32, puff)
    png(os.path.join(OUT, "RampMilestone.png"), 64, 4, ramp([(0.35, 110), (0.6, 170), (1.0, 245)]))


if __name__ == "__main__":
    main()
