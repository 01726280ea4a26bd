"""Props and the debris pieces of the breakable ones."""
import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, paint,
                    finish, draw_lines, lighten, tex_wood, tex_metal, tex_speckle,
                    tex_flat, value_noise, rivet, hexc, tone, ramp, indexed, rng,
                    erode, dilate, shift, ink_of)

WOOD = hexc("#b07a45")
WOOD_LIGHT = hexc("#c8955a")
STEEL = hexc("#8a94a3")
CONCRETE = hexc("#9a9a96")


def crate():
    w = h = 100
    img = canvas(w, h)
    allm = rect(w, h, 0, 0, w - 1, h - 1)
    # inner boards, horizontal, darker so the frame stands out
    paint(img, allm, tex_wood(w, h, tone(WOOD, 0.9), 11))
    for y in (37, 62):
        draw_lines(img, rect(w, h, 0, y, w - 1, y), 0.55)
    finish(img, allm, outline=0, hi=0, lo=0)
    # diagonal brace bottom-left to top-right
    brace = poly(w, h, [(10, 78), (22, 90), (90, 22), (78, 10)])
    paint(img, brace, tex_wood(w, h, WOOD_LIGHT, 12))
    finish(img, brace, outline=1, hi=1, lo=1)
    # frame: top and bottom boards then the side posts over them
    for (x0, y0, x1, y1, vert, s) in ((0, 0, 99, 13, False, 13), (0, 86, 99, 99, False, 14),
                                      (0, 0, 13, 99, True, 15), (86, 0, 99, 99, True, 16)):
        m = rect(w, h, x0, y0, x1, y1)
        paint(img, m, tex_wood(w, h, WOOD_LIGHT, s, vertical=vert))
        finish(img, m, outline=1, hi=2, lo=2)
    for (x, y) in ((5, 5), (93, 5), (5, 93), (93, 93), (5, 48), (93, 48)):
        rivet(img, x, y, (90, 84, 80))
    finish(img, allm, outline=2, hi=0, lo=0)
    return img


def plank():
    w, h = 200, 24
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    paint(img, m, tex_wood(w, h, WOOD, 21, knots=3))
    finish(img, m, outline=1, hi=2, lo=2)
    for (x, y) in ((6, 5), (6, 16), (192, 5), (192, 16)):
        rivet(img, x, y, (110, 104, 100))
    return img


def barrel():
    w, h = 70, 100
    img = canvas(w, h)
    # bulging side view of a wooden barrel
    pts = [(6, 2), (63, 2), (68, 25), (69, 50), (68, 75), (63, 97), (6, 97), (1, 75), (0, 50), (1, 25)]
    m = poly(w, h, pts)
    paint(img, m, tex_wood(w, h, WOOD, 31, vertical=True))
    # staves and round shading: the middle is the lit part of the cylinder
    for x in (12, 24, 36, 48, 60):
        draw_lines(img, rect(w, h, x, 0, x, h - 1), 0.6)
    xx = np.arange(w)
    shade = np.clip(1.05 - ((xx - 26) / 44.0) ** 2 * 0.9, 0.55, 1.1)
    img[..., :3] = np.clip(img[..., :3] * shade[None, :, None], 0, 255).astype(np.uint8)
    # iron hoops
    for (y0, y1) in ((10, 16), (34, 39), (60, 65), (83, 89)):
        hm = m & rect(w, h, 0, y0, w - 1, y1)
        paint(img, hm, tex_metal(w, h, hexc("#5d6470"), 32, band=0.2))
        finish(img, hm, outline=1, hi=1, lo=1)
        for x in (8, 34, 60):
            rivet(img, x, y0 + 2, (150, 150, 160))
    finish(img, m, outline=2, hi=2, lo=3)
    return img


