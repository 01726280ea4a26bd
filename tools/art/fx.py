"""Particle sprites (fx/) and paint marks (decals/)."""
import math

import numpy as np

from pixlib import (canvas, rect, ellipse, poly, line, circle, fill, finish, hexc, tone,
                    rng, value_noise, fbm, erode, dilate, shift)


def _soft(w, h, color, seed, lumps=5, falloff=1.6, levels=(255, 200, 140, 80)):
    """A soft puff: alpha falls off toward the rim in a few hard steps, so it
    still reads as pixel art while blending like smoke."""
    r = rng(seed)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    field = np.zeros((h, w), np.float32)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for i in range(lumps):
        a = r.random() * 2 * math.pi
        d = r.random() * w * 0.18
        px, py = cx + math.cos(a) * d, cy + math.sin(a) * d
        rad = w * (0.22 + r.random() * 0.12)
        field = np.maximum(field, 1 - np.hypot(xx - px, yy - py) / rad)
    field = np.clip(field, 0, 1) ** (1 / falloff)
    img = canvas(w, h)
    steps = np.linspace(0.75, 0.05, len(levels))
    for lv, st in zip(levels[::-1], steps[::-1]):
        m = field > st
        img[m] = tuple(color[:3]) + (lv,)
    # lit upper-left, shaded lower-right
    lit = (field > 0.5) & ((xx - cx) + (yy - cy) < -w * 0.15)
    img[lit, :3] = tone(color, 1.15)
    dark = (field > 0.2) & ((xx - cx) + (yy - cy) > w * 0.3)
    img[dark, :3] = tone(color, 0.82)
    return img


def spark():
    img = canvas(4, 4)
    fill(img, rect(4, 4, 1, 0, 2, 3) | rect(4, 4, 0, 1, 3, 2), hexc("#ffc83c"))
    fill(img, rect(4, 4, 1, 1, 2, 2), (255, 255, 230))
    return img


def fire():
    w = h = 16
    img = canvas(w, h)
    outer = poly(w, h, [(8, 0), (10, 4), (13, 7), (14, 11), (12, 14), (8, 15), (4, 14), (2, 11), (3, 7), (5, 5), (6, 2)])
    outer |= poly(w, h, [(3, 3), (5, 7), (3, 9)]) | poly(w, h, [(12, 2), (12, 7), (10, 6)])
    mid = poly(w, h, [(8, 4), (10, 8), (11, 11), (10, 13), (8, 14), (6, 13), (5, 11), (6, 8)])
    core = poly(w, h, [(8, 8), (9, 10), (9, 12), (8, 13), (7, 12), (7, 10)])
    fill(img, outer, hexc("#e8401c"))
    fill(img, mid, hexc("#ff9a1e"))
    fill(img, core, hexc("#fff0a0"))
    img[outer & ~erode(outer, 1) & (np.mgrid[0:h, 0:w][0] < 8), 3] = 180
    return img


def drop(w, h, color, hl=True):
    img = canvas(w, h)
    m = ellipse(w, h, 0, 0, w - 1, h - 1)
    fill(img, m, color)
    finish(img, m, outline=0, hi=0, lo=1, lo_f=0.7)
    if hl:
        img[1, 1] = tuple(tone(color, 1.5)) + (255,)
    return img


def flesh_chunk():
    w = h = 6
    img = canvas(w, h)
    m = poly(w, h, [(1, 0), (4, 0), (5, 2), (5, 4), (3, 5), (0, 4), (0, 1)])
    fill(img, m, hexc("#b0282c"))
    img[2, 2] = (210, 90, 80, 255)
    img[3, 3] = (116, 22, 32, 255)
    finish(img, m, outline=1, hi=0, lo=0)
    return img


def bone_chip():
    img = canvas(5, 3)
    m = rect(5, 3, 0, 0, 4, 2) & ~rect(5, 3, 0, 0, 0, 0) & ~rect(5, 3, 4, 2, 4, 2)
    fill(img, m, hexc("#ece4cc"))
    fill(img, rect(5, 3, 1, 2, 3, 2), hexc("#b8ab8c"))
    return img


def wood_chip():
    img = canvas(6, 4)
    m = poly(6, 4, [(0, 1), (3, 0), (5, 0), (5, 2), (2, 3), (0, 3)])
    fill(img, m, hexc("#c8955a"))
    fill(img, rect(6, 4, 1, 2, 4, 2) & m, hexc("#8a5a30"))
    finish(img, m, outline=1, hi=0, lo=0)
    return img


def glass_shard():
    img = canvas(5, 5)
    m = poly(5, 5, [(0, 4), (2, 0), (4, 3)])
    fill(img, m, (150, 200, 235), a=160)
    img[1, 2] = (240, 250, 255, 230)
    img[2, 2] = (240, 250, 255, 230)
    ring = m & ~erode(m, 1)
    img[ring, :3] = (60, 100, 140)
    img[ring, 3] = 220
    return img


