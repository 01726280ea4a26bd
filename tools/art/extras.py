"""Pictures for the rest of the starter catalogue: blades, explosives,
hazards, medical items, a garment, more devices, a car, link textures and
link-kind icons.  Same rules as everywhere: outline, light upper left."""
import math

import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, paint, finish,
                    draw_lines, lighten, tex_wood, tex_metal, tex_speckle, hexc, tone, erode,
                    dilate, shift, rivet, rng, value_noise, INK)
from weapons import part, GUNMETAL, DARK, POLYMER, STOCK, OLIVE, CYAN
from props import _glass, tyre as _tyre
import ui as _ui

STEEL = hexc("#b4bcc8")
RED = hexc("#d83a30")
YELLOW = hexc("#f2c032")
GREEN = hexc("#4e7a3a")
WHITE = hexc("#eef0f4")
WOODC = hexc("#a86c3c")


def metal(img, m, base, seed, band=0.3, outline=1, hi=1, lo=1):
    h, w = m.shape
    paint(img, m, tex_metal(w, h, base, seed, band=band))
    finish(img, m, outline=outline, hi=hi, lo=lo)
    return m


# ----------------------------------------------------------------- blades

def knife():
    w, h = 40, 10
    img = canvas(w, h)
    blade = poly(w, h, [(14, 1), (33, 1), (39, 3), (34, 7), (14, 7)])
    metal(img, blade, STEEL, 3001, band=0.2)
    fill(img, line(w, h, [(15, 6), (34, 6)]) & blade, (240, 246, 255))      # ground edge
    part(img, rect(w, h, 12, 0, 14, 9), DARK, hi=0, lo=0)                    # guard
    handle = rrect(w, h, 0, 2, 12, 8, 2)
    paint(img, handle, tex_wood(w, h, hexc("#5a3420"), 3002))
    finish(img, handle, outline=1, hi=1, lo=1)
    rivet(img, 3, 4, (200, 190, 150)); rivet(img, 8, 4, (200, 190, 150))
    return img


def lightsword_hilt():
    w, h = 30, 8
    img = canvas(w, h)
    metal(img, rrect(w, h, 0, 1, 29, 6, 1), hexc("#8a929e"), 3010, band=0.3)
    for x in (4, 7, 10):
        draw_lines(img, rect(w, h, x, 2, x, 5), 0.55)
    part(img, rect(w, h, 15, 0, 18, 2), RED, outline=0, hi=0, lo=0)
    part(img, rect(w, h, 26, 0, 29, 7), DARK, hi=0, lo=0)
    return img


def lightsword_blade():
    """White core with a soft rim: the game tints it with the blade colour."""
    w, h = 90, 6
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 3)
    fill(img, m, (255, 255, 255), a=110)
    fill(img, erode(m, 1), (255, 255, 255), a=200)
    fill(img, rrect(w, h, 0, 2, w - 3, 3, 1), (255, 255, 255))
    return img


def sawblade():
    w = h = 80
    img = canvas(w, h)
    c = 39.5
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    a = np.arctan2(yy - c, xx - c)
    d = np.hypot(xx - c, yy - c)
    teeth = 24
    saw = (a * teeth / (2 * np.pi)) % 1.0
    rim = 34 + 5.5 * saw
    m = d <= rim
    metal(img, m, hexc("#c0c8d2"), 3020, band=0.3, hi=2, lo=2)
    for r0 in (12, 24):
        ring = (np.abs(d - r0) < 0.8)
        draw_lines(img, ring & m, 0.78)
    for k in range(3):
        ang = k * 2 * math.pi / 3
        slot = circle(w, h, c + 18 * math.cos(ang), c + 18 * math.sin(ang), 3)
        img[slot] = (0, 0, 0, 0)
    hub = d <= 7
    metal(img, hub, hexc("#6a7280"), 3021)
    img[(d <= 2.2)] = (20, 20, 24, 255)
    return img


def saw_housing():
    w, h = 100, 40
    img = canvas(w, h)
    body = poly(w, h, [(0, 14), (100, 14), (100, 39), (0, 39)])
    metal(img, body, hexc("#d86a28"), 3030, band=0.2, outline=2, hi=2, lo=2)
    fill(img, rect(w, h, 6, 20, 30, 26), (40, 40, 46))
    fill(img, rect(w, h, 8, 22, 12, 24), (90, 240, 120))
    for x in range(60, 94, 6):
        draw_lines(img, rect(w, h, x, 20, x + 2, 33), 0.55)
    arbor = rrect(w, h, 44, 0, 56, 16, 3)
    metal(img, arbor, hexc("#6a7280"), 3031)
    for (x, y) in ((4, 35), (94, 35), (4, 17), (94, 17)):
        rivet(img, x, y)
    return img


def hammer():
    w, h = 30, 50
    img = canvas(w, h)
    handle = rrect(w, h, 12, 8, 18, 49, 2)
    paint(img, handle, tex_wood(w, h, WOODC, 3040, vertical=True))
    finish(img, handle, outline=1, hi=1, lo=1)
    fill(img, rect(w, h, 12, 40, 18, 49) & handle, hexc("#303034"))
    finish(img, rect(w, h, 12, 40, 18, 49) & handle, outline=1, hi=1, lo=0)
    head = poly(w, h, [(0, 1), (22, 0), (29, 2), (29, 10), (22, 12), (0, 11)])
    metal(img, head, hexc("#7a828e"), 3041, band=0.25)
    return img


# -------------------------------------------------------------- explosives