def metalbox():
    w = h = 80
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 4)
    paint(img, m, tex_metal(w, h, STEEL, 41, band=0.3))
    # inset panel with a sheen stripe
    p = rect(w, h, 12, 12, 67, 67)
    draw_lines(img, rect(w, h, 11, 11, 68, 11) | rect(w, h, 11, 11, 11, 68), 0.6)
    lighten(img, rect(w, h, 12, 69, 69, 69) | rect(w, h, 69, 12, 69, 69), 1.25)
    diag = poly(w, h, [(18, 62), (26, 62), (62, 26), (62, 18)])
    lighten(img, diag & p, 1.18)
    for x in (5, 39, 73):
        for y in (5, 73):
            rivet(img, x, y)
    for y in (39,):
        rivet(img, 5, y); rivet(img, 73, y)
    finish(img, m, outline=2, hi=2, lo=2)
    return img


def pipe():
    w, h = 200, 20
    img = canvas(w, h)
    m = rect(w, h, 0, 2, w - 1, h - 3)
    paint(img, m, tex_metal(w, h, hexc("#8f98a0"), 51, band=0.28, brushed=False))
    # flanged ends
    for x0 in (0, 188):
        f = rect(w, h, x0, 0, x0 + 11, h - 1)
        paint(img, f, tex_metal(w, h, hexc("#7a838c"), 52, band=0.25, brushed=False))
        finish(img, f, outline=1, hi=1, lo=1)
        rivet(img, x0 + 4, 3); rivet(img, x0 + 4, 15)
    finish(img, m | rect(w, h, 0, 0, 11, h - 1) | rect(w, h, 188, 0, 199, h - 1),
           outline=1, hi=0, lo=0)
    return img


def _glass(img, m, base, seed, body_a=120, edge_a=225):
    """Semi-transparent bluish glass with a bright diagonal highlight."""
    h, w = m.shape
    img[m] = base + (body_a,)
    inner = erode(m, 1)
    rim = m & ~erode(m, 2)
    img[rim, :3] = tone(base, 0.7)
    img[rim, 3] = 190
    yy, xx = np.mgrid[0:h, 0:w]
    s = xx + yy * 0.35
    for off, wd in ((0.22, 0.09), (0.4, 0.04)):
        c = s.min() + (s.max() - s.min()) * off if m.any() else 0
        hl = inner & (np.abs(s - c) < max(1, (s.max() - s.min()) * wd))
        img[hl] = (236, 248, 255, 200)
    ring = m & ~inner
    img[ring] = tuple(tone(base, 0.32)) + (edge_a,)
    return img


def glasspane():
    w, h = 16, 140
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    _glass(img, m, (150, 200, 235), 61)
    # highlight runs down the long axis as streaks
    for (x, y0, y1) in ((4, 6, 60), (5, 66, 80), (9, 90, 132)):
        img[y0:y1, x] = (240, 250, 255, 210)
    return img


def bottle():
    w, h = 22, 60
    img = canvas(w, h)
    body = rrect(w, h, 1, 22, 20, 59, 4)
    shoulder = poly(w, h, [(1, 26), (7, 14), (14, 14), (20, 26)])
    neck = rect(w, h, 7, 3, 14, 16)
    m = body | shoulder | neck
    _glass(img, m, (70, 150, 90), 71, body_a=165, edge_a=235)
    lab = rect(w, h, 2, 34, 19, 47) & erode(m, 1)
    img[lab] = (226, 210, 160, 255)
    img[rect(w, h, 2, 34, 19, 34) & lab] = (180, 60, 50, 255)
    img[rect(w, h, 2, 47, 19, 47) & lab] = (180, 60, 50, 255)
    img[rect(w, h, 5, 39, 16, 40) & lab] = (120, 70, 40, 255)
    img[rect(w, h, 5, 38, 5, 50)] = (240, 250, 255, 200)
    cap = rect(w, h, 6, 0, 15, 4)
    fill(img, cap, (200, 60, 50))
    finish(img, cap, outline=1, hi=1, lo=1)
    return img


