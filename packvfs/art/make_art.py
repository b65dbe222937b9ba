#!/usr/bin/env python3
"""Draws the pictures compiled into packvfs.dll: the three progress bitmaps and the error picture.

Run with Debian's python3-pil:  python3 packvfs/art/make_art.py
The outputs are committed next to this script, so a build never needs it.
"""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

HERE = Path(__file__).resolve().parent

FACE = (212, 208, 200)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
LIGHT = (255, 255, 255)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def horizontal_gradient(draw, box, left, right):
    x0, y0, x1, y1 = box
    for x in range(x0, x1 + 1):
        draw.line([(x, y0), (x, y1)], fill=lerp(left, right, (x - x0) / max(1, x1 - x0)))


def progress_background():
    img = Image.new("RGB", (300, 47), FACE)
    d = ImageDraw.Draw(img)
    # Raised outer frame.
    d.line([(0, 0), (299, 0)], fill=LIGHT)
    d.line([(0, 0), (0, 46)], fill=LIGHT)
    d.line([(0, 46), (299, 46)], fill=DARK)
    d.line([(299, 0), (299, 46)], fill=DARK)
    # Title band, rows 1-13: blue, darker on the left.
    horizontal_gradient(d, (1, 1, 298, 13), (0, 24, 120), (70, 140, 225))
    # Silver band, rows 14-25, for the file name.
    for y in range(14, 26):
        d.line([(1, y), (298, y)], fill=lerp((236, 236, 240), (190, 192, 200), (y - 14) / 11))
    # Sunken groove, rows 28-45, holding the 15-pixel bars at rows 29-43 from x = 3.
    d.rectangle([(2, 28), (297, 45)], fill=(150, 150, 150))
    d.line([(2, 28), (297, 28)], fill=SHADOW)
    d.line([(2, 28), (2, 45)], fill=SHADOW)
    d.line([(2, 45), (297, 45)], fill=LIGHT)
    d.line([(297, 28), (297, 45)], fill=LIGHT)
    return img


def bar(dark, bright):
    img = Image.new("RGB", (1, 15))
    for y in range(15):
        t = 1 - abs(y - 7) / 7  # 0 at the top and bottom rows, 1 in the middle
        img.putpixel((0, y), lerp(dark, bright, t))
    return img


def error_picture():
    img = Image.new("RGB", (300, 100), FACE)
    d = ImageDraw.Draw(img)
    d.rectangle([(0, 0), (299, 99)], outline=DARK)
    d.line([(1, 1), (298, 1)], fill=LIGHT)
    d.line([(1, 1), (1, 98)], fill=LIGHT)
    horizontal_gradient(d, (2, 2, 297, 19), (0, 24, 120), (70, 140, 225))
    font = ImageFont.load_default()
    d.text((8, 5), "ERROR MESSAGE!!!", fill=LIGHT, font=font)
    # Round red button with a white X, left of where the message is written (75, 45).
    cx, cy, r = 36, 58, 20
    d.ellipse([(cx - r, cy - r), (cx + r, cy + r)], fill=(200, 16, 16), outline=(120, 0, 0))
    d.ellipse([(cx - r + 4, cy - r + 3), (cx + r - 8, cy - 2)], fill=(228, 80, 80))
    for w in range(-2, 3):
        d.line([(cx - 9 + w, cy - 9), (cx + 9 + w, cy + 9)], fill=LIGHT)
        d.line([(cx + 9 + w, cy - 9), (cx - 9 + w, cy + 9)], fill=LIGHT)
    return img


def main():
    outputs = {
        "progress_background.bmp": progress_background(),
        "progress_input.bmp": bar((0, 30, 110), (120, 190, 255)),
        "progress_output.bmp": bar((0, 90, 20), (120, 240, 130)),
        "error.bmp": error_picture(),
    }
    for name, img in outputs.items():
        img.save(HERE / name, format="BMP")
        print(f"{name}: {img.size[0]} x {img.size[1]}")


if __name__ == "__main__":
    main()
