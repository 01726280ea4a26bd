"""Map scenery: ground and walls (static colliders tagged "Bound"), background layers and the
MapInfo the loader and camera read. Ground tops sit at y = 0 so maps run from about the origin
to their maxBounds, as the camera clamp expects."""
import math
import random

from common import box, comp, obj, polygon, sprite, sprite_size, write

BG = "Background"
DEPTH = -10.0         # how far the ground fill goes down (below anything the camera shows)
CAMERA_Z = -10.0
SIZE = 3.6            # orthographic size: 100 picture pixels to 100 screen pixels at 720p
ORDER = {"sky": -100, "clouds": -90, "far": -80, "mid": -70, "backwall": -60}
GROUND_ORDER = {"fill": -13, "body": -12, "top": -11, "edge": -10}


def static_box(name, centre, size, material="Ground", pic=None, order=GROUND_ORDER["fill"], tile=None, color=None,
               layer=None, rotation=None):
    """A fixed block: collider plus (optionally) a tiled picture covering it."""
    comps = [box(size, material=material, shrink=False)]
    if pic:
        comps.append(sprite(pic, layer=layer, order=order, tiled_size=tile or size, color=color))
    return obj(name, comps, position=(centre[0], centre[1], 0), rotation=rotation, tag="Bound")


def tiles(name, centre, size, pic, order, layer=None, color=None, z=0.0, rotation=None):
    """A picture only (no collider)."""
    return obj(name, [sprite(pic, layer=layer, order=order, tiled_size=size, color=color)],
               position=(centre[0], centre[1], z), rotation=rotation)


def wall(name, x, bottom, top, material="Ground", pic=None, thickness=1.0, order=GROUND_ORDER["edge"]):
    h = top - bottom
    return static_box(name, (x, bottom + h / 2), (thickness, h), material, pic, order)


def map_info(start, bounds_min, bounds_max, sky_pic, water=20.0, size=SIZE):
    return comp("MapInfo", cameraStart=[start[0], start[1], CAMERA_Z], cameraSize=size,
                minBounds=list(bounds_min), maxBounds=list(bounds_max), waterLevel=water, skyColor=sky_top(sky_pic))


# ------------------------------------------------------------------ backgrounds

SKY_SCALE = 3          # the sky's dithered bands stay crisp at a whole-number stretch


def sky(pic, x0, x1, bottom=-1.5, z=30.0):
    """The sky picture repeated along x and stretched three times in y from bottom up; above it
    the camera clears to the picture's top colour (MapInfo.skyColor)."""
    w, h = sprite_size(pic)
    return obj("Sky", [sprite(pic, BG, ORDER["sky"], tiled_size=(x1 - x0, h))],
               position=((x0 + x1) / 2, bottom + h * SKY_SCALE / 2, z), scale=(1, SKY_SCALE, 1))


def sky_top(pic):
    """The colour of the top row of a sky picture."""
    import os
    from PIL import Image
    from common import ASSETS, SPRITES
    im = Image.open(os.path.join(ASSETS, "pictures", SPRITES[pic]["file"])).convert("RGBA")
    r, g, b, a = im.getpixel((0, 0))
    return [round(r / 255, 4), round(g / 255, 4), round(b / 255, 4), 1.0]


def far_layer(pic, x0, x1, y, z=20.0, color=None, name="Far"):
    w, h = sprite_size(pic)
    return obj(name, [sprite(pic, BG, ORDER["far"], tiled_size=(x1 - x0, h), color=color)],
               position=((x0 + x1) / 2, y, z))


def mid_layer(pic, x0, x1, y, z=10.0, color=None, name="Mid"):
    w, h = sprite_size(pic)
    return obj(name, [sprite(pic, BG, ORDER["mid"], tiled_size=(x1 - x0, h), color=color)],
               position=((x0 + x1) / 2, y, z))


