"""Guns, the launcher and projectiles.  Muzzle to the right, grip below."""
import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, paint, finish,
                    draw_lines, lighten, tex_wood, tex_metal, hexc, tone, erode, dilate, rivet)

GUNMETAL = hexc("#565c68")
DARK = hexc("#34373f")
POLYMER = hexc("#2c2c30")
STOCK = hexc("#9a6034")
OLIVE = hexc("#5e6b3a")
CYAN = (80, 230, 255)


def part(img, m, what, outline=1, hi=1, lo=1, seed=0, band=0.3):
    h, w = m.shape
    if isinstance(what, str):
        if what == "metal":
            paint(img, m, tex_metal(w, h, GUNMETAL, seed, band=band))
        elif what == "dark":
            paint(img, m, tex_metal(w, h, DARK, seed, band=band))
        elif what == "wood":
            paint(img, m, tex_wood(w, h, STOCK, seed))
    else:
        fill(img, m, what)
    finish(img, m, outline=outline, hi=hi, lo=lo)
    return m


def guard(w, h, x0, y0, x1, y1):
    """Trigger guard: a hollow rounded loop under the frame."""
    o = rrect(w, h, x0, y0, x1, y1, 3)
    i = rrect(w, h, x0 + 2, y0, x1 - 2, y1 - 2, 2)
    return o & ~i


def pistol():
    w, h = 44, 28
    img = canvas(w, h)
    part(img, poly(w, h, [(10, 10), (21, 10), (19, 27), (7, 27), (6, 23)]), POLYMER, hi=1, lo=1)
    draw_lines(img, rect(w, h, 10, 15, 17, 15) | rect(w, h, 9, 19, 16, 19) | rect(w, h, 9, 23, 16, 23), 1.5)
    part(img, guard(w, h, 17, 11, 28, 20), DARK, hi=0, lo=0)
    part(img, rect(w, h, 21, 12, 22, 16), DARK, outline=0, hi=0, lo=0)
    part(img, rect(w, h, 9, 10, 40, 14), "dark", seed=1)
    slide = rect(w, h, 7, 2, 43, 10)
    part(img, slide, "metal", seed=2, band=0.25)
    for x in range(10, 17, 2):
        draw_lines(img, rect(w, h, x, 4, x, 8), 0.6)
    fill(img, rect(w, h, 24, 4, 30, 5), DARK)
    part(img, rect(w, h, 41, 0, 42, 2), DARK, outline=0, hi=0, lo=0)
    part(img, rect(w, h, 8, 0, 10, 2), DARK, outline=0, hi=0, lo=0)
    fill(img, rect(w, h, 43, 5, 43, 7), (16, 14, 18))
    return img


def revolver():
    w, h = 50, 28
    img = canvas(w, h)
    part(img, poly(w, h, [(11, 13), (21, 13), (19, 18), (17, 27), (7, 27), (5, 22), (8, 16)]), "wood", seed=3)
    rivet(img, 12, 19, (200, 180, 120))
    part(img, guard(w, h, 17, 13, 27, 21), DARK, hi=0, lo=0)
    part(img, rect(w, h, 21, 14, 22, 18), DARK, outline=0, hi=0, lo=0)
    part(img, poly(w, h, [(9, 3), (12, 0), (14, 1), (13, 5)]), DARK, hi=0, lo=0)     # hammer
    part(img, poly(w, h, [(11, 3), (31, 3), (31, 15), (11, 15)]), "metal", seed=4)
    cyl = rrect(w, h, 16, 2, 29, 14, 2)
    part(img, cyl, "metal", seed=5, band=0.35)
    for y in (5, 8, 11):
        draw_lines(img, rect(w, h, 17, y, 28, y), 0.62)
    part(img, rect(w, h, 29, 4, 49, 9), "metal", seed=6, band=0.2)
    part(img, rect(w, h, 29, 9, 44, 11), "dark", seed=7)
    part(img, rect(w, h, 46, 2, 47, 4), DARK, outline=0, hi=0, lo=0)
    fill(img, rect(w, h, 49, 6, 49, 7), (16, 14, 18))
    return img


