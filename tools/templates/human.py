"""The human: a root tagged "Ragdoll" and 14 limbs hanging from the head, each a dynamic body
with a flesh collider, its skin picture, a hinge with bone limits and a breakable distance joint
to the limb it hangs from. Measured in picture pixels standing upright, facing right (+x), with
the soles at y = 0; the root sits at ORIGIN."""
from common import body, box, capsule, comp, obj, polygon, alpha_hull, sprite, write

PPU = 100.0
ORIGIN = (0.0, 85.0)      # the root (and so the spawn point) is at the hips
FLESH = "3H_Flesh"
SENSOR_LAYER = 7

# name, parent, centre (px), joint point on the parent (px), limits (child angle - parent angle),
# mass (kg), break force of the tearing joint (N), sorting order, collider
# Far (R) limbs are drawn behind the body, near (L) limbs in front of it.
LIMBS = [
    ("Head", None, (3.5, 156.0), None, None, 5.0, None, 10, ("capsule", (0.19, 0.24), (0.005, 0.02))),
    ("UpperBody", "Head", (0.0, 130.0), (2.0, 146.0), (-30, 40), 13.0, 8000, 12, ("box", (0.26, 0.34), None)),
    ("MiddleBody", "UpperBody", (0.0, 105.0), (0.0, 113.0), (-15, 30), 8.5, 12000, 11, ("box", (0.24, 0.19), None)),
    ("LowerBody", "MiddleBody", (0.0, 87.0), (0.0, 96.0), (-15, 30), 10.0, 12000, 13, ("box", (0.24, 0.20), None)),
    ("UpperLegL", "LowerBody", (0.0, 63.0), (0.0, 79.0), (-30, 110), 7.0, 10000, 22, ("capsule", (0.12, 0.41), None)),
    ("LowerLegL", "UpperLegL", (0.0, 27.0), (0.0, 45.0), (-140, 2), 4.0, 9000, 21, ("capsule", (0.11, 0.41), None)),
    ("FootL", "LowerLegL", (6.0, 4.5), (0.0, 10.0), (-35, 25), 1.5, 6000, 20, ("hull", None, None)),
    ("UpperLegR", "LowerBody", (0.0, 63.0), (0.0, 79.0), (-30, 110), 7.0, 10000, 5, ("capsule", (0.12, 0.41), None)),
    ("LowerLegR", "UpperLegR", (0.0, 27.0), (0.0, 45.0), (-140, 2), 4.0, 9000, 4, ("capsule", (0.11, 0.41), None)),
    ("FootR", "LowerLegR", (6.0, 4.5), (0.0, 10.0), (-35, 25), 1.5, 6000, 3, ("hull", None, None)),
    ("UpperArmL", "UpperBody", (0.0, 130.0), (0.0, 140.0), (-70, 180), 2.5, 6000, 24, ("capsule", (0.10, 0.31), None)),
    ("LowerArmL", "UpperArmL", (0.0, 100.0), (0.0, 117.0), (-2, 145), 2.0, 5000, 23, ("capsule", (0.09, 0.35), None)),
    ("UpperArmR", "UpperBody", (0.0, 130.0), (0.0, 140.0), (-70, 180), 2.5, 6000, 2, ("capsule", (0.10, 0.31), None)),
    ("LowerArmR", "UpperArmR", (0.0, 100.0), (0.0, 117.0), (-2, 145), 2.0, 5000, 1, ("capsule", (0.09, 0.35), None)),
]
# Depth-first order of the tree (the order mods and saves list limbs in).
TREE = {"Head": ["UpperBody"], "UpperBody": ["MiddleBody", "UpperArmL", "UpperArmR"],
        "MiddleBody": ["LowerBody"], "LowerBody": ["UpperLegL", "UpperLegR"],
        "UpperLegL": ["LowerLegL"], "LowerLegL": ["FootL"], "UpperLegR": ["LowerLegR"], "LowerLegR": ["FootR"],
        "UpperArmL": ["LowerArmL"], "UpperArmR": ["LowerArmR"]}


