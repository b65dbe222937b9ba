#!/usr/bin/python3
"""Draws the settings dialog's art: skin bitmaps, outlines, slides, About pictures, icons and logo.

Run with Debian's Python 3 and python3-pil:  /usr/bin/python3 dialog/skin/art/generate_art.py
Everything is written beside this script and committed, so a build never needs the generator. The drawing is
seeded, so a rerun reproduces the same files.

The whole frame is painted once on a window-sized canvas and then cut into the skin pieces, so the pieces
meet without seams. The dialog outline is designed first; each frame piece is opaque exactly where the outline
covers it, so the outline traces the composed skin's edge by construction.
"""

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
BITMAPS = os.path.join(HERE, "bitmaps")
SLIDES = os.path.join(HERE, "slides")
OUTLINES = os.path.join(HERE, "outlines")

WIDTH, HEIGHT = 789, 554
GREEN = (0, 255, 0)
APP_POINTS, TV_POINTS = 410, 135
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


# ---------------------------------------------------------------------------------------------------------
# Outlines

def arc(cx, cy, rx, ry, a0, a1, n):
    """n points on an ellipse from angle a0 to a1 (degrees, screen coordinates: y grows downwards)."""
    pts = []
    for i in range(n):
        t = math.radians(a0 + (a1 - a0) * i / (n - 1))
        pts.append((round(cx + rx * math.cos(t)), round(cy + ry * math.sin(t))))
    return pts


def dedupe(pts):
    out = []
    for p in pts:
        if not out or out[-1] != p:
            out.append(p)
    while len(out) > 1 and out[-1] == out[0]:
        out.pop()
    return out


def pad_straight(pts, target):
    """Adds points on the longest axis-parallel edges until the polygon has exactly target points."""
    pts = list(pts)
    while len(pts) < target:
        best, best_len = None, 0
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            if a[0] == b[0] or a[1] == b[1]:
                length = abs(a[0] - b[0]) + abs(a[1] - b[1])
                if length > best_len:
                    best, best_len = i, length
        a, b = pts[best], pts[(best + 1) % len(pts)]
        pts.insert(best + 1, ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2))
    return pts


def app_outline(wave_samples):
    """The dialog window's outline, clockwise on screen, starting up the left edge of the bottom-left piece."""
    pts = [(32, 501), (33, 500), (32, 499), (32, 406), (33, 405)]
    # Frost teeth up the left edge of the bottom-left piece.
    pts += [(33, 392), (34, 391), (33, 390)]
    # Concave sweep out to the top-left piece, which reaches the window's left edge.
    pts += arc(0, 372, 33, 33, 0, -90, 14)[:-1]
    pts += [(0, 339)]
    # Left edge and the rounded top-left corner.
    pts += [(0, 120), (1, 119), (0, 118)]
    pts += arc(24, 24, 24, 24, 180, 270, 12)
    # A snow drift along the top: the cap of snow rises and falls gently.
    x0, x1 = 30, 718
    for i in range(1, wave_samples + 1):
        x = x0 + (x1 - x0) * i / (wave_samples + 1)
        u = (x - x0) / (x1 - x0)
        y = 3.2 + 2.4 * math.sin(u * math.pi * 7.0) + 1.6 * math.sin(u * math.pi * 17.0 + 1.0)
        pts.append((round(x), max(0, round(y))))
    # Rounded top-right corner of the title piece.
    pts += arc(724, 24, 24, 24, 270, 360, 12)
    # Concave sweep out to the right top piece.
    pts += [(748, 36)]
    pts += arc(781, 36, 33, 33, 180, 90, 14)[1:]
    pts += [(781, 200), (780, 201), (781, 202)]
    # Step out to the right bottom piece.
    pts += [(781, 321)]
    pts += arc(789, 321, 8, 8, 180, 90, 5)[1:]
    # Right edge, rounded bottom-right corner, bottom edge.
    pts += [(789, 440), (788, 441), (789, 442)]
    pts += arc(765, 529, 24, 24, 0, 90, 12)
    pts += [(422, 553), (421, 552), (420, 553)]
    pts += arc(108, 545, 8, 8, 90, 180, 5)
    # Under the bottom-left piece and round its bottom-left corner back to the start.
    pts += [(100, 545)]
    pts += arc(56, 521, 24, 24, 90, 180, 12)
    return dedupe(pts)