def bubble():
    w = h = 6
    img = canvas(w, h)
    m = ellipse(w, h, 0, 0, 5, 5)
    fill(img, m, (170, 220, 250), a=70)
    ring = m & ~erode(m, 1)
    img[ring] = (200, 235, 255, 220)
    img[1, 1] = (255, 255, 255, 255)
    return img


def shell():
    w, h = 8, 4
    img = canvas(w, h)
    m = rect(w, h, 0, 0, 7, 3)
    fill(img, m, hexc("#d8a838"))
    fill(img, rect(w, h, 0, 0, 0, 3) | rect(w, h, 1, 0, 1, 3), hexc("#b08020"))
    img[1, 3:7] = (255, 226, 140, 255)
    finish(img, m, outline=1, hi=0, lo=0)
    return img


def muzzle_flash(seed):
    w, h = 40, 24
    r = rng(seed)
    img = canvas(w, h)
    cx, cy = 8, 11.5
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    ang = np.arctan2(yy - cy, xx - cx)
    dist = np.hypot((xx - cx) / 1.0, (yy - cy) / 1.0)
    # a star whose forward rays are long: the flame leaves the muzzle to the right
    rays = 5 + int(r.integers(0, 3))
    phase = r.random() * 2
    spike = np.abs(np.cos(ang * rays / 2 + phase)) ** 6
    forward = np.clip(np.cos(ang), 0, 1) ** 1.5
    reach = 5 + 7 * spike + forward * (20 + 6 * r.random()) * (0.4 + 0.6 * spike)
    m = dist < reach
    m &= xx >= 0
    mid = dist < reach * 0.62
    core = dist < reach * 0.32
    fill(img, m, hexc("#ff9a1e"), a=220)
    fill(img, mid, hexc("#ffd23c"))
    fill(img, core, (255, 252, 230))
    return img


def snowflake():
    img = canvas(5, 5)
    m = rect(5, 5, 2, 0, 2, 4) | rect(5, 5, 0, 2, 4, 2)
    m |= rect(5, 5, 1, 1, 1, 1) | rect(5, 5, 3, 3, 3, 3) | rect(5, 5, 1, 3, 1, 3) | rect(5, 5, 3, 1, 3, 1)
    fill(img, m, (236, 246, 255))
    img[2, 2] = (255, 255, 255, 255)
    return img


def electric():
    w = h = 16
    img = canvas(w, h)
    pts = [(9, 0), (5, 6), (9, 7), (4, 15), (12, 5), (8, 5), (11, 0)]
    bolt = poly(w, h, pts)
    glow = dilate(bolt, 1, diag=True)
    fill(img, glow, (60, 200, 255), a=140)
    fill(img, bolt, (170, 240, 255))
    fill(img, erode(bolt, 1), (255, 255, 255))
    return img


# ---------------------------------------------------------------- decals

def splat(w, h, seed, main, streaks=5, drops=7, core=0.28):
    """Irregular splash: a lumpy centre, radiating streaks, stray droplets."""
    r = rng(seed)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = (w - 1) / 2 + r.uniform(-1, 1), (h - 1) / 2 + r.uniform(-1, 1)
    ang = np.arctan2(yy - cy, xx - cx)
    wob = 1 + 0.25 * np.sin(ang * r.integers(3, 6) + r.random() * 6) + \
        0.15 * np.sin(ang * r.integers(6, 9) + r.random() * 6)
    m = np.hypot(xx - cx, yy - cy) < w * core * wob
    for _ in range(streaks):
        a = r.random() * 2 * math.pi
        L = w * (0.3 + r.random() * 0.17)
        ex, ey = cx + math.cos(a) * L, cy + math.sin(a) * L
        m |= line(w, h, [(cx, cy), (ex, ey)], int(r.integers(1, 3)))
        m |= circle(w, h, ex, ey, 1.2 + r.random())
    for _ in range(drops):
        a = r.random() * 2 * math.pi
        L = w * (0.3 + r.random() * 0.18)
        m |= circle(w, h, cx + math.cos(a) * L, cy + math.sin(a) * L, 0.5 + r.random() * 0.9)
    m &= rect(w, h, 0, 0, w - 1, h - 1)
    img = canvas(w, h)
    fill(img, m, main, a=235)
    inner = erode(m, 2, diag=True)
    img[inner, :3] = tone(main, 0.8)
    hl = inner & (((xx - cx + 2) ** 2 + (yy - cy + 2) ** 2) < 1.5)
    img[hl, :3] = tone(main, 1.18)
    return img