def grenade():
    w, h = 16, 22
    img = canvas(w, h)
    body = ellipse(w, h, 0, 5, 15, 21)
    fill(img, body, hexc("#5a6a34"))
    for y in (9, 13, 17):
        draw_lines(img, rect(w, h, 0, y, 15, y) & body, 0.65)
    for x in (5, 10):
        draw_lines(img, rect(w, h, x, 5, x, 21) & body, 0.65)
    finish(img, body, outline=1, hi=1, lo=2)
    metal(img, rect(w, h, 5, 2, 10, 6), hexc("#8a929e"), 3050, hi=0, lo=0)
    metal(img, poly(w, h, [(10, 3), (14, 4), (15, 13), (13, 13), (12, 6), (10, 6)]), hexc("#a0a8b4"), 3051, hi=0, lo=0)
    ring = circle(w, h, 3, 3, 2.6) & ~circle(w, h, 3, 3, 1.2)
    part(img, ring, hexc("#c8ccd4"), outline=0, hi=0, lo=0)
    return img


def mine():
    w, h = 40, 12
    img = canvas(w, h)
    body = rrect(w, h, 0, 4, 39, 11, 3)
    metal(img, body, hexc("#4e5a3a"), 3060, band=0.3)
    plate = rrect(w, h, 12, 0, 27, 5, 2)
    metal(img, plate, hexc("#6e7a5a"), 3061)
    fill(img, rect(w, h, 30, 6, 33, 8), hexc("#e03020"))
    img[6, 31] = (255, 160, 140, 255)
    return img


def sticky_bomb():
    w, h = 24, 16
    img = canvas(w, h)
    block = rrect(w, h, 0, 3, 23, 15, 2)
    fill(img, block, hexc("#d8c8a0"))
    finish(img, block, outline=1, hi=1, lo=1)
    for x in (6, 12, 18):
        draw_lines(img, rect(w, h, x, 4, x, 14), 0.75)
    fill(img, rect(w, h, 0, 8, 23, 9) & block, hexc("#303034"))            # tape
    part(img, rrect(w, h, 8, 0, 15, 5, 1), DARK, hi=0, lo=0)
    fill(img, rect(w, h, 10, 1, 11, 2), hexc("#ff3020"))
    fill(img, line(w, h, [(15, 2), (19, 0), (22, 3)]), hexc("#e03020"))
    fill(img, line(w, h, [(8, 2), (4, 0), (2, 3)]), hexc("#3070e0"))
    return img


def explosive_barrel():
    w, h = 70, 100
    img = canvas(w, h)
    m = rrect(w, h, 2, 0, 67, 99, 4)
    metal(img, m, hexc("#c8382c"), 3070, band=0.2, outline=2, hi=2, lo=3)
    xx = np.arange(w)
    shade = np.clip(1.1 - ((xx - 24) / 46.0) ** 2 * 0.8, 0.6, 1.15)
    sel = m & erode(m, 2)
    img[sel, :3] = np.clip(img[sel, :3] * shade[np.nonzero(sel)[1]][:, None], 0, 255).astype(np.uint8)
    for y in (14, 50, 85):
        r = rect(w, h, 2, y, 67, y + 2) & erode(m, 1)
        fill(img, r, tone(hexc("#c8382c"), 0.55))
        fill(img, shift(r, 0, 3) & ~r & erode(m, 1), tone(hexc("#c8382c"), 1.3))
    # hazard diamond with a flame
    dia = poly(w, h, [(35, 24), (53, 42), (35, 60), (17, 42)])
    fill(img, dia, YELLOW)
    finish(img, dia, outline=1, hi=1, lo=1)
    flame = poly(w, h, [(35, 31), (41, 41), (40, 48), (35, 51), (30, 48), (29, 41), (33, 37)])
    fill(img, flame, (30, 26, 24))
    return img


def nuke():
    w, h = 60, 30
    img = canvas(w, h)
    fins = poly(w, h, [(0, 2), (10, 10), (10, 20), (0, 28)])
    metal(img, fins, hexc("#6a7280"), 3080)
    body = ellipse(w, h, 6, 4, 59, 25)
    fill(img, body, YELLOW)
    for x in range(16, 50, 8):
        fill(img, poly(w, h, [(x, 4), (x + 4, 4), (x + 1, 25), (x - 3, 25)]) & body, (34, 30, 30))
    finish(img, body, outline=1, hi=2, lo=2)
    rad = circle(w, h, 50, 14.5, 5)
    fill(img, rad, YELLOW)
    fill(img, circle(w, h, 50, 14.5, 1.5), (30, 26, 24))
    finish(img, rad, outline=1, hi=0, lo=0)
    return img


def rocket():
    w, h = 40, 12
    img = canvas(w, h)
    fins = poly(w, h, [(0, 0), (8, 3), (8, 8), (0, 11)])
    part(img, fins, RED)
    body = rect(w, h, 4, 3, 31, 8)
    metal(img, body, hexc("#dcdfe4"), 3090, band=0.25)
    nose = poly(w, h, [(31, 3), (36, 4), (39, 5), (39, 6), (36, 7), (31, 8)])
    part(img, nose, RED)
    fill(img, rect(w, h, 14, 3, 16, 8), RED)
    fill(img, rect(w, h, 0, 4, 3, 7), (40, 40, 46))
    return img


def explosion_ring():
    """Shock ring: white with soft alpha so the game can tint and fade it."""
    w = h = 128
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.hypot(xx - 63.5, yy - 63.5)
    a = np.clip(1 - np.abs(d - 56) / 7, 0, 1) ** 1.5
    a = np.round(a * 4) / 4            # a few hard steps, pixel-art style
    img = canvas(w, h)
    img[..., :3] = 255
    img[..., 3] = (a * 230).astype(np.uint8)
    return img


