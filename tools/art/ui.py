"""Interface pictures: 64 x 64 icons, tintable white panels, the title."""
import math

import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, paint, finish,
                    draw_lines, lighten, tex_wood, tex_metal, hexc, tone, erode, dilate,
                    shift, rivet, INK)

S = 64

RED = hexc("#e04838")
GREEN = hexc("#52c04a")
BLUE = hexc("#3a7ad8")
YELLOW = hexc("#f2c032")
GREY = hexc("#9aa2ae")
WHITE = hexc("#eef0f4")
WOOD = hexc("#c08a50")
ICE = hexc("#9ad8f4")


def P(img, m, color, outline=2, hi=2, lo=2):
    """One part of an icon: flat colour, bevel, 2 px outline."""
    fill(img, m, color)
    finish(img, m, outline=outline, hi=hi, lo=lo)
    return m


def tri(pts):
    return poly(S, S, pts)


def arrow_left():
    return tri([(8, 32), (30, 10), (30, 22), (56, 22), (56, 42), (30, 42), (30, 54)])


def gear_mask(cx, cy, r_out, r_in, teeth, hole):
    yy, xx = np.mgrid[0:S, 0:S].astype(np.float32)
    a = np.arctan2(yy - cy, xx - cx)
    d = np.hypot(xx - cx, yy - cy)
    tooth = (np.cos(a * teeth) > 0.2)
    m = (d <= r_in) | ((d <= r_out) & tooth)
    return m & (d > hole)


def floppy(img, x0=10, y0=10, size=44, col=BLUE):
    x1, y1 = x0 + size - 1, y0 + size - 1
    body = poly(S, S, [(x0, y0), (x1 - 7, y0), (x1, y0 + 7), (x1, y1), (x0, y1)])
    P(img, body, col)
    shutter = rect(S, S, x0 + 10, y0 + 2, x1 - 12, y0 + 14)
    P(img, shutter, GREY, hi=1, lo=1)
    fill(img, rect(S, S, x1 - 20, y0 + 5, x1 - 16, y0 + 11), tone(GREY, 0.5))
    label = rect(S, S, x0 + 7, y0 + 22, x1 - 7, y1 - 4)
    P(img, label, WHITE, hi=1, lo=1)
    for y in range(y0 + 27, y1 - 6, 5):
        fill(img, rect(S, S, x0 + 11, y, x1 - 11, y), (150, 156, 170))


ICONS = {}


def icon(name):
    def deco(fn):
        ICONS[name] = fn
        return fn
    return deco


@icon("tab_props")
def _props(img):
    box = rect(S, S, 10, 10, 53, 53)
    paint(img, box, tex_wood(S, S, WOOD, 2001))
    brace = tri([(14, 44), (20, 50), (50, 20), (44, 14)])
    paint(img, brace, tex_wood(S, S, tone(WOOD, 1.1), 2002))
    finish(img, brace, outline=1, hi=1, lo=1)
    for (a, b, c, d) in ((10, 10, 53, 17), (10, 46, 53, 53), (10, 10, 17, 53), (46, 10, 53, 53)):
        m = rect(S, S, a, b, c, d)
        paint(img, m, tex_wood(S, S, tone(WOOD, 1.12), 2003 + a + b, vertical=(c - a) < 10))
        finish(img, m, outline=1, hi=1, lo=1)
    finish(img, box, outline=2, hi=0, lo=0)


@icon("tab_humans")
def _humans(img):
    P(img, rrect(S, S, 12, 38, 51, 63, 12) & rect(S, S, 0, 0, S - 1, 57), BLUE)
    P(img, circle(S, S, 31.5, 23, 13), hexc("#ecbc96"))
    hair = circle(S, S, 31.5, 23, 13) & (np.mgrid[0:S, 0:S][0] < 16)
    fill(img, erode(hair, 2), hexc("#5e3a1f"))
    fill(img, rect(S, S, 35, 21, 37, 23), (0, 0, 0))