def tv_outline(corner_samples):
    """The TV-out panel's outline: a rounded screen, clockwise on screen, from its bottom-left corner."""
    w, h = 283, 238

    def corner(p0, c0, c1, p1, n):
        out = []
        for i in range(1, n + 1):
            t = i / (n + 1)
            mt = 1 - t
            x = mt ** 3 * p0[0] + 3 * mt * mt * t * c0[0] + 3 * mt * t * t * c1[0] + t ** 3 * p1[0]
            y = mt ** 3 * p0[1] + 3 * mt * mt * t * c0[1] + 3 * mt * t * t * c1[1] + t ** 3 * p1[1]
            out.append((round(x), round(y)))
        return out

    pts = [(48, 238), (49, 237), (43, 236), (41, 235), (39, 234)]
    pts += corner((39, 234), (14, 222), (0, 210), (0, 190), corner_samples)
    pts += [(0, 190), (0, 48)]
    pts += corner((0, 48), (0, 16), (16, 0), (48, 0), corner_samples)
    pts += [(48, 0), (w - 48, 0)]
    pts += corner((w - 48, 0), (w - 16, 0), (w, 16), (w, 48), corner_samples)
    pts += [(w, 48), (w, 190)]
    pts += corner((w, 190), (w, 210), (w - 14, 222), (w - 39, 234), corner_samples)
    pts += [(w - 39, 234), (w - 41, 235), (w - 43, 236), (w - 49, 237), (w - 48, h)]
    return dedupe(pts)


def fit(make, target):
    """The most detailed outline that still fits target points, padded to exactly target points."""
    best = None
    for n in range(1, 400):
        pts = make(n)
        if len(pts) > target:
            break
        best = pts
    return pad_straight(best, target)


def raster(points, w, h):
    """Pixels whose centres the polygon covers (non-zero winding), as a 1-bit mask."""
    mask = Image.new("1", (w, h), 0)
    px = mask.load()
    n = len(points)
    for y in range(h):
        yc = y + 0.5
        xs = []
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if y0 == y1:
                continue
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                x = x0 + (yc - y0) * (x1 - x0) / (y1 - y0)
                xs.append((x, 1 if y1 > y0 else -1))
        xs.sort()
        wind = 0
        for j in range(len(xs) - 1):
            wind += xs[j][1]
            if wind != 0:
                a = max(0, math.ceil(xs[j][0] - 0.5))
                b = min(w, math.ceil(xs[j + 1][0] - 0.5))
                for x in range(a, b):
                    px[x, y] = 1
    return mask


def write_points(name, values):
    with open(os.path.join(OUTLINES, name), "w", newline="") as f:
        f.write("".join("%d\r\n" % v for v in values))


# ---------------------------------------------------------------------------------------------------------
# Drawing helpers

def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def vgradient(w, h, top, bottom):
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=lerp(top, bottom, y / max(1, h - 1)))
    return img


def snowflake(d, cx, cy, r, fill, width=1):
    for k in range(6):
        a = math.radians(60 * k + 90)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        d.line([(cx, cy), (ex, ey)], fill=fill, width=width)
        for f in (0.45, 0.7):
            bx, by = cx + r * f * math.cos(a), cy + r * f * math.sin(a)
            for s in (-1, 1):
                b = a + s * math.radians(45)
                br = r * 0.28 * (1.2 - f)
                d.line([(bx, by), (bx + br * math.cos(b), by + br * math.sin(b))], fill=fill, width=width)


def sparkles(img, rng, count, box, colour=(255, 255, 255)):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        s = rng.choice((0, 0, 1, 1, 2))
        c = lerp(colour, (150, 190, 235), rng.random() * 0.5)
        if s == 0:
            d.point((x, y), fill=c)
        else:
            d.line([(x - s, y), (x + s, y)], fill=c)
            d.line([(x, y - s), (x, y + s)], fill=c)


def glow_text(img, xy, text, fnt, fill, glow):
    layer = Image.new("L", img.size, 0)
    ImageDraw.Draw(layer).text(xy, text, font=fnt, fill=255)
    blurred = layer.filter(ImageFilter.GaussianBlur(3))
    img.paste(Image.new("RGB", img.size, glow), (0, 0), blurred)
    ImageDraw.Draw(img).text(xy, text, font=fnt, fill=fill)