def watermelon():
    w, h = 60, 44
    img = canvas(w, h)
    m = ellipse(w, h, 0, 0, w - 1, h - 1)
    light, dark = hexc("#7cbf4a"), hexc("#2f6e2a")
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    # stripes follow the melon's long axis, bowed like meridians seen from the side
    cy = (h - 1) / 2
    u = (yy - cy) / (h / 2)
    bow = np.sqrt(np.clip(1 - ((xx - (w - 1) / 2) / (w / 2)) ** 2, 0.05, 1))
    v = u / bow
    wig = (value_noise(w, h, 5, 81) - 0.5) * 0.35
    st = np.sin((v + wig) * 7.5)
    tex = np.zeros((h, w, 3), np.uint8)
    tex[:] = light
    tex[st > 0.1] = dark
    tex[(st > -0.1) & (st <= 0.1)] = tone(dark, 1.2)
    paint(img, m, tex)
    finish(img, m, outline=2, hi=3, lo=4, hi_f=1.25, lo_f=0.7)
    # small dry stem spot at the left end
    fill(img, rect(w, h, 1, 20, 3, 22), (120, 100, 50))
    return img


def apple():
    w, h = 22, 24
    img = canvas(w, h)
    body = ellipse(w, h, 0, 5, 10, 23) | ellipse(w, h, 8, 5, 21, 23) | ellipse(w, h, 2, 8, 19, 23)
    dip = ellipse(w, h, 8, 3, 12, 8)
    body &= ~dip
    fill(img, body, hexc("#d2302c"))
    yy, xx = np.mgrid[0:h, 0:w]
    img[body & ((xx - 6) ** 2 + (yy - 10) ** 2 < 5)] = (245, 150, 140, 255)
    img[body & ((xx - 14) ** 2 * 0.5 + (yy - 20) ** 2 < 6)] = rgba_t(tone(hexc("#d2302c"), 0.75))
    finish(img, body, outline=1, hi=1, lo=2)
    stem = rect(w, h, 10, 1, 11, 6)
    fill(img, stem, (110, 70, 35))
    finish(img, stem, outline=0, hi=0, lo=0)
    leaf = poly(w, h, [(12, 3), (16, 0), (20, 0), (19, 3), (15, 5)])
    fill(img, leaf, hexc("#4caf3f"))
    finish(img, leaf, outline=1, hi=1, lo=0)
    return img


def rgba_t(c):
    return tuple(c[:3]) + (255,)


def tyre():
    w = h = 80
    img = canvas(w, h)
    c = 39.5
    yy, xx = np.mgrid[0:h, 0:w]
    d = np.sqrt((xx - c) ** 2 + (yy - c) ** 2)
    ang = np.arctan2(yy - c, xx - c)
    outer = d <= 39.6
    rub = hexc("#2e2d30")
    tex = np.zeros((h, w, 3), np.uint8)
    tex[:] = rub
    # tread blocks around the rim
    tread = (d > 34) & (np.sin(ang * 18) > 0.1)
    tex[tread] = tone(rub, 1.35)
    tex[(d > 31) & (d <= 34)] = tone(rub, 0.8)
    tex[(d > 24) & (d <= 27)] = tone(rub, 1.2)
    notch = outer & (d > 36.5) & (np.sin(ang * 18) < -0.6)
    paint(img, outer & ~notch, tex)
    finish(img, outer & ~notch, outline=2, hi=3, lo=3, hi_f=1.15, lo_f=0.7)
    hub = d <= 20.5
    paint(img, hub, tex_metal(w, h, hexc("#a7adb5"), 91, band=0.3, brushed=False))
    finish(img, hub, outline=1, hi=2, lo=2)
    cap = d <= 6.5
    paint(img, cap, tex_metal(w, h, hexc("#c2c7cd"), 92, band=0.3, brushed=False))
    finish(img, cap, outline=1, hi=1, lo=1)
    for k in range(5):
        a = -np.pi / 2 + k * 2 * np.pi / 5
        rivet(img, int(round(c + 13 * np.cos(a))) - 1, int(round(c + 13 * np.sin(a))) - 1, (70, 72, 80))
    return img


def ball():
    w = h = 50
    img = canvas(w, h)
    m = circle(w, h, 24.5, 24.5, 24.6)
    yy, xx = np.mgrid[0:h, 0:w]
    fill(img, m, hexc("#e0483a"))
    band = m & (np.abs((xx - 24.5) * 0.55 + (yy - 24.5) * 0.83) < 5)
    fill(img, band, (240, 238, 230))
    finish(img, m, outline=2, hi=3, lo=5, hi_f=1.2, lo_f=0.72)
    img[m & ((xx - 15) ** 2 + (yy - 13) ** 2 < 12)] = (255, 240, 235, 255)
    return img