@icon("tab_weapons")
def _weapons(img):
    P(img, tri([(14, 30), (30, 30), (27, 56), (10, 56), (9, 50)]), hexc("#2c2c30"))
    g = rrect(S, S, 25, 30, 41, 46, 4) & ~rrect(S, S, 29, 30, 37, 42, 3)
    P(img, g, hexc("#34373f"), hi=0, lo=0)
    P(img, rect(S, S, 8, 14, 58, 31), hexc("#646a76"))
    for x in range(13, 24, 3):
        draw_lines(img, rect(S, S, x, 17, x, 27), 0.6)
    fill(img, rect(S, S, 57, 20, 58, 24), (16, 14, 18))


@icon("tab_machines")
def _machines(img):
    P(img, rrect(S, S, 16, 14, 47, 38, 6), RED)
    fill(img, rect(S, S, 21, 18, 30, 20), tone(RED, 1.5))
    P(img, rrect(S, S, 6, 34, 57, 52, 3), hexc("#5c626e"))
    rivet(img, 11, 42); rivet(img, 51, 42)


@icon("tab_misc")
def _misc(img):
    bottle = rrect(S, S, 12, 24, 27, 56, 3) | rect(S, S, 16, 10, 23, 25)
    P(img, bottle, hexc("#5aa870"))
    fill(img, rect(S, S, 15, 14, 16, 50), (220, 250, 230))
    P(img, rect(S, S, 15, 6, 24, 11), RED, hi=1, lo=1)
    P(img, circle(S, S, 41, 41, 16), hexc("#f0a030"))
    fill(img, rect(S, S, 33, 31, 37, 34), (255, 230, 180))


@icon("tab_saves")
def _saves(img):
    floppy(img, 16, 4, 40, tone(BLUE, 0.75))
    floppy(img, 6, 18, 40, BLUE)


@icon("tab_explosives")
def _bomb(img):
    P(img, circle(S, S, 28, 38, 20), hexc("#34343c"))
    fill(img, ellipse(S, S, 16, 26, 23, 33), (120, 124, 140))
    P(img, rect(S, S, 34, 14, 43, 22), GREY, hi=1, lo=1)
    fuse = line(S, S, [(39, 14), (44, 8), (50, 8)], 3)
    P(img, fuse, hexc("#b08850"), outline=1, hi=0, lo=0)
    star = tri([(52, 0), (54, 6), (60, 6), (55, 10), (58, 16), (52, 12), (46, 16), (49, 10), (44, 6), (50, 6)])
    P(img, star, YELLOW, outline=1, hi=0, lo=0)


@icon("tab_vehicles")
def _car(img):
    body = rrect(S, S, 4, 26, 59, 46, 5)
    roof = tri([(16, 27), (22, 12), (42, 12), (50, 27)])
    P(img, body | roof, RED)
    fill(img, tri([(20, 25), (24, 15), (31, 15), (31, 25)]), ICE)
    fill(img, tri([(34, 25), (34, 15), (40, 15), (46, 25)]), ICE)
    fill(img, rect(S, S, 52, 31, 57, 34), YELLOW)
    for cx in (17, 46):
        P(img, circle(S, S, cx, 47, 9), hexc("#2e2d30"))
        P(img, circle(S, S, cx, 47, 4), GREY, hi=1, lo=1)


@icon("tab_medical")
def _med(img):
    P(img, rrect(S, S, 6, 14, 57, 55, 5), WHITE)
    P(img, rect(S, S, 24, 6, 39, 16) & ~rect(S, S, 28, 10, 35, 16), GREY, hi=1, lo=1)
    cross = rect(S, S, 27, 22, 36, 48) | rect(S, S, 18, 31, 45, 39)
    P(img, cross, RED, hi=1, lo=1)


