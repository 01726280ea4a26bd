"""Pictures the starter set lacked for the melee weapons and explosives: sword, spear, axe, the
Melee tab icon, the rocket launcher and the armed grenade. Same rules as everywhere: outline, light
upper left; blades and barrels point along +x."""
from pixlib import canvas, rect, rrect, poly, line, fill, paint, finish, tex_wood, tex_metal, hexc, tone, erode
from extras import metal, STEEL, grenade
from weapons import part, guard, DARK, POLYMER, OLIVE, GUNMETAL, CYAN
from ui import P, S

GOLD = hexc("#c8a040")
LEATHER = hexc("#6a3c22")


def sword():
    w, h = 110, 14
    img = canvas(w, h)
    blade = poly(w, h, [(26, 4), (100, 4), (109, 7), (100, 10), (26, 10)])
    metal(img, blade, STEEL, 3101, band=0.2)
    fill(img, line(w, h, [(28, 7), (100, 7)]) & blade, (236, 242, 252))    # fuller
    part(img, rect(w, h, 21, 0, 25, 13), GOLD, hi=1, lo=1)                 # cross guard
    grip = rrect(w, h, 5, 4, 21, 9, 1)
    paint(img, grip, tex_wood(w, h, LEATHER, 3102))
    finish(img, grip, outline=1, hi=1, lo=1)
    for x in (9, 13, 17):
        fill(img, rect(w, h, x, 4, x, 9), (70, 40, 24))
    part(img, rrect(w, h, 0, 3, 5, 10, 2), GOLD, hi=1, lo=1)               # pommel
    return img


def spear():
    w, h = 160, 12
    img = canvas(w, h)
    shaft = rect(w, h, 0, 4, 134, 7)
    paint(img, shaft, tex_wood(w, h, hexc("#9a6a3a"), 3111))
    finish(img, shaft, outline=1, hi=1, lo=1)
    part(img, rect(w, h, 130, 3, 136, 8), DARK, hi=0, lo=0)                # socket
    head = poly(w, h, [(136, 1), (150, 2), (159, 6), (150, 9), (136, 10)])
    metal(img, head, STEEL, 3112, band=0.2)
    fill(img, line(w, h, [(138, 5), (156, 6)]) & head, (236, 242, 252))
    for x in (20, 40):
        part(img, rect(w, h, x, 3, x + 4, 8), LEATHER, hi=0, lo=0)         # bindings
    return img


def axe():
    w, h = 70, 40
    img = canvas(w, h)
    haft = rrect(w, h, 0, 17, 62, 22, 2)
    paint(img, haft, tex_wood(w, h, hexc("#8a5a30"), 3121))
    finish(img, haft, outline=1, hi=1, lo=1)
    head = poly(w, h, [(44, 14), (56, 13), (62, 6), (69, 1), (67, 20), (69, 39), (62, 33), (56, 26), (44, 25)])
    metal(img, head, hexc("#9aa2ae"), 3122, band=0.3)
    part(img, rect(w, h, 41, 15, 45, 24), DARK, hi=0, lo=0)                 # poll
    fill(img, line(w, h, [(68, 4), (68, 36)]) & head, (240, 246, 255))      # sharpened edge
    return img


def tab_melee():
    img = canvas(S, S)
    blade = poly(S, S, [(14, 46), (46, 14), (54, 8), (50, 18), (18, 50)])
    P(img, blade, STEEL)
    P(img, poly(S, S, [(10, 40), (14, 36), (28, 50), (24, 54)]), GOLD)
    P(img, poly(S, S, [(6, 54), (14, 46), (18, 50), (10, 58)]), LEATHER)
    return img


def rocketlauncher():
    w, h = 110, 30
    img = canvas(w, h)
    tube = rect(w, h, 6, 6, 104, 17)
    paint(img, tube, tex_metal(w, h, OLIVE, 3131, band=0.3, brushed=False))
    finish(img, tube, outline=1, hi=1, lo=2)
    part(img, rect(w, h, 0, 4, 8, 19), DARK, hi=0, lo=0)            # rear flare
    part(img, rect(w, h, 100, 4, 109, 19), DARK, hi=0, lo=0)        # muzzle ring
    fill(img, rect(w, h, 108, 8, 109, 15), (14, 14, 16))
    part(img, poly(w, h, [(44, 17), (52, 17), (50, 29), (43, 29)]), POLYMER)   # grip
    part(img, guard(w, h, 51, 17, 60, 24), DARK, hi=0, lo=0)
    part(img, rect(w, h, 64, 17, 70, 27), POLYMER)                  # fore grip
    part(img, rect(w, h, 56, 1, 76, 6), DARK, hi=0, lo=0)           # sight
    fill(img, rect(w, h, 73, 2, 74, 3), (220, 60, 40))
    for x in range(20, 32, 4):                                      # warning band
        fill(img, poly(w, h, [(x, 7), (x + 2, 7), (x + 4, 16), (x + 2, 16)]), (230, 190, 40))
    return img