AURORAS = [  # one hue per top variant: green, teal, violet, rose, gold, ice, deep blue
    (90, 255, 170), (70, 225, 235), (175, 130, 255), (255, 130, 200), (255, 210, 110), (210, 240, 255),
    (90, 140, 255)]


def aurora(img, rng, colour, box, bands=3):
    x0, y0, x1, y1 = box
    layer = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(layer)
    for b in range(bands):
        phase = rng.uniform(0, 6.3)
        amp = rng.uniform(0.15, 0.35) * (y1 - y0)
        base = y0 + (y1 - y0) * rng.uniform(0.25, 0.75)
        freq = rng.uniform(1.0, 2.5)
        for x in range(x0, x1, 2):
            u = (x - x0) / max(1, x1 - x0)
            y = base + amp * math.sin(u * math.pi * 2 * freq + phase)
            length = rng.uniform(6, 18) * (y1 - y0) / 60
            d.line([(x, y), (x, y - length)], fill=rng.randint(40, 110), width=2)
    layer = layer.filter(ImageFilter.GaussianBlur(4))
    img.paste(Image.new("RGB", img.size, colour), (0, 0), layer)


# ---------------------------------------------------------------------------------------------------------
# The composed skin

# Skin pieces: name, rectangle (left, top, width, height) in window coordinates.
PIECES = {
    "Title_Left_Image_top": (0, 0, 105, 372),
    "Title_Top_Image": (33, 0, 716, 109),
    "Title_Left_Image_Middle": (105, 189, 302, 202),
    "Title_Left_Image_bottom": (32, 372, 73, 174),
    "Title_Right_Image_top": (738, 35, 44, 287),
    "Title_Right_Image_bottom": (738, 321, 52, 233),
    "Title_Botom_Image": (100, 517, 638, 37),
}
TV_PANEL = (49, 43, 285, 240)
# Round the marquee bar (44, 294; 241 x 5) and the monitoring strip (43, 303; 317 x 37): left, top, right,
# bottom, inclusive.
CONSOLE = (39, 289, 364, 344)


def paint_frame(seed, outline_pts, app_mask):
    """The whole frame as one window-sized picture; the variant seed changes the aurora and the flakes."""
    rng = random.Random(seed)
    canvas = vgradient(WIDTH, HEIGHT, (14, 34, 78), (36, 86, 150))
    # Fine frost grain.
    grain = Image.effect_noise((WIDTH, HEIGHT), 24).filter(ImageFilter.GaussianBlur(0.6))
    canvas = ImageChops.add(canvas, Image.merge("RGB", (grain, grain, grain)).point(lambda v: max(0, v - 118)))
    hue = AURORAS[seed % len(AURORAS)]
    aurora(canvas, rng, hue, (0, 0, 110, 370), bands=4)
    aurora(canvas, rng, hue, (33, 2, 749, 44), bands=3)
    aurora(canvas, rng, hue, (730, 35, 790, 554), bands=3)
    d = ImageDraw.Draw(canvas)
    for _ in range(10):
        x, y = rng.uniform(4, 44), rng.uniform(300, 540)
        snowflake(d, x, y, rng.uniform(3, 7), (210, 230, 255))
    for _ in range(6):
        snowflake(d, rng.uniform(740, 780), rng.uniform(60, 530), rng.uniform(3, 8), (210, 235, 255))
    snowflake(d, 24 + rng.uniform(-3, 3), 200 + rng.uniform(-60, 60), 15, (235, 245, 255), 2)
    snowflake(d, 762, 180 + rng.uniform(-60, 60), 13, (235, 245, 255), 2)
    sparkles(canvas, rng, 500, (0, 0, WIDTH, HEIGHT))
    # The ice shelf under the TV and beside the pages, behind the TV.
    d.rounded_rectangle((107, 191, 404, 388), radius=18, outline=(190, 225, 255), width=2)
    # The TV bezel round the slide panel.
    x, y, w, h = TV_PANEL
    d.rounded_rectangle((x - 6, y - 6, x + w + 5, y + h + 5), radius=52, fill=(8, 18, 40),
                        outline=(170, 210, 250), width=2)
    # The TV's console under the screen: the marquee bar and the monitoring strip sit inside its rim, in
    # front of the shelf, so no line of the shelf runs into them.
    x0, y0, x1, y1 = CONSOLE
    d.rounded_rectangle((x0, y0, x1, y1), radius=4, fill=(8, 18, 40), outline=(170, 210, 250), width=2)
    # Title.
    glow_text(canvas, (430, 7), "Frostvale 3D", font("DejaVuSerif-Bold.ttf", 26), (240, 248, 255), (60, 150, 255))
    # Snow cap along the top edge and a bright rim round the outline.
    cap = Image.new("L", (WIDTH, HEIGHT), 0)
    cd = ImageDraw.Draw(cap)
    top_edge = [p for p in outline_pts if p[1] <= 8 and 20 < p[0] < 730]
    cd.line([(px, py + 3) for px, py in top_edge], fill=255, width=7)
    cap = cap.filter(ImageFilter.GaussianBlur(1.5))
    canvas.paste(Image.new("RGB", canvas.size, (236, 244, 255)), (0, 0), cap)
    d = ImageDraw.Draw(canvas)
    d.line(outline_pts + [outline_pts[0]], fill=(200, 228, 255), width=3)
    # Everything outside the outline is key green: no piece is opaque there.
    outside = ImageChops.invert(app_mask.convert("L"))
    canvas.paste(Image.new("RGB", canvas.size, GREEN), (0, 0), outside)
    return canvas