@icon("tab_hazards")
def _hazard(img):
    t = tri([(32, 4), (60, 56), (4, 56)])
    P(img, t, YELLOW)
    fill(img, rect(S, S, 29, 20, 34, 40), (30, 26, 24))
    fill(img, rect(S, S, 29, 45, 34, 50), (30, 26, 24))


@icon("play")
def _play(img):
    P(img, tri([(16, 8), (52, 32), (16, 56)]), GREEN)


@icon("pause")
def _pause(img):
    P(img, rect(S, S, 14, 10, 27, 54), WHITE)
    P(img, rect(S, S, 37, 10, 50, 54), WHITE)


@icon("slow")
def _slow(img):
    # an hourglass: time running slowly
    P(img, rect(S, S, 12, 4, 51, 11), WOOD)
    P(img, rect(S, S, 12, 52, 51, 59), WOOD)
    glass = tri([(16, 12), (47, 12), (35, 31), (35, 33), (47, 51), (16, 51), (28, 33), (28, 31)])
    P(img, glass, ICE, hi=1, lo=1)
    fill(img, tri([(22, 18), (41, 18), (33, 29), (30, 29)]), YELLOW)
    fill(img, tri([(31, 36), (32, 36), (44, 49), (19, 49)]), YELLOW)


@icon("fast")
def _fast(img):
    P(img, tri([(6, 12), (32, 32), (6, 52)]), GREEN)
    P(img, tri([(30, 12), (58, 32), (30, 52)]), GREEN)


@icon("undo")
def _undo(img):
    yy, xx = np.mgrid[0:S, 0:S].astype(np.float32)
    d = np.hypot(xx - 34, yy - 36)
    ring = (d <= 20) & (d >= 10) & ~((xx < 34) & (yy > 36))
    head = tri([(2, 36), (24, 36), (13, 52)])
    P(img, ring | head, BLUE)


@icon("trash")
def _trash(img):
    P(img, tri([(14, 18), (50, 18), (46, 58), (18, 58)]), GREY)
    for x in (24, 32, 40):
        draw_lines(img, rect(S, S, x, 24, x, 52), 0.6)
    P(img, rect(S, S, 10, 10, 53, 17), tone(GREY, 1.1), hi=1, lo=1)
    P(img, rect(S, S, 26, 4, 37, 11) & ~rect(S, S, 29, 7, 34, 11), tone(GREY, 1.1), hi=0, lo=0)


def snowflake_mask(cx, cy, r, width=5):
    m = np.zeros((S, S), bool)
    for k in range(3):
        a = k * math.pi / 3
        dx, dy = math.cos(a) * r, math.sin(a) * r
        m |= line(S, S, [(cx - dx, cy - dy), (cx + dx, cy + dy)], width)
        for s in (-1, 1):
            bx, by = cx + s * dx * 0.6, cy + s * dy * 0.6
            for t in (-1, 1):
                b = a + t * math.pi / 4 + (0 if s > 0 else math.pi)
                m |= line(S, S, [(bx, by), (bx + math.cos(b) * r * 0.38, by + math.sin(b) * r * 0.38)], 4)
    return m


@icon("freeze")
def _freeze(img):
    P(img, snowflake_mask(31.5, 31.5, 26), ICE, hi=1, lo=1)


@icon("menu")
def _menu(img):
    for y in (12, 28, 44):
        P(img, rrect(S, S, 8, y, 55, y + 9, 2), WHITE, hi=1, lo=1)


def sheet(x0, y0, x1, y1):
    return rect(S, S, x0, y0, x1, y1)


@icon("copy")
def _copy(img):
    for (x0, y0) in ((8, 4), (22, 18)):
        m = sheet(x0, y0, x0 + 31, y0 + 39)
        P(img, m, WHITE, hi=1, lo=1)
        for y in range(y0 + 8, y0 + 36, 6):
            fill(img, rect(S, S, x0 + 6, y, x0 + 25, y + 1), (150, 156, 170))