def _crack(img, pts, f=0.5):
    h, w = img.shape[:2]
    draw_lines(img, line(w, h, pts, 1), f)


def concreteblock():
    w, h = 120, 60
    img = canvas(w, h)
    m = poly(w, h, [(3, 0), (116, 0), (119, 3), (119, 56), (115, 59), (4, 59), (0, 55), (0, 4)])
    m &= ~poly(w, h, [(100, 0), (112, 0), (106, 6)])   # a chipped edge
    paint(img, m, tex_speckle(w, h, CONCRETE, 101))
    _crack(img, [(20, 59), (26, 48), (24, 40), (31, 33)])
    _crack(img, [(119, 18), (108, 24), (104, 31)])
    for (x, y) in ((60, 20), (84, 42), (14, 14)):
        fill(img, rect(w, h, x, y, x + 1, y), tone(CONCRETE, 0.55))
    finish(img, m, outline=2, hi=2, lo=3)
    return img


def brick():
    w, h = 50, 24
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    paint(img, m, tex_speckle(w, h, hexc("#b0503a"), 111, amount=0.14, cell=6))
    finish(img, m, outline=1, hi=2, lo=2)
    return img


def book():
    w, h = 14, 50
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 1)
    cov = hexc("#7a2a3a")
    fill(img, m, cov)
    for y in (6, 7, 42, 43):
        fill(img, rect(w, h, 1, y, 12, y), (214, 178, 80))
    fill(img, rect(w, h, 4, 14, 9, 14), (214, 178, 80))
    for y in range(17, 36, 3):
        fill(img, rect(w, h, 6, y, 7, y + 1), (214, 178, 80))
    finish(img, m, outline=1, hi=1, lo=2)
    return img


def book_flat():
    w, h = 50, 12
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    cov = hexc("#2f5a8a")
    fill(img, m, cov)
    pages = rect(w, h, 4, 3, 48, 8)
    fill(img, pages, (236, 228, 204))
    for y in (4, 6):
        draw_lines(img, rect(w, h, 5, y, 48, y) & pages, 0.88)
    fill(img, rect(w, h, 0, 0, 3, h - 1), tone(cov, 0.85))
    finish(img, m, outline=1, hi=1, lo=1)
    return img


def plate():
    w, h = 50, 8
    img = canvas(w, h)
    m = poly(w, h, [(0, 0), (49, 0), (49, 1), (40, 4), (36, 7), (13, 7), (9, 4), (0, 1)])
    fill(img, m, (236, 238, 240))
    fill(img, rect(w, h, 1, 1, 48, 1) & m, (70, 110, 180))
    finish(img, m, outline=1, hi=1, lo=1)
    return img



# ------------------------------------------------------------ fire, ice and liquids

def campfire():
    """Crossed logs on a ring of stones with glowing embers between them."""
    w, h = 70, 40
    img = canvas(w, h)
    stones = np.zeros((h, w), bool)
    for i, (x0, y0, x1) in enumerate(((0, 28, 12), (10, 30, 24), (22, 31, 36), (34, 31, 48),
                                      (46, 30, 60), (57, 28, 69))):
        sm = ellipse(w, h, x0, y0, x1, h - 1)
        paint(img, sm, tex_speckle(w, h, tone(hexc("#8c8a86"), 0.9 + 0.06 * (i % 3)), 1200 + i))
        finish(img, sm, outline=1, hi=1, lo=2)
        stones |= sm
    embers = ellipse(w, h, 12, 22, 58, 34) & ~stones
    r = rng(1210)
    tex = np.zeros((h, w, 3), np.uint8)
    tex[:] = (70, 30, 20)
    hot = r.random((h, w))
    tex[hot > 0.55] = (210, 80, 30)
    tex[hot > 0.85] = (255, 190, 80)
    paint(img, embers, tex)
    for pts, seed in (([(8, 30), (14, 34), (50, 8), (44, 4)], 1220), ([(62, 30), (56, 34), (20, 8), (26, 4)], 1221),
                      ([(30, 30), (38, 30), (38, 3), (30, 3)], 1222)):
        lm = poly(w, h, pts)
        paint(img, lm, tex_wood(w, h, hexc("#7a5030"), seed, vertical=True))
        finish(img, lm, outline=1, hi=1, lo=1)
        ys, xs = np.nonzero(lm)
        top = lm & (np.mgrid[0:h, 0:w][0] <= ys.min() + 2)
        fill(img, top, (40, 30, 26))
    return img


