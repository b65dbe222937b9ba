#!/usr/bin/python3
"""Synthesises the engine's music and sound effect. The outputs are committed; run again only to change them.

Both are 8-bit mono WAV files at 11025 Hz, small enough to travel in the pack:
- music.wav: a calm six-second pad on an A minor chord that loops without a seam. Every partial and every
  swell completes a whole number of cycles in the loop, so the last sample runs straight into the first.
- chime.wav: a soft bell-like chime, played now and then over the music.
"""
import math
import random
import wave
from pathlib import Path

HERE = Path(__file__).resolve().parent
OUT = HERE / "pack" / "data"
RATE = 11025
LOOP_SECONDS = 6


def on_loop(hz):
    # The nearest frequency with a whole number of cycles in the loop.
    return round(hz * LOOP_SECONDS) / LOOP_SECONDS


def music():
    n = RATE * LOOP_SECONDS
    # (frequency, level, swell cycles per loop, swell phase)
    voices = [(110.0, 0.30, 1, 0.0), (164.81, 0.20, 1, 2.1), (220.0, 0.18, 2, 1.0), (261.63, 0.14, 1, 4.2),
              (329.63, 0.12, 3, 3.0), (440.0, 0.05, 2, 5.0)]
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for hz, level, swells, phase in voices:
            swell = 0.55 + 0.45 * math.sin(2 * math.pi * swells * t / LOOP_SECONDS + phase)
            # Two copies a sixth of a hertz apart beat slowly, which keeps the pad moving.
            f = on_loop(hz)
            tone = math.sin(2 * math.pi * f * t) + 0.6 * math.sin(2 * math.pi * (f + 1 / LOOP_SECONDS) * t)
            s += level * swell * tone / 1.6
        out.append(s)
    return out


def chime():
    n = int(RATE * 1.6)
    partials = [(1318.5, 1.0, 2.6), (2637.0, 0.35, 4.0), (3617.0, 0.2, 6.0), (880.0, 0.3, 2.0)]
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        s = sum(level * math.exp(-decay * t) * math.sin(2 * math.pi * hz * t) for hz, level, decay in partials)
        out.append(0.5 * attack * s)
    return out


def write(path, samples, loudness):
    rng = random.Random(1)
    peak = max(abs(s) for s in samples)
    scale = loudness / peak
    data = bytearray()
    for s in samples:
        # Triangular dither keeps quiet passages from turning into 8-bit steps.
        v = s * scale * 127 + (rng.random() - rng.random())
        data.append(max(0, min(255, round(128 + v))))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write(OUT / "music.wav", music(), 0.9)
    # The chime sits a little under the music at equal volumes.
    write(OUT / "chime.wav", chime(), 0.6)


if __name__ == "__main__":
    main()
