"""Ground tiles, water, skies and far background layers of the maps.

Tiles wrap: their noise is periodic, so neighbours join without seams.
The background layers wrap horizontally and are muted toward the sky
colour so that they read as far away behind the props.
"""
import math

import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, paint, finish,
                    draw_lines, lighten, tex_speckle, tex_metal, hexc, tone, ramp, indexed,
                    rng, value_noise, fbm, erode, dilate, shift, rivet, mul)

T = 100   # tile size


def dirt_tex(w, h, seed):
    base = hexc("#7a5434")
    pal = ramp(base, 5, 0.62, 1.3)
    n = fbm(w, h, 20, seed, 3, wrap=True)
    idx = np.full((h, w), 2)
    idx[n > 0.6] = 3
    idx[n < 0.4] = 1
    r = rng(seed)
    tex = indexed(idx, pal)
    # pebbles, drawn with wrap-around so the tile stays seamless
    for _ in range(14):
        cx, cy = r.integers(0, w), r.integers(0, h)
        rw, rh = r.integers(2, 5), r.integers(1, 3)
        col = tone(hexc("#9a8c7c"), r.uniform(0.8, 1.15))
        for dy in range(-rh, rh + 1):
            for dx in range(-rw, rw + 1):
                if (dx / (rw + 0.5)) ** 2 + (dy / (rh + 0.5)) ** 2 <= 1:
                    y, x = (cy + dy) % h, (cx + dx) % w
                    f = 1.25 if dy < 0 and dx < 0 else (0.75 if dy > 0 else 1.0)
                    tex[y, x] = tone(col, f)
    sp = r.random((h, w))
    tex[sp < 0.03] = pal[0]
    tex[sp > 0.985] = pal[4]
    return tex


def dirt():
    img = canvas(T, T)
    img[..., :3] = dirt_tex(T, T, 1001)
    img[..., 3] = 255
    return img


def grass_top():
    img = canvas(T, T)
    img[..., :3] = dirt_tex(T, T, 1001)
    img[..., 3] = 255
    xx = np.arange(T)
    edge = 20 + 3 * np.sin(2 * math.pi * 3 * xx / T) + 2 * np.sin(2 * math.pi * 7 * xx / T + 1)
    r = rng(1002)
    edge = np.round(edge + (r.random(T) < 0.25) * 2).astype(int)
    g = hexc("#5aa83a")
    gpal = [tone(g, 0.6), tone(g, 0.8), g, tone(g, 1.2), tone(g, 1.4)]
    n = fbm(T, T, 10, 1003, 2, wrap=True)
    for x in range(T):
        e = edge[x]
        img[e:e + 2, x, :3] = tone(hexc("#7a5434"), 0.5)    # shadow the grass casts on the dirt
        for y in range(0, e):
            k = 2 if n[y, x] > 0.45 else 1
            if y < 4:
                k = 4 if y < 2 else 3
            elif y > e - 3:
                k = 0 if y == e - 1 else 1
            img[y, x, :3] = gpal[k]
    # blade tips poke up out of the top rows: leave gaps transparent between them
    tips = (np.arange(T) % 3 == 0) | (r.random(T) < 0.2)
    img[0, ~tips, 3] = 0
    img[1, (np.arange(T) % 6 == 3), 3] = 0
    # a few darker blades reaching down into the dirt
    for x in range(1, T, 5):
        d = int(r.integers(1, 4))
        img[edge[x]:edge[x] + d, x, :3] = gpal[1]
    return img


def concrete_floor():
    img = canvas(T, T)
    img[..., :3] = tex_speckle(T, T, hexc("#a4a4a0"), 1010, amount=0.12, cell=20, wrap=True)
    img[..., 3] = 255
    # slab joints along the tile's own edges: the floor reads as 1 x 1 slabs
    img[0, :, :3] = tone(hexc("#a4a4a0"), 0.6)
    img[:, 0, :3] = tone(hexc("#a4a4a0"), 0.6)
    img[1, 1:, :3] = tone(hexc("#a4a4a0"), 1.18)
    img[1:, 1, :3] = tone(hexc("#a4a4a0"), 1.18)
    img[T - 1, 1:, :3] = tone(hexc("#a4a4a0"), 0.8)
    img[1:, T - 1, :3] = tone(hexc("#a4a4a0"), 0.8)
    return img


