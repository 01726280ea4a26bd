"""Human ragdoll limbs: the skin picture and its flesh and bone layers.

All three layers of a limb share one silhouette, and the skin layer is fully
opaque inside it (the damage picture tells skin from wound by alpha 1).
The R limbs are the far side of the body and are drawn darker.
"""
import numpy as np

from pixlib import (canvas, rect, rrect, ellipse, poly, line, circle, fill, finish,
                    draw_lines, lighten, hexc, tone, mul, erode, value_noise, rng, shift)

SKINS = {
    "human": dict(skin=hexc("#ecbc96"), hair=hexc("#5e3a1f"), shirt=hexc("#3a6ebe"),
                  trousers=hexc("#2c3a60"), shoes=hexc("#6e4628"), sole=hexc("#3a2a20"),
                  belt=hexc("#4a3020"), lips=hexc("#a8564e")),
    "human2": dict(skin=hexc("#8d5c3e"), hair=hexc("#1e1816"), shirt=hexc("#468c46"),
                   trousers=hexc("#b0a06e"), shoes=hexc("#26242a"), sole=hexc("#141216"),
                   belt=hexc("#3a2a1c"), lips=hexc("#5e3026")),
}

# (name, width, height)
LIMBS = [
    ("Head", 24, 28), ("UpperBody", 28, 36), ("MiddleBody", 26, 20), ("LowerBody", 26, 22),
    ("UpperArmL", 11, 32), ("LowerArmL", 11, 36), ("UpperArmR", 11, 32), ("LowerArmR", 11, 36),
    ("UpperLegL", 13, 42), ("LowerLegL", 12, 42), ("FootL", 24, 9),
    ("UpperLegR", 13, 42), ("LowerLegR", 12, 42), ("FootR", 24, 9),
]

EYE_TL = (16, 9)          # top-left pixel of the 2x2 eye, picture coordinates
FAR_SIDE = 0.82           # brightness of the R limbs

BONE = hexc("#ece4cc")
BONE_SHADE = hexc("#c4b898")
BONE_INK = hexc("#7e705a")
FLESH = hexc("#b0282c")
MUSCLE = hexc("#741620")
FLESH_LIGHT = hexc("#d0504a")


# ------------------------------------------------------------ skin layer

def head_shape(w, h):
    cran = ellipse(w, h, 2, 1, 21, 20)
    jaw = rrect(w, h, 8, 10, 21, 23, 4)
    neck = rect(w, h, 7, 19, 14, h - 1)
    nose = poly(w, h, [(21, 10), (23, 13), (23, 14), (21, 15)])
    return cran | jaw | neck | nose


def head(p, fool=False):
    w, h = 24, 28
    img = canvas(w, h)
    m = head_shape(w, h)
    fill(img, m, p["skin"])
    # jaw shadow under the chin onto the neck
    fill(img, rect(w, h, 8, 20, 14, 21) & m & ~rrect(w, h, 8, 10, 21, 21, 4), tone(p["skin"], 0.82))
    # hair: the top and the back of the skull
    yy, xx = np.mgrid[0:h, 0:w]
    hair = ellipse(w, h, 2, 1, 21, 20) & ((yy < 6 + (xx < 12) * 2) | ((xx < 8) & (yy < 16)))
    hair |= rect(w, h, 8, 6, 10, 9) & m   # sideburn
    if fool:
        # clown wig: orange tufts standing out left and right
        hair = (ellipse(w, h, 2, 1, 21, 20) & (yy < 5)) | (circle(w, h, 3, 9, 3.2) & m) | \
               (circle(w, h, 5, 4, 3.0) & m)
        fill(img, hair, hexc("#f08a24"))
    else:
        fill(img, hair, p["hair"])
    # ear
    ear = ellipse(w, h, 9, 10, 12, 15)
    fill(img, ear, tone(p["skin"], 0.86))
    fill(img, rect(w, h, 10, 12, 10, 13), tone(p["skin"], 0.7))
    finish(img, m, outline=1, hi=1, lo=1, hi_f=1.18, lo_f=0.8)
    # face details go on after shading so they stay crisp
    ex, ey = EYE_TL
    lid = tuple(int(v) for v in img[ey, ex, :3])
    fill(img, rect(w, h, ex - 1, ey - 2, ex + 2, ey - 2), p["hair"] if not fool else hexc("#c0301c"))
    fill(img, rect(w, h, ex, ey, ex + 1, ey + 1), (0, 0, 0))
    if fool:
        fill(img, circle(w, h, 21.5, 13, 2.3), hexc("#e82424"))
        img[12, 21] = (255, 200, 200, 255)
        fill(img, rect(w, h, 16, 18, 20, 18), p["lips"])
        fill(img, rect(w, h, 15, 17, 15, 17) | rect(w, h, 20, 17, 21, 17), p["lips"])
        fill(img, rect(w, h, 16, 15, 17, 16), tone(hexc("#e86a6a"), 1.0))   # rosy cheek
    else:
        fill(img, rect(w, h, 17, 18, 20, 18), p["lips"])
        img[17, 16] = tuple(p["lips"]) + (255,)
    return img, lid