def fireball():
    w = h = 32
    r = rng(3100)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    n = value_noise(w, h, 6, 3101)
    d = np.hypot(xx - 15.5, yy - 15.5) / 15 + (n - 0.5) * 0.45
    img = canvas(w, h)
    for thr, col in ((0.95, (120, 50, 30)), (0.8, hexc("#e8401c")), (0.6, hexc("#ff9a1e")),
                     (0.4, hexc("#ffd23c")), (0.2, (255, 250, 220))):
        img[d < thr] = col + (255,)
    return img


# ----------------------------------------------------------------- hazards

def beartrap_base():
    w, h = 60, 14
    img = canvas(w, h)
    plate = rrect(w, h, 0, 6, 59, 13, 2)
    metal(img, plate, hexc("#5e6470"), 3110)
    pan = rrect(w, h, 22, 2, 37, 7, 2)
    metal(img, pan, hexc("#8a929e"), 3111)
    for x0 in (4, 44):
        coil = rect(w, h, x0, 4, x0 + 11, 9)
        metal(img, coil, hexc("#8a929e"), 3112, hi=0, lo=0)
        for x in range(x0 + 1, x0 + 11, 2):
            draw_lines(img, rect(w, h, x, 4, x, 9), 0.55)
    return img


def beartrap_jaw():
    """One jaw (the left one): a toothed quarter arc from its hinge at the bottom left up to its
    tip at the top right, teeth pointing in. Shut, two mirrored jaws on the ends of the plate meet
    over the pan; open, each lies turned outward about its hinge."""
    w, h = 32, 32
    img = canvas(w, h)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = 31.5, 31.5
    d = np.hypot(xx - cx, yy - cy)
    arc = (d <= 31.5) & (d >= 26.5) & (xx <= cx) & (yy <= cy)
    teeth = np.zeros((h, w), bool)
    for k in range(5):
        ang = math.pi + (k + 0.5) * (math.pi / 2) / 5
        ca, sa = math.cos(ang), math.sin(ang)
        bx, by = cx + 27 * ca, cy + 27 * sa
        tx, ty = cx + 20.5 * ca, cy + 20.5 * sa
        px, py = -sa * 2.6, ca * 2.6
        teeth |= poly(w, h, [(bx + px, by + py), (tx, ty), (bx - px, by - py)])
    m = arc | teeth
    metal(img, m, hexc("#8a929e"), 3113, hi=1, lo=1)
    return img


def flamethrower():
    w, h = 80, 26
    img = canvas(w, h)
    part(img, poly(w, h, [(24, 14), (32, 14), (30, 25), (23, 25)]), POLYMER)
    tank = rrect(w, h, 0, 2, 22, 20, 6)
    metal(img, tank, hexc("#c83a2a"), 3120, band=0.3)
    fill(img, rect(w, h, 4, 9, 18, 11) & tank, YELLOW)
    metal(img, rect(w, h, 20, 6, 66, 13), hexc("#6a7280"), 3121)
    metal(img, rect(w, h, 62, 4, 79, 12), hexc("#3e4450"), 3122)
    fill(img, rect(w, h, 76, 14, 78, 17), hexc("#3080ff"))          # pilot light
    img[15, 77] = (200, 230, 255, 255)
    return img


def extinguisher():
    w, h = 26, 56
    img = canvas(w, h)
    body = rrect(w, h, 2, 12, 21, 55, 6)
    metal(img, body, hexc("#d4322a"), 3130, band=0.3)
    fill(img, rect(w, h, 5, 28, 18, 38) & body, (236, 236, 232))
    fill(img, rect(w, h, 7, 31, 16, 32), (40, 40, 44))
    fill(img, rect(w, h, 7, 34, 13, 35), (40, 40, 44))
    metal(img, rect(w, h, 8, 4, 15, 13), hexc("#3e4450"), 3131)
    metal(img, poly(w, h, [(4, 4), (16, 2), (16, 5), (4, 7)]), hexc("#8a929e"), 3132, hi=0, lo=0)
    hose = line(w, h, [(15, 8), (23, 10), (24, 30)], 3)
    part(img, hose, (36, 36, 40), hi=0, lo=0)
    return img


def freezer():
    w, h = 70, 24
    img = canvas(w, h)
    part(img, poly(w, h, [(20, 13), (28, 13), (26, 23), (19, 23)]), POLYMER)
    tank = rrect(w, h, 0, 2, 20, 16, 6)
    metal(img, tank, hexc("#3a8ad0"), 3140, band=0.3)
    fill(img, rect(w, h, 4, 8, 16, 9) & tank, (220, 240, 255))
    metal(img, rect(w, h, 18, 5, 58, 12), hexc("#d8dde4"), 3141)
    metal(img, rect(w, h, 56, 3, 69, 13), hexc("#6a7280"), 3142)
    fill(img, rect(w, h, 68, 6, 69, 10), (170, 230, 255))
    return img


def staff():
    w, h = 12, 90
    img = canvas(w, h)
    shaft = rect(w, h, 4, 18, 7, 89)
    paint(img, shaft, tex_wood(w, h, hexc("#7a5030"), 3150, vertical=True))
    finish(img, shaft, outline=1, hi=1, lo=0)
    crystal = poly(w, h, [(6, 0), (11, 8), (8, 18), (4, 18), (1, 8)])
    fill(img, crystal, hexc("#9ad8f4"))
    fill(img, line(w, h, [(4, 4), (3, 10)]), (240, 252, 255))
    finish(img, crystal, outline=1, hi=1, lo=1)
    return img


