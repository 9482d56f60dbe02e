#!/usr/bin/env python3
"""Writes the interface's sounds to data/sounds/ beside the game's effects:
  click   a soft wooden tap for buttons
  unfold  a quick rising pair of blips for the platform menu opening
Run from the repository root: python3 tools/make_interface_sounds.py
"""
import math
import os

from make_sounds import OUT, RATE, write


def click():
    count = int(RATE * 0.06)
    out = []
    for i in range(count):
        t = i / RATE
        body = math.sin(2 * math.pi * 1800.0 * t) * 0.6 + math.sin(2 * math.pi * 620.0 * t)
        out.append(body * math.exp(-70.0 * t) * min(1.0, i / 12))
    return out


def unfold():
    count = int(RATE * 0.16)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        freq = 520.0 if t < 0.06 else 780.0
        start = 0.0 if t < 0.06 else 0.06
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * math.exp(-28.0 * (t - start)) * min(1.0, (i - int(start * RATE) + 1) / 40))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("click", click())
    write("unfold", unfold())


if __name__ == "__main__":
    main()