def stone():
    img = canvas(T, T)
    base = hexc("#8c8e96")
    img[..., :3] = tex_speckle(T, T, base, 1020, amount=0.1, cell=20, wrap=True)
    img[..., 3] = 255
    r = rng(1021)
    mortar = np.zeros((T, T), bool)
    rows = [0, 25, 50, 75]
    for i, y0 in enumerate(rows):
        mortar[y0, :] = True
        off = 0 if i % 2 == 0 else 25
        for xj in range(off, T + off, 50):
            mortar[y0:y0 + 25, (xj + int(r.integers(-3, 4))) % T] = True
    # block bevels: light just below/right of a joint, dark just above/left
    light = np.roll(mortar, 1, 1) | np.roll(mortar, 1, 0)
    dark = np.roll(mortar, -1, 1) | np.roll(mortar, -1, 0)
    img[light & ~mortar, :3] = mul(img[light & ~mortar, :3], 1.2)
    img[dark & ~mortar, :3] = mul(img[dark & ~mortar, :3], 0.78)
    img[mortar, :3] = tone(base, 0.5)
    return img


def sand():
    img = canvas(T, T)
    base = hexc("#dcc488")
    pal = ramp(base, 5, 0.75, 1.2)
    yy, xx = np.mgrid[0:T, 0:T].astype(np.float32)
    n = fbm(T, T, 20, 1030, 2, wrap=True)
    ripple = np.sin(2 * math.pi * (yy / 12.5 + 2 * np.sin(2 * math.pi * xx / T) / 12.5 * 3 + n * 1.5))
    idx = np.full((T, T), 2)
    idx[ripple > 0.75] = 3
    idx[ripple < -0.85] = 1
    r = rng(1031)
    sp = r.random((T, T))
    idx[sp < 0.04] = 1
    idx[sp > 0.97] = 4
    img[..., :3] = indexed(idx, pal)
    img[..., 3] = 255
    return img


def metal_wall():
    img = canvas(T, T)
    base = hexc("#70808e")
    t = tex_metal(T, 50, base, 1040, band=0.3)
    img[:50, :, :3] = t
    img[50:, :, :3] = t
    img[..., 3] = 255
    for y0 in (0, 50):
        img[y0, :, :3] = tone(base, 0.45)
        img[y0 + 1, :, :3] = tone(base, 1.3)
        img[y0 + 49, :, :3] = tone(base, 0.7)
    img[:, 0, :3] = tone(base, 0.45)
    img[:, 1, :3] = tone(base, 1.25)
    img[:, T - 1, :3] = tone(base, 0.7)
    for y0 in (0, 50):
        for x in (5, 28, 51, 74, 94):
            rivet(img, x, y0 + 5, (170, 180, 190))
            rivet(img, x, y0 + 43, (170, 180, 190))
    return img


def blade_plate():
    w, h = T, 40
    img = canvas(w, h)
    plate = rect(w, h, 0, 10, w - 1, h - 1)
    paint(img, plate, tex_metal(w, h, hexc("#6a7280"), 1050, band=0.5))
    # saw-tooth steel edge along the top; each tooth is bright where it is ground sharp
    teeth = np.zeros((h, w), bool)
    for x0 in range(0, w, 10):
        teeth |= poly(w, h, [(x0, 12), (x0 + 7, 0), (x0 + 10, 12)])
    paint(img, teeth, tex_metal(w, h, hexc("#c4ccd6"), 1051, band=0.2, brushed=False))
    for x0 in range(0, w, 10):
        fill(img, line(w, h, [(x0 + 1, 11), (x0 + 7, 1)]), (240, 246, 255))
    m = plate | teeth
    finish(img, m, outline=1, hi=0, lo=0, diag=True)
    # the tile continues sideways: no outline on the left and right seams
    for x in (0, w - 1):
        col = m[:, x] & plate[:, x]
        img[col, x, :3] = img[col, 1 if x == 0 else w - 2, :3]
    for y in (20, 30):
        img[y, :, :3] = mul(img[y, :, :3], 0.75)
    for x in range(5, w, 20):
        rivet(img, x, 25, (170, 176, 186))
    return img


