#!/usr/bin/env python3
"""Draws the icons of the platform menu and the exit prompt into their own atlas, in the
style and cells of the interface atlas (white shapes the interface tints).

Writes data/resources/textures/MenuIcons.png and data/resources/MenuIcons.json.
Run from the repository root:
    python3 tools/make_menu_icons.py
"""
import json
import math
import os
import struct
import zlib

from make_gui_atlas import CELL, SAMPLES, WHITE, polygon, rounded_box, segment_distance, sound

COLUMNS = 4


def menu(x, y):
    return WHITE if abs(x) <= 0.62 and any(abs(y - row) <= 0.1 for row in (-0.42, 0.0, 0.42)) else None


def person_at(x, y, cx, scale):
    px, py = (x - cx) / scale, y / scale
    head = math.hypot(px, py + 0.38) <= 0.3
    body = 0.08 <= py <= 0.72 and rounded_box(px, py - 0.58, 0.6, 0.4) <= 0
    return head or body


def person(x, y):
    return WHITE if person_at(x, y, 0.0, 1.0) else None


def friends(x, y):
    if person_at(x, y, 0.3, 0.8):
        return WHITE
    # The second friend stands behind, with a gap around the first.
    if person_at(x, y, -0.3, 0.8) and not person_at(x, y, 0.3, 0.92):
        return WHITE
    return None


def ticket(x, y):
    if abs(x) > 0.82 or abs(y) > 0.5 or rounded_box(x, y * 1.64, 0.82, 0.12) > 0:
        return None
    if math.hypot(abs(x) - 0.82, y) <= 0.2:
        return None
    # A perforation across, at a third of the length.
    if abs(x - 0.3) <= 0.05 and (y * 10) % 2 < 1.0:
        return None
    return WHITE


def flag(x, y):
    pole = -0.62 <= x <= -0.48 and -0.8 <= y <= 0.8
    cloth = polygon([(-0.48, -0.78), (0.72, -0.5), (-0.48, -0.1)])(x, y)
    foot = rounded_box((x + 0.55) / 1.0, (y - 0.8) * 3.0, 0.4, 0.15) <= 0 and abs(y - 0.8) <= 0.1
    return WHITE if pole or cloth or foot else None


def trophy(x, y):
    cup = -0.72 <= y <= 0.05 and abs(x) <= 0.5 * (1.0 - max(0.0, y + 0.2) ** 2 * 0.9)
    handle = abs(math.hypot(abs(x) - 0.5, y + 0.38) - 0.2) <= 0.07 and abs(x) >= 0.5
    stem = abs(x) <= 0.1 and 0.05 <= y <= 0.5
    base = abs(x) <= 0.42 and 0.5 <= y <= 0.72
    return WHITE if cup or handle or stem or base else None


def podium(x, y):
    blocks = (abs(x) <= 0.27 and -0.5 <= y <= 0.72) or (-0.85 <= x <= -0.31 and -0.1 <= y <= 0.72) or \
             (0.31 <= x <= 0.85 and 0.2 <= y <= 0.72)
    return WHITE if blocks else None


def shield(x, y):
    if y < -0.8 or y > 0.85:
        return None
    half = 0.7 if y <= 0.0 else 0.7 * math.sqrt(max(0.0, 1.0 - (y / 0.85) ** 2))
    if abs(x) > half:
        return None
    tick = min(segment_distance(x, y, -0.32, 0.0, -0.06, 0.26), segment_distance(x, y, -0.06, 0.26, 0.36, -0.24))
    return None if tick <= 0.09 else WHITE


def pad(x, y):
    body = rounded_box(x * 0.62, y, 0.48, 0.38) <= 0 and abs(y) <= 0.48
    cross = (abs(x + 0.42) <= 0.06 and abs(y) <= 0.2) or (abs(y) <= 0.06 and abs(x + 0.42) <= 0.2)
    buttons = math.hypot(x - 0.42, y + 0.1) <= 0.09 or math.hypot(x - 0.3, y - 0.12) <= 0.09
    return WHITE if body and not cross and not buttons else None


def sound_off(x, y):
    box = -0.75 <= x <= -0.35 and abs(y) <= 0.28
    cone = polygon([(-0.4, -0.28), (0.05, -0.66), (0.05, 0.66), (-0.4, 0.28)])(x, y)
    cross = min(segment_distance(x, y, 0.28, -0.28, 0.76, 0.28), segment_distance(x, y, 0.28, 0.28, 0.76, -0.28)) <= 0.1
    return WHITE if box or cone or cross else None


def leave(x, y):
    # An open door with an arrow going out.
    frame = (-0.72 <= x <= -0.6 or 0.08 <= x <= 0.2) and -0.8 <= y <= 0.8 or (-0.72 <= x <= 0.2 and abs(abs(y) - 0.74) <= 0.06)
    arrow = (abs(y) <= 0.07 and -0.3 <= x <= 0.62) or segment_distance(x, y, 0.42, -0.25, 0.7, 0.0) <= 0.08 or \
        segment_distance(x, y, 0.42, 0.25, 0.7, 0.0) <= 0.08
    gap = 0.08 <= x <= 0.2 and abs(y) <= 0.2
    return WHITE if (frame and not gap) or arrow else None


SPRITES = [
    ("Menu", menu), ("Person", person), ("Ticket", ticket), ("Flag", flag),
    ("Trophy", trophy), ("Podium", podium), ("Shield", shield), ("Friends", friends),
    ("Pad", pad), ("SoundOn", sound), ("SoundOff", sound_off), ("Leave", leave),
]


def draw():
    rows = (len(SPRITES) + COLUMNS - 1) // COLUMNS
    width, height = CELL * COLUMNS, CELL * rows
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    meta = {}
    for index, (name, shape) in enumerate(SPRITES):
        cx, cy = (index % COLUMNS) * CELL, (index // COLUMNS) * CELL
        for py in range(CELL):
            for px in range(CELL):
                a = 0.0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = ((px + (sx + 0.5) / SAMPLES) / CELL) * 2.0 - 1.0
                        y = ((py + (sy + 0.5) / SAMPLES) / CELL) * 2.0 - 1.0
                        if shape(x * 1.02, y * 1.02) is not None:
                            a += 1.0
                if a > 0:
                    pixels[cy + py][cx + px] = (255, 255, 255, round(255 * a / (SAMPLES * SAMPLES)))
        meta[name] = [cx + 1, cy + 1, CELL - 2, CELL - 2]
    return pixels, meta, width, height


def png(rows, width, height):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    pixels, meta, width, height = draw()
    with open(os.path.join(top, "data", "resources", "textures", "MenuIcons.png"), "wb") as f:
        f.write(png(pixels, width, height))
    atlas = {"Texture": "MenuIcons", "Width": width, "Height": height,
             "Sprites": [{"Name": name, "Rect": meta[name], "Border": 0} for name, _ in SPRITES]}
    with open(os.path.join(top, "data", "resources", "MenuIcons.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