@icon("paste")
def _paste(img):
    P(img, rrect(S, S, 10, 8, 53, 60, 4), WOOD)
    P(img, rect(S, S, 16, 16, 47, 55), WHITE, hi=1, lo=1)
    for y in range(24, 52, 6):
        fill(img, rect(S, S, 21, y, 42, y + 1), (150, 156, 170))
    P(img, rrect(S, S, 22, 3, 41, 13, 3), GREY, hi=1, lo=1)


@icon("save")
def _save(img):
    floppy(img, 8, 8, 48)


@icon("folder")
def _folder(img):
    P(img, poly(S, S, [(4, 12), (24, 12), (30, 18), (58, 18), (58, 54), (4, 54)]), tone(YELLOW, 0.85))
    P(img, poly(S, S, [(4, 26), (60, 26), (56, 54), (4, 54)]), YELLOW)


@icon("mod")
def _mod(img):
    body = rect(S, S, 10, 18, 47, 55)
    body |= circle(S, S, 28.5, 12, 7) | circle(S, S, 53, 36.5, 7)
    body &= ~circle(S, S, 10, 36.5, 6)
    P(img, body, GREEN)


@icon("zip")
def _zip(img):
    P(img, rect(S, S, 6, 16, 57, 56), hexc("#c89858"))
    P(img, tri([(6, 16), (14, 6), (49, 6), (57, 16)]), hexc("#d8aa68"), hi=1, lo=1)
    for y in range(18, 54, 4):
        fill(img, rect(S, S, 28, y, 31, y + 1), (60, 56, 60))
        fill(img, rect(S, S, 32, y + 2, 35, y + 3), (60, 56, 60))
    P(img, rrect(S, S, 27, 36, 36, 48, 2), GREY, outline=1, hi=1, lo=1)


@icon("back")
def _back(img):
    P(img, arrow_left(), WHITE)


@icon("settings")
def _settings(img):
    for i, (y, kx) in enumerate(((14, 40), (32, 20), (50, 34))):
        P(img, rect(S, S, 6, y - 2, 57, y + 2), GREY, outline=1, hi=0, lo=0)
        P(img, rrect(S, S, kx - 6, y - 8, kx + 6, y + 8, 3), (BLUE, GREEN, RED)[i], hi=1, lo=1)


@icon("snap")
def _snap(img):
    yy, xx = np.mgrid[0:S, 0:S].astype(np.float32)
    d = np.hypot(xx - 32, yy - 30)
    u = ((d <= 24) & (d >= 10) & (yy >= 30)) | (rect(S, S, 8, 10, 21, 30) | rect(S, S, 43, 10, 56, 30))
    P(img, u, RED)
    P(img, rect(S, S, 8, 4, 21, 14), WHITE, hi=1, lo=1)
    P(img, rect(S, S, 43, 4, 56, 14), WHITE, hi=1, lo=1)


@icon("magnifier")
def _magnifier(img):
    P(img, line(S, S, [(38, 38), (56, 56)], 10), WOOD)
    ring = circle(S, S, 26, 26, 20)
    P(img, ring, GREY)
    lens = circle(S, S, 26, 26, 13)
    fill(img, lens, ICE)
    fill(img, circle(S, S, 21, 20, 4), (240, 252, 255))


@icon("camera")
def _camera(img):
    P(img, rrect(S, S, 4, 16, 59, 54, 6), hexc("#4a4e58"))
    P(img, rect(S, S, 20, 9, 38, 17), hexc("#4a4e58"), hi=1, lo=0)
    P(img, circle(S, S, 32, 35, 14), GREY)
    fill(img, circle(S, S, 32, 35, 9), hexc("#2a3a5a"))
    fill(img, circle(S, S, 29, 32, 3), (170, 210, 255))
    fill(img, rect(S, S, 48, 21, 53, 25), RED)