WATER = (58, 132, 200)


def water_body():
    img = canvas(T, T)
    yy, xx = np.mgrid[0:T, 0:T].astype(np.float32)
    n1 = value_noise(T, T, 20, 1060, wrap=True)
    n2 = value_noise(T, T, 25, 1061, wrap=True)
    caustic = np.abs(n1 - n2) < 0.025
    img[..., :3] = WATER
    img[..., 3] = 150
    img[caustic, :3] = tone(WATER, 1.3)
    img[caustic, 3] = 165
    return img


def water_surface():
    w, h = T, 20
    img = canvas(w, h)
    xx = np.arange(w)
    top = np.round(4 + 2 * np.sin(2 * math.pi * 2 * xx / w) + np.sin(2 * math.pi * 5 * xx / w + 0.7)).astype(int)
    for x in range(w):
        t = top[x]
        img[t:, x] = WATER + (150,)
        img[t, x] = (210, 238, 255, 220)
        img[t + 1, x] = tuple(tone(WATER, 1.35)) + (180,)
    for x in range(3, w, 17):
        img[top[x] + 6, x:x + 5] = tuple(tone(WATER, 1.3)) + (165,)
    return img


def stairs_step():
    w, h = T, 50
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    paint(img, m, tex_speckle(w, h, hexc("#a8a49c"), 1070, amount=0.12, cell=10))
    fill(img, rect(w, h, 0, 0, w - 1, 5), hexc("#c2beb4"))       # tread nosing
    fill(img, rect(w, h, 0, 6, w - 1, 6), tone(hexc("#a8a49c"), 0.6))
    finish(img, m, outline=2, hi=1, lo=2)
    return img


# ------------------------------------------------------------------- sky

BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0


def gradient(w, h, stops, bands=12):
    """Banded vertical gradient with ordered dithering between bands."""
    ys = np.linspace(0, 1, h)
    pos = [s[0] for s in stops]
    cols = np.array([s[1] for s in stops], np.float32)
    img = canvas(w, h)
    img[..., 3] = 255
    for y in range(h):
        t = ys[y] * (bands - 1)
        b0 = math.floor(t)
        frac = t - b0
        rows = []
        for x in range(w):
            b = b0 + (1 if frac > BAYER4[y % 4, x % 4] else 0)
            tt = min(1.0, b / (bands - 1))
            c = np.array([np.interp(tt, pos, cols[:, k]) for k in range(3)])
            img[y, x, :3] = np.round(c)
    return img


def sky_day():
    return gradient(64, 256, [(0, (70, 130, 210)), (0.6, (130, 186, 236)), (1, (206, 232, 248))])


def sky_dusk():
    return gradient(64, 256, [(0, (46, 40, 96)), (0.45, (150, 76, 120)), (0.75, (236, 128, 84)),
                              (1, (252, 196, 120))])


def sky_night():
    img = gradient(64, 256, [(0, (8, 10, 28)), (0.7, (20, 28, 62)), (1, (40, 52, 92))])
    r = rng(1080)
    for _ in range(40):
        x, y = int(r.integers(0, 64)), int(r.integers(0, 190))
        b = int(r.integers(150, 256))
        img[y, x, :3] = (b, b, min(255, b + 20))
    for (x, y) in ((12, 30), (44, 80), (30, 140)):
        img[y, x, :3] = (255, 255, 240)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img[y + dy, x + dx, :3] = (150, 160, 200)
    return img


# -------------------------------------------------------------- far layers

def profile(w, terms, seed):
    """Periodic height profile over w pixels: integer cycles only."""
    r = rng(seed)
    x = np.arange(w)
    y = np.zeros(w)
    for (k, a) in terms:
        y += a * np.sin(2 * math.pi * k * x / w + r.random() * 6.283)
    return y


