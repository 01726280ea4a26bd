"""Vehicles sized for the humans (about 1.8 units tall): an open-top car with a seat, a pickup truck
with an open bed, a propeller plane, a rocket sled, their wheels; a gyro lock and the Morse key's
base and lever. Same rules as
everywhere: outline, light from the upper left, 100 pixels per unit."""
import numpy as np

from pixlib import canvas, rect, rrect, ellipse, poly, line, circle, fill, finish, hexc, tone, rivet
from extras import metal, _tyre, YELLOW, WOODC
from pixlib import paint, tex_wood
from weapons import part

CAR = hexc("#d0402e")
TRUCK = hexc("#3e78b8")
PLANE = hexc("#e8e4d8")
PLANE_TRIM = hexc("#c8402e")
SLED = hexc("#f2c032")
DARKM = hexc("#4a4e58")
GLASS = hexc("#9ad8f4")
SEAT = hexc("#5a3420")


def wheel(size):
    """The tyre of the props, resampled to size pixels, with a red hub cap."""
    big = _tyre()
    idx = (np.arange(size) * 80 / size).astype(int)
    img = big[idx][:, idx].copy()
    c = (size - 1) / 2
    img[(np.hypot(*np.mgrid[0:size, 0:size] - c) <= max(2.5, size * 0.05))] = (220, 60, 40, 255)
    return img


def arches(m, w, h, centres, cy, r):
    for cx in centres:
        m &= ~circle(w, h, cx, cy, r)
    return m


def car():
    # Open top: a low tub with a seat behind a windscreen; the wheels sit in the arches at x 70
    # and 290 (centre 60 px below the top of the tub's floor line).
    w, h = 360, 110
    img = canvas(w, h)
    tub = rrect(w, h, 0, 50, 359, 96, 10) | poly(w, h, [(250, 52), (268, 38), (352, 44), (359, 60), (250, 60)])
    tub = arches(tub, w, h, (70, 290), 100, 36)
    metal(img, tub, CAR, 4001, band=0.25, outline=2, hi=2, lo=3)
    fill(img, rect(w, h, 96, 56, 232, 58), tone(CAR, 0.6))               # the door's top edge
    fill(img, rect(w, h, 160, 62, 161, 88), tone(CAR, 0.6))              # door seam
    fill(img, rect(w, h, 176, 66, 188, 68), (50, 50, 56))                # handle
    fill(img, rect(w, h, 348, 62, 357, 70), YELLOW)                      # headlamp
    fill(img, rect(w, h, 2, 60, 8, 68), (220, 40, 30))                   # rear lamp
    seat = rrect(w, h, 100, 8, 128, 54, 6) | rrect(w, h, 100, 40, 170, 54, 4)
    part(img, seat, SEAT, hi=1, lo=1)
    screen = poly(w, h, [(236, 50), (252, 6), (258, 6), (246, 50)])
    fill(img, screen, GLASS)
    finish(img, screen, outline=1, hi=0, lo=1)
    wheel_ = ellipse(w, h, 214, 26, 232, 44)                            # steering wheel, edge on
    fill(img, wheel_ & ~ellipse(w, h, 218, 30, 228, 40), (30, 30, 34))
    fill(img, line(w, h, [(223, 36), (238, 52)], 2), (60, 64, 70))
    return img


def truck():
    # A pickup: the cab at the front, an open bed behind it with low sides; wheels at x 90 and 350.
    w, h = 440, 150
    img = canvas(w, h)
    cab = poly(w, h, [(250, 6), (340, 6), (372, 56), (430, 62), (439, 80), (439, 124), (250, 124)])
    bed = rect(w, h, 0, 66, 250, 124)
    body = arches(cab | bed, w, h, (90, 350), 130, 44)
    metal(img, body, TRUCK, 4010, band=0.25, outline=2, hi=2, lo=3)
    inside = rect(w, h, 10, 66, 244, 96)
    fill(img, inside, tone(TRUCK, 0.45))
    finish(img, inside, outline=1, hi=0, lo=1)
    win = poly(w, h, [(262, 16), (334, 16), (360, 56), (262, 56)])
    fill(img, win, GLASS)
    fill(img, line(w, h, [(300, 50), (320, 22)], 3) & win, (230, 248, 255))
    finish(img, win, outline=1, hi=0, lo=1)
    fill(img, rect(w, h, 250, 66, 252, 122), tone(TRUCK, 0.55))
    fill(img, rect(w, h, 428, 84, 437, 94), YELLOW)
    fill(img, rect(w, h, 2, 100, 8, 110), (220, 40, 30))
    fill(img, rect(w, h, 300, 74, 314, 77), (50, 50, 56))
    metal(img, rect(w, h, 0, 118, 439, 127) & ~circle(w, h, 90, 130, 44) & ~circle(w, h, 350, 130, 44),
          DARKM, 4011, hi=0, lo=0)
    for x in (20, 120, 220):
        rivet(img, x, 72)
    return img


