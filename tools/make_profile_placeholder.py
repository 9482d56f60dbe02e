#!/usr/bin/env python3
"""Writes data/resources/textures/ProfilePlaceholder.png: the face shown until a friend's
profile picture has loaded, a light head and shoulders on blue.

Run from the repository root: python3 tools/make_profile_placeholder.py.
"""
import struct
import zlib

SIZE = 64
BACK = (46, 68, 112)
FIGURE = (143, 169, 214)


def inside(x, y):
    cx = SIZE / 2
    head = (x - cx) ** 2 + (y - 24) ** 2 <= 11 ** 2
    shoulders = y >= 40 and (x - cx) ** 2 / 22 ** 2 + (y - 58) ** 2 / 18 ** 2 <= 1
    return head or shoulders


def coverage(x, y):
    # Four samples a pixel smooth the edges.
    hits = sum(inside(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75))
    return hits / 4


def main():
    rows = b""
    for y in range(SIZE):
        row = b"\x00"
        for x in range(SIZE):
            a = coverage(x, y)
            row += bytes(round(b + (f - b) * a) for b, f in zip(BACK, FIGURE)) + b"\xff"
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open("data/resources/textures/ProfilePlaceholder.png", "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