def fill_below(img, top, col_fn):
    h, w = img.shape[:2]
    yy = np.arange(h)[:, None]
    m = yy >= np.round(top)[None, :]
    return m


def far_tone(c, sky=(170, 200, 230), k=0.45):
    """Mix toward the sky so a layer looks distant (aerial perspective)."""
    return tuple(int(c[i] * (1 - k) + sky[i] * k) for i in range(3))


def hills_far():
    w, h = 1024, 256
    img = canvas(w, h)
    for layer, (base_y, col, k, seed) in enumerate(((110, hexc("#6f9a6a"), 0.55, 1090),
                                                    (160, hexc("#5c8a58"), 0.4, 1091))):
        top = base_y + profile(w, [(2, 26), (3, 14), (7, 6), (13, 2)], seed)
        m = fill_below(img, top, None)
        c = far_tone(col, k=k)
        img[m] = c + (255,)
        # lit ridge line and a few darker folds
        ridge = m & ~shift(m, 0, 2)
        img[ridge, :3] = tone(c, 1.12)
        n = fbm(w, h, 32, seed + 7, 2, wrap=True)
        img[m & ~ridge & (n < 0.33), :3] = tone(c, 0.92)
    return img


def mountains_far():
    w, h = 1024, 300
    img = canvas(w, h)
    x = np.arange(w)
    for layer, (base, col, k, seed, amp) in enumerate(((120, hexc("#7c8698"), 0.5, 1100, 70),
                                                       (170, hexc("#646e82"), 0.38, 1101, 55))):
        r = rng(seed)
        # jagged peaks: a sum of periodic triangle waves
        top = np.full(w, float(base))
        for cycles, a in ((3, amp), (5, amp * 0.5), (11, amp * 0.2), (23, amp * 0.08)):
            ph = r.random()
            tri = np.abs(((x / w * cycles + ph) % 1.0) * 2 - 1)
            top += a * (tri - 0.5)
        m = fill_below(img, top, None)
        c = far_tone(col, k=k)
        img[m] = c + (255,)
        # light falls from the upper left: a pixel is lit when open sky lies
        # a short way up-left of it, which picks out the left-facing slopes
        lit = np.zeros_like(m)
        for d in range(1, 22):
            lit |= ~np.roll(shift(m, 0, d, fill=False), d, 1)
        lit &= m
        img[lit, :3] = tone(c, 1.12)
        yy = np.arange(h)[:, None]
        depth = 8 + 14 * value_noise(w, 1, 8, seed + 3, wrap=True)[0] * (1 + (np.arange(w) % 3 == 0))
        snow = m & (yy < (top + depth)[None, :]) & (top[None, :] < base - amp * 0.25)
        img[snow, :3] = far_tone((236, 240, 248), k=k * 0.5)
        img[snow & lit, :3] = far_tone((255, 255, 255), k=k * 0.4)
    return img


def city_far():
    w, h = 1024, 256
    img = canvas(w, h)
    r = rng(1110)
    for layer, (col, k, lo, hi, wmin, wmax) in enumerate(((hexc("#5a6478"), 0.55, 60, 170, 30, 70),
                                                           (hexc("#424a5e"), 0.4, 30, 120, 24, 56))):
        c = far_tone(col, k=k)
        x = 0
        while x < w:
            bw = int(r.integers(wmin, wmax))
            bh = int(r.integers(lo, hi))
            x0, x1 = x, min(w - 1, x + bw - 1)
            top = h - bh
            img[top:, x0:x1 + 1] = c + (255,)
            img[top, x0:x1 + 1, :3] = tone(c, 1.15)
            if r.random() < 0.3:
                ax = (x0 + x1) // 2
                img[top - 14:top, ax, :3] = c
                img[top - 14:top, ax, 3] = 255
            if r.random() < 0.3:
                img[top - 6:top, x0 + 3:x0 + 10] = c + (255,)
            # a few lit windows
            for wy in range(top + 6, h - 6, 8):
                for wx in range(x0 + 4, x1 - 3, 7):
                    if r.random() < (0.12 if layer == 0 else 0.18):
                        img[wy:wy + 3, wx:wx + 3, :3] = far_tone((240, 220, 140), k=k * 0.6)
            x += bw + int(r.integers(0, 8))
    return img