def torso_upper(p):
    w, h = 28, 36
    img = canvas(w, h)
    m = rrect(w, h, 1, 0, 26, 40, 6) & rect(w, h, 0, 0, w - 1, h - 1)
    fill(img, m, p["shirt"])
    # collar opening at the front (right) and a chest pocket
    fill(img, poly(w, h, [(14, 0), (22, 0), (18, 5)]), p["skin"])
    fill(img, rect(w, h, 13, 0, 13, 2) | rect(w, h, 23, 0, 23, 2), tone(p["shirt"], 0.7))
    fill(img, rect(w, h, 15, 11, 21, 17), tone(p["shirt"], 0.9))
    fill(img, rect(w, h, 15, 11, 21, 11), tone(p["shirt"], 0.68))
    # cloth folds
    draw_lines(img, line(w, h, [(8, 20), (11, 30)]) | line(w, h, [(20, 24), (18, 33)]), 0.82)
    fill(img, rect(w, h, 19, 20, 19, 20) | rect(w, h, 19, 26, 19, 26), tone(p["shirt"], 1.3))
    finish(img, m, outline=1, hi=1, lo=2, hi_f=1.2, lo_f=0.8)
    return img


def torso_middle(p):
    w, h = 26, 20
    img = canvas(w, h)
    m = rect(w, h, 0, 0, w - 1, h - 1)
    fill(img, m, p["shirt"])
    draw_lines(img, line(w, h, [(6, 4), (9, 15)]) | line(w, h, [(17, 2), (19, 12)]), 0.84)
    fill(img, rect(w, h, 19, 5, 19, 5) | rect(w, h, 19, 13, 19, 13), tone(p["shirt"], 1.3))
    finish(img, m, outline=1, hi=1, lo=2, hi_f=1.2, lo_f=0.8)
    return img


def torso_lower(p):
    w, h = 26, 22
    img = canvas(w, h)
    m = rrect(w, h, 0, -6, w - 1, h - 1, 5)
    fill(img, m, p["trousers"])
    fill(img, rect(w, h, 0, 0, w - 1, 5) & m, p["shirt"])
    fill(img, rect(w, h, 0, 6, w - 1, 8) & m, p["belt"])
    fill(img, rect(w, h, 17, 6, 20, 8), hexc("#d8b850"))
    img[7, 18:20] = tuple(p["belt"]) + (255,)
    # pocket and fly seam
    draw_lines(img, line(w, h, [(18, 10), (22, 14)]) | rect(w, h, 23, 10, 23, 17), 0.75)
    finish(img, m, outline=1, hi=1, lo=2, hi_f=1.2, lo_f=0.8)
    return img


def upper_arm(p):
    w, h = 11, 32
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 4)
    fill(img, m, p["skin"])
    sleeve = rect(w, h, 0, 0, w - 1, 13) & m
    fill(img, sleeve, p["shirt"])
    fill(img, rect(w, h, 0, 12, w - 1, 13) & m, tone(p["shirt"], 0.8))
    finish(img, m, outline=1, hi=1, lo=1, hi_f=1.2, lo_f=0.8)
    return img


def lower_arm(p):
    w, h = 11, 36
    img = canvas(w, h)
    fore = rrect(w, h, 1, 0, 9, 28, 3)
    hand = rrect(w, h, 0, 24, 9, 35, 3) | rrect(w, h, 7, 24, 10, 30, 1)
    m = fore | hand
    fill(img, m, p["skin"])
    fill(img, hand, tone(p["skin"], 0.95))
    finish(img, m, outline=1, hi=1, lo=1, hi_f=1.18, lo_f=0.8)
    # knuckle line and the thumb's crease
    draw_lines(img, rect(w, h, 2, 31, 7, 31), 0.78)
    draw_lines(img, rect(w, h, 7, 27, 7, 29), 0.78)
    return img


def upper_leg(p):
    w, h = 13, 42
    img = canvas(w, h)
    m = rrect(w, h, 0, 0, w - 1, h - 1, 4)
    fill(img, m, p["trousers"])
    draw_lines(img, rect(w, h, 9, 2, 9, h - 3), 0.78)          # outer seam
    lighten(img, rect(w, h, 4, 30, 6, 31), 1.15)              # knee wear
    finish(img, m, outline=1, hi=1, lo=2, hi_f=1.2, lo_f=0.8)
    return img