def shelf_mask():
    m = Image.new("1", (WIDTH, HEIGHT), 0)
    ImageDraw.Draw(m).rounded_rectangle((105, 189, 406, 390), radius=20, fill=1)
    return m


def cut_piece(canvas, app_mask, rect, extra_mask=None):
    left, top, w, h = rect
    piece = Image.new("RGB", (w, h), GREEN)
    # Window columns past the right edge (the right bottom piece is one pixel wider) stay transparent.
    src = canvas.crop((left, top, left + w, top + h))
    mask = app_mask.crop((left, top, left + w, top + h))
    if extra_mask is not None:
        mask = ImageChops.logical_and(mask, extra_mask.crop((left, top, left + w, top + h)))
    piece.paste(src, (0, 0), mask)
    return piece


def save_bmp(img, name):
    img = img.convert("RGB")
    img.save(os.path.join(BITMAPS, name + ".bmp"))


def make_skin(app_pts, app_mask):
    base = paint_frame(0, app_pts, app_mask)
    shelf = shelf_mask()
    for name, rect in PIECES.items():
        if name in ("Title_Left_Image_top", "Title_Right_Image_top"):
            continue
        extra = shelf if name == "Title_Left_Image_Middle" else None
        save_bmp(cut_piece(base, app_mask, rect, extra), name)
    for k in range(7):
        variant = paint_frame(k, app_pts, app_mask)
        save_bmp(cut_piece(variant, app_mask, PIECES["Title_Left_Image_top"]), "Title_Left_Image_top_%02d" % (k + 1))
        # The right pieces take another seed so the two sides vary independently.
        variant = paint_frame(k + 7 * 3, app_pts, app_mask)
        save_bmp(cut_piece(variant, app_mask, PIECES["Title_Right_Image_top"]), "Title_Right_Image_top_%02d" % (k + 1))


def make_exit_pictures():
    for name, face, cross, rim in (("Exit_Image_active", (225, 240, 255), (30, 60, 120), (255, 255, 255)),
                                   ("Exit_Image_passive", (24, 48, 100), (255, 120, 140), (120, 170, 230))):
        img = Image.new("RGB", (35, 28), GREEN)
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((1, 1, 33, 26), radius=9, fill=face, outline=rim, width=2)
        d.line([(12, 8), (22, 19)], fill=cross, width=3)
        d.line([(22, 8), (12, 19)], fill=cross, width=3)
        save_bmp(img, name)