def clouds(x0, x1, y0, y1, seed, count, color=None):
    rnd = random.Random(seed)
    kids = []
    step = (x1 - x0) / count
    for i in range(count):
        x = x0 + step * (i + rnd.uniform(0.1, 0.9))
        y = rnd.uniform(y0, y1)
        s = rnd.choice((1, 1, 2))
        kids.append(obj(f"Cloud{i}", [sprite("clouds", BG, ORDER["clouds"], color=color, flip_x=rnd.random() < 0.5)],
                        position=(x, y, 25.0 - s), scale=(s, s, 1)))
    return obj("Clouds", children=kids)


def background(kids):
    return obj("Background", children=kids)


# ------------------------------------------------------------------ ground pieces

def flat_ground(name, x0, x1, top_pic, body_pic, top=0.0, material="Ground", top_h=1.0, overhang=0.04):
    """Ground from x0 to x1 whose walkable top is at y = top: a collider down to DEPTH and its
    pictures. With a separate top picture (grass) a strip of it sits on the fill, its upper edge a
    little above the collider for the grass blades. Fills start at whole units so that pieces of
    ground side by side continue one pattern."""
    w = x1 - x0
    cx = (x0 + x1) / 2
    depth = top - DEPTH
    kids = []
    if top_pic == body_pic:
        kids.append(tiles("Fill", (0, 0), (w, depth), body_pic, GROUND_ORDER["fill"]))
    else:
        kids.append(tiles("Top", (0, depth / 2 - top_h / 2 + overhang), (w, top_h), top_pic, GROUND_ORDER["top"]))
        # the fill reaches up under the top strip so no seam shows between them
        fill_h = depth - top_h + 0.5
        kids.append(tiles("Fill", (0, -depth / 2 + fill_h / 2), (w, fill_h), body_pic, GROUND_ORDER["fill"]))
    return obj(name, [box((w, depth), material=material, shrink=False)],
               position=(cx, top - depth / 2, 0), tag="Bound", children=kids)


