#!/usr/bin/env python3
"""Draws the splash picture: the title in block letters over a night-sky gradient.

Writes data/resources/textures/SplashTitle.png. Run from the repository root:
    python3 tools/make_splash.py
"""
import os
import struct
import zlib

WIDTH, HEIGHT = 512, 256

# 5x7 block letters of the title.
LETTERS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
}


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def picture():
    top, bottom = (14, 22, 48), (48, 86, 140)
    rows = []
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        rows.append([lerp(top, bottom, t) + (255,) for _ in range(WIDTH)])
    cell = 14
    text = "QUOR"
    width = len(text) * 6 * cell - cell
    x0 = (WIDTH - width) // 2
    y0 = (HEIGHT - 7 * cell) // 2
    for i, ch in enumerate(text):
        for r, line in enumerate(LETTERS[ch]):
            for c, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(cell - 2):
                    for dx in range(cell - 2):
                        x = x0 + (i * 6 + c) * cell + dx
                        y = y0 + r * cell + dy
                        rows[y][x] = (242, 140, 40, 255)
    return rows


def png(rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(top, "data", "resources", "textures", "SplashTitle.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(png(picture()))


if __name__ == "__main__":
    main()