def hotplate():
    """An electric hot plate: a steel case with a dark coil on top (it glows when hot)."""
    w, h = 70, 18
    img = canvas(w, h)
    case = rrect(w, h, 0, 5, w - 1, h - 1, 2)
    paint(img, case, tex_metal(w, h, hexc("#6c737c"), 1230, band=0.25))
    finish(img, case, outline=1, hi=1, lo=2)
    top = rect(w, h, 6, 0, w - 7, 5)
    fill(img, top, (60, 40, 36))
    for x in range(8, w - 8, 4):
        fill(img, rect(w, h, x, 1, x + 1, 4), (120, 54, 40))
    finish(img, top, outline=1, hi=0, lo=0)
    knob = circle(w, h, 8, 11, 2.5)
    fill(img, knob, (30, 30, 34))
    fill(img, circle(w, h, 62, 11, 1.2), (220, 60, 40))
    return img


def snowman():
    w, h = 56, 96
    img = canvas(w, h)
    balls = [(27.5, 74, 21), (27.5, 40, 15.5), (27.5, 14, 12)]
    r = rng(1240)
    for i, (cx, cy, rad) in enumerate(balls):
        m = circle(w, h, cx, cy, rad)
        fill(img, m, (244, 248, 255))
        sp = m & (r.random((h, w)) < 0.07)
        img[sp, :3] = (212, 224, 240)
        finish(img, m, outline=1, hi=1, lo=3, lo_f=0.84)
    for (x, y) in ((23, 11), (31, 11), (27, 33), (27, 40), (27, 47)):
        fill(img, rect(w, h, x, y, x + 1, y + 1), (30, 30, 36))
    nose = poly(w, h, [(28, 14), (40, 17), (28, 18)])
    fill(img, nose, (236, 120, 30))
    finish(img, nose, outline=0, hi=0, lo=0)
    for y in (21, 22):
        for x in range(22, 33, 2):
            if abs(x - 27) < 5 - (y - 21) * 2 + 3:
                img[y, x] = (40, 34, 34, 255)
    scarf = rect(w, h, 16, 25, 39, 28) & (circle(w, h, 27.5, 40, 15.5) | circle(w, h, 27.5, 14, 13.5))
    fill(img, scarf, (200, 50, 50))
    tail = rect(w, h, 34, 27, 38, 38)
    fill(img, tail, (200, 50, 50))
    finish(img, scarf | tail, outline=1, hi=1, lo=1)
    return img


def iceblock():
    w = h = 50
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 3)
    _glass(img, m, (170, 215, 245), 1250, body_a=170, edge_a=235)
    for pts in ([(6, 44), (14, 32), (12, 24)], [(40, 6), (33, 16), (36, 22)], [(30, 44), (26, 36)]):
        draw_lines(img, line(w, h, pts, 1) & m, 0.75)
        lighten(img, shift(line(w, h, pts, 1), 1, 0) & m, 1.35)
    r = rng(1251)
    bub = erode(m, 3) & (r.random((h, w)) < 0.02)
    img[bub] = (250, 254, 255, 220)
    return img


def teacup():
    """A glass tea cup with a handle: the tea inside shows through."""
    w, h = 34, 26
    img = canvas(w, h)
    handle = circle(w, h, 26, 11, 6.5) & ~circle(w, h, 26, 11, 3.5) & ~rect(w, h, 0, 0, 23, h - 1)
    fill(img, handle, (225, 235, 245))
    finish(img, handle, outline=1, hi=1, lo=1)
    body = poly(w, h, [(0, 0), (25, 0), (23, 20), (19, 25), (6, 25), (2, 20)])
    _glass(img, body, (200, 225, 240), 1260, body_a=70, edge_a=230)
    return img


