"""Props: one or more of every material, plus the world's items of fire, ice and liquid. Each
carries the item kit: a dynamic body, colliders fitted to its picture whose material names start
with the material's code, a sprite, `Properties`, and for variety `AutoMass` (weight = collider
area x density), `HitSoundController` and `Splash`. Breakable ones leave debris cut from their own
picture (the pieces are laid out where they sat in the item)."""
import math

from common import (SPRITES, body, box, capsule, circle, comp, obj, polygon, polygon_area, alpha_hull, sprite,
                    sprite_size, write, MARGIN)

DENSITY = {"1": 10.75, "2": 18, "3": 1, "4": 13.2, "5": 12.5, "6": 1, "7": 10.75, "8": 31.2, "9": 13.6,
           "A": 16.8, "C": 13.2, "D": 12.8, "F": 25}
# A hand takes only lighter objects than this.
HAND_LIMIT = 3.5
# The layer of objects that float in water (layer 6 is the human kind's).
FLOATING = 8

# Breaking: the burst, the sounds and how hard a knock (relative speed) breaks each material.
BREAK = {
    "D": ("BreakWood", ["break_wood1", "break_wood2"]),
    "5": ("BreakGlass", ["break_glass1", "break_glass2", "break_glass3"]),
    "2": ("BreakCeramic", ["break_ceramic1", "break_ceramic2"]),
    "4": ("BreakFruit", ["break_fruit1", "break_fruit2"]),
    "F": ("BreakConcrete", ["break_concrete1", "break_concrete2"]),
}
JUICE = [0.86, 0.13, 0.18, 0.85]
WATER = [0.45, 0.7, 0.95, 0.6]
TEA = [0.62, 0.33, 0.12, 0.85]


def density(material):
    return DENSITY.get(material[0], 1)


def area(c):
    t = c["type"]
    if t == "BoxCollider2D":
        # Drawn at full size: the game shrinks it by the margin and weighs it with the margin added back.
        w, h = c["size"]
        return w * h
    if t == "CircleCollider2D":
        return math.pi * c["radius"] ** 2
    if t == "CapsuleCollider2D":
        w, h = c["size"]
        rad = min(w, h) / 2
        return w * h - (4 - math.pi) * rad * rad
    return polygon_area(c["points"])


def mass_of(colliders):
    return sum(area(c) * density(c["material"]) for c in colliders)


def fit(pic, material, shape):
    """Colliders fitted to a picture: a box, a circle, a capsule or its convex outline."""
    w, h = sprite_size(pic)
    if shape == "box":
        return [box((w, h), None, material)]
    if shape == "circle":
        return [circle(min(w, h) / 2 - MARGIN / 2, material=material)]
    if shape == "capsule":
        return [capsule((w - MARGIN, h - MARGIN), material=material)]
    return [polygon(alpha_hull(pic, 8), material)]


def item(name, pic, colliders, props=None, extra=(), children=(), tag=None, auto_mass=True, mass=None,
         takeable=None, splash=True, floats=False):
    """A prop with the whole kit. `takeable` None means: a hand may take it when light enough;
    `floats` puts it on the floating layer, which the water's float area pushes up."""
    m = mass if mass is not None else mass_of(colliders)
    p = dict(props or {})
    if takeable is None:
        takeable = m < HAND_LIMIT
    if takeable:
        p["canBeTaken"] = True
    comps = [body(round(m, 4)), *colliders, sprite(pic), comp("Properties", **p)]
    if auto_mass:
        comps.append(comp("AutoMass"))
    comps.append(comp("HitSoundController"))
    if splash:
        comps.append(comp("Splash"))
    comps.extend(extra)
    # A second component of a type already on the object would only override the first one's
    # fields: colliders of several shapes of one kind (hammer, snowman) are added as such.
    seen = set()
    for c in comps:
        if c["type"] in seen:
            c["add"] = True
        seen.add(c["type"])
    return obj(name, comps, children=children, tag=tag, layer=FLOATING if floats else None)


def gib_pictures(pic):
    return sorted((n for n, s in SPRITES.items() if s.get("gibOf") == pic),
                  key=lambda n: int(n.rsplit("gib", 1)[1]))


def gibs(item_name, pic, material, gib_prefix=None, floats=False):
    """The debris container: one loose piece per picture cut from the item's picture."""
    names = [n for n in gib_pictures(pic) if gib_prefix is None or n.startswith(gib_prefix + "_gib")]
    pieces = []
    for i, g in enumerate(names, 1):
        cols = [polygon(alpha_hull(g, 8), material)]
        comps = [body(round(mass_of(cols), 4)), *cols, sprite(g), comp("Properties", objectId=-1),
                 comp("AutoMass"), comp("HitSoundController")]
        pieces.append(obj(f"{item_name}Gib{i}", comps, position=SPRITES[g]["gibOffset"] + [0], tag="Gib",
                          layer=FLOATING if floats else None))
    assert pieces, f"no debris pictures for {pic}"
    return obj(item_name + "Gibs", children=pieces)