def plane():
    # Side view of a small propeller plane facing right: fuselage, cockpit glass, a high wing seen
    # edge on, a tail fin; the propeller hub sits at the nose (x 288, y 46).
    w, h = 300, 100
    img = canvas(w, h)
    body = poly(w, h, [(6, 30), (40, 38), (200, 32), (262, 34), (290, 42), (290, 54), (262, 66),
                       (120, 70), (40, 58), (6, 46)])
    fin = poly(w, h, [(4, 2), (22, 2), (48, 38), (10, 40)])
    tail = poly(w, h, [(4, 40), (56, 42), (56, 48), (4, 48)])
    shape = body | fin | tail
    metal(img, shape, PLANE, 4020, band=0.2, outline=2, hi=2, lo=2)
    fill(img, rect(w, h, 40, 50, 262, 55) & body, PLANE_TRIM)
    fill(img, fin & rect(w, h, 0, 2, 30, 14), PLANE_TRIM)
    glass = poly(w, h, [(196, 32), (214, 16), (244, 16), (258, 34)])
    fill(img, glass, GLASS)
    fill(img, line(w, h, [(222, 30), (232, 20)], 2) & glass, (230, 248, 255))
    finish(img, glass, outline=1, hi=0, lo=1)
    wing = rrect(w, h, 120, 26, 230, 33, 3)
    metal(img, wing, tone(PLANE, 0.85), 4021, hi=1, lo=1)
    strut = line(w, h, [(170, 33), (186, 66)], 2)
    fill(img, strut, (90, 96, 108))
    gear = line(w, h, [(236, 64), (244, 92)], 3) | line(w, h, [(40, 58), (34, 90)], 2)
    fill(img, gear, (70, 74, 82))
    for x in range(70, 190, 30):
        fill(img, rect(w, h, x, 40, x + 10, 46), GLASS)
    fill(img, circle(w, h, 288, 48, 6), (60, 64, 70))
    return img


def sled():
    # A long low platform on two skates' worth of small wheels, a push plate at the back where the
    # rocket sits and a seat; wheels at x 40 and 220 (small ones, 30 px).
    w, h = 260, 60
    img = canvas(w, h)
    deck = rrect(w, h, 0, 30, 259, 44, 4)
    nose = poly(w, h, [(230, 30), (259, 36), (259, 44), (230, 44)])
    rail = rect(w, h, 10, 44, 250, 49)
    back = rrect(w, h, 0, 2, 14, 44, 3)
    m = deck | nose | back
    metal(img, m, SLED, 4030, band=0.3, outline=2, hi=2, lo=2)
    metal(img, rail, DARKM, 4031, hi=0, lo=0)
    for x in range(24, 230, 22):
        fill(img, rect(w, h, x, 36, x + 10, 38), tone(SLED, 0.6))
    seat = rrect(w, h, 120, 16, 134, 32, 3) | rrect(w, h, 120, 26, 176, 32, 2)
    part(img, seat, hexc("#30343c"), hi=1, lo=1)
    stripes = np.zeros((h, w), bool)
    for x in range(0, 14, 6):
        stripes |= line(w, h, [(x, 44), (x + 10, 2)], 2)
    fill(img, stripes & back, (30, 30, 34))
    return img


def gyro_lock():
    w = h = 30
    img = canvas(w, h)
    ring = circle(w, h, 14.5, 14.5, 14.6) & ~circle(w, h, 14.5, 14.5, 10.5)
    metal(img, ring, hexc("#5e6470"), 4040)
    shackle = circle(w, h, 14.5, 11, 6) & ~circle(w, h, 14.5, 11, 3.5) & rect(w, h, 0, 0, 29, 12)
    fill(img, shackle, (200, 204, 212))
    finish(img, shackle, outline=1, hi=1, lo=0)
    lock = rrect(w, h, 8, 12, 21, 22, 2)
    part(img, lock, YELLOW, hi=1, lo=1)
    fill(img, rect(w, h, 14, 15, 15, 19), (40, 40, 44))
    return img


def morse_base():
    # The wooden base with the contact post under the knob and the pivot block at the left.
    w, h = 40, 12
    img = canvas(w, h)
    base = rect(w, h, 0, 5, 39, 11)
    paint(img, base, tex_wood(w, h, WOODC, 4050))
    finish(img, base, outline=1, hi=1, lo=1)
    metal(img, rect(w, h, 2, 0, 8, 5), hexc("#5e6470"), 4051, hi=0, lo=0)
    metal(img, rect(w, h, 29, 2, 34, 5), hexc("#c8ccd4"), 4052, hi=0, lo=0)
    return img


def morse_lever():
    # The brass arm with its black knob at the right end; it turns about its left end.
    w, h = 36, 10
    img = canvas(w, h)
    arm = poly(w, h, [(0, 6), (28, 4), (28, 7), (0, 9)])
    metal(img, arm, hexc("#b08a40"), 4053)
    knob = ellipse(w, h, 24, 0, 35, 6)
    part(img, knob, (30, 30, 34), hi=1, lo=1)
    return img


def piston_head():
    # The plate on top of a piston's rod that what it lifts stands on.
    w, h = 36, 8
    img = canvas(w, h)
    plate = rrect(w, h, 0, 0, 35, 7, 2)
    metal(img, plate, hexc("#6a7280"), 4060)
    for x in (4, 31):
        rivet(img, x, 4)
    return img


def build(reg):
    reg.add("car_open", "machines", car(), size=(360, 110))
    reg.add("truck_body", "machines", truck(), size=(440, 150))
    reg.add("plane_body", "machines", plane(), size=(300, 100))
    reg.add("sled_body", "machines", sled(), size=(260, 60))
    reg.add("wheel_car", "machines", wheel(64), size=(64, 64))
    reg.add("wheel_truck", "machines", wheel(76), size=(76, 76))
    reg.add("wheel_small", "machines", wheel(30), size=(30, 30))
    reg.add("gyro_lock", "machines", gyro_lock(), size=(30, 30))
    reg.add("morse_base", "machines", morse_base(), size=(40, 12))
    reg.add("morse_lever", "machines", morse_lever(), size=(36, 10))
    reg.add("piston_head", "machines", piston_head(), size=(36, 8))