def teacup_mask():
    """The inside of the cup, where the tea may show."""
    w, h = 34, 26
    img = canvas(w, h)
    inside = erode(poly(w, h, [(0, 0), (25, 0), (23, 20), (19, 25), (6, 25), (2, 20)]), 2)
    img[inside] = (255, 255, 255, 255)
    return img


def bottle_mask():
    """The inside of the bottle, where the water may show."""
    w, h = 22, 60
    img = canvas(w, h)
    body = rrect(w, h, 1, 22, 20, 59, 4)
    shoulder = poly(w, h, [(1, 26), (7, 14), (14, 14), (20, 26)])
    neck = rect(w, h, 7, 5, 14, 16)
    img[erode(body | shoulder | neck, 2)] = (255, 255, 255, 255)
    return img


def liquid():
    """A block of liquid whose top edge is the surface (pivot at the top), white for tinting."""
    w, h = 80, 80
    img = canvas(w, h)
    img[...] = (255, 255, 255, 200)
    img[0:2, :] = (255, 255, 255, 255)
    img[2:4, :, 3] = 230
    return img


def wingplank():
    """A plank shaped as a wing: rounded leading edge, thin trailing edge."""
    w, h = 170, 22
    img = canvas(w, h)
    m = ellipse(w, h, 0, 0, 40, h - 1) | poly(w, h, [(20, 0), (169, 9), (169, 12), (20, h - 1)])
    paint(img, m, tex_wood(w, h, hexc("#c8a070"), 1270, knots=1))
    draw_lines(img, rect(w, h, 30, 10, 160, 10) & m, 0.85)
    finish(img, m, outline=1, hi=2, lo=2)
    fill(img, rect(w, h, 52, 5, 56, 16) & m, (200, 60, 50))
    return img


def metalbarrel():
    """A steel drum (no explosive in it), painted blue with rolling hoops."""
    w, h = 60, 88
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 4)
    paint(img, m, tex_metal(w, h, hexc("#3a6ea8"), 1280, band=0.3))
    xx = np.arange(w)
    shade = np.clip(1.08 - ((xx - 22) / 40.0) ** 2 * 0.8, 0.6, 1.12)
    img[..., :3] = np.clip(img[..., :3] * shade[None, :, None], 0, 255).astype(np.uint8)
    for (y0, y1) in ((0, 4), (27, 30), (57, 60), (83, 87)):
        hm = m & rect(w, h, 0, y0, w - 1, y1)
        paint(img, hm, tex_metal(w, h, hexc("#8a94a3"), 1281, band=0.2))
        finish(img, hm, outline=1, hi=1, lo=1)
    fill(img, rect(w, h, 40, 5, 46, 7), (40, 40, 44))
    finish(img, m, outline=2, hi=2, lo=2)
    return img

# ------------------------------------------------------------------ gibs

def cut_gibs(img, seeds, seed, jitter=6.0, fruit=False, placed=False):
    """Split a picture into Voronoi chunks with ragged edges and outline the
    new edges, returning one cropped picture per seed point."""
    h, w = img.shape[:2]
    solid = img[..., 3] > 0
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    n1 = value_noise(w, h, 4, seed) - 0.5
    n2 = value_noise(w, h, 4, seed + 1) - 0.5
    d = np.stack([np.hypot(xx + n1 * jitter - sx, yy + n2 * jitter - sy) for sx, sy in seeds])
    owner = np.argmin(d, 0)
    orig_inner = erode(solid, 4, diag=True)
    out = []
    for i in range(len(seeds)):
        pm = solid & (owner == i)
        # keep the largest lump only, so no stray pixels float free
        pm = _largest(pm)
        piece = np.zeros_like(img)
        piece[pm] = img[pm]
        if fruit:
            flesh = pm & orig_inner
            r = rng(seed + i)
            piece[pm & erode(solid, 3, True) & ~flesh] = (222, 236, 196, 255)
            piece[flesh] = (226, 62, 70, 255)
            seedsm = flesh & (r.random((h, w)) < 0.035)
            piece[seedsm] = (30, 24, 20, 255)
        edge = pm & ~erode(pm, 1)
        piece[edge, :3] = ink_of(piece[edge, :3], 0.35)
        piece[edge, 3] = np.maximum(piece[edge, 3], 220)
        ys, xs = np.nonzero(pm)
        crop = piece[ys.min():ys.max() + 1, xs.min():xs.max() + 1].copy()
        if placed:
            # where the piece's centre sits in the whole picture, in units from its centre, y up
            cx = (xs.min() + xs.max() + 1) / 2 - w / 2
            cy = h / 2 - (ys.min() + ys.max() + 1) / 2
            out.append((crop, (round(cx / 100, 4), round(cy / 100, 4))))
        else:
            out.append(crop)
    return out


