"""Input devices: button, switch, lever, range finder, timer, wire plug."""
import math

import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, paint, finish,
                    draw_lines, tex_metal, hexc, tone, rivet, erode, dilate)
from weapons import part

HOUSING = hexc("#5c626e")
PLATE = hexc("#b4bac4")
RED = hexc("#d83a30")


def button(pressed):
    w, h = 40, 20
    img = canvas(w, h)
    top = 8 if pressed else 3
    cap = rrect(w, h, 9, top, 30, 13, 3)
    part(img, cap, RED, hi=1, lo=1)
    fill(img, rect(w, h, 12, top + 1, 17, top + 1), tone(RED, 1.45))
    base = rrect(w, h, 0, 10, 39, 19, 2)
    paint(img, base, tex_metal(w, h, HOUSING, 31, band=0.6))
    finish(img, base, outline=1, hi=1, lo=1)
    fill(img, rect(w, h, 8, 11, 31, 11), tone(HOUSING, 0.5))
    rivet(img, 3, 14); rivet(img, 35, 14)
    return img


def switch(on):
    w, h = 30, 40
    img = canvas(w, h)
    plate = rrect(w, h, 0, 0, 29, 39, 3)
    paint(img, plate, tex_metal(w, h, PLATE, 32, band=0.25, brushed=False))
    finish(img, plate, outline=1, hi=1, lo=2)
    slot = rrect(w, h, 11, 10, 18, 29, 2)
    fill(img, slot, (34, 34, 40))
    fill(img, rect(w, h, 12, 11, 17, 11), (20, 20, 24))
    if on:
        stem = rect(w, h, 13, 7, 16, 20)
        knob = rrect(w, h, 10, 3, 19, 10, 3)
    else:
        stem = rect(w, h, 13, 19, 16, 32)
        knob = rrect(w, h, 10, 29, 19, 36, 3)
    part(img, stem, PLATE, hi=1, lo=1)
    part(img, knob, hexc("#e8e8ee"), hi=1, lo=1)
    light = circle(w, h, 24.5, 5.5, 2.3)
    col = hexc("#5cf06a") if on else hexc("#8a2420")
    part(img, light, col, hi=0, lo=0)
    if on:
        img[4, 24] = (230, 255, 230, 255)
    for (x, y) in ((3, 3), (3, 35), (25, 35)):
        rivet(img, x, y, (120, 124, 132))
    return img


def lever_base():
    w, h = 40, 20
    img = canvas(w, h)
    dome = ellipse(w, h, 5, 3, 34, 34) & rect(w, h, 0, 0, w - 1, 16)
    paint(img, dome, tex_metal(w, h, HOUSING, 33, band=0.3, brushed=False))
    finish(img, dome, outline=1, hi=2, lo=2)
    fill(img, rect(w, h, 17, 3, 22, 15), (30, 30, 36))          # the handle's slot
    fill(img, circle(w, h, 19.5, 12, 2.2), hexc("#a0a6b0"))
    plate = rect(w, h, 0, 15, 39, 19)
    paint(img, plate, tex_metal(w, h, hexc("#484d58"), 34, band=0.3))
    finish(img, plate, outline=1, hi=1, lo=1)
    rivet(img, 3, 16); rivet(img, 35, 16)
    return img


def lever_handle():
    w, h = 8, 50
    img = canvas(w, h)
    rod = rect(w, h, 2, 5, 5, 49)
    paint(img, rod, tex_metal(w, h, hexc("#a0a6b0"), 35, band=0.5, brushed=False))
    # the rod is a cylinder: light on its left, dark on its right
    img[5:50, 3, :3] = tone(hexc("#a0a6b0"), 1.3)
    finish(img, rod, outline=1, hi=0, lo=0)
    knob = circle(w, h, 3.5, 3.8, 3.7)
    part(img, knob, RED, hi=1, lo=1)
    img[2, 2] = (255, 190, 180, 255)
    return img


