#!/usr/bin/python3
"""Draws the engine's particle pictures. The outputs are committed; run again only to change the art.

Both are 32x32 8-bit greyscale TGA coverage maps with an empty one-pixel border (the engine's texture
coordinates wrap, so the border keeps a quad's edge clean): a soft snowflake with six faint arms, and a
four-pointed glint for the motes over the ice.
"""
import math
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent
OUT = HERE / "pack" / "data"
N = 32


def coverage(fn):
    img = Image.new("L", (N, N))
    px = img.load()
    for y in range(1, N - 1):
        for x in range(1, N - 1):
            # 4x4 samples per pixel, centred on the picture.
            total = 0.0
            for sy in range(4):
                for sx in range(4):
                    u = (x + (sx + 0.5) / 4) / N * 2 - 1
                    v = (y + (sy + 0.5) / 4) / N * 2 - 1
                    total += fn(u, v)
            px[x, y] = max(0, min(255, round(total / 16 * 255)))
    return img


def flake(u, v):
    # The body fills most of the quad: the engine's quads are sized to the picture, and every empty texel
    # still costs a look-up.
    r = math.hypot(u, v)
    body = max(0.0, 1 - r / 0.85) ** 1.3
    angle = math.atan2(v, u)
    arms = max(0.0, math.cos(3 * angle)) ** 24 * max(0.0, 1 - r / 0.98) * 0.6
    return min(1.0, body + arms)


def glint(u, v):
    r = math.hypot(u, v)
    core = max(0.0, 1 - r / 0.28) ** 1.5
    cross = (max(0.0, 1 - abs(u) / 0.07) * max(0.0, 1 - abs(v) / 0.9) +
             max(0.0, 1 - abs(v) / 0.07) * max(0.0, 1 - abs(u) / 0.9))
    halo = max(0.0, 1 - r / 0.7) ** 3 * 0.35
    return min(1.0, core + cross * 0.8 + halo)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    coverage(flake).save(OUT / "flake.tga")
    coverage(glint).save(OUT / "glint.tga")


if __name__ == "__main__":
    main()