def biohazard():
    w, h = 40, 60
    img = canvas(w, h)
    body = rrect(w, h, 2, 8, 37, 59, 5)
    metal(img, body, YELLOW, 3160, band=0.3, outline=2, hi=2, lo=2)
    metal(img, rect(w, h, 12, 0, 27, 9), hexc("#5e6470"), 3161)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = 19.5, 34
    sym = np.zeros((h, w), bool)
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3
        px, py = cx + 7 * math.cos(a), cy + 7 * math.sin(a)
        sym |= (np.hypot(xx - px, yy - py) <= 6) & ~(np.hypot(xx - (cx + 9.5 * math.cos(a)), yy - (cy + 9.5 * math.sin(a))) <= 4.2)
    sym &= ~(np.hypot(xx - cx, yy - cy) <= 2.2)
    sym |= (np.abs(np.hypot(xx - cx, yy - cy) - 5.5) < 0.9) & ~sym & (np.hypot(xx - cx, yy - cy) > 4)
    fill(img, sym, (30, 26, 24))
    return img


def corn():
    w, h = 14, 30
    img = canvas(w, h)
    cob = ellipse(w, h, 2, 0, 11, 26)
    fill(img, cob, hexc("#f0c830"))
    yy, xx = np.mgrid[0:h, 0:w]
    grid = ((yy % 3 == 0) | (xx % 3 == 1)) & cob
    img[grid, :3] = tone(hexc("#f0c830"), 0.78)
    finish(img, cob, outline=1, hi=1, lo=1)
    husk = poly(w, h, [(0, 12), (5, 29), (9, 29), (13, 14), (9, 24), (7, 18), (5, 24)])
    fill(img, husk, hexc("#6aa040"))
    finish(img, husk, outline=1, hi=1, lo=0)
    return img


def popcorn():
    w = h = 6
    img = canvas(w, h)
    m = ellipse(w, h, 0, 1, 5, 5) | ellipse(w, h, 1, 0, 4, 3)
    fill(img, m, (250, 244, 220))
    img[3, 3] = (230, 200, 120, 255)
    finish(img, m, outline=1, hi=0, lo=0)
    return img


# ----------------------------------------------------------------- medical

def bandage_tile():
    """Tiles along the wrapped limb; cloth weave, wraps both ways."""
    w = h = 16
    img = canvas(w, h)
    img[..., :3] = (240, 236, 226)
    img[..., 3] = 255
    yy, xx = np.mgrid[0:h, 0:w]
    img[(xx + yy) % 4 == 0, :3] = (218, 212, 200)
    img[(xx - yy) % 8 == 0, :3] = (226, 220, 208)
    img[0, :, :3] = (200, 194, 182)
    img[h - 1, :, :3] = (200, 194, 182)
    return img


def bandage():
    w, h = 24, 16
    img = canvas(w, h)
    roll = rrect(w, h, 0, 0, 15, 15, 6)
    fill(img, roll, (240, 236, 226))
    fill(img, circle(w, h, 7.5, 7.5, 2.5), (200, 194, 182))
    finish(img, roll, outline=1, hi=1, lo=1)
    tail = rect(w, h, 12, 10, 23, 15)
    fill(img, tail, (240, 236, 226))
    for x in range(14, 23, 3):
        draw_lines(img, rect(w, h, x, 11, x, 14), 0.9)
    finish(img, tail, outline=1, hi=1, lo=1)
    fill(img, rect(w, h, 6, 6, 9, 9) & ~circle(w, h, 7.5, 7.5, 1.5), RED)
    return img


def splint():
    w, h = 12, 40
    img = canvas(w, h)
    board = rrect(w, h, 1, 0, 10, 39, 2)
    paint(img, board, tex_wood(w, h, hexc("#d8b080"), 3170, vertical=True))
    finish(img, board, outline=1, hi=1, lo=1)
    for y in (6, 30):
        strap = rect(w, h, 0, y, 11, y + 3)
        fill(img, strap, (60, 64, 80))
        finish(img, strap, outline=1, hi=1, lo=0)
    return img


def syringe():
    w, h = 40, 10
    img = canvas(w, h)
    part(img, rect(w, h, 0, 1, 2, 8), (230, 230, 236), hi=0, lo=0)          # thumb rest
    part(img, rect(w, h, 2, 4, 9, 5), (230, 230, 236), outline=0, hi=0, lo=0)
    barrel = rect(w, h, 8, 2, 30, 7)
    _glass(img, barrel, (210, 226, 240), 3180, body_a=120, edge_a=230)
    for x in range(12, 30, 4):
        img[2, x] = (60, 70, 90, 255)
    part(img, rect(w, h, 30, 3, 32, 6), (200, 204, 214), hi=0, lo=0)
    fill(img, rect(w, h, 33, 4, 39, 5), (200, 206, 216))
    img[4, 39] = (0, 0, 0, 0)
    return img


def syringe_fluid():
    """The liquid inside the barrel, white so the game can tint it."""
    img = canvas(20, 4)
    img[...] = (255, 255, 255, 220)
    img[0, :, 3] = 255
    return img


def heart_monitor():
    w, h = 60, 50
    img = canvas(w, h)
    box = rrect(w, h, 0, 0, 59, 49, 4)
    metal(img, box, hexc("#d8dce2"), 3190, band=0.2, outline=2, hi=2, lo=2)
    screen = rect(w, h, 5, 5, 54, 36)
    fill(img, screen, (16, 30, 22))
    finish(img, screen, outline=1, hi=0, lo=1, lo_f=0.6)
    yy, xx = np.mgrid[0:h, 0:w]
    img[screen & (yy % 6 == 0), :3] = (26, 48, 34)
    img[screen & (xx % 8 == 0), :3] = (26, 48, 34)
    for x, c in ((10, GREEN), (20, YELLOW), (30, RED)):
        part(img, circle(w, h, x, 43, 3), c, hi=1, lo=0)
    fill(img, rect(w, h, 38, 41, 53, 44), (60, 64, 70))
    return img


