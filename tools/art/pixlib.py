"""Small pixel-art toolkit shared by the picture generators.

Pictures are numpy arrays of shape (h, w, 4), uint8 RGBA, row 0 at the top.
Everything is drawn with hard edges (no anti-aliasing) so sprites stay crisp
when the game samples them with point filtering.  Light comes from the upper
left: `finish` outlines a silhouette and bevels it, and every sprite goes
through it, which keeps the look of all groups the same.
"""
import colorsys
import math

import numpy as np
from PIL import Image, ImageDraw

# Near-black with a touch of violet: reads as "outline" on every material
# without the harshness of pure black.
INK = np.array([22, 18, 28], dtype=np.float32)


# ----------------------------------------------------------------- canvas

def canvas(w, h):
    return np.zeros((h, w, 4), dtype=np.uint8)


def rgba(c, a=255):
    c = tuple(int(v) for v in c)
    return c if len(c) == 4 else c + (a,)


def rng(seed):
    return np.random.default_rng(seed)


# ------------------------------------------------------------------ masks

def _mask_draw(w, h, fn):
    im = Image.new("L", (w, h), 0)
    fn(ImageDraw.Draw(im))
    return np.array(im) > 0


def rect(w, h, x0, y0, x1, y1):
    """Inclusive pixel rectangle."""
    m = np.zeros((h, w), bool)
    m[max(0, y0):max(0, y1 + 1), max(0, x0):max(0, x1 + 1)] = True
    return m


def rrect(w, h, x0, y0, x1, y1, r):
    return _mask_draw(w, h, lambda d: d.rounded_rectangle(
        [x0, y0, x1, y1], radius=r, fill=255))


def ellipse(w, h, x0, y0, x1, y1):
    return _mask_draw(w, h, lambda d: d.ellipse([x0, y0, x1, y1], fill=255))


def poly(w, h, pts):
    return _mask_draw(w, h, lambda d: d.polygon([tuple(p) for p in pts], fill=255))


def line(w, h, pts, width=1):
    return _mask_draw(w, h, lambda d: d.line([tuple(p) for p in pts],
                                             fill=255, width=width))