def scorch(seed):
    w = h = 30
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    n = fbm(w, h, 6, seed, 3)
    d = np.hypot(xx - 14.5, yy - 14.5) / 15 + (n - 0.5) * 0.55
    img = canvas(w, h)
    for thr, a in ((1.0, 70), (0.8, 130), (0.6, 190), (0.35, 235)):
        m = d < thr
        img[m] = (22, 18, 16, a)
    r = rng(seed)
    ember = (d < 0.5) & (r.random((h, w)) < 0.02)
    img[ember] = (70, 50, 40, 235)
    return img


def hole(seed):
    w = h = 8
    img = canvas(w, h)
    ring = circle(w, h, 3.5, 3.5, 3.3)
    fill(img, ring, (60, 56, 54), a=200)
    fill(img, circle(w, h, 3.5, 3.5, 2.2), (24, 20, 20))
    fill(img, circle(w, h, 3.5, 3.5, 1.1), (0, 0, 0))
    if seed % 2:
        for (x, y) in ((0, 3), (7, 5), (4, 0)):
            img[y, x] = (60, 56, 54, 200)
    else:
        img[1, 5] = (120, 116, 110, 200)
    return img


def build(reg):
    reg.add("spark", "fx", spark(), size=(4, 4))
    reg.add("smoke", "fx", _soft(16, 16, (200, 200, 204), 901), size=(16, 16))
    reg.add("fire", "fx", fire(), size=(16, 16))
    reg.add("blood_drop", "fx", drop(4, 4, hexc("#9a1418")), size=(4, 4))
    reg.add("flesh_chunk", "fx", flesh_chunk(), size=(6, 6))
    reg.add("bone_chip", "fx", bone_chip(), size=(5, 3))
    reg.add("wood_chip", "fx", wood_chip(), size=(6, 4))
    reg.add("glass_shard", "fx", glass_shard(), size=(5, 5))
    reg.add("dust", "fx", _soft(8, 8, (176, 160, 136), 902, lumps=3,
                                levels=(200, 140, 80)), size=(8, 8))
    reg.add("water_drop", "fx", drop(4, 4, hexc("#4a9ad8")), size=(4, 4))
    reg.add("bubble", "fx", bubble(), size=(6, 6))
    reg.add("shell", "fx", shell(), size=(8, 4))
    for i in (1, 2, 3):
        reg.add(f"muzzle_flash{i}", "fx", muzzle_flash(910 + i), size=(40, 24))
    reg.add("snowflake", "fx", snowflake(), size=(5, 5))
    reg.add("electric", "fx", electric(), size=(16, 16))

    for i in range(1, 5):
        reg.add(f"blood{i}", "decals", splat(24, 24, 950 + i, hexc("#7a0e12")), size=(24, 24))
    for i in range(1, 4):
        reg.add(f"scorch{i}", "decals", scorch(960 + i), size=(30, 30))
    for i in range(1, 4):
        reg.add(f"acid{i}", "decals", splat(24, 24, 970 + i, hexc("#6ccc2c"), streaks=2, drops=4,
                                             core=0.33), size=(24, 24))
    for i in (1, 2):
        reg.add(f"hole{i}", "decals", hole(i), size=(8, 8))
    # white twins of the blood splats, for marks the game colours itself
    # (juice, tinted blood): the sprite colour multiplies these unchanged
    for i in range(1, 5):
        reg.add(f"splat{i}", "decals", splat(24, 24, 950 + i, (255, 255, 255)), size=(24, 24))
    reg.add("free1", "decals", scorch_like_dirt(981), size=(24, 24))
    reg.add("free2", "decals", splat(24, 24, 982, (236, 236, 232), streaks=4, drops=6), size=(24, 24))
    reg.add("free3", "decals", scuff(983), size=(24, 24))


def scorch_like_dirt(seed):
    w = h = 24
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    n = fbm(w, h, 5, seed, 3)
    d = np.hypot((xx - 11.5) / 1.0, (yy - 11.5) / 0.7) / 12 + (n - 0.5) * 0.7
    img = canvas(w, h)
    for thr, a, f in ((0.95, 110, 1.1), (0.7, 170, 1.0), (0.45, 220, 0.85)):
        m = d < thr
        img[m] = tuple(tone(hexc("#6a5236"), f)) + (a,)
    return img


def scuff(seed):
    w = h = 24
    r = rng(seed)
    img = canvas(w, h)
    for k in range(6):
        y = 6 + k * 2 + int(r.integers(-1, 2))
        x0 = int(r.integers(1, 6)); x1 = int(r.integers(16, 23))
        m = line(w, h, [(x0, y + 3), (x1, y - 3)], 1)
        img[m] = (150, 150, 150, 150 + 15 * (k % 3))
    return img