def heart():
    w, h = 10, 9
    img = canvas(w, h)
    m = circle(w, h, 2.5, 2.5, 2.6) | circle(w, h, 6.5, 2.5, 2.6) | poly(w, h, [(0, 3), (9, 3), (4.5, 8.5)])
    fill(img, m, hexc("#e83040"))
    img[1, 2] = (255, 180, 190, 255)
    finish(img, m, outline=1, hi=0, lo=0)
    return img


# ----------------------------------------------------------------- clothes

VEST = hexc("#4a5a3a")


def vest_upper():
    w, h = 28, 36
    img = canvas(w, h)
    m = rrect(w, h, 1, 0, 26, 40, 6) & rect(w, h, 0, 0, w - 1, h - 1) & ~poly(w, h, [(13, 0), (23, 0), (18, 6)])
    fill(img, m, VEST)
    for (x0, y0) in ((4, 14), (15, 14), (4, 24), (15, 24)):
        pouch = rect(w, h, x0, y0, x0 + 8, y0 + 7)
        fill(img, pouch, tone(VEST, 1.12))
        finish(img, pouch, outline=1, hi=1, lo=1)
        fill(img, rect(w, h, x0 + 3, y0 + 1, x0 + 5, y0 + 2), hexc("#2a2a2a"))
    fill(img, rect(w, h, 2, 4, 25, 5) & m, tone(VEST, 0.7))
    finish(img, m, outline=1, hi=1, lo=2)
    return img


def vest_middle():
    w, h = 26, 20
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    fill(img, m, VEST)
    pouch = rect(w, h, 3, 3, 12, 11)
    fill(img, pouch, tone(VEST, 1.12))
    finish(img, pouch, outline=1, hi=1, lo=1)
    fill(img, rect(w, h, 0, 15, w - 1, 17), hexc("#2a2a2a"))
    fill(img, rect(w, h, 15, 15, 18, 17), hexc("#8a929e"))
    finish(img, m, outline=1, hi=1, lo=2)
    return img


def helmet():
    w, h = 26, 14
    img = canvas(w, h)
    m = ellipse(w, h, 1, 0, 24, 24) & rect(w, h, 0, 0, w - 1, 11) | rect(w, h, 0, 10, 25, 13)
    fill(img, m, tone(VEST, 1.05))
    finish(img, m, outline=1, hi=2, lo=2)
    fill(img, rect(w, h, 2, 11, 24, 11), tone(VEST, 0.65))
    return img


# -------------------------------------------------------- devices, vehicles

def piston_base():
    w, h = 40, 30
    img = canvas(w, h)
    body = rrect(w, h, 0, 6, 39, 29, 3)
    metal(img, body, hexc("#3e6aa8"), 3200, band=0.3, outline=2, hi=2, lo=2)
    fill(img, rect(w, h, 4, 12, 35, 13), tone(hexc("#3e6aa8"), 0.6))
    metal(img, rect(w, h, 12, 0, 27, 7), hexc("#6a7280"), 3201)
    fill(img, rect(w, h, 4, 22, 8, 25), (90, 240, 120))
    for (x, y) in ((32, 24), (4, 8), (33, 8)):
        rivet(img, x, y)
    return img


def piston_rod():
    w, h = 12, 40
    img = canvas(w, h)
    rod = rect(w, h, 3, 6, 8, 39)
    metal(img, rod, hexc("#d8dde4"), 3202, band=0.5)
    img[6:39, 4, :3] = (250, 252, 255)
    pad = rrect(w, h, 0, 0, 11, 6, 2)
    metal(img, pad, hexc("#6a7280"), 3203)
    return img


def propeller_body():
    w, h = 30, 30
    img = canvas(w, h)
    m = rrect(w, h, 0, 6, 29, 29, 4)
    metal(img, m, hexc("#5e6470"), 3210, band=0.3)
    for y in range(12, 27, 4):
        draw_lines(img, rect(w, h, 4, y, 25, y + 1), 0.6)
    hub = circle(w, h, 14.5, 4.5, 4.5)
    metal(img, hub, hexc("#c8ccd4"), 3211)
    fill(img, rect(w, h, 22, 9, 25, 11), (90, 240, 120))
    return img


def propeller_blade():
    w, h = 100, 12
    img = canvas(w, h)
    m = poly(w, h, [(0, 6), (8, 2), (40, 4), (50, 1), (60, 4), (92, 2), (99, 6), (92, 10), (60, 8), (50, 11), (40, 8), (8, 10)])
    paint(img, m, tex_wood(w, h, hexc("#b07a45"), 3212))
    finish(img, m, outline=1, hi=1, lo=1)
    for x0 in (0, 92):
        fill(img, rect(w, h, x0, 0, x0 + 7, 11) & erode(m, 1), RED)
    fill(img, circle(w, h, 49.5, 5.5, 2.5), (60, 64, 70))
    return img


def thruster():
    w, h = 40, 30
    img = canvas(w, h)
    body = rrect(w, h, 0, 4, 24, 25, 3)
    metal(img, body, hexc("#5e6470"), 3220, band=0.3)
    nozzle = poly(w, h, [(24, 8), (39, 0), (39, 29), (24, 21)])
    metal(img, nozzle, hexc("#8a7060"), 3221, band=0.3)
    fill(img, rect(w, h, 36, 4, 37, 25) & nozzle, (40, 30, 30))
    fill(img, rect(w, h, 4, 8, 8, 11), (255, 140, 40))
    return img


def wheel():
    w = h = 50
    big = _tyre()
    # nearest-neighbour resample of the 80 px tyre keeps the same look
    idx = (np.arange(w) * 80 / w).astype(int)
    img = big[idx][:, idx].copy()
    img[(np.hypot(*np.mgrid[0:h, 0:w] - 24.5) <= 2.5)] = (220, 60, 40, 255)
    return img


