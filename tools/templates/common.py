"""Shared helpers for writing object templates as JSON (see src/platform/core/ObjectJson.h)."""
import json
import math
import os

ROOT = os.environ.get("SANDBOX_ROOT", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
ASSETS = os.path.join(ROOT, "assets")
TEMPLATES = os.path.join(ASSETS, "templates")
SPRITES = json.load(open(os.path.join(ASSETS, "pictures", "sprites.json")))

PPU = 100.0
# The game keeps box and polygon colliders of objects with Properties smaller than their full
# size by this much per axis, so the collision skin leaves no visible gap between touching
# objects. It shrinks them itself once when they are placed: templates draw those colliders at the
# full size of the picture. Circles and capsules are never resized, so they are drawn shrunk.
MARGIN = 0.0191855

# Render enums are written as numbers.
TILED = 1
SHAPE = {"Point": 0, "Circle": 1, "Cone": 2, "Box": 3, "Sprite": 4}
SPACE = {"Local": 0, "World": 1}
STOP = {"None": 0, "Disable": 1, "Destroy": 2}


def r(v, n=4):
    """Rounds floats (and lists of them) for readable files."""
    if isinstance(v, (list, tuple)):
        return [r(x, n) for x in v]
    if isinstance(v, float):
        v = round(v, n)
        return 0.0 if v == 0 else v
    return v


def sprite_size(name):
    s = SPRITES[name]
    return s["w"] / PPU, s["h"] / PPU


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, tag=None, layer=None,
        active=None, template=None):
    o = {"name": name}
    if template:
        o["template"] = template
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r(list(position))
    if rotation is not None:
        o["rotation"] = r(rotation)
    if scale is not None:
        o["scale"] = r(list(scale))
    if components:
        o["components"] = [c for c in components if c]
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    for k, v in fields.items():
        if v is None:
            continue
        c[k] = r(v) if isinstance(v, (float, list, tuple)) else v
    return c


# ---- physics ----

def body(mass=None, kind="Dynamic", **extra):
    return comp("Rigidbody2D", bodyType=kind, mass=mass, **extra)


def box(size, offset=None, material=None, trigger=None, shrink=False):
    w, h = size
    if shrink:
        w, h = max(w - MARGIN, 0.003), max(h - MARGIN, 0.003)
    return comp("BoxCollider2D", size=[w, h], offset=list(offset) if offset else None, material=material,
                isTrigger=trigger)


def circle(radius, offset=None, material=None, trigger=None):
    return comp("CircleCollider2D", radius=radius, offset=list(offset) if offset else None, material=material,
                isTrigger=trigger)


def capsule(size, offset=None, material=None, trigger=None):
    return comp("CapsuleCollider2D", size=list(size), offset=list(offset) if offset else None, material=material,
                isTrigger=trigger)


def polygon(points, material=None, trigger=None, shrink=False):
    pts = []
    for x, y in points:
        if shrink:
            d = math.hypot(x, y)
            if d > 0:
                x -= x / d * MARGIN
                y -= y / d * MARGIN
        pts.append([x, y])
    return comp("PolygonCollider2D", points=r(pts), material=material, isTrigger=trigger)


# ---- drawing ----

def sprite(name, layer=None, order=None, color=None, tiled_size=None, material=None, flip_x=None):
    c = comp("SpriteRenderer", sprite=name, sortingLayer=layer, sortingOrder=order, color=color,
             material=material, flipX=flip_x)
    if tiled_size is not None:
        c["drawMode"] = TILED
        c["size"] = r(list(tiled_size))
    return c


def write(group, name, tree):
    d = os.path.join(TEMPLATES, group)
    os.makedirs(d, exist_ok=True)
    path = os.path.join(d, name + ".json")
    text = dumps(tree) + "\n"
    with open(path, "w") as f:
        f.write(text)
    return path


def dumps(v, indent=0):
    """JSON with one key per line and short lists of plain values kept on one line."""
    pad = " " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f'{pad} {json.dumps(k)}: {dumps(x, indent + 1)}' for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        flat = all(not isinstance(x, (dict, list)) for x in v) or all(
            isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x) for x in v)
        if flat:
            one = "[" + ", ".join(dumps(x, 0) for x in v) + "]"
            if len(one) <= 100:
                return one
        items = [pad + " " + dumps(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(v)


def alpha_hull(name, max_points=8, columns=None):
    """Convex outline of a picture's opaque pixels in local units around its pivot, simplified to
    at most max_points corners (Box2D's limit for one convex piece). `columns` (x0, x1), both
    inclusive, keeps to those pixel columns of the picture."""
    from PIL import Image
    s = SPRITES[name]
    img = Image.open(os.path.join(ASSETS, "pictures", s["file"])).convert("RGBA")
    w, h = img.size
    a = img.getchannel("A").load()
    x0, x1 = (0, w - 1) if columns is None else columns
    pts = []
    for y in range(h):
        for x in range(max(0, x0), min(w, x1 + 1)):
            if a[x, y] > 0:
                # pixel corners, y up from the bottom
                for cx, cy in ((x, h - y - 1), (x + 1, h - y - 1), (x, h - y), (x + 1, h - y)):
                    pts.append((cx, cy))
    hull = convex_hull(pts)
    while len(hull) > max_points:
        # drop the corner whose removal loses the least area
        best, bi = None, 0
        for i in range(len(hull)):
            p0, p1, p2 = hull[i - 1], hull[i], hull[(i + 1) % len(hull)]
            area = abs((p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]))
            if best is None or area < best:
                best, bi = area, i
        hull.pop(bi)
    px, py = s["pivot"][0] * w, s["pivot"][1] * h
    return [((x - px) / PPU, (y - py) / PPU) for x, y in hull]


def convex_hull(points):
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def polygon_area(pts):
    a = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i - 1]
        x1, y1 = pts[i]
        a += x0 * y1 - x1 * y0
    return abs(a) / 2