def lower_leg(p):
    w, h = 12, 42
    img = canvas(w, h)
    m = rrect(w, h, 0, -5, w - 1, h - 1, 3)
    fill(img, m, p["trousers"])
    draw_lines(img, rect(w, h, 8, 0, 8, h - 5), 0.78)
    fill(img, rect(w, h, 0, h - 4, w - 1, h - 1) & m, tone(p["trousers"], 0.82))   # hem
    lighten(img, rect(w, h, 4, 2, 6, 3), 1.15)
    finish(img, m, outline=1, hi=1, lo=2, hi_f=1.2, lo_f=0.8)
    return img


def foot(p):
    w, h = 24, 9
    img = canvas(w, h)
    m = poly(w, h, [(1, 0), (11, 0), (12, 2), (19, 3), (23, 5), (23, 8), (0, 8), (0, 2)])
    fill(img, m, p["shoes"])
    fill(img, rect(w, h, 0, 7, w - 1, 8) & m, p["sole"])
    fill(img, rect(w, h, 13, 3, 13, 3) | rect(w, h, 15, 3, 15, 3) | rect(w, h, 17, 4, 17, 4),
         tone(p["shoes"], 1.6))    # laces
    finish(img, m, outline=1, hi=1, lo=1, hi_f=1.25, lo_f=0.8)
    return img


# ----------------------------------------------------------- flesh layer

def flesh_layer(mask, seed, horizontal=False):
    h, w = mask.shape
    img = canvas(w, h)
    fill(img, mask, FLESH)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    along, across = (xx, yy) if horizontal else (yy, xx)
    warp = (value_noise(w, h, 6, seed) - 0.5) * 2.2
    band = np.sin((across + warp + np.sin(along / 5.0) * 0.8) * (2 * np.pi / 3.6))
    fill(img, mask & (band > 0.72), MUSCLE)
    fill(img, mask & (band < -0.8), FLESH_LIGHT)
    r = rng(seed)
    fat = mask & (r.random((h, w)) < 0.03)
    fill(img, fat, hexc("#e07868"))
    finish(img, mask, outline=1, hi=1, lo=1, hi_f=1.15, lo_f=0.8)
    return img


# ------------------------------------------------------------ bone layer

def _bone_finish(img, m):
    fill(img, m, BONE)
    finish(img, m, outline=1, hi=0, lo=1, lo_f=0.84)
    ring = m & ~erode(m, 1, diag=False)
    img[ring] = tuple(BONE_INK) + (255,)
    return img