def car_body():
    w, h = 220, 70
    img = canvas(w, h)
    lower = rrect(w, h, 0, 28, 219, 60, 8)
    cabin = poly(w, h, [(50, 30), (72, 4), (150, 4), (176, 30)])
    m = lower | cabin
    # wheel arches cut out where the wheels turn
    for cx in (48, 172):
        m &= ~circle(w, h, cx, 64, 27)
    metal(img, m, hexc("#d0402e"), 3230, band=0.25, outline=2, hi=2, lo=3)
    for win in (poly(w, h, [(60, 28), (76, 10), (108, 10), (108, 28)]),
                poly(w, h, [(116, 28), (116, 10), (146, 10), (164, 28)])):
        fill(img, win, hexc("#9ad8f4"))
        fill(img, line(w, h, [(80, 24), (92, 12)], 3) & win, (230, 248, 255))
        finish(img, win, outline=1, hi=0, lo=1)
    fill(img, rect(w, h, 110, 34, 110, 52), tone(hexc("#d0402e"), 0.6))
    fill(img, rect(w, h, 124, 36, 134, 38), (50, 50, 56))
    fill(img, rect(w, h, 208, 34, 217, 40), YELLOW)
    fill(img, rect(w, h, 2, 34, 8, 40), (220, 40, 30))
    return img


def gyroscope():
    w = h = 30
    img = canvas(w, h)
    outer = circle(w, h, 14.5, 14.5, 14.6) & ~circle(w, h, 14.5, 14.5, 11)
    metal(img, outer, hexc("#b08a40"), 3240)
    disc = ellipse(w, h, 5, 11, 24, 18)
    metal(img, disc, hexc("#8a929e"), 3241)
    fill(img, rect(w, h, 14, 2, 15, 27) & ~disc, (60, 64, 70))
    fill(img, rect(w, h, 13, 13, 16, 16), (90, 240, 120))
    return img


def fan():
    w = h = 60
    img = canvas(w, h)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    c = 29.5
    a = np.arctan2(yy - c, xx - c)
    d = np.hypot(xx - c, yy - c)
    blades = (d < 25) & (np.sin(3 * a + d * 0.06) > 0.35)
    metal(img, blades, hexc("#8ab8d8"), 3250)
    hub = d <= 6
    metal(img, hub, hexc("#5e6470"), 3251)
    cage = (np.abs(d - 28) < 1.6) | ((d < 28) & ((np.abs(xx - c) < 0.8) | (np.abs(yy - c) < 0.8)) & (d > 7))
    fill(img, cage, (90, 96, 108))
    finish(img, cage, outline=0, hi=0, lo=0)
    return img


def keypad():
    w, h = 40, 56
    img = canvas(w, h)
    box = rrect(w, h, 0, 0, 39, 55, 3)
    metal(img, box, hexc("#4a4e58"), 3260, outline=2, hi=2, lo=2)
    fill(img, rect(w, h, 5, 4, 34, 11), (24, 40, 30))
    fill(img, rect(w, h, 7, 6, 14, 9), (90, 240, 120))
    for r_ in range(4):
        for c_ in range(3):
            k = rrect(w, h, 5 + c_ * 11, 15 + r_ * 10, 12 + c_ * 11, 22 + r_ * 10, 1)
            part(img, k, hexc("#d8dde4") if (r_, c_) != (3, 2) else hexc("#52c04a"), hi=1, lo=1)
    return img


def keypad_key():
    w, h = 10, 8
    img = canvas(w, h)
    part(img, rrect(w, h, 0, 0, 9, 7, 1), hexc("#d8dde4"), hi=1, lo=1)
    return img


def morse_key():
    w, h = 40, 20
    img = canvas(w, h)
    base = rect(w, h, 0, 13, 39, 19)
    paint(img, base, tex_wood(w, h, WOODC, 3270))
    finish(img, base, outline=1, hi=1, lo=1)
    arm = poly(w, h, [(4, 10), (30, 6), (30, 9), (4, 13)])
    metal(img, arm, hexc("#b08a40"), 3271)
    metal(img, rect(w, h, 4, 8, 8, 13), hexc("#5e6470"), 3272, hi=0, lo=0)
    knob = ellipse(w, h, 26, 0, 37, 7)
    part(img, knob, (30, 30, 34), hi=1, lo=1)
    return img


# ------------------------------------------------------------ props (more)

def snowball():
    w = h = 24
    img = canvas(w, h)
    m = circle(w, h, 11.5, 11.5, 11.6)
    fill(img, m, (244, 248, 255))
    r = rng(3280)
    sp = m & (r.random((h, w)) < 0.08)
    img[sp, :3] = (214, 226, 242)
    finish(img, m, outline=1, hi=1, lo=3, lo_f=0.82)
    return img


def mug():
    w, h = 30, 30
    img = canvas(w, h)
    handle = circle(w, h, 23, 14, 7) & ~circle(w, h, 23, 14, 3.5)
    fill(img, handle, (236, 238, 240))
    finish(img, handle, outline=1, hi=1, lo=1)
    body = rrect(w, h, 0, 2, 22, 29, 3)
    fill(img, body, (236, 238, 240))
    fill(img, rect(w, h, 0, 18, 22, 21) & body, hexc("#3a7ad8"))
    finish(img, body, outline=1, hi=1, lo=2)
    return img


def mug_fluid():
    """Surface of the tea inside the mug, white for tinting."""
    img = canvas(20, 22)
    img[...] = (255, 255, 255, 230)
    img[0, :] = (255, 255, 255, 255)
    return img


# --------------------------------------------------------------- links