def breakable(item_name, pic, material, break_force, health=50, paint=None, gib_prefix=None, floats=False):
    """The Breakable component and its debris template (whose pieces float when the item does)."""
    fx, sounds = BREAK[material[0]]
    c = comp("Breakable", gibsContainer="$" + item_name + "Gibs", onDestroyEffect="$" + fx, breakSounds=sounds,
             health=health, breakForce=break_force)
    if paint:
        c["paintOnBreak"] = True
        c["paintColor"] = paint
    return c, gibs(item_name, pic, material, gib_prefix, floats)


def liquid_child(offset_y, color, scale=1.0):
    """The liquid: a block whose top edge is the surface, shown only inside its container's mask,
    kept level by the container's `FluidRenderer`. Tagged so that it goes with a broken container
    instead of being left hanging in the air."""
    return obj("Liquid", [comp("SpriteRenderer", sprite="liquid", color=color, sortingOrder=-1,
                               maskInteraction="VisibleInsideMask")],
               position=[0, offset_y, 0], scale=[scale, scale, 1], tag="EffectParticle")


def with_liquid(name, pic, mask_pic, colliders, surface, color, fluidity, props=None, extra=(), tag=None):
    # FluidRenderer puts the surface at fullness + (-0.3 - fullness) x 0.3 above the container.
    fullness = (surface + 0.09) / 0.7
    fluid = comp("FluidRenderer", fluid="./Liquid", fullness=round(fullness, 4), fluidity=fluidity)
    mask = [comp("SortingGroup"), comp("SpriteMask", sprite=mask_pic)]
    return item(name, pic, colliders, props, extra=[fluid, *mask, *extra], children=[liquid_child(surface, color)],
                tag=tag)


def build():
    made = []

    def add(tree, debris=None):
        made.append(tree)
        if debris:
            made.append(debris)

    def breaking(name, pic, material, shape, force, health=50, paint=None, gib_prefix=None, props=None, extra=(),
                 floats=False, pieces_float=None):
        brk, debris = breakable(name, pic, material, force, health, paint, gib_prefix,
                                floats if pieces_float is None else pieces_float)
        add(item(name, pic, fit(pic, material, shape), props, extra=[brk, *extra], tag="Breakable", floats=floats),
            debris)

    # What floats in water: wood and its pieces, fruit, rubber, paper and an empty bottle. Metal,
    # stone, dishes, full containers and whatever is weighed down by metal or stone sink.
    # wood
    breaking("Crate", "crate", "DE_Wood", "box", 14, floats=True)
    breaking("Plank", "plank", "DE_Wood", "box", 18, floats=True)
    add(item("Barrel", "barrel", fit("barrel", "DE_Wood", "hull"), floats=True))
    brk, debris = breakable("WingPlank", "wingplank", "DE_Wood", 18, floats=True)
    add(item("WingPlank", "wingplank", fit("wingplank", "DE_Wood", "hull"),
             extra=[comp("Aerodynamic", muliplier=1.0), brk], tag="Breakable", floats=True), debris)
    # metal
    add(item("MetalBox", "metalbox", fit("metalbox", "8G_Metal", "box")))
    add(item("Pipe", "pipe", fit("pipe", "8G_Metal", "box")))
    add(item("MetalBarrel", "metalbarrel", fit("metalbarrel", "8G_Metal", "box")))
    add(hammer())
    # glass and dishes
    breaking("GlassPane", "glasspane", "5F_Glass", "box", 7, gib_prefix="glass")
    breaking("Bottle", "bottle", "5F_Glass", "hull", 6, floats=True, pieces_float=False)  # the air in it floats
    bottle_cols = fit("bottle", "5F_Glass", "hull")
    brk, debris = breakable("BottleOfWater", "bottle", "5F_Glass", 6, paint=WATER)
    add(with_liquid("BottleOfWater", "bottle", "bottle_mask", bottle_cols, 0.1, WATER, 1.0, extra=[brk],
                    tag="Breakable"), debris)
    breaking("Plate", "plate", "2J_Ceramic", "hull", 6)
    breaking("Mug", "mug", "2J_Ceramic", "hull", 7)
    brk, debris = breakable("TeaCup", "teacup", "5F_Glass", 6, paint=TEA)
    add(with_liquid("TeaCup", "teacup", "teacup_mask", fit("teacup", "5F_Glass", "hull"), 0.05, TEA, 1.5,
                    extra=[brk], tag="Breakable"), debris)
    # food
    breaking("Watermelon", "watermelon", "4K_Fruit", "capsule", 9, paint=JUICE, floats=True)
    breaking("Apple", "apple", "4K_Fruit", "circle", 12, paint=JUICE, floats=True)
    # rubber
    add(item("Tyre", "tyre", fit("tyre", "AA_Rubber", "circle"), floats=True))
    add(item("Ball", "ball", fit("ball", "AA_Rubber", "circle"), floats=True))
    # stone
    breaking("ConcreteBlock", "concreteblock", "FI_Concrete", "box", 30, health=150, gib_prefix="concrete")
    breaking("Brick", "brick", "FI_Concrete", "box", 20, health=80)
    # other
    add(item("Book", "book", fit("book", "9L_Paper", "box"), floats=True))
    # Armour's material weighs nothing by its density: the helmet keeps a weight of its own.
    add(item("Helmet", "helmet", fit("helmet", "6G_Armor", "hull"), auto_mass=False, mass=1.2))
    add(item("KevlarVest", "vest_upperbody", fit("vest_upperbody", "7A_Kevlar", "box")))
    # fire and ice
    add(campfire())
    add(item("HotPlate", "hotplate", fit("hotplate", "8G_Metal", "box"),
             {"canBurn": False},
             extra=[comp("HeatSource", temperature=900)], takeable=False))
    # Snow and ice start below freezing (frosted) and then drift like anything else.
    melt = comp("SnowMelt", waterEffect="$MeltWater")
    cold = lambda t: [comp("HeatSource", temperature=t, hold=False), melt]
    add(item("Snowball", "snowball", fit("snowball", "5F_Ice", "circle"), extra=cold(-5)))
    add(item("IceBlock", "iceblock", fit("iceblock", "5F_Ice", "box"), extra=cold(-15)))
    add(snowman(cold(-5)))
    add(melt_water())

    for p in made:
        write("props", p["name"], p)
    return [p["name"] for p in made]