def make_ball():
    # The snow globe keys on its own colour, the one in its bottom-left corner.
    key = (255, 0, 255)
    img = Image.new("RGB", (63, 85), key)
    # Night sky behind the globe wherever the panel's window shows it (the panel ends at x 51); the key
    # stays in the bottom-left corner and past the panel, so nothing of the form's background shows round it.
    img.paste(vgradient(50, 85, (36, 82, 150), (18, 44, 96)), (1, 0))
    d = ImageDraw.Draw(img)
    glass = vgradient(54, 54, (150, 200, 250), (30, 70, 150))
    m = Image.new("L", (54, 54), 0)
    ImageDraw.Draw(m).ellipse((0, 0, 53, 53), fill=255)
    img.paste(glass, (4, 2), m)
    d.polygon([(14, 44), (24, 24), (34, 44)], fill=(20, 90, 60))
    d.polygon([(26, 46), (38, 20), (50, 46)], fill=(24, 110, 70))
    d.chord((4, 38, 57, 56), 0, 180, fill=(240, 246, 255))
    rng = random.Random(7)
    for _ in range(40):
        x, y = rng.uniform(10, 52), rng.uniform(8, 46)
        if (x - 31) ** 2 + (y - 29) ** 2 < 24 ** 2:
            d.point((x, y), fill=(255, 255, 255))
    d.arc((9, 6, 40, 37), 200, 260, fill=(255, 255, 255), width=2)
    d.polygon([(8, 60), (55, 60), (60, 82), (3, 82)], fill=(70, 40, 30), outline=(150, 110, 80))
    d.line([(6, 70), (57, 70)], fill=(200, 170, 110), width=2)
    save_bmp(img, "Ball_Shato")
    # The panel in front of it: a frosted frame with a round window the globe shows through.
    panel = Image.new("RGB", (72, 113), GREEN)
    p = vgradient(72, 113, (40, 90, 160), (14, 34, 78))
    pm = Image.new("L", (72, 113), 0)
    ImageDraw.Draw(pm).rounded_rectangle((0, 0, 71, 112), radius=14, fill=255)
    panel.paste(p, (0, 0), pm)
    pd = ImageDraw.Draw(panel)
    pd.rounded_rectangle((0, 0, 71, 112), radius=14, outline=(200, 228, 255), width=2)
    pd.ellipse((21 + 3, 5 + 1, 21 + 59, 5 + 57), fill=GREEN, outline=(230, 242, 255), width=2)
    pd.ellipse((21 + 5, 5 + 3, 21 + 57, 5 + 55), fill=GREEN)
    pd.rectangle((21 + 2, 5 + 58, 21 + 61, 5 + 85), fill=GREEN)
    snowflake(pd, 12, 98, 7, (220, 238, 255))
    snowflake(pd, 12, 14, 6, (220, 238, 255))
    save_bmp(panel, "Title_Ball_Panel_Image_Middle")