def trees_mid():
    w, h = 1024, 200
    img = canvas(w, h)
    r = rng(1120)
    yy, xx = np.mgrid[0:h, 0:w]
    for layer, (col, k, n, ybase) in enumerate(((hexc("#4c7a44"), 0.45, 34, 150),
                                                (hexc("#3c6a38"), 0.3, 26, 175))):
        c = far_tone(col, k=k)
        m = np.zeros((h, w), bool)
        for i in range(n):
            cx = (i + r.random() * 0.6) * w / n
            if r.random() < 0.45:    # conifer
                th = r.integers(70, 120)
                pts = [(cx, ybase - th), (cx + 16, ybase - 10), (cx - 16, ybase - 10)]
                for off in (-w, 0, w):
                    m |= poly(w, h, [(px + off, py) for px, py in pts])
            else:                    # broad-leaf crown
                rad = r.integers(22, 34)
                cy = ybase - rad - r.integers(10, 30)
                for off in (-w, 0, w):
                    m |= ((xx - cx - off) ** 2 + (yy - cy) ** 2 < rad * rad)
                    m |= ((xx - cx - off - rad * 0.7) ** 2 + (yy - cy - 8) ** 2 < (rad * 0.7) ** 2)
            tx = int(cx)
            m[ybase - 12:h, [(tx + d) % w for d in range(-2, 3)]] = True
        m[ybase:, :] = True
        img[m] = c + (255,)
        lit = m & ~np.roll(shift(m, 0, 2), 2, 1)
        img[lit, :3] = tone(c, 1.15)
        n2 = fbm(w, h, 16, 1121 + layer, 2, wrap=True)
        img[m & ~lit & (n2 < 0.35), :3] = tone(c, 0.88)
    return img


def clouds():
    w, h = 256, 96
    img = canvas(w, h)
    r = rng(1130)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    for (cx, cy, sx) in ((40, 40, 1.0), (128, 60, 1.4), (210, 30, 0.8)):
        field = np.zeros((h, w), np.float32)
        for _ in range(7):
            px = cx + r.uniform(-30, 30) * sx
            py = cy + r.uniform(-6, 6)
            rad = r.uniform(10, 18) * (0.7 + 0.3 * sx)
            field = np.maximum(field, 1 - np.hypot(xx - px, (yy - py) * 1.3) / rad)
        field[yy > cy + 12] *= 0.0
        for thr, a, col in ((0.0, 90, (236, 242, 250)), (0.2, 170, (244, 248, 252)),
                            (0.45, 230, (255, 255, 255))):
            m = field > thr
            img[m] = col + (a,)
        under = (field > 0.0) & (yy > cy + 4)
        img[under, :3] = (214, 224, 238)
    return img


def build(reg):
    for name, fn, size in (("grass_top", grass_top, (T, T)), ("dirt", dirt, (T, T)),
                           ("concrete_floor", concrete_floor, (T, T)), ("stone", stone, (T, T)),
                           ("sand", sand, (T, T)), ("metal_wall", metal_wall, (T, T)),
                           ("blade_plate", blade_plate, (T, 40)),
                           ("water_surface", water_surface, (T, 20)),
                           ("water_body", water_body, (T, T)), ("stairs_step", stairs_step, (T, 50)),
                           ("sky_day", sky_day, (64, 256)), ("sky_dusk", sky_dusk, (64, 256)),
                           ("sky_night", sky_night, (64, 256))):
        reg.add(name, "world", fn(), size=size)
    # far layers stand on the horizon: pivot at the bottom middle
    for name, fn, size in (("hills_far", hills_far, (1024, 256)),
                           ("mountains_far", mountains_far, (1024, 300)),
                           ("city_far", city_far, (1024, 256)),
                           ("trees_mid", trees_mid, (1024, 200))):
        reg.add(name, "world", fn(), size=size, pivot=(0.5, 0.0))
    reg.add("clouds", "world", clouds(), size=(256, 96))