def units(p):
    return (p[0] / PPU, p[1] / PPU)


def limb_object(skin, row, by_name):
    name, parent, centre, joint, limits, mass, tear, order, shape = row
    pic = f"{skin}_{name.lower()}"
    kind, size, offset = shape
    if kind == "capsule":
        coll = capsule(size, offset, FLESH)
    elif kind == "box":
        coll = box(size, offset, FLESH, shrink=False)
    else:
        coll = polygon(alpha_hull(pic, 6), FLESH)
    comps = [body(mass, angularDrag=0.05), coll, sprite(pic, order=order)]
    if parent:
        pc = by_name[parent][2]
        # anchors in each body's own frame (all limbs start unrotated)
        anchor = units((joint[0] - centre[0], joint[1] - centre[1]))
        conn = units((joint[0] - pc[0], joint[1] - pc[1]))
        comps.append(comp("HingeJoint2D", connectedBody="..", anchor=list(anchor), connectedAnchor=list(conn),
                          autoConfigureConnectedAnchor=False, enableCollision=False, useLimits=True,
                          lowerAngle=float(limits[0]), upperAngle=float(limits[1])))
        # A rod from the joint to this limb's centre: it shares the hinge's load and tears when
        # the limb is pulled off hard enough.
        comps.append(comp("DistanceJoint2D", connectedBody="..", anchor=[0.0, 0.0], connectedAnchor=list(conn),
                          autoConfigureConnectedAnchor=False, autoConfigureDistance=True, enableCollision=False,
                          breakForce=float(tear)))
    kids = []
    if name.startswith("Foot"):
        # Under the sole: tells the balance code the foot stands on something.
        kids.append(obj("GroundSensor", [box((0.16, 0.04), (-0.02, -0.055), trigger=True, shrink=False)],
                        layer=SENSOR_LAYER))
    for child in TREE.get(name, []):
        kids.append(limb_object(skin, by_name[child], by_name))
    if parent:
        pos = units((centre[0] - by_name[parent][2][0], centre[1] - by_name[parent][2][1]))
    else:
        pos = units((centre[0] - ORIGIN[0], centre[1] - ORIGIN[1]))
    return obj(name, comps, kids, position=(pos[0], pos[1], 0), tag="Ragdoll", layer=0)


def human(name, skin):
    by_name = {s[0]: s for s in LIMBS}
    head = limb_object(skin, by_name["Head"], by_name)
    return obj(name, [comp("SaveData"), comp("RagdollCollisions")], [head], tag="Ragdoll", layer=0)


def build():
    out = []
    for name, skin in (("Human", "human"), ("Human2", "human2")):
        write("humans", name, human(name, skin))
        out.append(name)
    return out


def preview(path, skin="human", scale=4):
    """The standing pose drawn from the pictures, joints marked: to check the layout by eye."""
    import os
    from PIL import Image, ImageDraw
    from common import SPRITES, ASSETS
    W, H = 80, 180
    img = Image.new("RGBA", (W * scale, H * scale), (90, 110, 130, 255))
    ox = 40
    for row in sorted(LIMBS, key=lambda s: s[7]):
        name, _, centre, joint, *_ = row
        pic = SPRITES[f"{skin}_{name.lower()}"]
        im = Image.open(os.path.join(ASSETS, "pictures", pic["file"])).convert("RGBA")
        im = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
        x = (ox + centre[0] - pic["w"] / 2) * scale
        y = (H - centre[1] - pic["h"] / 2) * scale
        img.alpha_composite(im, (int(round(x)), int(round(y))))
    d = ImageDraw.Draw(img)
    for row in LIMBS:
        j = row[3]
        if j:
            x, y = (ox + j[0]) * scale, (H - j[1]) * scale
            d.ellipse((x - 3, y - 3, x + 3, y + 3), outline=(255, 255, 0, 255))
    img.save(path)


if __name__ == "__main__":
    print(build())
    preview("/tmp/content/human_preview.png")