def rangefinder():
    w, h = 50, 26
    img = canvas(w, h)
    body = rrect(w, h, 0, 2, 41, 23, 3)
    paint(img, body, tex_metal(w, h, hexc("#3c4048"), 36, band=0.3))
    finish(img, body, outline=1, hi=1, lo=2)
    for x in range(4, 38, 6):
        fill(img, poly(w, h, [(x, 18), (x + 3, 18), (x + 6, 21), (x + 3, 21)]) & erode(body, 1),
             (230, 190, 40))
    fill(img, rect(w, h, 6, 6, 20, 11), (24, 40, 30))
    fill(img, rect(w, h, 8, 8, 15, 8), (90, 240, 120))
    housing = rrect(w, h, 38, 5, 49, 20, 3)
    part(img, housing, hexc("#2a2c32"), hi=1, lo=1)
    lens = circle(w, h, 44.5, 12.5, 4.2)
    fill(img, lens, hexc("#e02828"))
    fill(img, circle(w, h, 44.5, 12.5, 2.2), hexc("#ff7060"))
    img[10, 43] = (255, 220, 210, 255)
    return img


def timer():
    w = h = 44
    img = canvas(w, h)
    box = rrect(w, h, 0, 4, 43, 43, 4)
    paint(img, box, tex_metal(w, h, HOUSING, 37, band=0.3))
    finish(img, box, outline=1, hi=2, lo=2)
    part(img, rrect(w, h, 17, 0, 26, 6, 2), RED, hi=1, lo=0)
    face = circle(w, h, 21.5, 24, 15.5)
    fill(img, face, (240, 238, 226))
    finish(img, face, outline=1, hi=0, lo=2, lo_f=0.85)
    for k in range(12):
        a = k * math.pi / 6
        x = int(round(21.5 + math.sin(a) * 12.5))
        y = int(round(24 - math.cos(a) * 12.5))
        fill(img, rect(w, h, x, y, x + (k % 3 == 0), y + (k % 3 == 0)), (40, 36, 40))
    fill(img, line(w, h, [(21, 24), (21, 14)], 2), (30, 28, 32))
    fill(img, line(w, h, [(22, 24), (29, 28)], 2), (30, 28, 32))
    fill(img, line(w, h, [(22, 24), (16, 33)], 1), RED)
    fill(img, rect(w, h, 21, 23, 22, 24), RED)
    return img


def wire_plug():
    w = h = 8
    img = canvas(w, h)
    m = circle(w, h, 3.5, 3.5, 3.6)
    part(img, m, hexc("#e0b830"), hi=1, lo=1)
    fill(img, circle(w, h, 3.5, 3.5, 1.3), (30, 26, 24))
    return img


def button_cap():
    """The push button's moving cap, drawn apart from its housing so it can move on its own body."""
    w, h = 30, 9
    img = canvas(w, h)
    cap = rrect(w, h, 0, 0, 29, 8, 3)
    part(img, cap, RED, hi=1, lo=1)
    fill(img, rect(w, h, 3, 1, 20, 1), tone(RED, 1.45))
    return img


def button_housing():
    w, h = 40, 12
    img = canvas(w, h)
    base = rrect(w, h, 0, 2, 39, 11, 2)
    paint(img, base, tex_metal(w, h, HOUSING, 31, band=0.6))
    finish(img, base, outline=1, hi=1, lo=1)
    fill(img, rect(w, h, 5, 2, 34, 4), tone(HOUSING, 0.45))      # the well the cap sinks into
    rivet(img, 2, 7); rivet(img, 36, 7)
    return img


def lamp():
    """A small round lamp drawn in white and grey, so that its renderer's colour tints it."""
    w = h = 7
    img = canvas(w, h)
    m = circle(w, h, 3, 3, 3.4)
    fill(img, m, (225, 225, 225))
    finish(img, m, outline=1, hi=1, lo=1)
    img[1, 2] = (255, 255, 255, 255)
    return img


def build(reg):
    reg.add("button", "machines", button(False), size=(40, 20))
    reg.add("button_pressed", "machines", button(True), size=(40, 20))
    reg.add("switch_off", "machines", switch(False), size=(30, 40))
    reg.add("switch_on", "machines", switch(True), size=(30, 40))
    reg.add("lever_base", "machines", lever_base(), size=(40, 20))
    # the handle turns about its foot, so its pivot sits there (2 px up)
    reg.add("lever_handle", "machines", lever_handle(), size=(8, 50), pivot=(0.5, 0.04))
    reg.add("rangefinder", "machines", rangefinder(), size=(50, 26))
    reg.add("timer", "machines", timer(), size=(44, 44))
    reg.add("wire_plug", "machines", wire_plug(), size=(8, 8))
    reg.add("button_cap", "machines", button_cap(), size=(30, 9))
    reg.add("button_housing", "machines", button_housing(), size=(40, 12))
    reg.add("lamp", "machines", lamp(), size=(7, 7))