def rifle():
    w, h = 110, 26
    img = canvas(w, h)
    part(img, poly(w, h, [(0, 9), (30, 7), (34, 7), (34, 14), (22, 15), (4, 21), (0, 21)]), "wood", seed=8, hi=1, lo=2)
    draw_lines(img, rect(w, h, 2, 10, 2, 19), 0.6)                               # butt plate
    mag = poly(w, h, [(50, 13), (59, 13), (61, 20), (62, 25), (54, 25), (52, 19)])
    part(img, mag, "dark", seed=9)
    part(img, poly(w, h, [(36, 13), (44, 13), (42, 24), (35, 24)]), POLYMER)
    part(img, guard(w, h, 42, 13, 52, 20), DARK, hi=0, lo=0)
    part(img, rect(w, h, 30, 6, 68, 14), "metal", seed=10, band=0.25)
    fill(img, rect(w, h, 44, 8, 54, 9), DARK)
    part(img, rect(w, h, 36, 3, 40, 6), DARK, hi=0, lo=0)                        # rear sight
    part(img, poly(w, h, [(66, 7), (92, 7), (92, 14), (68, 14)]), "wood", seed=11)
    for x in (72, 78, 84):
        draw_lines(img, rect(w, h, x, 9, x + 2, 9), 0.6)
    part(img, rect(w, h, 92, 8, 109, 11), "metal", seed=12, band=0.2)
    part(img, rect(w, h, 100, 4, 102, 8), DARK, hi=0, lo=0)                      # front sight
    fill(img, rect(w, h, 109, 9, 109, 10), (16, 14, 18))
    return img


def shotgun():
    w, h = 110, 24
    img = canvas(w, h)
    part(img, poly(w, h, [(0, 8), (32, 5), (34, 5), (34, 13), (24, 13), (4, 19), (0, 19)]), "wood", seed=13, lo=2)
    draw_lines(img, rect(w, h, 2, 9, 2, 18), 0.55)
    part(img, guard(w, h, 34, 12, 45, 19), DARK, hi=0, lo=0)
    part(img, rect(w, h, 38, 13, 39, 16), DARK, outline=0, hi=0, lo=0)
    part(img, rect(w, h, 32, 4, 54, 12), "metal", seed=14, band=0.25)
    part(img, rect(w, h, 52, 9, 100, 12), "dark", seed=15)                       # magazine tube
    part(img, rect(w, h, 52, 4, 109, 8), "metal", seed=16, band=0.2)
    pump = rrect(w, h, 62, 8, 86, 14, 2)
    part(img, pump, "wood", seed=17)
    for x in range(65, 84, 3):
        draw_lines(img, rect(w, h, x, 10, x, 13), 0.62)
    part(img, rect(w, h, 106, 2, 107, 4), DARK, outline=0, hi=0, lo=0)
    fill(img, rect(w, h, 109, 5, 109, 7), (16, 14, 18))
    return img