def hammer():
    # A steel head on a wooden handle: two colliders of two materials on one body, and the
    # balance point up in the head so a thrown hammer turns head first.
    head = box((0.30, 0.13), (0, 0.185), "8G_Metal")
    handle = box((0.06, 0.37), (0, -0.065), "CE_WeaponWood")
    m_head, m_handle = 0.30 * 0.13 * density("8"), 0.06 * 0.37 * density("C")
    centre = (m_head * 0.185 + m_handle * -0.065) / (m_head + m_handle)
    return item("Hammer", "hammer", [head, handle], extra=[comp("CustomMassCenter", mass=[0, round(centre, 4)])],
                tag="MelleeWeapon")


def campfire():
    # Stones under crossed logs; it holds its heat and keeps burning, igniting what it touches.
    w, h = sprite_size("campfire")
    stones = box((w, 0.13), (0, -h / 2 + 0.065), "FI_Concrete")
    logs = polygon([(-0.26, -0.07), (0.26, -0.07), (0.05, 0.18), (-0.05, 0.18)], "DE_Wood")
    return item("Campfire", "campfire", [stones, logs],
                extra=[comp("HeatSource", temperature=600, keepBurning=True, maxBurn=0.4)], takeable=False)


def snowman(extra):
    w, h = sprite_size("snowman")
    # ball centres and radii from the picture (pixels, y down from the top)
    cols = [circle(r / 100 - MARGIN / 2, ((cx - w * 50) / 100, (h * 50 - cy) / 100), "5F_Ice")
            for cx, cy, r in ((27.5, 74, 21), (27.5, 40, 15.5), (27.5, 14, 12))]
    return item("Snowman", "snowman", cols, extra=extra)


def melt_water():
    """What thawed snow leaves: a short burst of water drops."""
    ps = comp("ParticleSystem", sortingLayer="Effects", duration=0.3, looping=False, playOnAwake=True,
              rateOverTime=0.0, stopAction=2, simulationSpace=1,
              bursts=[{"time": 0.0, "count": 18, "cycles": 1, "interval": 0.01}],
              startLifetime=[0.5, 1.0], startSpeed=[0.3, 1.4], startSize=[0.06, 0.06],
              startSizeScale=[0.6, 1.3], gravityModifier=1.0, shape=1, shapeRadius=0.15,
              randomizeDirection=1.0, startColor=[0.75, 0.88, 1.0, 0.9], sprite="water_drop", collision=True,
              bounce=0.1, dampen=0.6)
    return obj("MeltWater", [ps], tag="Particle")


if __name__ == "__main__":
    print(build())
