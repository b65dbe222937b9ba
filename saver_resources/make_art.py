#!/usr/bin/python3
"""Draws the saver's preview pictures and icon. The outputs are committed; run again only to change the art.

Five 152x112 baseline JFIF pictures of a frosty valley at different times of day, and a small icon.
Picture 3 has a frozen lake drawn in pure blue. Pure blue lies just outside what JFIF's YCbCr colours give back
through libjpeg (the lake decodes as red 0, green 0, blue 254), so the preview's pure-blue-to-white rule leaves it
blue; the rule itself is tested with a synthetic picture.
"""
import math
import random
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).resolve().parent
W, H = 152, 112
S = 4  # drawn at 4x and reduced, for smooth edges

SCENES = [
    # sky top, sky bottom, hill colour, snow colour, sun/moon colour or None, stars, aurora
    ((40, 90, 170), (190, 220, 245), (90, 120, 160), (235, 245, 255), (255, 250, 220), False, False),
    ((250, 140, 90), (255, 215, 170), (120, 110, 150), (250, 235, 235), (255, 230, 150), False, False),
    ((20, 30, 80), (120, 90, 150), (60, 70, 110), (200, 210, 240), (240, 240, 255), True, False),
    ((100, 170, 230), (220, 240, 255), (110, 140, 180), (245, 250, 255), None, False, False),
    ((5, 10, 35), (20, 60, 80), (30, 45, 70), (170, 190, 220), None, True, True),
]


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw_scene(index):
    sky_top, sky_bottom, hill, snow, sun, stars, aurora = SCENES[index]
    rng = random.Random(1000 + index)
    img = Image.new("RGB", (W * S, H * S))
    d = ImageDraw.Draw(img)
    for y in range(H * S):
        d.line([(0, y), (W * S, y)], fill=lerp(sky_top, sky_bottom, y / (H * S)))
    if stars:
        for _ in range(60):
            x, y = rng.randrange(W * S), rng.randrange(H * S // 2)
            r = rng.choice([2, 3, 4])
            d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 240))
    if aurora:
        for band in range(3):
            colour = [(80, 255, 160), (120, 200, 255), (200, 120, 255)][band]
            pts = []
            for x in range(0, W * S + 8, 8):
                y = 60 + band * 40 + 30 * math.sin(x / 70 + band)
                pts.append((x, y))
            for dy in range(0, 50, 2):
                fade = 1 - dy / 50
                c = lerp(sky_top, colour, 0.6 * fade)
                d.line([(x, y + dy) for x, y in pts], fill=c, width=3)
    if sun:
        cx, cy, r = W * S * 0.75, H * S * 0.25, 40
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=sun)
    # Far and near ranges of snowy hills, drawn as shaded polygons for depth.
    for layer, (base, amp, shade) in enumerate([(0.55, 0.12, 0.35), (0.68, 0.10, 0.15), (0.80, 0.07, 0.0)]):
        colour = lerp(snow, hill, shade)
        phase = rng.random() * 6
        pts = [(0, H * S)]
        for x in range(0, W * S + 4, 4):
            y = H * S * (base - amp * (0.6 * math.sin(x / (90 + layer * 30) + phase) + 0.4 * math.sin(x / 37 + phase * 2)))
            pts.append((x, y))
        pts.append((W * S, H * S))
        d.polygon(pts, fill=colour)
    if index == 3:
        # The frozen lake, drawn in pure blue.
        d.ellipse([W * S * 0.15, H * S * 0.80, W * S * 0.70, H * S * 0.97], fill=(0, 0, 255))
    # Pine trees with snow on their branches.
    for _ in range(9):
        x = rng.uniform(0.05, 0.95) * W * S
        base = rng.uniform(0.78, 0.98) * H * S
        height = rng.uniform(60, 120)
        for tier in range(3):
            top = base - height + tier * height * 0.25
            half = height * (0.18 + tier * 0.07)
            bottom = top + height * 0.45
            d.polygon([(x, top), (x - half, bottom), (x + half, bottom)], fill=(30, 70 + tier * 10, 60))
            d.line([(x - half * 0.8, bottom - 4), (x + half * 0.8, bottom - 4)], fill=snow, width=4)
        d.rectangle([x - 5, base - 8, x + 5, base + 6], fill=(70, 50, 40))
    img = img.resize((W, H), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    # Falling snow at full resolution.
    for _ in range(70):
        x, y = rng.randrange(W), rng.randrange(H)
        d.point((x, y), fill=(255, 255, 255))
    return img


def main():
    out = HERE / "pictures"
    out.mkdir(exist_ok=True)
    for i in range(5):
        img = draw_scene(i)
        # Full-resolution chroma keeps the lake's colour flat up to its edge.
        img.save(out / f"mini_sshot_{i}.jpg", "JPEG", quality=95, subsampling=0, progressive=False, optimize=False)
    icon = draw_scene(4).crop((20, 0, 132, 112)).resize((48, 48), Image.LANCZOS)
    icon.save(out / "frostvale3d.ico", sizes=[(16, 16), (32, 32), (48, 48)])


if __name__ == "__main__":
    main()
