#!/usr/bin/env python3
"""Draws the interface's atlas: panels, rings and flat icons in cells of 128 pixels, white
where the interface tints them, two-tone where they keep their own colours (the coin).

Writes data/resources/textures/GuiAtlas.png and data/resources/GuiAtlas.json (each sprite's
rectangle in pixels from the top left, and the border that panels keep when stretched).
Run from the repository root:
    python3 tools/make_gui_atlas.py
"""
import json
import math
import os
import struct
import zlib

CELL = 128
COLUMNS = 4
SIZE = CELL * COLUMNS
SAMPLES = 3  # per axis, for smooth edges


def rounded_box(px, py, half, radius):
    qx, qy = abs(px) - half + radius, abs(py) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def polygon(points):
    def inside(px, py):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def star(points, outer, inner, turn=-math.pi / 2):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + k * math.pi / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


WHITE = (255, 255, 255)


# Each shape maps a point of its cell (-1..1, y down) to a colour with coverage, or None.
def panel(x, y):
    return WHITE if rounded_box(x, y, 0.97, 0.42) <= 0 else None


def panel_ring(x, y):
    d = rounded_box(x, y, 0.97, 0.42)
    return WHITE if -0.12 <= d <= 0 else None


def shadow(x, y):
    d = rounded_box(x, y, 0.8, 0.42)
    if d > 0.18:
        return None
    a = 1.0 if d <= -0.1 else (0.18 - d) / 0.28
    return (0, 0, 0, a * a * 0.55)


def circle(x, y):
    return WHITE if math.hypot(x, y) <= 0.96 else None


def ring(x, y):
    return WHITE if 0.78 <= math.hypot(x, y) <= 0.96 else None


COIN_EDGE = polygon([(0.92 * math.cos(a), 0.92 * math.sin(a)) for a in [math.pi / 8 + k * math.pi / 4 for k in range(8)]])
COIN_FACE = polygon([(0.64 * math.cos(a), 0.64 * math.sin(a)) for a in [math.pi / 8 + k * math.pi / 4 for k in range(8)]])


def coin(x, y):
    if not COIN_EDGE(x, y):
        return None
    if COIN_FACE(x, y):
        # The face in two facets, lit from the upper left.
        return (255, 214, 64) if x + y < 0 else (246, 184, 40)
    return (250, 196, 52) if x + y < 0 else (214, 140, 30)


STAR = polygon(star(5, 0.95, 0.42))


def star_icon(x, y):
    return WHITE if STAR(x, y + 0.06) else None


def drop(x, y):
    # A fuel drop: a circle below, a point above.
    if math.hypot(x, y - 0.28) <= 0.6:
        return WHITE
    if y < 0.28 and abs(x) <= (y + 0.95) * 0.6 / 1.23 and y > -0.95:
        return WHITE
    return None


PLAY = polygon([(-0.5, -0.72), (0.78, 0.0), (-0.5, 0.72)])


def play(x, y):
    return WHITE if PLAY(x, y) else None


def chevron(x, y):
    d = min(segment_distance(x, y, -0.3, -0.62, 0.32, 0.0), segment_distance(x, y, 0.32, 0.0, -0.3, 0.62))
    return WHITE if d <= 0.16 else None


def cross(x, y):
    d = min(segment_distance(x, y, -0.56, -0.56, 0.56, 0.56), segment_distance(x, y, -0.56, 0.56, 0.56, -0.56))
    return WHITE if d <= 0.15 else None


def check(x, y):
    d = min(segment_distance(x, y, -0.62, 0.02, -0.18, 0.46), segment_distance(x, y, -0.18, 0.46, 0.66, -0.44))
    return WHITE if d <= 0.15 else None


PIN = polygon([(-0.52, -0.08), (0.52, -0.08), (0.0, 0.95)])


def marker(x, y):
    # A map pin pointing down, with a hole.
    body = math.hypot(x, y + 0.3) <= 0.6 or PIN(x, y)
    if body and math.hypot(x, y + 0.3) > 0.24:
        return WHITE
    return None


def camera(x, y):
    if rounded_box(x, y - 0.1, 0.8, 0.2) <= 0 and abs(y - 0.1) <= 0.55:
        if math.hypot(x, y - 0.12) <= 0.36 and math.hypot(x, y - 0.12) > 0.22:
            return None
        return WHITE
    if -0.3 <= x <= 0.3 and -0.66 <= y <= -0.4:
        return WHITE
    return None


def pause(x, y):
    return WHITE if 0.2 <= abs(x) <= 0.5 and abs(y) <= 0.7 else None


def gear(x, y):
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    tooth = 0.82 if math.cos(a * 8) > 0.3 else 0.64
    return WHITE if 0.28 < r <= tooth else None


def sound(x, y):
    box = -0.75 <= x <= -0.35 and abs(y) <= 0.28
    cone = polygon([(-0.4, -0.28), (0.05, -0.66), (0.05, 0.66), (-0.4, 0.28)])(x, y)
    r = math.hypot(x - 0.05, y)
    wave = x > 0.1 and abs(math.atan2(y, x - 0.05)) < 0.8 and (0.34 <= r <= 0.46 or 0.62 <= r <= 0.74)
    return WHITE if box or cone or wave else None


SPRITES = [
    ("Panel", panel, 44), ("PanelRing", panel_ring, 44), ("Shadow", shadow, 52), ("Circle", circle, 0),
    ("Ring", ring, 0), ("Coin", coin, 0), ("Star", star_icon, 0), ("Fuel", drop, 0),
    ("Play", play, 0), ("Arrow", chevron, 0), ("Close", cross, 0), ("Check", check, 0),
    ("Marker", marker, 0), ("Camera", camera, 0), ("Pause", pause, 0), ("Sound", sound, 0),
]


def draw():
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    meta = {}
    for index, (name, shape, border) in enumerate(SPRITES):
        cx, cy = (index % COLUMNS) * CELL, (index // COLUMNS) * CELL
        for py in range(CELL):
            for px in range(CELL):
                r = g = b = a = 0.0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = ((px + (sx + 0.5) / SAMPLES) / CELL) * 2.0 - 1.0
                        y = ((py + (sy + 0.5) / SAMPLES) / CELL) * 2.0 - 1.0
                        c = shape(x * 1.02, y * 1.02)
                        if c is None:
                            continue
                        alpha = c[3] if len(c) == 4 else 1.0
                        r += c[0] * alpha
                        g += c[1] * alpha
                        b += c[2] * alpha
                        a += alpha
                n = SAMPLES * SAMPLES
                if a > 0:
                    pixels[cy + py][cx + px] = (round(r / a), round(g / a), round(b / a), round(255 * a / n))
        meta[name] = {"Rect": [cx + 1, cy + 1, CELL - 2, CELL - 2], "Border": border}
    return pixels, meta


def png(rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    pixels, meta = draw()
    with open(os.path.join(top, "data", "resources", "textures", "GuiAtlas.png"), "wb") as f:
        f.write(png(pixels))
    atlas = {"Texture": "GuiAtlas", "Width": SIZE, "Height": SIZE,
             "Sprites": [{"Name": name, "Rect": meta[name]["Rect"], "Border": meta[name]["Border"]} for name, _, _ in SPRITES]}
    with open(os.path.join(top, "data", "resources", "GuiAtlas.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