def _largest(m):
    from collections import deque
    h, w = m.shape
    lab = np.zeros((h, w), int)
    best, best_n, cur = 0, 0, 0
    for y, x in zip(*np.nonzero(m)):
        if lab[y, x]:
            continue
        cur += 1
        q = deque([(y, x)]); lab[y, x] = cur; n = 0
        while q:
            cy, cx = q.popleft(); n += 1
            for ny, nx in ((cy + 1, cx), (cy - 1, cx), (cy, cx + 1), (cy, cx - 1)):
                if 0 <= ny < h and 0 <= nx < w and m[ny, nx] and not lab[ny, nx]:
                    lab[ny, nx] = cur; q.append((ny, nx))
        if n > best_n:
            best, best_n = cur, n
    return lab == best


def build(reg):
    import extras
    pics = {
        "crate": crate(), "plank": plank(), "barrel": barrel(), "metalbox": metalbox(),
        "pipe": pipe(), "glasspane": glasspane(), "bottle": bottle(),
        "watermelon": watermelon(), "apple": apple(), "tyre": tyre(), "ball": ball(),
        "concreteblock": concreteblock(), "brick": brick(), "book": book(),
        "book_flat": book_flat(), "plate": plate(),
        "campfire": campfire(), "hotplate": hotplate(), "snowman": snowman(), "iceblock": iceblock(),
        "teacup": teacup(), "teacup_mask": teacup_mask(), "bottle_mask": bottle_mask(),
        "wingplank": wingplank(), "metalbarrel": metalbarrel(),
    }
    for n, im in pics.items():
        reg.add(n, "props", im)
    # the surface of a liquid is its top edge
    reg.add("liquid", "props", liquid(), pivot=(0.5, 1.0))
    # Debris: the picture cut into pieces, each remembering where it sat in the whole picture
    # (gibOffset, in units) so that the debris template lays the pieces out like the object.
    gibs = {
        "crate": ([(25, 25), (75, 22), (28, 78), (76, 74)], 8.0, False),
        "plank": ([(50, 12), (150, 12)], 10.0, False),
        "glass": ([(8, 18), (8, 52), (8, 88), (8, 122)], 9.0, False),
        "bottle": ([(11, 14), (11, 44)], 6.0, False),
        "watermelon": ([(14, 22), (36, 10), (42, 34)], 7.0, True),
        "plate": ([(12, 3), (37, 3)], 4.0, False),
        "concrete": ([(22, 30), (62, 20), (98, 36)], 12.0, False),
    }
    more = {
        "brick": ([(12, 12), (37, 12)], 5.0, False),
        "mug": ([(8, 8), (10, 24), (24, 14)], 5.0, False),
        "teacup": ([(8, 6), (16, 20), (28, 10)], 5.0, False),
        "wingplank": ([(30, 11), (100, 11), (150, 11)], 8.0, False),
        "apple": ([(7, 12), (16, 14)], 4.0, True),
    }
    parent = {"glass": "glasspane", "concrete": "concreteblock"}
    srcs = dict(pics)
    srcs["mug"] = extras.mug()
    for table, seed0 in ((gibs, 500), (more, 900)):
        for k, (seeds, jit, fruit) in table.items():
            name = parent.get(k, k)
            for i, (g, off) in enumerate(cut_gibs(srcs[name], seeds, seed0 + len(k), jit, fruit, placed=True), 1):
                reg.add(f"{k}_gib{i}", "props", g, gibOf=name, gibOffset=[off[0], off[1]])
    return pics
