"""Pictures of the hazards that came after the starter set: the acid sprayer, the spinner, the
bear trap's catalogue picture and the tile of the crumbling-screen effect. Same rules as
everywhere: outline, light upper left."""
import math

import numpy as np

from pixlib import canvas, rect, rrect, poly, fill, finish, draw_lines, hexc, tone, tex_metal, paint
from weapons import part, POLYMER
from extras import metal, beartrap_base, beartrap_jaw


def acid_sprayer():
    """A green tank with a hazard band, a pump grip and a short brass lance."""
    w, h = 74, 26
    img = canvas(w, h)
    part(img, poly(w, h, [(22, 14), (30, 14), (28, 25), (21, 25)]), POLYMER)
    tank = rrect(w, h, 0, 1, 22, 19, 7)
    metal(img, tank, hexc("#5aa832"), 3170, band=0.3)
    band = rect(w, h, 3, 8, 19, 11) & tank
    fill(img, band, hexc("#1e2a18"))
    for x in range(4, 19, 4):
        fill(img, rect(w, h, x, 8, x + 1, 11) & band, hexc("#e8d040"))
    metal(img, rrect(w, h, 8, 0, 14, 3, 1), hexc("#3e4450"), 3171, hi=0, lo=0)
    metal(img, rect(w, h, 20, 7, 60, 12), hexc("#c8a048"), 3172)
    metal(img, rect(w, h, 58, 5, 73, 13), hexc("#3e4450"), 3173)
    fill(img, rect(w, h, 72, 7, 73, 11), hexc("#a8f070"))
    return img


def spinner():
    """A long riveted steel bar with a hub: it turns on its own and cuts through the scenery."""
    w, h = 160, 20
    img = canvas(w, h)
    bar = rrect(w, h, 0, 5, 159, 14, 4)
    paint(img, bar, tex_metal(w, h, hexc("#b03a30"), 3180, band=0.3))
    finish(img, bar, outline=1, hi=1, lo=1)
    for x in (10, 40, 118, 148):
        fill(img, rect(w, h, x, 9, x + 1, 10), tone(hexc("#b03a30"), 0.6))
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    hub = np.hypot(xx - 79.5, yy - 9.5) <= 9.5
    metal(img, hub, hexc("#8a929e"), 3181)
    fill(img, np.hypot(xx - 79.5, yy - 9.5) <= 2.5, hexc("#3e4450"))
    return img


def beartrap():
    """The whole open trap (the catalogue picture): the plate with both jaws laid outward."""
    base, jaw = beartrap_base(), beartrap_jaw()
    w, h = 150, 30
    img = canvas(w, h)
    jh, jw = jaw.shape[:2]
    # the jaw turned a third of a turn outward about its hinge, drawn pixel by pixel
    ang = math.radians(120)
    ca, sa = math.cos(ang), math.sin(ang)
    hx, hy = 1.9, jh - 1.9          # hinge, in jaw pixels (y down)
    for side in (-1, 1):
        ox, oy = 75 + side * 29, h - 8  # hinge on the plate's end
        for y in range(h):
            for x in range(w):
                # the right jaw is the left one mirrored
                dx, dy = (x - ox) * -side, -(y - oy)
                # back to the unturned jaw (y up)
                ux = dx * ca + dy * sa
                uy = -dx * sa + dy * ca
                jx, jy = int(math.floor(ux + hx)), int(math.floor(hy - uy))
                if 0 <= jx < jw and 0 <= jy < jh and jaw[jy, jx, 3] > 0:
                    img[y, x] = jaw[jy, jx]
    bh, bw = base.shape[:2]
    x0, y0 = 45, h - bh
    m = base[..., 3] > 0
    img[y0:y0 + bh, x0:x0 + bw][m] = base[m]
    return img


def plate_tile():
    """One tile of the crumbling screen: a dark slab with a bevel and a crack."""
    s = 32
    img = canvas(s, s)
    m = rect(s, s, 0, 0, s - 1, s - 1)
    paint(img, m, tex_metal(s, s, hexc("#2a2e36"), 3190, band=0.2, brushed=False))
    finish(img, m, outline=1, hi=2, lo=2)
    draw_lines(img, poly(s, s, [(6, 9), (14, 15), (13, 16), (5, 10)]), 0.6)
    draw_lines(img, poly(s, s, [(14, 15), (22, 13), (22, 14), (14, 16)]), 0.6)
    return img


def build(reg):
    reg.add("acid_sprayer", "hazards", acid_sprayer())
    reg.add("spinner", "hazards", spinner())
    reg.add("beartrap", "hazards", beartrap())
    reg.add("plate_tile", "ui", plate_tile())
