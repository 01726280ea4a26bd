"""Garments that fit the human: each part is the silhouette of the limb it is worn on (so it sits
exactly over the limb's picture), filled with the cloth colour, seamed and outlined. Far (R)
parts are 18 % darker, like the limbs. Needs the humans group drawn first (same run)."""
import numpy as np

from pixlib import canvas, fill, finish, hexc, tone, tex_speckle, paint

SHIRT = hexc("#3f78b4")
JACKET = hexc("#7a5230")
TROUSERS = hexc("#36507e")


def _mask(reg, limb, keep_top=None, cut_bottom=0):
    a = reg.images[f"human_{limb}"][..., 3] > 0
    m = a.copy()
    h = m.shape[0]
    if keep_top is not None:
        m[keep_top:, :] = False
    if cut_bottom:
        m[h - cut_bottom:, :] = False
    return m


def _cloth(reg, limb, color, seed, far=False, keep_top=None, cut_bottom=0, seam=None):
    m = _mask(reg, limb, keep_top, cut_bottom)
    h, w = m.shape
    img = canvas(w, h)
    c = tone(color, 0.82) if far else color
    paint(img, m, tex_speckle(w, h, c, seed, amount=0.10, cell=6))
    if seam is not None:
        rows = np.zeros_like(m)
        rows[seam, :] = True
        fill(img, rows & m, tone(c, 0.7))
    finish(img, m, outline=1, hi=1, lo=1)
    return img


def build(reg):
    parts = [
        # shirt: torso and short sleeves
        ("shirt_upperbody", lambda: _cloth(reg, "upperbody", SHIRT, 7101, seam=4)),
        ("shirt_upperarml", lambda: _cloth(reg, "upperarml", SHIRT, 7102, keep_top=18)),
        ("shirt_upperarmr", lambda: _cloth(reg, "upperarmr", SHIRT, 7103, far=True, keep_top=18)),
        # jacket: torso, belly and long sleeves that leave the hands bare
        ("jacket_upperbody", lambda: _cloth(reg, "upperbody", JACKET, 7201, seam=6)),
        ("jacket_middlebody", lambda: _cloth(reg, "middlebody", JACKET, 7202, seam=15)),
        ("jacket_upperarml", lambda: _cloth(reg, "upperarml", JACKET, 7203)),
        ("jacket_upperarmr", lambda: _cloth(reg, "upperarmr", JACKET, 7204, far=True)),
        ("jacket_lowerarml", lambda: _cloth(reg, "lowerarml", JACKET, 7205, cut_bottom=9)),
        ("jacket_lowerarmr", lambda: _cloth(reg, "lowerarmr", JACKET, 7206, far=True, cut_bottom=9)),
        # trousers: hips and both legs down to the ankles
        ("trousers_lowerbody", lambda: _cloth(reg, "lowerbody", TROUSERS, 7301, seam=3)),
        ("trousers_upperlegl", lambda: _cloth(reg, "upperlegl", TROUSERS, 7302)),
        ("trousers_upperlegr", lambda: _cloth(reg, "upperlegr", TROUSERS, 7303, far=True)),
        ("trousers_lowerlegl", lambda: _cloth(reg, "lowerlegl", TROUSERS, 7304, cut_bottom=3)),
        ("trousers_lowerlegr", lambda: _cloth(reg, "lowerlegr", TROUSERS, 7305, far=True, cut_bottom=3)),
    ]
    for name, fn in parts:
        reg.add(name, "clothes", fn())