def link_texture(kind):
    if kind == "rope":
        w, h = 32, 6
        img = canvas(w, h)
        yy, xx = np.mgrid[0:h, 0:w]
        img[...] = tuple(hexc("#b08850")) + (255,)
        img[((xx + yy * 2) % 6) < 2, :3] = hexc("#8a6538")
        img[((xx + yy * 2) % 6) == 3, :3] = hexc("#d0a870")
        img[0, :, :3] = hexc("#5a4028")
        img[h - 1, :, :3] = hexc("#5a4028")
        return img
    if kind == "rod":
        w, h = 32, 6
        img = canvas(w, h)
        for y, f in enumerate((0.45, 1.35, 1.15, 0.95, 0.75, 0.45)):
            img[y, :] = tuple(tone(hexc("#9aa2ae"), f)) + (255,)
        return img
    if kind == "spring":
        w, h = 16, 14
        img = canvas(w, h)
        coil = line(w, h, [(0, 13), (8, 0)], 3) | line(w, h, [(8, 0), (16, 13)], 3)
        fill(img, coil, hexc("#c8ccd4"))
        finish(img, coil, outline=1, hi=1, lo=0, diag=False)
        return img
    if kind == "wire":
        w, h = 32, 4
        img = canvas(w, h)
        img[...] = (255, 255, 255, 255)
        img[0, :, :3] = 200
        img[3, :, :3] = 150
        return img
    raise ValueError(kind)


def link_pin():
    w = h = 10
    img = canvas(w, h)
    m = circle(w, h, 4.5, 4.5, 4.6)
    metal(img, m, hexc("#c8ccd4"), 3290)
    fill(img, circle(w, h, 4.5, 4.5, 1.4), (50, 54, 60))
    return img


def link_weld():
    w = h = 10
    img = canvas(w, h)
    m = circle(w, h, 4.5, 4.5, 4.6)
    fill(img, m, hexc("#e89030"))
    fill(img, circle(w, h, 3.5, 3.5, 2), hexc("#ffd070"))
    finish(img, m, outline=1, hi=0, lo=1)
    return img


def rotation_handle():
    S = 32
    img = canvas(S, S)
    yy, xx = np.mgrid[0:S, 0:S].astype(np.float32)
    d = np.hypot(xx - 15.5, yy - 15.5)
    gap = (xx > 15.5) & (yy < 15.5) & (np.abs((xx - 15.5) - (15.5 - yy)) < 5)
    ring = (d <= 15) & (d >= 9) & ~gap
    head = poly(S, S, [(16, 0), (28, 5), (19, 13)])
    m = ring | head
    fill(img, m, (255, 255, 255))
    finish(img, m, outline=1, hi=0, lo=1, lo_f=0.85)
    return img


def resize_cross():
    S = 32
    img = canvas(S, S)
    m = rect(S, S, 12, 4, 19, 27) | rect(S, S, 4, 12, 27, 19)
    for pts in (((15.5, 0), (22, 7), (9, 7)), ((15.5, 31), (22, 24), (9, 24)),
                ((0, 15.5), (7, 9), (7, 22)), ((31, 15.5), (24, 9), (24, 22))):
        m |= poly(S, S, pts)
    fill(img, m, (255, 255, 255))
    finish(img, m, outline=1, hi=0, lo=1, lo_f=0.85)
    return img


# ----------------------------------------------------- link-kind icons

S = 64


def _icon_base(img, draw_link, broken=False):
    """Two blocks joined by a link; breakable kinds carry a red crack."""
    a = rrect(S, S, 2, 34, 22, 56, 3)
    b = rrect(S, S, 42, 6, 62, 28, 3)
    draw_link(img)
    for m in (a, b):
        paint(img, m, tex_wood(S, S, hexc("#c08a50"), 3300))
        finish(img, m, outline=2, hi=1, lo=2)
    if broken:
        bolt = poly(S, S, [(40, 38), (48, 44), (44, 46), (54, 56), (42, 48), (46, 46)])
        fill(img, bolt, hexc("#e04838"))
        finish(img, bolt, outline=1, hi=0, lo=0)
    return img