def emblem(size, seed, bg=GREEN, rounded=True, flake=True):
    w, h = size
    img = Image.new("RGB", size, bg)
    tile = vgradient(w, h, (120, 185, 250), (20, 50, 120))
    m = Image.new("L", size, 0)
    md = ImageDraw.Draw(m)
    if rounded:
        md.rounded_rectangle((0, 0, w - 1, h - 1), radius=min(w, h) // 5, fill=255)
    else:
        md.ellipse((0, 0, w - 1, h - 1), fill=255)
    img.paste(tile, (0, 0), m)
    d = ImageDraw.Draw(img)
    if flake:
        snowflake(d, w / 2, h / 2, min(w, h) * 0.38, (245, 250, 255), max(1, min(w, h) // 18))
    sparkles(img, random.Random(seed), w * h // 60, (3, 3, w - 3, h - 3))
    return img


def make_about_and_icons():
    # Image4: the product icon.
    save_bmp(emblem((54, 58), 1), "Image4")
    # Image6: a processor with frost on its pins.
    img = Image.new("RGB", (32, 32), GREEN)
    d = ImageDraw.Draw(img)
    for i in range(4):
        for s in (4, 27):
            d.line([(9 + i * 5, s - 3), (9 + i * 5, s + 3)], fill=(200, 225, 250), width=2)
            d.line([(s - 3, 9 + i * 5), (s + 3, 9 + i * 5)], fill=(200, 225, 250), width=2)
    d.rectangle((6, 6, 25, 25), fill=(30, 60, 120), outline=(200, 228, 255))
    snowflake(d, 16, 16, 7, (240, 248, 255))
    save_bmp(img, "Image6")
    # Image9: a video card with a snow-capped monitor.
    img = Image.new("RGB", (32, 32), GREEN)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((2, 4, 29, 23), radius=3, fill=(30, 60, 120), outline=(200, 228, 255))
    d.rectangle((5, 7, 26, 20), fill=(110, 170, 235))
    d.polygon([(5, 20), (12, 12), (17, 17), (21, 13), (26, 20)], fill=(245, 250, 255))
    d.rectangle((13, 24, 18, 27), fill=(200, 228, 255))
    d.rectangle((8, 27, 23, 29), fill=(200, 228, 255))
    save_bmp(img, "Image9")
    # The About bitmap: an ice crystal molecule.
    img = Image.new("RGB", (100, 85), GREEN)
    d = ImageDraw.Draw(img)
    atoms = []
    for k in range(6):
        a = math.radians(60 * k + 30)
        atoms.append((50 + 28 * math.cos(a), 42 + 28 * math.sin(a)))
    for i, (x, y) in enumerate(atoms):
        nx, ny = atoms[(i + 1) % 6]
        d.line([(x, y), (nx, ny)], fill=(190, 220, 250), width=3)
        d.line([(x, y), (50 + 44 * (x - 50) / 28, 42 + 38 * (y - 42) / 28)], fill=(160, 200, 245), width=2)
    for x, y in atoms:
        d.ellipse((x - 7, y - 7, x + 7, y + 7), fill=(60, 120, 220), outline=(235, 245, 255), width=2)
        d.ellipse((x - 3, y - 4, x, y - 1), fill=(235, 245, 255))
    for k in range(6):
        a = math.radians(60 * k + 30)
        x, y = 50 + 44 * math.cos(a), 42 + 38 * math.sin(a)
        d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(230, 240, 255), outline=(90, 140, 220))
    snowflake(d, 50, 42, 11, (245, 250, 255), 2)
    save_bmp(img, "Molecula3C_ANE01")
    # Main logo: a crest with a snowflake and the name.
    img = Image.new("RGB", (81, 94), GREEN)
    crest = vgradient(81, 94, (140, 200, 255), (16, 40, 100))
    m = Image.new("L", (81, 94), 0)
    ImageDraw.Draw(m).polygon([(2, 2), (78, 2), (78, 58), (40, 92), (2, 58)], fill=255)
    img.paste(crest, (0, 0), m)
    d = ImageDraw.Draw(img)
    d.line([(2, 2), (78, 2), (78, 58), (40, 92), (2, 58), (2, 2)], fill=(235, 245, 255), width=2)
    snowflake(d, 40, 34, 22, (245, 250, 255), 2)
    d.text((40, 70), "3D", font=font("DejaVuSans-Bold.ttf", 14), fill=(255, 255, 255), anchor="mm")
    sparkles(img, random.Random(11), 40, (6, 6, 74, 56))
    save_bmp(img, "Main_Logo_Image")
    # Music pictures: notes under falling snow (the third one copies the second at run time).
    for k in (1, 2, 3, 4):
        img = emblem((48, 48), 20 + k, rounded=(k % 2 == 1), flake=False)
        d = ImageDraw.Draw(img)
        colour = (245, 250, 255)
        if k in (1, 3):
            d.ellipse((12, 30, 22, 38), fill=colour)
            d.line([(21, 34), (21, 10)], fill=colour, width=2)
            d.line([(21, 10), (30, 16)], fill=colour, width=3)
        else:
            d.ellipse((9, 31, 18, 38), fill=colour)
            d.ellipse((27, 28, 36, 35), fill=colour)
            d.line([(17, 34), (17, 11)], fill=colour, width=2)
            d.line([(35, 31), (35, 8)], fill=colour, width=2)
            d.line([(17, 11), (35, 8)], fill=colour, width=4)
        snowflake(d, 38 if k % 2 else 10, 10, 5, (220, 238, 255))
        save_bmp(img, "Image_Music%d" % k)


# ---------------------------------------------------------------------------------------------------------
# Slides: five winter scenes, 286 x 215

SW, SH = 286, 215


def ridge(rng, y_base, rough, w=SW):
    pts = [(0, y_base), (w, y_base)]
    for _ in range(7):
        new = [pts[0]]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            new.append(((x0 + x1) / 2, (y0 + y1) / 2 + rng.uniform(-rough, rough)))
            new.append((x1, y1))
        pts = new
        rough *= 0.55
    return pts


def pine(d, x, y, h, colour, snow=(235, 242, 255)):
    w = h * 0.42
    d.rectangle((x - h * 0.04, y - h * 0.12, x + h * 0.04, y), fill=(60, 40, 30))
    for i in range(4):
        t = i / 4
        top = y - h + h * 0.22 * i
        half = w * (0.45 + 0.55 * (i + 1) / 4) / 2
        d.polygon([(x, top), (x - half, top + h * 0.34), (x + half, top + h * 0.34)], fill=colour)
        d.line([(x - half * 0.8, top + h * 0.3), (x, top + h * 0.3 - half * 0.3 * (1 - t))], fill=snow)


def snowfall(img, rng, n):
    d = ImageDraw.Draw(img)
    for _ in range(n):
        x, y = rng.uniform(0, SW), rng.uniform(0, SH)
        r = rng.choice((0.6, 0.8, 1.2, 1.6))
        d.ellipse((x - r, y - r, x + r, y + r), fill=(245, 248, 255))


def stars(img, rng, n, y_max):
    d = ImageDraw.Draw(img)
    for _ in range(n):
        d.point((rng.uniform(0, SW), rng.uniform(0, y_max)), fill=lerp((255, 255, 255), (160, 190, 255), rng.random()))


def slide_mountains(rng):
    img = vgradient(SW, SH, (40, 60, 130), (250, 170, 140))
    d = ImageDraw.Draw(img)
    d.ellipse((200, 40, 236, 76), fill=(255, 236, 200))
    for base, rough, col in ((110, 60, (90, 110, 160)), (135, 45, (120, 140, 190)), (160, 25, (225, 235, 250))):
        pts = ridge(rng, base, rough)
        d.polygon(pts + [(SW, SH), (0, SH)], fill=col)
        d.line(pts, fill=(245, 248, 255))
    for _ in range(14):
        x = rng.uniform(0, SW)
        pine(d, x, rng.uniform(185, 212), rng.uniform(30, 55), (20, 60, 50))
    snowfall(img, rng, 120)
    return img


def slide_aurora_lake(rng):
    img = vgradient(SW, SH, (4, 10, 36), (20, 50, 90))
    stars(img, rng, 160, 120)
    aurora(img, rng, (90, 255, 170), (0, 10, SW, 110), bands=4)
    aurora(img, rng, (175, 130, 255), (0, 0, SW, 80), bands=2)
    d = ImageDraw.Draw(img)
    pts = ridge(rng, 128, 22)
    d.polygon(pts + [(SW, SH), (0, SH)], fill=(16, 30, 50))
    # The frozen lake mirrors the sky faintly.
    lake = img.crop((0, 40, SW, 128)).transpose(Image.FLIP_TOP_BOTTOM).resize((SW, 60))
    lake = Image.blend(lake, Image.new("RGB", lake.size, (170, 200, 230)), 0.55)
    img.paste(lake, (0, 140))
    d = ImageDraw.Draw(img)
    d.polygon([(0, 200), (SW, 192), (SW, SH), (0, SH)], fill=(230, 238, 250))
    for _ in range(10):
        pine(d, rng.uniform(0, SW), rng.uniform(138, 146), rng.uniform(18, 30), (8, 24, 30), (140, 170, 200))
    return img


def slide_village(rng):
    img = vgradient(SW, SH, (10, 20, 60), (60, 80, 140))
    stars(img, rng, 120, 100)
    d = ImageDraw.Draw(img)
    d.ellipse((30, 20, 58, 48), fill=(250, 250, 230))
    d.ellipse((38, 16, 66, 44), fill=(10, 20, 60))
    hill = ridge(rng, 150, 20)
    d.polygon(hill + [(SW, SH), (0, SH)], fill=(220, 230, 248))
    for i, x in enumerate((40, 110, 185, 245)):
        y = 168 + (i % 2) * 10
        w = 44 + (i % 3) * 6
        d.rectangle((x - w / 2, y - 26, x + w / 2, y), fill=(90, 50, 40))
        d.polygon([(x - w / 2 - 6, y - 26), (x, y - 50), (x + w / 2 + 6, y - 26)], fill=(240, 246, 255))
        for wx in (x - w / 4, x + w / 4):
            d.rectangle((wx - 5, y - 18, wx + 5, y - 8), fill=(255, 210, 110))
        d.rectangle((x + w / 4 - 3, y - 56, x + w / 4 + 3, y - 36), fill=(70, 40, 35))
    for _ in range(8):
        pine(d, rng.uniform(0, SW), rng.uniform(196, 214), rng.uniform(24, 40), (20, 50, 45))
    snowfall(img, rng, 140)
    return img


def slide_forest_sunrise(rng):
    img = vgradient(SW, SH, (255, 190, 150), (250, 240, 230))
    d = ImageDraw.Draw(img)
    d.ellipse((120, 80, 170, 130), fill=(255, 230, 170))
    pts = ridge(rng, 120, 18)
    d.polygon(pts + [(SW, SH), (0, SH)], fill=(245, 240, 245))
    trees = sorted((rng.uniform(105, 215), rng.uniform(0, SW)) for _ in range(26))
    for y, x in trees:
        h = 20 + (y - 105) * 0.7
        d.polygon([(x + 2, y), (x + 60 + h, y + 8), (x + 40 + h, y + 10)], fill=(200, 205, 230))
        pine(d, x, y, h, lerp((90, 100, 120), (20, 60, 50), (y - 105) / 110))
    snowfall(img, rng, 50)
    return img


def slide_snowman(rng):
    img = vgradient(SW, SH, (20, 40, 100), (110, 150, 210))
    stars(img, rng, 60, 80)
    d = ImageDraw.Draw(img)
    d.ellipse((220, 18, 262, 60), fill=(255, 252, 235))
    for base, col in ((140, (180, 200, 235)), (165, (236, 242, 255))):
        pts = ridge(rng, base, 16)
        d.polygon(pts + [(SW, SH), (0, SH)], fill=col)
    cx = 120
    for r, y in ((30, 178), (22, 136), (15, 104)):
        d.ellipse((cx - r, y - r, cx + r, y + r), fill=(250, 252, 255), outline=(170, 190, 220))
    d.polygon([(cx, 104), (cx + 18, 108), (cx, 110)], fill=(255, 140, 40))
    for ex in (-6, 5):
        d.ellipse((cx + ex - 2, 97, cx + ex + 2, 101), fill=(30, 30, 40))
    d.rectangle((cx - 12, 82, cx + 12, 90), fill=(30, 30, 40))
    d.rectangle((cx - 8, 66, cx + 8, 84), fill=(30, 30, 40))
    d.line([(cx - 14, 118), (cx + 14, 118)], fill=(200, 40, 50), width=4)
    d.line([(cx + 20, 132), (cx + 46, 112)], fill=(90, 60, 40), width=2)
    d.line([(cx - 20, 132), (cx - 44, 118)], fill=(90, 60, 40), width=2)
    for _ in range(9):
        pine(d, rng.choice((rng.uniform(0, 70), rng.uniform(170, SW))), rng.uniform(160, 210),
             rng.uniform(30, 50), (20, 55, 50))
    snowfall(img, rng, 110)
    return img


# ---------------------------------------------------------------------------------------------------------

def write_rc(names, slides):
    lines = [
        "// Settings dialog skin: bitmaps, outlines and slides, generated by generate_art.py.",
        "// Include this from the program's resource script with this folder on the resource include path.",
        "",
    ]
    for n in names:
        lines.append('%s BITMAP "bitmaps/%s.bmp"' % (n, n))
    lines.append("")
    for n in ("pApp_X", "pApp_Y", "pTVOut_X", "pTVOut_Y"):
        lines.append('%s POINTS "outlines/%s.txt"' % (n, n))
    lines.append("")
    for n in slides:
        lines.append('%s JPEG "slides/%s.jpg"' % (n, n))
    with open(os.path.join(HERE, "skin.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    for d in (BITMAPS, SLIDES, OUTLINES):
        os.makedirs(d, exist_ok=True)
    random.seed(1)
    app = fit(app_outline, APP_POINTS)
    tv = fit(tv_outline, TV_POINTS)
    assert len(app) == APP_POINTS and len(tv) == TV_POINTS
    write_points("pApp_X.txt", [p[0] for p in app])
    write_points("pApp_Y.txt", [p[1] for p in app])
    write_points("pTVOut_X.txt", [p[0] for p in tv])
    write_points("pTVOut_Y.txt", [p[1] for p in tv])
    app_mask = raster(app, WIDTH, HEIGHT)
    make_skin(app, app_mask)
    make_exit_pictures()
    make_ball()
    make_about_and_icons()
    slides = []
    for i, scene in enumerate((slide_mountains, slide_aurora_lake, slide_village, slide_forest_sunrise,
                               slide_snowman)):
        img = scene(random.Random(100 + i))
        assert img.size == (SW, SH)
        name = "MySCR_sshot_%d" % i
        img.save(os.path.join(SLIDES, name + ".jpg"), quality=88)
        slides.append(name)
    names = sorted(os.path.splitext(f)[0] for f in os.listdir(BITMAPS) if f.endswith(".bmp"))
    write_rc(names, slides)


if __name__ == "__main__":
    main()
