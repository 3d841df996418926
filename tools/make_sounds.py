#!/usr/bin/env python3
"""Writes the game's sound effects into assets/sounds/ as mono 22 050 Hz
16-bit WAV files. Every clip is synthesised here from noise and tones with a
fixed seed, so running the script again gives the same bytes.

    tools/make_sounds.py [OUTPUT_FOLDER]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def write(folder, name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.89 / peak  # a little headroom under full scale
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * gain)) * 32767))) for s in samples)
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{path}: {len(samples) / RATE:.2f} s, {os.path.getsize(path)} bytes")


def lowpass(samples, cutoff_hz):
    # One-pole low-pass: enough to turn white noise into rumble.
    a = math.exp(-2 * math.pi * cutoff_hz / RATE)
    out, y = [], 0.0
    for s in samples:
        y = (1 - a) * s + a * y
        out.append(y)
    return out


def gunshot(rng):
    n = int(0.28 * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    body = lowpass(noise, 2500)
    out = []
    for i in range(n):
        t = i / RATE
        crack = noise[i] * math.exp(-t * 90)  # the sharp report
        thump = body[i] * math.exp(-t * 18) * 2.5  # the barrel's boom
        kick = math.sin(2 * math.pi * (140 - 200 * t) * t) * math.exp(-t * 30)
        out.append(crack + thump + kick * 0.6)
    return out


def explosion(rng):
    n = int(1.6 * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    rumble = lowpass(lowpass(noise, 400), 300)
    crackle = lowpass(noise, 3000)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.01)
        boom = rumble[i] * 6 * math.exp(-t * 2.6)
        blast = crackle[i] * math.exp(-t * 9)
        sub = math.sin(2 * math.pi * (55 - 15 * t) * t) * math.exp(-t * 3.5) * 0.5
        out.append(attack * (boom + blast + sub))
    return out


def engine_hum(rng):
    # Exactly 30 firing cycles of a 30 Hz engine per second, so the clip loops seamlessly.
    n = RATE
    base = 30.0
    out = []
    for i in range(n):
        t = i / RATE
        phase = 2 * math.pi * base * t
        tone = (math.sin(phase) + 0.5 * math.sin(2 * phase + 0.3) + 0.3 * math.sin(3 * phase + 1.1) +
                0.15 * math.sin(5 * phase + 0.7))
        # Each firing stroke is a short pulse.
        pulse = max(0.0, math.sin(phase * 2)) ** 8
        out.append(tone * 0.6 + pulse * 0.5)
    # A little texture that also loops: noise faded in and out at the ends.
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 600)
    fade = int(0.05 * RATE)
    for i in range(n):
        w = min(1.0, i / fade, (n - 1 - i) / fade)
        out[i] += noise[i] * 0.6 * w
    return out


def pickup_chime(rng):
    n = int(0.7 * RATE)
    notes = [(0.0, 880.0), (0.09, 1318.5), (0.18, 1760.0)]  # A5, E6, A6
    out = [0.0] * n
    for start, freq in notes:
        s0 = int(start * RATE)
        for i in range(s0, n):
            t = (i - s0) / RATE
            env = min(1.0, t / 0.004) * math.exp(-t * 7)
            out[i] += env * (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t))
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in [("gunshot", gunshot), ("explosion", explosion), ("engine_hum", engine_hum),
                       ("pickup_chime", pickup_chime)]:
        write(folder, name, make(random.Random(name)))


if __name__ == "__main__":
    main()