def x_mask(r=20, width=9):
    c = 31.5
    return line(S, S, [(c - r, c - r), (c + r, c + r)], width) | line(S, S, [(c - r, c + r), (c + r, c - r)], width)


@icon("close")
def _close(img):
    P(img, circle(S, S, 31.5, 31.5, 29), hexc("#505664"))
    P(img, x_mask(12, 11), WHITE, hi=1, lo=1)


@icon("gear")
def _gear(img):
    P(img, gear_mask(31.5, 31.5, 28, 21, 8, 8), GREY)


@icon("check")
def _check(img):
    P(img, line(S, S, [(8, 34), (24, 50), (56, 14)], 12), GREEN)


@icon("cross")
def _cross(img):
    P(img, x_mask(21, 12), RED)


# ------------------------------------------------------------- panels

def rounded_white(w, h, r, lip=0):
    """White rounded rectangle with smooth (alpha) edges, for tinting."""
    k = 8
    yy, xx = np.mgrid[0:h * k, 0:w * k].astype(np.float32)
    yy = (yy + 0.5) / k
    xx = (xx + 0.5) / k
    dx = np.maximum(np.maximum(r - xx, xx - (w - r)), 0)
    dy = np.maximum(np.maximum(r - yy, yy - (h - r)), 0)
    inside = (dx * dx + dy * dy) <= r * r
    a = inside.reshape(h, k, w, k).mean(axis=(1, 3))
    img = canvas(w, h)
    img[..., :3] = 255
    img[..., 3] = np.round(a * 255).astype(np.uint8)
    if lip:
        img[h - lip:, :, :3] = 208   # a pressed-down lip along the bottom reads as a button
        img[h - lip - 1, :, :3] = 232
    return img


# --------------------------------------------------------------- title

FONT = {
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "###.#", "#.###", "#..##", "#...#", "#...#"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "X": ["#...#", "##.##", ".###.", "..#..", ".###.", "##.##", "#...#"],
}


def logo(text="SANDBOX", cell=11, gap=18):
    w, h = 512, 128
    n = len(text)
    tw = n * 5 * cell + (n - 1) * gap
    x0 = (w - tw) // 2 - 2
    y0 = (h - 7 * cell) // 2 - 2
    m = np.zeros((h, w), bool)
    for i, ch in enumerate(text):
        for r, row in enumerate(FONT[ch]):
            for c, v in enumerate(row):
                if v == "#":
                    x = x0 + i * (5 * cell + gap) + c * cell
                    y = y0 + r * cell
                    m[y:y + cell, x:x + cell] = True
    img = canvas(w, h)
    # drop shadow, thick outline, then the warm face with a top-down gradient
    outline = dilate(m, 3, diag=True)
    shadow = shift(outline, 5, 5)
    img[shadow] = (20, 16, 28, 150)
    img[outline] = tuple(int(v) for v in INK) + (255,)
    yy = np.mgrid[0:h, 0:w][0]
    t = np.clip((yy - y0) / (7 * cell), 0, 1)
    top, bot = np.array(hexc("#ffe070"), np.float32), np.array(hexc("#f07820"), np.float32)
    bands = np.floor(t * 6) / 6
    col = top[None, None, :] * (1 - bands[..., None]) + bot[None, None, :] * bands[..., None]
    img[m, :3] = col[m].astype(np.uint8)
    img[m, 3] = 255
    finish(img, m, outline=0, hi=3, lo=3, hi_f=1.45, lo_f=0.72)
    return img


def build(reg):
    for name, fn in ICONS.items():
        img = canvas(S, S)
        fn(img)
        reg.add(name, "ui", img, size=(S, S))
    reg.add("panel", "ui", rounded_white(32, 32, 8), size=(32, 32), border=[10, 10, 10, 10])
    reg.add("button_round", "ui", rounded_white(48, 48, 12, lip=4), size=(48, 48), border=[14, 14, 14, 14])
    reg.add("logo", "ui", logo(), size=(512, 128))