def _draw_line_link(tex_color, width, dash=False):
    def f(img):
        m = line(S, S, [(14, 44), (50, 18)], width)
        fill(img, m, tex_color)
        if dash:
            yy, xx = np.mgrid[0:S, 0:S]
            img[m & (((xx + yy) // 3) % 2 == 0), :3] = tone(tex_color, 0.7)
        finish(img, m, outline=2, hi=1, lo=1)
    return f


def _draw_spring(img):
    pts = []
    for i in range(11):
        t = i / 10
        x, y = 14 + 36 * t, 44 - 26 * t
        o = (5 if i % 2 else -5) if 0 < i < 10 else 0
        pts.append((x + o * 0.6, y + o * 0.8))
    m = line(S, S, pts, 3)
    fill(img, m, hexc("#c8ccd4"))
    finish(img, m, outline=1, hi=0, lo=0)


def _draw_weld(img):
    m = circle(S, S, 32, 32, 9)
    fill(img, m, hexc("#e89030"))
    fill(img, circle(S, S, 30, 30, 4), hexc("#ffd070"))
    finish(img, m, outline=2, hi=0, lo=1)
    fill(img, line(S, S, [(14, 44), (25, 37)], 4) | line(S, S, [(39, 27), (50, 18)], 4), hexc("#9aa2ae"))


def _draw_pin(img):
    fill(img, line(S, S, [(14, 44), (50, 18)], 5), hexc("#9aa2ae"))
    finish(img, line(S, S, [(14, 44), (50, 18)], 5), outline=1, hi=0, lo=0)
    m = circle(S, S, 32, 31, 8)
    fill(img, m, hexc("#c8ccd4"))
    fill(img, circle(S, S, 32, 31, 2.5), (50, 54, 60))
    finish(img, m, outline=2, hi=1, lo=1)


def link_icons():
    rope = _draw_line_link(hexc("#b08850"), 6, dash=True)
    rod = _draw_line_link(hexc("#9aa2ae"), 7)
    wire = _draw_line_link(hexc("#e0b830"), 5)
    out = {
        "icon_link_rope": _icon_base(canvas(S, S), rope),
        "icon_link_rope_breakable": _icon_base(canvas(S, S), rope, True),
        "icon_link_rod": _icon_base(canvas(S, S), rod),
        "icon_link_rod_breakable": _icon_base(canvas(S, S), rod, True),
        "icon_link_weld": _icon_base(canvas(S, S), _draw_weld),
        "icon_link_weld_breakable": _icon_base(canvas(S, S), _draw_weld, True),
        "icon_link_spring": _icon_base(canvas(S, S), _draw_spring),
        "icon_link_pin": _icon_base(canvas(S, S), _draw_pin),
        "icon_link_pin_breakable": _icon_base(canvas(S, S), _draw_pin, True),
        "icon_link_wire": _icon_base(canvas(S, S), wire),
    }
    off = canvas(S, S)
    _ui.P(off, _ui.x_mask(20, 10), hexc("#9aa2ae"))
    out["icon_link_off"] = off
    out["icon_link_delete"] = _one_block_icon(_draw_delete)
    out["icon_link_activate"] = _one_block_icon(_draw_activate)
    out["icon_link_levitate"] = _one_block_icon(_draw_levitate)
    return out


def _one_block_icon(draw_over):
    """The kinds that act on one object: a block with the action drawn over it."""
    img = canvas(S, S)
    m = rrect(S, S, 16, 14, 48, 46, 3)
    paint(img, m, tex_wood(S, S, hexc("#c08a50"), 3301))
    finish(img, m, outline=2, hi=1, lo=2)
    draw_over(img)
    return img


def _draw_delete(img):
    _ui.P(img, _ui.x_mask(18, 9), hexc("#e04838"), hi=1, lo=1)


def _draw_activate(img):
    bolt = poly(S, S, [(36, 4), (20, 34), (31, 34), (26, 60), (46, 26), (34, 26), (42, 4)])
    fill(img, bolt, hexc("#ffd040"))
    finish(img, bolt, outline=2, hi=1, lo=1)


def _draw_levitate(img):
    yy, xx = np.mgrid[0:S, 0:S].astype(np.float32)
    d = np.hypot(xx - 31.5, yy - 30)
    ring = (d <= 29) & (d >= 24) & ~((xx > 31.5) & (yy < 30) & (np.abs((xx - 31.5) - (30 - yy)) < 6))
    head = poly(S, S, [(33, 0), (47, 6), (37, 14)])
    m = ring | head
    fill(img, m, (120, 230, 255))
    finish(img, m, outline=1, hi=0, lo=1, lo_f=0.85)


def tab_clothes():
    img = canvas(S, S)
    shirt = poly(S, S, [(20, 6), (26, 10), (38, 10), (44, 6), (60, 16), (54, 28), (48, 25), (48, 58), (16, 58), (16, 25), (10, 28), (4, 16)])
    _ui.P(img, shirt, hexc("#e04838"))
    fill(img, poly(S, S, [(26, 10), (32, 18), (38, 10)]), tone(hexc("#e04838"), 0.7))
    return img


def build(reg):
    groups = {
        "weapons": [("knife", knife), ("lightsword_hilt", lightsword_hilt),
                    ("lightsword_blade", lightsword_blade), ("rocket", rocket)],
        "explosives": [("grenade", grenade), ("mine", mine), ("sticky_bomb", sticky_bomb),
                       ("explosive_barrel", explosive_barrel), ("nuke", nuke),
                       ("explosion_ring", explosion_ring)],
        "hazards": [("sawblade", sawblade), ("saw_housing", saw_housing),
                    ("beartrap_base", beartrap_base), ("beartrap_jaw", beartrap_jaw),
                    ("flamethrower", flamethrower), ("extinguisher", extinguisher),
                    ("freezer", freezer), ("staff", staff), ("biohazard", biohazard),
                    ("corn", corn)],
        "medical": [("bandage", bandage), ("bandage_tile", bandage_tile), ("splint", splint),
                    ("syringe", syringe), ("syringe_fluid", syringe_fluid),
                    ("heart_monitor", heart_monitor), ("heart", heart)],
        "clothes": [("vest_upperbody", vest_upper), ("vest_middlebody", vest_middle),
                    ("helmet", helmet)],
        "machines": [("piston_base", piston_base), ("piston_rod", piston_rod),
                     ("propeller_body", propeller_body), ("propeller_blade", propeller_blade),
                     ("thruster", thruster), ("wheel", wheel), ("car_body", car_body),
                     ("gyroscope", gyroscope), ("fan", fan), ("keypad", keypad),
                     ("keypad_key", keypad_key), ("morse_key", morse_key)],
        "props": [("hammer", hammer), ("snowball", snowball), ("mug", mug),
                  ("mug_fluid", mug_fluid)],
        "fx": [("fireball", fireball), ("popcorn", popcorn)],
        "links": [("link_rope", lambda: link_texture("rope")), ("link_rod", lambda: link_texture("rod")),
                  ("link_spring", lambda: link_texture("spring")),
                  ("link_wire", lambda: link_texture("wire")), ("link_pin", link_pin),
                  ("link_weld", link_weld), ("rotation_handle", rotation_handle),
                  ("resize_cross", resize_cross)],
    }
    for group, items in groups.items():
        for name, fn in items:
            reg.add(name, group, fn())
    # the jaw turns about its hinge at the bottom left corner
    reg.entries["beartrap_jaw"]["pivot"] = [0.06, 0.06]
    for name, img in link_icons().items():
        reg.add(name, "ui", img, size=(S, S))
    reg.add("tab_clothes", "ui", tab_clothes(), size=(S, S))