def grenade_armed():
    """The grenade without its pin and lever: the fuse is burning."""
    img = grenade()
    h, w = img.shape[:2]
    img[0:5, :, 3] = 0                                              # lever and ring gone
    fill(img, rect(w, h, 7, 3, 8, 4), (255, 150, 40))               # glowing fuse head
    return img


def minigun():
    """The body; the barrel cluster is a picture of its own that spins."""
    w, h = 90, 40
    img = canvas(w, h)
    part(img, poly(w, h, [(0, 10), (20, 10), (22, 12), (22, 22), (6, 26), (0, 26)]), POLYMER, lo=2)  # stock
    part(img, poly(w, h, [(26, 22), (35, 22), (33, 36), (25, 36)]), POLYMER)                          # grip
    part(img, guard(w, h, 33, 21, 43, 29), DARK, hi=0, lo=0)
    part(img, rrect(w, h, 20, 6, 74, 24, 3), GUNMETAL, hi=1, lo=2)                                  # receiver
    part(img, rrect(w, h, 44, 23, 64, 39, 2), OLIVE, hi=1, lo=2)                                    # ammo box
    fill(img, rect(w, h, 48, 28, 60, 29), tone(OLIVE, 0.7))
    part(img, rect(w, h, 50, 0, 70, 6), DARK, hi=0, lo=0)                                           # carry handle
    part(img, rect(w, h, 74, 9, 89, 21), "dark", seed=3141, band=0.3)                               # barrel clamp
    return img


def minigun_barrel():
    w, h = 70, 14
    img = canvas(w, h)
    for y0 in (1, 5, 9):
        part(img, rect(w, h, 0, y0, 69, y0 + 3), "metal", seed=3142 + y0, band=0.2)
    part(img, rect(w, h, 30, 0, 34, 13), DARK, hi=0, lo=0)
    part(img, rect(w, h, 64, 0, 67, 13), DARK, hi=0, lo=0)
    return img


def railgun():
    w, h = 130, 30
    img = canvas(w, h)
    part(img, poly(w, h, [(0, 8), (22, 8), (24, 10), (24, 18), (6, 22), (0, 22)]), hexc("#3c4450"), lo=2)
    part(img, poly(w, h, [(28, 17), (37, 17), (35, 29), (27, 29)]), POLYMER)
    part(img, guard(w, h, 35, 16, 45, 24), DARK, hi=0, lo=0)
    part(img, rrect(w, h, 22, 5, 70, 19, 2), hexc("#8a929e"), hi=2, lo=2)
    coil = rrect(w, h, 40, 8, 66, 15, 2)
    fill(img, coil, hexc("#26303c"))
    fill(img, erode(coil, 1), CYAN)
    for y0 in (4, 14):                                                                              # the two rails
        part(img, rect(w, h, 68, y0, 129, y0 + 4), "metal", seed=3150 + y0, band=0.2)
    fill(img, rect(w, h, 72, 10, 127, 12), tone(CYAN, 0.8))
    for x in range(76, 124, 10):
        part(img, rect(w, h, x, 3, x + 2, 19), DARK, hi=0, lo=0)
    return img


def homing_gun():
    w, h = 70, 32
    img = canvas(w, h)
    shell = hexc("#c8b070")
    part(img, poly(w, h, [(12, 16), (24, 16), (20, 31), (9, 31), (8, 27)]), hexc("#5a4a30"), lo=2)
    part(img, guard(w, h, 20, 16, 31, 24), hexc("#5a4a30"), hi=0, lo=0)
    part(img, rrect(w, h, 4, 4, 56, 18, 6), shell, hi=2, lo=2)
    dish = poly(w, h, [(56, 2), (69, 0), (69, 22), (56, 20)])
    part(img, dish, hexc("#8a929e"), hi=1, lo=1)
    fill(img, rect(w, h, 64, 9, 68, 13), (255, 120, 60))
    win = rrect(w, h, 16, 8, 44, 13, 2)
    fill(img, win, (255, 150, 70))
    fill(img, rect(w, h, 18, 9, 42, 9), (255, 230, 190))
    return img


def build(reg):
    for name, fn in (("minigun", minigun), ("minigun_barrel", minigun_barrel), ("railgun", railgun),
                     ("hominggun", homing_gun)):
        reg.add(name, "weapons", fn())
    reg.add("rocketlauncher", "weapons", rocketlauncher())
    reg.add("grenade_armed", "explosives", grenade_armed())
    for name, fn in (("sword", sword), ("spear", spear), ("axe", axe)):
        reg.add(name, "weapons", fn())
    reg.add("tab_melee", "ui", tab_melee(), size=(S, S))