def long_bone(w, h, cx, y0, y1, shaft=3, knob=5):
    """A limb bone along the vertical axis with knobbly ends."""
    m = rect(w, h, cx - shaft // 2, y0 + 2, cx - shaft // 2 + shaft - 1, y1 - 2)
    k0 = cx - knob // 2
    m |= rrect(w, h, k0, y0, k0 + knob - 1, y0 + 3, 1) | rrect(w, h, k0, y1 - 3, k0 + knob - 1, y1, 1)
    return m


def bone_layer(name, mask):
    h, w = mask.shape
    img = canvas(w, h)
    if name == "Head":
        skull = ellipse(w, h, 4, 3, 20, 18) | rrect(w, h, 10, 10, 20, 21, 3)
        neck = rect(w, h, 9, 20, 12, h - 1)
        m = (skull | neck) & erode(mask, 1)
        _bone_finish(img, m)
        ex, ey = EYE_TL
        fill(img, ellipse(w, h, ex - 1, ey - 1, ex + 2, ey + 2), (56, 44, 40))     # eye socket
        fill(img, rect(w, h, 19, 13, 20, 14), (70, 56, 50))                         # nasal hole
        for x in (14, 16, 18):
            fill(img, rect(w, h, x, 18, x, 19), BONE_INK)                            # teeth
        fill(img, rect(w, h, 13, 17, 20, 17), BONE_INK)
        for y in (22, 25):
            img[y, 9:13] = tuple(BONE_INK) + (255,)                                 # neck vertebrae
        return img
    if name == "UpperBody":
        m = rect(w, h, 6, 0, 9, h - 1)
        for y in (9, 15, 21, 27):
            m |= rect(w, h, 9, y, 19, y + 2) | rrect(w, h, 17, y + 1, 23, y + 4, 1)
        m |= rect(w, h, 9, 2, 22, 4)
        m &= erode(mask, 1)
        _bone_finish(img, m)
        for y in range(3, h, 4):
            img[y, 6:10] = tuple(BONE_INK) + (255,)
        return img
    if name == "MiddleBody":
        m = rect(w, h, 6, 0, 9, h - 1) | rect(w, h, 9, 3, 17, 5) | rrect(w, h, 15, 4, 21, 7, 1)
        m &= erode(mask, 1) | rect(w, h, 0, 0, w - 1, 0) | rect(w, h, 0, h - 1, w - 1, h - 1)
        m &= mask
        _bone_finish(img, m)
        for y in range(2, h, 4):
            img[y, 6:10] = tuple(BONE_INK) + (255,)
        return img
    if name == "LowerBody":
        pelvis = ellipse(w, h, 3, 7, 21, 18) & ~ellipse(w, h, 11, 12, 15, 15)
        m = (rect(w, h, 6, 0, 9, 8) | pelvis) & mask & erode(mask, 1) | (rect(w, h, 6, 0, 9, 1) & mask)
        _bone_finish(img, m)
        img[4, 6:10] = tuple(BONE_INK) + (255,)
        return img
    if name.startswith("Foot"):
        m = rect(w, h, 3, 3, 19, 5) | rrect(w, h, 2, 1, 7, 5, 1) | rrect(w, h, 16, 3, 21, 6, 1)
        m &= erode(mask, 1)
        _bone_finish(img, m)
        return img
    if name.startswith("LowerArm"):
        m = long_bone(w, h, 5, 1, 27, 3, 5)
        for x in (3, 5, 7):
            m |= rect(w, h, x, 28, x, 33)
        m &= erode(mask, 1) | rect(w, h, 0, 0, w - 1, 1)
        m &= mask
        _bone_finish(img, m)
        return img
    shaft = 4 if "Leg" in name else 3
    knob = 7 if "Leg" in name else 5
    cx = w // 2
    m = long_bone(w, h, cx, 1, h - 2, shaft, knob) & erode(mask, 1) | (long_bone(w, h, cx, 0, h - 1, shaft, knob) & rect(w, h, 0, 0, w - 1, 0) & mask)
    _bone_finish(img, m)
    return img


def _check_layers(name, skin, flesh, bone):
    """The damage picture tells skin from wound by alpha, so the skin layer
    must be fully opaque inside one silhouette that all layers share."""
    m = skin[..., 3] > 0
    if not np.isin(skin[..., 3], (0, 255)).all():
        raise SystemExit(f"{name}: skin layer has partial alpha")
    if not ((flesh[..., 3] > 0) == m).all() or not np.isin(flesh[..., 3], (0, 255)).all():
        raise SystemExit(f"{name}: flesh layer silhouette differs")
    if (bone[..., 3] > 0)[~m].any():
        raise SystemExit(f"{name}: bone outside the limb")
    if name == "Head":
        ex, ey = EYE_TL
        if (skin[ey:ey + 2, ex:ex + 2, :3] != 0).any():
            raise SystemExit("head: eye is not black")


def _darken(img, f):
    out = img.copy()
    m = out[..., 3] > 0
    out[m, :3] = mul(out[m, :3], f)
    return out


def skin_picture(name, p):
    if name == "Head":
        return head(p)[0]
    base = name.rstrip("LR") if name[-1] in "LR" and name not in ("UpperBody",) else name
    return {
        "UpperBody": torso_upper, "MiddleBody": torso_middle, "LowerBody": torso_lower,
        "UpperArm": upper_arm, "LowerArm": lower_arm, "UpperLeg": upper_leg,
        "LowerLeg": lower_leg, "Foot": foot,
    }[base](p)


def build(reg):
    for si, (skin, p) in enumerate(SKINS.items()):
        for li, (name, w, h) in enumerate(LIMBS):
            s = skin_picture(name, p)
            mask = s[..., 3] > 0
            fl = flesh_layer(mask, 700 + si * 50 + li, horizontal=name.startswith("Foot"))
            bo = bone_layer(name, mask)
            _check_layers(name, s, fl, bo)
            if name.endswith("R") and name != "UpperBody":
                s, fl, bo = _darken(s, FAR_SIDE), _darken(fl, FAR_SIDE), _darken(bo, FAR_SIDE)
            low = name.lower()
            extra = {}
            if name == "Head":
                _, lid = head(p)
                ex, ey = EYE_TL
                extra = {"eye": [ex, h - 1 - (ey + 1)], "eye_size": [2, 2],
                         "eyelid": [lid[0], lid[1], lid[2], 255]}
            reg.add(f"{skin}_{low}", "humans", s, size=(w, h), **extra)
            reg.add(f"{skin}_{low}_flesh", "humans", fl, size=(w, h))
            reg.add(f"{skin}_{low}_bone", "humans", bo, size=(w, h))
        fool, lid = head(p, fool=True)
        ex, ey = EYE_TL
        reg.add(f"{skin}_head_fool", "humans", fool, size=(24, 28),
                eye=[ex, 28 - 1 - (ey + 1)], eye_size=[2, 2], eyelid=[lid[0], lid[1], lid[2], 255])