def sniper():
    w, h = 140, 24
    img = canvas(w, h)
    body = hexc("#3e4a3a")
    part(img, poly(w, h, [(0, 9), (12, 9), (16, 12), (40, 11), (44, 11), (44, 17), (28, 17), (6, 22), (0, 22)]), body, lo=2)
    fill(img, rect(w, h, 16, 10, 34, 11) & poly(w, h, [(0, 9), (12, 9), (16, 12), (40, 11), (44, 11), (44, 17), (28, 17), (6, 22), (0, 22)]), tone(body, 1.15))
    draw_lines(img, rect(w, h, 2, 10, 2, 21), 0.55)
    part(img, poly(w, h, [(44, 16), (52, 16), (50, 23), (43, 23)]), POLYMER)
    part(img, guard(w, h, 50, 15, 59, 21), DARK, hi=0, lo=0)
    part(img, rect(w, h, 60, 16, 66, 20), DARK)
    part(img, rect(w, h, 40, 10, 80, 16), "metal", seed=18, band=0.25)
    part(img, rect(w, h, 64, 16, 65, 19) | rect(w, h, 63, 19, 66, 20), DARK, outline=0, hi=0, lo=0)   # bolt
    part(img, rect(w, h, 78, 11, 139, 14), "metal", seed=19, band=0.2)
    part(img, rect(w, h, 132, 10, 139, 15), "dark", seed=20)                      # muzzle brake
    draw_lines(img, rect(w, h, 135, 11, 135, 14), 0.5)
    # scope with its mounts
    part(img, rect(w, h, 52, 7, 54, 10) | rect(w, h, 72, 7, 74, 10), DARK, outline=0, hi=0, lo=0)
    part(img, rrect(w, h, 46, 2, 86, 7, 2), "dark", seed=21, band=0.2)
    part(img, rrect(w, h, 80, 0, 88, 9, 2), "dark", seed=22, band=0.2)
    part(img, rrect(w, h, 42, 1, 48, 8, 2), "dark", seed=23, band=0.2)
    fill(img, rect(w, h, 88, 2, 88, 7), (120, 200, 230))
    fill(img, rect(w, h, 60, 0, 64, 2), DARK)
    return img


def machinegun():
    w, h = 130, 34
    img = canvas(w, h)
    part(img, poly(w, h, [(0, 8), (24, 8), (26, 10), (26, 17), (8, 22), (0, 22)]), POLYMER, lo=2)
    part(img, poly(w, h, [(28, 17), (37, 17), (35, 30), (27, 30)]), POLYMER)
    part(img, guard(w, h, 35, 16, 45, 24), DARK, hi=0, lo=0)
    part(img, rect(w, h, 24, 6, 72, 18), "metal", seed=24, band=0.2)
    box = rrect(w, h, 46, 17, 66, 33, 2)
    part(img, box, OLIVE, hi=1, lo=2)
    fill(img, rect(w, h, 50, 22, 62, 23), tone(OLIVE, 0.7))
    fill(img, rect(w, h, 55, 26, 57, 28), (230, 200, 60))
    part(img, rect(w, h, 40, 0, 42, 6) | rect(w, h, 58, 0, 60, 6) | rect(w, h, 40, 0, 60, 2), DARK, hi=0, lo=0)
    shroud = rect(w, h, 70, 8, 116, 16)
    part(img, shroud, "dark", seed=25, band=0.3)
    for x in range(74, 114, 6):
        fill(img, rect(w, h, x, 11, x + 2, 13), (18, 18, 22))
    part(img, rect(w, h, 116, 10, 129, 13), "metal", seed=26, band=0.2)
    part(img, rect(w, h, 124, 8, 129, 15), "dark", seed=27)
    part(img, rect(w, h, 104, 4, 106, 8), DARK, hi=0, lo=0)
    fill(img, rect(w, h, 129, 11, 129, 12), (16, 14, 18))
    for x in (30, 34):
        draw_lines(img, rect(w, h, x, 9, x, 15), 0.65)
    return img