def surface_at(profile, x):
    for (x0, y0), (x1, y1) in zip(profile, profile[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return profile[0][1] if x < profile[0][0] else profile[-1][1]


def slope_ground(name, profile, top_pic, body_pic, material="Ground"):
    """Ground along a polyline of (x, y) surface points: one convex collider per segment down to
    DEPTH, a strip of the top picture turned along each segment, and under them columns one unit
    wide whose tops stay just below the surface, so the turned strips never show a gap."""
    kids = []
    for i in range(len(profile) - 1):
        (x0, y0), (x1, y1) = profile[i], profile[i + 1]
        kids.append(obj(f"Seg{i}", [polygon([(x0, y0), (x1, y1), (x1, DEPTH), (x0, DEPTH)], material, shrink=False)],
                        tag="Bound"))
        length = math.hypot(x1 - x0, y1 - y0)
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length   # upward normal
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        kids.append(tiles(f"Top{i}", (mx - nx * 0.46, my - ny * 0.46), (length, 1.0), top_pic,
                          GROUND_ORDER["top"], rotation=ang))
    # columns on whole units; neighbours of one height are merged
    xa, xb = math.floor(profile[0][0]), math.ceil(profile[-1][0])
    cols = []
    for k in range(xa, xb):
        xs = [k, k + 1] + [p[0] for p in profile if k < p[0] < k + 1]
        top = min(surface_at(profile, x) for x in xs)
        if cols and abs(cols[-1][2] - top) < 1e-6:
            cols[-1][1] = k + 1
        else:
            cols.append([k, k + 1, top])
    for j, (ka, kb, top) in enumerate(cols):
        h = top - DEPTH
        kids.append(tiles(f"Fill{j}", ((ka + kb) / 2, DEPTH + h / 2), (kb - ka, h), body_pic, GROUND_ORDER["fill"]))
    return obj(name, children=kids)


def edges(x0, x1, height=40.0, thickness=1.0):
    """Invisible walls at the ends of an open map."""
    return [wall("WallLeft", x0 - thickness / 2, DEPTH, height, thickness=thickness),
            wall("WallRight", x1 + thickness / 2, DEPTH, height, thickness=thickness)]


def map_root(key, info, kids):
    return obj("Map_" + key, [info], kids)


# ------------------------------------------------------------------ the seven maps

def flatgrass():
    x0, x1 = -25.0, 75.0
    kids = [
        background([
            sky("sky_day", x0 - 25, x1 + 25),
            clouds(x0 - 20, x1 + 20, 3.4, 6.5, 11, 26),
            far_layer("hills_far", x0 - 25, x1 + 25, 0.2, color=[0.86, 0.92, 0.96, 1]),
            mid_layer("trees_mid", x0 - 25, x1 + 25, -0.3),
        ]),
        flat_ground("Ground", x0 - 5, x1 + 5, "grass_top", "dirt"),
        *edges(x0, x1),
    ]
    return map_root("Flatgrass", map_info((3, 2.2), (x0 + 4, -1.5), (x1 - 4, 20), "sky_day"), kids)


def default():
    # A walled concrete yard in front of the city: the yard's back wall stands behind everything.
    x0, x1 = -8.0, 24.0
    kids = [
        background([
            sky("sky_day", x0 - 25, x1 + 25),
            clouds(x0 - 20, x1 + 20, 3.6, 7.0, 23, 12),
            far_layer("city_far", x0 - 25, x1 + 25, 0.7),
            tiles("YardWall", ((x0 + x1) / 2, 0.6), (x1 - x0, 1.2), "stone", ORDER["backwall"], layer=BG,
                  color=[0.62, 0.62, 0.66, 1], z=2.0),
            tiles("YardWallTop", ((x0 + x1) / 2, 1.2 + 0.1), (x1 - x0, 0.2), "concrete_floor", ORDER["backwall"] + 1,
                  layer=BG, color=[0.75, 0.75, 0.78, 1], z=2.0),
        ]),
        flat_ground("Floor", x0 - 1, x1 + 1, "concrete_floor", "concrete_floor", top_h=1.0, overhang=0.0,
                    material="FI_Concrete"),
        wall("WallLeft", x0 - 0.5, 0.0, 12.0, "FI_Concrete", "metal_wall"),
        wall("WallRight", x1 + 0.5, 0.0, 12.0, "FI_Concrete", "metal_wall"),
        wall("EdgeLeft", x0 - 1.5, DEPTH, 40.0),
        wall("EdgeRight", x1 + 1.5, DEPTH, 40.0),
    ]
    return map_root("Default", map_info((8, 2.2), (x0 + 2, -1.5), (x1 - 2, 14), "sky_day"), kids)


MOUNTAIN = [(-25.0, 0.0), (4.0, 0.0), (9.0, 2.5), (13.0, 2.5), (19.0, 6.0), (23.0, 6.0), (29.0, 3.0),
            (34.0, 3.0), (38.0, 0.0), (75.0, 0.0)]


def mountain():
    x0, x1 = MOUNTAIN[0][0], MOUNTAIN[-1][0]
    kids = [
        background([
            sky("sky_day", x0 - 25, x1 + 25),
            clouds(x0 - 20, x1 + 20, 4.5, 9.0, 37, 20),
            far_layer("mountains_far", x0 - 25, x1 + 25, 0.0),
        ]),
        slope_ground("Ground", [(x0 - 5, 0.0)] + MOUNTAIN[1:-1] + [(x1 + 5, 0.0)], "grass_top", "stone"),
        *edges(x0, x1),
    ]
    return map_root("Mountain", map_info((7, 2.6), (x0 + 4, -1.5), (x1 - 4, 22), "sky_day"), kids)


def stairs():
    # Up eight big steps to a landing, and down eight on the other side.
    x0, x1 = -15.0, 45.0
    step_w, step_h, n = 2.0, 0.5, 8
    start = 4.0
    landing = 6.0
    kids = [
        background([
            sky("sky_dusk", x0 - 25, x1 + 25),
            clouds(x0 - 20, x1 + 20, 3.6, 6.5, 41, 12, color=[1.0, 0.78, 0.72, 1]),
            far_layer("city_far", x0 - 25, x1 + 25, -0.4, color=[0.75, 0.65, 0.75, 1]),
        ]),
        flat_ground("Floor", x0 - 1, x1 + 1, "stone", "stone", overhang=0.0, material="FI_Concrete"),
    ]
    steps = []
    top = n * step_h
    def block(name, xa, xb, height):
        w = xb - xa
        return obj(name, [box((w, height), material="FI_Concrete", shrink=False)],
                   position=((xa + xb) / 2, height / 2, 0), tag="Bound",
                   children=[tiles("Tread", (0, height / 2 - step_h / 2), (w, step_h), "stairs_step", GROUND_ORDER["top"]),
                             tiles("Riser", (0, -step_h / 2), (w, height - step_h), "stone", GROUND_ORDER["fill"])]
                   if height > step_h else
                   [tiles("Tread", (0, 0), (w, step_h), "stairs_step", GROUND_ORDER["top"])])
    for i in range(n):
        xa = start + i * step_w
        steps.append(block(f"StepUp{i}", xa, xa + step_w, (i + 1) * step_h))
    la = start + n * step_w
    steps.append(block("Landing", la, la + landing, top))
    for i in range(n):
        xa = la + landing + i * step_w
        steps.append(block(f"StepDown{i}", xa, xa + step_w, (n - i) * step_h))
    kids.append(obj("Stairs", children=steps))
    kids += [wall("EdgeLeft", x0 - 0.5, DEPTH, 40.0), wall("EdgeRight", x1 + 0.5, DEPTH, 40.0)]
    return map_root("Stairs", map_info((10, 2.6), (x0 + 4, -1.5), (x1 - 4, 16), "sky_dusk"), kids)


def tiny():
    # A closed metal box just larger than a human lying down twice.
    w, h, t = 8.0, 4.5, 1.0
    kids = [
        background([
            tiles("BackWall", (w / 2, h / 2), (w + 2 * t + 14, h + 2 * t + 10), "metal_wall", ORDER["backwall"],
                  layer=BG, color=[0.42, 0.45, 0.5, 1], z=5.0),
        ]),
        flat_ground("Floor", -t - 8, w + t + 8, "concrete_floor", "concrete_floor", overhang=0.0,
                    material="FI_Concrete"),
        wall("WallLeft", -t / 2, 0.0, h + t, "8G_Metal", "metal_wall", thickness=t),
        wall("WallRight", w + t / 2, 0.0, h + t, "8G_Metal", "metal_wall", thickness=t),
        static_box("Ceiling", (w / 2, h + t / 2), (w + 2 * t, t), "8G_Metal", "metal_wall", GROUND_ORDER["edge"]),
    ]
    return map_root("Tiny", map_info((w / 2, h / 2), (w / 2 - 1.5, h / 2 - 0.5), (w / 2 + 1.5, h / 2 + 0.5), "sky_night"), kids)


def blade():
    # The yard of Default with a pit in the middle whose floor is a row of blades.
    x0, x1 = -6.0, 28.0
    pa, pb, pit_depth = 8.0, 16.0, 1.0
    blade_h = sprite_size("blade_plate")[1]
    edge_px = 10 / 100.0   # the teeth stand this far above the plate's body
    kids = [
        background([
            sky("sky_night", x0 - 25, x1 + 25),
            far_layer("city_far", x0 - 25, x1 + 25, -0.4, color=[0.55, 0.6, 0.8, 1]),
        ]),
        flat_ground("FloorLeft", x0 - 1, pa, "concrete_floor", "concrete_floor", overhang=0.0, material="FI_Concrete"),
        flat_ground("FloorRight", pb, x1 + 1, "concrete_floor", "concrete_floor", overhang=0.0, material="FI_Concrete"),
        flat_ground("PitFloor", pa, pb, "concrete_floor", "concrete_floor", top=-pit_depth, overhang=0.0,
                    material="FI_Concrete"),
        tiles("PitBack", ((pa + pb) / 2, -pit_depth / 2), (pb - pa, pit_depth), "concrete_floor", ORDER["backwall"],
              layer=BG, color=[0.45, 0.45, 0.5, 1], z=1.0),
        obj("Blades", [box((pb - pa, blade_h - edge_px), (0, -edge_px / 2), material="8G_Metal", shrink=False),
                       sprite("blade_plate", order=GROUND_ORDER["edge"], tiled_size=(pb - pa, blade_h))],
            position=((pa + pb) / 2, -pit_depth + blade_h / 2, 0), tag="Bound"),
        wall("WallLeft", x0 - 0.5, 0.0, 12.0, "FI_Concrete", "metal_wall"),
        wall("WallRight", x1 + 0.5, 0.0, 12.0, "FI_Concrete", "metal_wall"),
        wall("EdgeLeft", x0 - 1.5, DEPTH, 40.0),
        wall("EdgeRight", x1 + 1.5, DEPTH, 40.0),
    ]
    return map_root("Blade", map_info((12, 1.9), (x0 + 2, -1.5), (x1 - 2, 14), "sky_night"), kids)


WATER_LEVEL = -0.5


def water():
    # A sandy pool between two banks; layers 6 and 8 float in it.
    x0, x1 = -20.0, 40.0
    pa, pb, bottom = 2.5, 12.5, -2.6
    lvl = WATER_LEVEL
    depth = lvl - bottom
    float_mask = (1 << 6) | (1 << 8)
    kids = [
        background([
            sky("sky_day", x0 - 25, x1 + 25),
            clouds(x0 - 20, x1 + 20, 3.2, 6.0, 53, 18),
            far_layer("hills_far", x0 - 25, x1 + 25, -0.6, color=[0.9, 0.95, 1.0, 1]),
        ]),
        flat_ground("BankLeft", x0 - 1, pa, "sand", "sand", overhang=0.0),
        flat_ground("BankRight", pb, x1 + 1, "sand", "sand", overhang=0.0),
        flat_ground("PoolFloor", pa, pb, "sand", "sand", top=bottom, overhang=0.0),
        tiles("PoolBack", ((pa + pb) / 2, (bottom + 0.0) / 2), (pb - pa, -bottom), "sand", ORDER["backwall"], layer=BG,
              color=[0.72, 0.66, 0.56, 1], z=1.0),
        obj("Water", [box((pb - pa, depth), shrink=False, trigger=True),
                      sprite("water_body", "Foreground", 0, tiled_size=(pb - pa, depth))],
            position=((pa + pb) / 2, bottom + depth / 2, 0), tag="Water", layer=4,
            children=[
                tiles("Surface", (0, depth / 2 - 0.09), (pb - pa, 0.2), "water_surface", 1, layer="Foreground"),
                # Floating things are pushed up only below the surface, so they settle in it; the
                # push is twice their weight whatever they weigh, so a ball floats like a crate.
                obj("FloatArea", [box((pb - pa, depth - 0.15), (0, -0.075), shrink=False, trigger=True),
                                  comp("AreaEffector2D", forceAngle=90.0, useGlobalAngle=True, forceMagnitude=19.6,
                                       forcePerMass=True, drag=2.0, angularDrag=2.0, colliderMask=float_mask)],
                    layer=4),
            ]),
        *edges(x0, x1),
    ]
    return map_root("Water", map_info((7.5, 0.9), (x0 + 4, -2.5), (x1 - 4, 18), "sky_day", water=lvl), kids)


def build():
    names = []
    for fn in (blade, default, flatgrass, mountain, stairs, tiny, water):
        m = fn()
        write("maps", m["name"], m)
        names.append(m["name"])
    return names


if __name__ == "__main__":
    print(build())
