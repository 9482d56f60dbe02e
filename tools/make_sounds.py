#!/usr/bin/env python3
"""Writes the game's small sound effects to data/sounds/ as plain 16-bit mono WAV files.

The sounds are synthesised, so the same script always writes the same bytes:
  thrust     a seamless loop of filtered noise for a firing thruster
  explosion  a noise burst with a low rumble, fading out
  land       a short low thud
  coin       a two-note chime
  bounce     a quick falling blip
  wind       a soft loop of low wind for the flight
  beam       a warbling hum loop for the tractor beam
  hatch      a short rising creak of a hatch opening
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sounds"))


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 * 32767 / peak
    frames = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{path}: {len(samples) / RATE:.2f} s, {os.path.getsize(path)} bytes")


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def noise(rng, count):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def thrust(rng):
    # Filtered noise with a slow flutter; the ends cross-fade so the loop has no click.
    count = RATE
    fade = RATE // 10
    body = lowpass(noise(rng, count + fade), 900.0)
    flutter = [1.0 + 0.15 * math.sin(2 * math.pi * 7 * i / count) for i in range(count + fade)]
    body = [s * f for s, f in zip(body, flutter)]
    loop = body[:count]
    for i in range(fade):
        t = i / fade
        loop[i] = loop[i] * t + body[count + i] * (1.0 - t)
    return loop


def wind(rng):
    # The flight loop: soft low wind, cross-faded at its ends like the thrust.
    count = RATE * 2
    fade = RATE // 5
    body = lowpass(lowpass(noise(rng, count + fade), 300.0), 300.0)
    swell = [0.6 + 0.4 * math.sin(2 * math.pi * i / count) ** 2 for i in range(count + fade)]
    body = [3.0 * s * w for s, w in zip(body, swell)]
    loop = body[:count]
    for i in range(fade):
        t = i / fade
        loop[i] = loop[i] * t + body[count + i] * (1.0 - t)
    return loop


def explosion(rng):
    count = int(RATE * 0.9)
    burst = lowpass(noise(rng, count), 1800.0)
    rumble = lowpass(noise(rng, count), 120.0)
    return [(b + 3.0 * r) * math.exp(-4.0 * i / count) * min(1.0, i / 60) for i, (b, r) in enumerate(zip(burst, rumble))]


def land():
    count = int(RATE * 0.25)
    out = []
    for i in range(count):
        t = i / RATE
        freq = 110.0 - 50.0 * t / 0.25
        out.append(math.sin(2 * math.pi * freq * t) * math.exp(-18.0 * t) * min(1.0, i / 30))
    return out


def coin():
    count = int(RATE * 0.3)
    out = []
    for i in range(count):
        t = i / RATE
        freq = 988.0 if t < 0.08 else 1319.0
        start = 0.0 if t < 0.08 else 0.08
        env = math.exp(-10.0 * (t - start)) * min(1.0, (i - int(start * RATE)) / 40)
        out.append((math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)) * env)
    return out


def bounce():
    count = int(RATE * 0.15)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += 2 * math.pi * (420.0 - 1600.0 * t) / RATE
        out.append(math.sin(phase) * math.exp(-20.0 * t) * min(1.0, i / 30))
    return out


def beam():
    # Whole cycles of the hum and of its warble, so the loop is seamless.
    count = RATE
    return [(math.sin(2 * math.pi * 110 * i / RATE) + 0.5 * math.sin(2 * math.pi * 220 * i / RATE))
            * (0.75 + 0.25 * math.sin(2 * math.pi * 6 * i / RATE)) for i in range(count)]


def hatch():
    count = int(RATE * 0.35)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += 2 * math.pi * (180.0 + 500.0 * t) / RATE
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * 35 * t)
        out.append(math.sin(phase) * pulse * min(1.0, i / 200) * math.exp(-4.0 * t))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(20270101)
    write("thrust", thrust(rng))
    write("explosion", explosion(rng))
    write("land", land())
    write("coin", coin())
    write("bounce", bounce())
    write("wind", wind(random.Random(20270102)))
    write("beam", beam())
    write("hatch", hatch())


if __name__ == "__main__":
    main()
