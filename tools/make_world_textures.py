#!/usr/bin/env python3
"""Writes the default world look's palette, sky gradient and light ramps to
data/resources/textures/ as small PNG files.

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


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "FrontPalette.png"), 64, 64, palette)
    png(os.path.join(OUT, "SkyGradient.png"), 4, 64, sky)
    png(os.path.join(OUT, "RampGame.png"), 64, 4, ramp([(0.45, 92), (0.62, 150), (0.8, 210), (1.0, 255)]))
    png(os.path.join(OUT, "RampBack.png"), 64, 4, ramp([(0.4, 150), (0.7, 200), (1.0, 235)]))
    png(os.path.join(OUT, "Ramp_Self.png"), 64, 4, ramp([(0.5, 170), (1.0, 255)]))
    png(os.path.join(OUT, "Puff.png"), 32, 32, puff)
    png(os.path.join(OUT, "RampMilestone.png"), 64, 4, ramp([(0.35, 110), (0.6, 170), (1.0, 245)]))


if __name__ == "__main__":
    main()