def circle(w, h, cx, cy, r):
    """Disc of pixels whose centres lie within r of (cx, cy)."""
    yy, xx = np.mgrid[0:h, 0:w]
    return (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r


def shift(m, dx, dy, fill=False):
    """Shift a mask by (dx, dy) pixels; vacated cells get `fill`."""
    out = np.full_like(m, fill)
    h, w = m.shape
    xs0, xs1 = max(0, -dx), min(w, w - dx)
    ys0, ys1 = max(0, -dy), min(h, h - dy)
    if xs0 < xs1 and ys0 < ys1:
        out[ys0 + dy:ys1 + dy, xs0 + dx:xs1 + dx] = m[ys0:ys1, xs0:xs1]
    return out


def erode(m, n=1, diag=False):
    for _ in range(n):
        e = m & shift(m, 1, 0) & shift(m, -1, 0) & shift(m, 0, 1) & shift(m, 0, -1)
        if diag:
            e &= shift(m, 1, 1) & shift(m, -1, -1) & shift(m, 1, -1) & shift(m, -1, 1)
        m = e
    return m


def dilate(m, n=1, diag=False):
    for _ in range(n):
        d = m | shift(m, 1, 0) | shift(m, -1, 0) | shift(m, 0, 1) | shift(m, 0, -1)
        if diag:
            d |= shift(m, 1, 1) | shift(m, -1, -1) | shift(m, 1, -1) | shift(m, -1, 1)
        m = d
    return m


# ----------------------------------------------------------------- colour

def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def tone(c, f):
    """Lighten (f > 1) or darken (f < 1) a colour with a slight hue shift:
    shadows lean cool, lights lean warm, as hand-made pixel art does."""
    r, g, b = [v / 255.0 for v in c[:3]]
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    if f < 1:
        l = l * f
        h = (h + (1 - f) * 0.04) % 1.0 if 0.1 < h < 0.6 else (h - (1 - f) * 0.03) % 1.0
    else:
        l = l + (1 - l) * (f - 1)
        h = (h - (f - 1) * 0.03) % 1.0 if 0.1 < h < 0.6 else (h + (f - 1) * 0.02) % 1.0
    r, g, b = colorsys.hls_to_rgb(h, min(1, max(0, l)), s)
    return tuple(int(round(v * 255)) for v in (r, g, b))


def ramp(c, n=5, lo=0.55, hi=1.35):
    """n tones of one colour from dark to light (the middle one is c)."""
    fs = np.linspace(lo, hi, n)
    mid = n // 2
    fs[mid] = 1.0
    return [tone(c, f) if f != 1.0 else tuple(c[:3]) for f in fs]


def mul(img_rgb, f):
    return np.clip(img_rgb.astype(np.float32) * f, 0, 255).astype(np.uint8)


# ------------------------------------------------------------------ paint

def fill(img, mask, color, a=None):
    c = rgba(color, 255 if a is None else a)
    img[mask] = c
    return img


def paint(img, mask, tex, alpha=255):
    """Copy an RGB(A) texture array (h, w, 3|4) into img where mask is set."""
    if tex.shape[2] == 3:
        img[mask, :3] = tex[mask]
        img[mask, 3] = alpha
    else:
        img[mask] = tex[mask]
    return img


def indexed(idx, pal):
    """Map an integer index array to an RGB texture through a palette."""
    pal = np.array([p[:3] for p in pal], dtype=np.uint8)
    return pal[np.clip(idx, 0, len(pal) - 1)]


def ink_of(rgb, k=0.3):
    """Outline colour for a local colour: mostly INK, a hint of the material."""
    return np.clip(rgb.astype(np.float32) * k + INK * (1 - k), 0, 255).astype(np.uint8)


def finish(img, mask, outline=1, hi=1, lo=2, hi_f=1.22, lo_f=0.74,
           outline_alpha=None, diag=True):
    """Outline the silhouette `mask` and bevel its inside (light upper left).

    Works on whatever colours are already painted under the mask, so it can
    be layered: paint a part, finish it, paint the next part on top.
    """
    mask = mask & (img[..., 3] > 0)
    inner = erode(mask, outline, diag=diag) if outline else mask
    ring = mask & ~inner
    rgb = img[..., :3].astype(np.float32)
    if hi:
        lit = inner & ~(shift(inner, hi, 0) & shift(inner, 0, hi) & shift(inner, hi, hi))
        rgb[lit] = rgb[lit] + (255 - rgb[lit]) * (hi_f - 1)
    if lo:
        dark = inner & ~(shift(inner, -lo, 0) & shift(inner, 0, -lo) & shift(inner, -lo, -lo))
        rgb[dark] = rgb[dark] * lo_f
    img[..., :3] = np.clip(rgb, 0, 255).astype(np.uint8)
    if outline:
        img[ring, :3] = ink_of(img[ring, :3])
        if outline_alpha is not None:
            img[ring, 3] = outline_alpha
        else:
            img[ring, 3] = np.maximum(img[ring, 3], 230)
    return img


def draw_lines(img, mask, f=0.72):
    """Darken the pixels of `mask` (seams, grooves) relative to what is there."""
    m = mask & (img[..., 3] > 0)
    img[m, :3] = mul(img[m, :3], f)
    return img


def lighten(img, mask, f=1.3):
    m = mask & (img[..., 3] > 0)
    rgb = img[m, :3].astype(np.float32)
    img[m, :3] = np.clip(rgb + (255 - rgb) * (f - 1), 0, 255).astype(np.uint8)
    return img


def over(dst, src):
    """Alpha-composite src over dst (both uint8 RGBA, same size)."""
    sa = src[..., 3:4].astype(np.float32) / 255
    da = dst[..., 3:4].astype(np.float32) / 255
    oa = sa + da * (1 - sa)
    oc = (src[..., :3] * sa + dst[..., :3] * da * (1 - sa)) / np.maximum(oa, 1e-6)
    out = np.concatenate([oc, oa * 255], axis=2)
    return np.clip(np.round(out), 0, 255).astype(np.uint8)


# ---------------------------------------------------------------- noise

def value_noise(w, h, cell, seed, wrap=False):
    """Smooth value noise in [0, 1].  With wrap the grid is periodic, so the
    picture tiles seamlessly (w and h must then be multiples of cell)."""
    r = rng(seed)
    gx, gy = int(math.ceil(w / cell)), int(math.ceil(h / cell))
    if wrap:
        g = r.random((gy, gx))
        g = np.concatenate([g, g[:1]], 0)
        g = np.concatenate([g, g[:, :1]], 1)
    else:
        g = r.random((gy + 1, gx + 1))
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    fx, fy = xx / cell, yy / cell
    ix, iy = fx.astype(int), fy.astype(int)
    tx, ty = fx - ix, fy - iy
    tx = tx * tx * (3 - 2 * tx)
    ty = ty * ty * (3 - 2 * ty)
    a = g[iy, ix]; b = g[iy, ix + 1]; c = g[iy + 1, ix]; d = g[iy + 1, ix + 1]
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def fbm(w, h, cell, seed, octaves=3, wrap=False):
    tot = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        c = max(1, cell >> o)
        tot += amp * value_noise(w, h, c, seed + 101 * o, wrap)
        norm += amp
        amp *= 0.5
    return tot / norm


# ------------------------------------------------------------ materials

def tex_wood(w, h, base, seed, vertical=False, grain=0.35, knots=0):
    """Wood grain: wavy darker lines along the board, 4 tones."""
    r = rng(seed)
    if vertical:
        t = tex_wood(h, w, base, seed, False, grain, knots)
        return np.ascontiguousarray(t.transpose(1, 0, 2))
    pal = [tone(base, 0.72), tone(base, 0.86), tuple(base), tone(base, 1.12)]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    warp = value_noise(w, h, 24, seed) * 6 + value_noise(w, h, 7, seed + 5) * 1.5
    v = np.sin((yy + warp) * (2 * math.pi / 6.0))
    n = value_noise(w, h, 3, seed + 9)
    idx = np.full((h, w), 2)
    idx[v > 0.55] = 3
    idx[v < -0.6] = 1
    idx[(v < -0.85) & (n > 0.45)] = 0
    for _ in range(knots):
        kx, ky = r.integers(4, max(5, w - 4)), r.integers(2, max(3, h - 2))
        d = ((xx - kx) / 2.5) ** 2 + ((yy - ky) / 1.6) ** 2
        idx[d < 1.2] = 0
        idx[(d >= 1.2) & (d < 2.6)] = 1
    return indexed(idx, pal)


def tex_metal(w, h, base, seed, band=0.35, brushed=True):
    """Metal: vertical light gradient with a bright sheen band, faint brushing."""
    pal = ramp(base, 5, 0.62, 1.45)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    t = yy / max(1, h - 1)
    s = np.exp(-((t - band) / 0.13) ** 2)
    v = 1.9 - 1.3 * t + 1.6 * s
    if brushed:
        v += (value_noise(w, h, 2, seed) - 0.5) * 0.35 * (value_noise(w, h, 16, seed + 3) > 0.5)
    idx = np.clip(np.round(v), 0, 4).astype(int)
    return indexed(idx, pal)


def tex_speckle(w, h, base, seed, amount=0.18, cell=12, wrap=False):
    """Concrete / stone: mottled base with light and dark speckles."""
    r = rng(seed)
    pal = ramp(base, 5, 0.7, 1.25)
    m = fbm(w, h, cell, seed, 3, wrap)
    idx = np.full((h, w), 2)
    idx[m > 0.6] = 3
    idx[m < 0.38] = 1
    sp = r.random((h, w))
    idx[sp < amount * 0.45] = 0
    idx[(sp > 1 - amount * 0.4)] = 4
    return indexed(idx, pal)


def tex_flat(w, h, c):
    t = np.zeros((h, w, 3), np.uint8)
    t[:] = c[:3]
    return t


def rivet(img, x, y, base=(200, 204, 212)):
    """2x2 rivet head: light upper left, dark lower right."""
    h, w = img.shape[:2]
    for (dx, dy, f) in ((0, 0, 1.35), (1, 0, 1.0), (0, 1, 1.0), (1, 1, 0.55)):
        px, py = x + dx, y + dy
        if 0 <= px < w and 0 <= py < h and img[py, px, 3] > 0:
            img[py, px, :3] = tone(base, f)
    return img


# ---------------------------------------------------------------- output

def save(img, path):
    Image.fromarray(img, "RGBA").save(path, optimize=True)


def scale_up(img, k):
    return np.repeat(np.repeat(img, k, 0), k, 1)