def lasergun():
    w, h = 60, 30
    img = canvas(w, h)
    shell = hexc("#d8dde4")
    part(img, poly(w, h, [(12, 14), (24, 14), (20, 29), (9, 29), (8, 25)]), hexc("#5a6270"), lo=2)
    part(img, guard(w, h, 20, 14, 31, 22), hexc("#5a6270"), hi=0, lo=0)
    body = rrect(w, h, 4, 3, 52, 16, 6)
    part(img, body, shell, hi=2, lo=2)
    fill(img, rect(w, h, 8, 12, 48, 13) & erode(body, 1), tone(shell, 0.75))
    # glowing energy cell window
    win = rrect(w, h, 20, 6, 44, 10, 2)
    fill(img, dilate(win, 1), hexc("#26303c"))
    fill(img, win, CYAN)
    fill(img, rect(w, h, 22, 7, 42, 7), (220, 255, 255))
    part(img, rrect(w, h, 50, 5, 59, 14, 3), hexc("#5a6270"), hi=1, lo=1)
    fill(img, rect(w, h, 56, 8, 59, 11), CYAN)
    fill(img, rect(w, h, 58, 9, 59, 10), (230, 255, 255))
    for x in (8, 12):
        fill(img, rect(w, h, x, 6, x + 1, 7), CYAN)
    return img


def itemthrower():
    w, h = 90, 40
    img = canvas(w, h)
    part(img, poly(w, h, [(34, 20), (44, 20), (42, 36), (33, 36)]), POLYMER)
    part(img, guard(w, h, 42, 19, 52, 27), DARK, hi=0, lo=0)
    part(img, rect(w, h, 58, 20, 64, 31), POLYMER)
    tube = rect(w, h, 4, 4, 84, 20)
    paint(img, tube, tex_metal(w, h, OLIVE, 28, band=0.3, brushed=False))
    finish(img, tube, outline=1, hi=1, lo=2)
    for x0 in (0, 80):
        ring = rect(w, h, x0, 2, x0 + 9, 22)
        part(img, ring, "dark", seed=29, band=0.3)
    fill(img, rect(w, h, 89, 6, 89, 18), (14, 14, 16))
    for x in range(22, 30, 4):                                     # warning band
        fill(img, poly(w, h, [(x, 5), (x + 2, 5), (x + 4, 19), (x + 2, 19)]), (230, 190, 40))
    part(img, rect(w, h, 50, 0, 56, 4), DARK, hi=0, lo=0)
    fill(img, rect(w, h, 52, 1, 53, 2), (220, 60, 40))
    return img


def bullet():
    w, h = 10, 4
    img = canvas(w, h)
    m = poly(w, h, [(0, 0), (6, 0), (9, 1), (9, 2), (6, 3), (0, 3)])
    fill(img, m, hexc("#c87a3c"))
    fill(img, rect(w, h, 0, 0, 3, 3), hexc("#d8a838"))
    img[1, 1:7] = (255, 220, 160, 255)
    finish(img, m, outline=1, hi=0, lo=0)
    return img


def bolt(w, h, color, tip=True):
    img = canvas(w, h)
    yy, xx = np.mgrid[0:h, 0:w]
    cy = (h - 1) / 2
    if tip:
        m = poly(w, h, [(0, 1), (w - 3, 0), (w - 1, cy), (w - 3, h - 1), (0, h - 2)])
    else:
        m = rrect(w, h, 0, 0, w - 1, h - 1, 1)
    fill(img, m, color, a=170)
    core = erode(m, 1)
    fill(img, core, tone(color, 1.35))
    fill(img, core & (np.abs(yy - cy) < 0.6 + (h > 4)), (255, 255, 255))
    img[m & (xx < 3), 3] = 120
    return img


def build(reg):
    for name, fn, size in (("pistol", pistol, (44, 28)), ("revolver", revolver, (50, 28)),
                           ("rifle", rifle, (110, 26)), ("shotgun", shotgun, (110, 24)),
                           ("sniper", sniper, (140, 24)), ("machinegun", machinegun, (130, 34)),
                           ("lasergun", lasergun, (60, 30)), ("itemthrower", itemthrower, (90, 40)),
                           ("bullet", bullet, (10, 4))):
        reg.add(name, "weapons", fn(), size=size)
    reg.add("laser_bolt", "weapons", bolt(20, 4, CYAN, tip=False), size=(20, 4))
    reg.add("homing_bolt", "weapons", bolt(14, 6, (255, 130, 40)), size=(14, 6))
