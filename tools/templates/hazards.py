"""Blades, saws, explosives and the other hazards: their templates, the effects they clone, and the
Melee, Explosives and Hazards tabs of the catalogue. Run from anywhere: python3 hazards.py (writes
assets/templates/hazards/*.json and the hazards' effects under assets/templates/effects, and
replaces those three tabs in assets/catalogue/catalogue.json, leaving the other tabs as they are)."""
import json
import os

from common import (ASSETS, SPRITES, alpha_hull, box, circle, comp, dumps, obj, polygon, sprite, write,
                    MARGIN, PPU)
from effects import burst, effect, fade, one_shot, ps
from props import item, mass_of

GROUP = "hazards"
METAL = "8G_Metal"


def px(pic, x, y):
    """A pixel of a picture (x right, y down from the top-left) in the picture's local units."""
    s = SPRITES[pic]
    w, h = s["w"], s["h"]
    return ((x + 0.5) - s["pivot"][0] * w) / PPU, (s["pivot"][1] * h - (y + 0.5)) / PPU


def region_hull(pic, x0, x1, max_points=8):
    """Convex outline of the opaque pixels of columns x0..x1 (inclusive) of a picture, in local units."""
    return alpha_hull(pic, max_points, columns=(x0, x1))


def source(name, clip, loop=False, volume=0.8):
    return obj(name, [comp("AudioSource", clip=clip, loop=loop, volume=volume, spatialBlend=0.5, minDistance=10.0)])


# ---- blades ----

# name, picture, (tip px), (grip px), how far back from the tip the point's trigger reaches (units),
# first column of the cutting part (what passes into a stabbed body; the rest stops at its surface)
BLADES = [
    ("Knife", "knife", (39, 4), (6, 5), 0.12, 14),
    ("Sword", "sword", (109, 7), (13, 7), 0.30, 26),
    ("Spear", "spear", (159, 6), (60, 6), 0.16, 137),
    ("Axe", "axe", (69, 20), (8, 20), 0.10, 49),
]


def point(tip, reach, height):
    """The stab trigger at the point: from `reach` behind the tip to a little beyond it, so a body
    meets it before the solid blade."""
    x, y = tip
    length = reach + 0.04
    return obj("Point", [box((length, height), material=METAL, trigger=True, shrink=False)],
               position=(x - reach / 2 + 0.02, y, 0))


def blade(name, pic, tip, grip, reach, edge, extra=(), kids=(), tag="MelleeWeapon", takeable=True):
    tx, ty = px(pic, *tip)
    gx, gy = px(pic, *grip)
    h = SPRITES[pic]["h"] / PPU
    # The cutting part lives on a child so the blade's list can name it apart from the grip.
    cut = polygon(region_hull(pic, edge, SPRITES[pic]["w"] - 1), METAL)
    grip_part = polygon(region_hull(pic, 0, edge - 1), METAL)
    comps = [comp("BladeScript", hitPos="Point", blades=["Edge:PolygonCollider2D"], source=".:AudioSource",
                  damage=100.0, rotation=-90.0),
             comp("AudioSource", clip="stab1", volume=0.9, spatialBlend=0.5, minDistance=10.0), *extra]
    t = item(name, pic, [grip_part], props={"canBeTaken": takeable, "grabTransform": "Grab"},
             extra=comps, tag=tag,
             children=[obj("Edge", [cut]), point((tx, ty), reach, min(h, 0.08)), obj("Grab", position=(gx, gy, 0)),
                       *kids])
    # The body weighs grip and edge together.
    for c in t["components"]:
        if c["type"] == "Rigidbody2D":
            c["mass"] = round(mass_of([grip_part, cut]), 4)
    for c in t["components"]:
        if c["type"] == "Rigidbody2D":
            c["collisionDetection"] = "Continuous"
    return t


def saw_effects():
    sparks = ps(duration=1.0, looping=True, playOnAwake=False, rateOverTime=90.0, maxParticles=60,
                startLifetime=[0.15, 0.35], startSpeed=[2.0, 5.0], startSize=[0.05, 0.02], gravityModifier=0.6,
                shape="Cone", shapeAngle=20.0, shapeRadius=0.01, sprite="spark", additive=True,
                startColor=[1.0, 0.85, 0.4, 1], simulationSpace="World", **fade(None))
    juice = one_shot(0.4, bursts=burst(18), startLifetime=[0.3, 0.7], startSpeed=[1.0, 3.0],
                     startSize=[0.05, 0.05], startSizeScale=[0.6, 1.4], gravityModifier=1.0, shape="Cone",
                     shapeAngle=35.0, shapeRadius=0.02, sprite="blood_drop", startColor=[0.55, 0.03, 0.05, 1.0])
    return sparks, effect("SawJuice", juice, tinted=True)


def circular_saw():
    sparks, _ = saw_effects()
    w, h = SPRITES["saw_housing"]["w"] / PPU, SPRITES["saw_housing"]["h"] / PPU
    housing = polygon(alpha_hull("saw_housing"), METAL)
    r = SPRITES["sawblade"]["w"] / PPU / 2 - 0.02
    blade_obj = obj("Blade", [sprite("sawblade", order=-1), circle(r, material=METAL)])
    t = item("CircularSaw", "saw_housing", [housing], props={"canBeActivated": True, "canBeTaken": True},
             tag="Mechanic", extra=[
                 comp("CircularSaw", cutSounds=["saw_cut_short"], sawParticles="Sparks:ParticleSystem",
                      juiceParticles="$SawJuice", cutSource="CutSound:AudioSource",
                      cutShortSource="CutShortSound:AudioSource", loopSource="LoopSound:AudioSource",
                      bladeCollider="Blade:CircleCollider2D"),
                 comp("SparkRandomize", system="Sparks:ParticleSystem", min=-30.0, max=30.0)],
             children=[blade_obj, obj("Sparks", [sparks], rotation=90), source("CutSound", "saw_cut", loop=True),
                       source("CutShortSound", "saw_cut_short"), source("LoopSound", "saw_loop", loop=True, volume=0.5)])
    return t


def light_sword():
    hilt_w = SPRITES["lightsword_hilt"]["w"] / PPU
    bw = SPRITES["lightsword_blade"]["w"] / PPU
    bh = SPRITES["lightsword_blade"]["h"] / PPU
    hx = hilt_w / 2 + bw / 2 - 0.01
    blade_obj = obj("Blade", [sprite("lightsword_blade", color=[0.4, 0.9, 1.0, 1.0], order=1),
                              box((bw, bh), material=METAL)],
                    [obj("Point", [box((bw * 0.6, bh + 0.02), material=METAL, trigger=True, shrink=False)],
                         position=(bw * 0.2 + 0.02, 0, 0))],
                    position=(hx, 0, 0), active=False)
    hull = polygon(alpha_hull("lightsword_hilt"), METAL)
    return item("LightSword", "lightsword_hilt", [hull],
                props={"canBeTaken": True, "canBeActivated": True, "grabTransform": "Grab"}, tag="MelleeWeapon",
                extra=[comp("BladeScript", hitPos="Blade/Point", blades=["Blade:BoxCollider2D"],
                            source=".:AudioSource", damage=100.0, rotation=-90.0),
                       comp("AudioSource", clip="stab1", volume=0.9, spatialBlend=0.5, minDistance=10.0),
                       comp("LightSaber", blade="Blade", bladeCollider="Blade:BoxCollider2D",
                            spriteRenderer="Blade:SpriteRenderer")],
                children=[blade_obj, obj("Grab", position=(-0.05, 0, 0))])


def blades():
    out = [blade(*b) for b in BLADES]
    out += [circular_saw(), light_sword()]
    return out


# ---- explosives ----

def explosion_effects():
    fireball = one_shot(0.3, bursts=burst(30), startLifetime=[0.25, 0.6], startSpeed=[1.5, 6.0],
                        startSize=[0.45, 0.45], startSizeScale=[0.6, 1.5], startRotation=[0, 360],
                        shape="Circle", shapeRadius=0.2, sprite="fireball", additive=True,
                        colorOverLifetime=True, lifeColorStart=[1, 1, 0.85, 1], lifeColorEnd=[1, 0.3, 0.05, 0],
                        endSizeScale=1.6)
    smoke = one_shot(0.4, bursts=burst(18), startLifetime=[0.8, 1.6], startSpeed=[0.5, 2.5],
                     startSize=[0.6, 0.6], startSizeScale=[0.7, 1.4], startRotation=[0, 360], gravityModifier=-0.08,
                     shape="Circle", shapeRadius=0.3, sprite="smoke", startColor=[0.25, 0.24, 0.23, 0.8],
                     **fade(None), endSizeScale=2.2, stopAction="None")
    sparks = one_shot(0.2, bursts=burst(40), startLifetime=[0.3, 0.8], startSpeed=[4.0, 11.0],
                      startSize=[0.05, 0.05], gravityModifier=0.5, shape="Circle", shapeRadius=0.1, sprite="spark",
                      additive=True, startColor=[1, 0.8, 0.4, 1], **fade(None), stopAction="None")
    air = effect("Explosion", fireball, [obj("Smoke", [smoke]), obj("Sparks", [sparks])])
    bubbles = one_shot(0.5, bursts=burst(40), startLifetime=[0.8, 1.8], startSpeed=[0.5, 3.0],
                       startSize=[0.12, 0.12], startSizeScale=[0.5, 1.8], gravityModifier=-0.4, shape="Circle",
                       shapeRadius=0.3, sprite="bubble", startColor=[1, 1, 1, 0.85], **fade(None))
    murk = one_shot(0.4, bursts=burst(10), startLifetime=[0.6, 1.2], startSpeed=[0.3, 1.2],
                    startSize=[0.8, 0.8], startSizeScale=[0.7, 1.3], shape="Circle", shapeRadius=0.3,
                    sprite="smoke", startColor=[0.75, 0.85, 0.95, 0.5], **fade(None), endSizeScale=1.8,
                    stopAction="None")
    water = effect("ExplosionUnderWater", bubbles, [obj("Murk", [murk])])
    sound = obj("ExplosionSound", [comp("AudioSource", volume=1.0, spatialBlend=0.4, minDistance=25.0,
                                        maxDistance=600.0)])
    # The ring's force area sits on a trigger circle of radius 1 that the ring's scale grows.
    ring = obj("ShockRing", [sprite("explosion_ring", "Effects", 4, color=[1, 1, 1, 0.5]),
                             circle(0.5, trigger=True), comp("PointEffector2D", forceMagnitude=200.0),
                             comp("ExplosionWave", spriteRenderer=".:SpriteRenderer", effector=".:PointEffector2D")],
               layer=2)
    return [air, water, sound, ring]


def fuse(clip="fuse_loop"):
    return source("Fuse", clip, loop=True, volume=0.6)


# name, picture, collider material, Detonator fields, extra components, extra children
def explosive(name, pic, material, fields, extra=(), kids=(), takeable=True, shape="hull", tag=None):
    base = dict(explosionRadius=5.0, explosionPower=1.0, explosionDamage=150.0, delay=3.0,
                temperatureAddition=250.0, flash=True, detonateSound="Fuse:AudioSource", explosionSound="explosion1",
                explosionSoundEmitter="$ExplosionSound", explosionEffect="$Explosion",
                explosionEffectUnderWater="$ExplosionUnderWater", spawnOnExplosion=["$ShockRing"], raysCount=360)
    base.update(fields)
    cols = [polygon(alpha_hull(pic), material)] if shape == "hull" else [box((SPRITES[pic]["w"] / PPU,
                                                                           SPRITES[pic]["h"] / PPU), None, material)]
    return item(name, pic, cols, props={"canBeActivated": True, "canBeTaken": takeable}, tag=tag,
                extra=[comp("Detonator", **base), *extra], children=[fuse(), *kids])


def explosives():
    indicator = obj("Indicator", [sprite("spark", "Effects", 3, color=[1, 0.6, 0.2, 1])], position=(0.0, 0.11, 0),
                    scale=(0.6, 0.6, 1), active=False)
    grenade = explosive("Grenade", "grenade", "8G_Metal", dict(explosionRadius=5.0, explosionDamage=150.0,
                                                                anim=".:GranadeActivation"),
                        [comp("GranadeActivation", mainGranade="grenade_armed", indicator="Indicator")], [indicator])
    bomb = explosive("Bomb", "nuke", "8G_Metal", dict(explosionRadius=9.0, explosionPower=2.0, explosionDamage=300.0,
                                                     temperatureAddition=400.0, explosionSound="explosion2"))
    mw, mh = SPRITES["mine"]["w"] / PPU, SPRITES["mine"]["h"] / PPU
    plate = obj("Plate", [box((mw * 0.7, 0.06), trigger=True, shrink=False)], position=(0, mh / 2 + 0.03, 0))
    mine = explosive("LandMine", "mine", "8G_Metal", dict(delay=0.15, explosionRadius=4.0, explosionDamage=200.0),
                     [comp("LandMineDetonate")], [plate])
    sticky = explosive("StickyCharge", "sticky_bomb", "8G_Metal", dict(explosionRadius=4.0, explosionDamage=180.0),
                       [comp("Sticky")])
    barrel = explosive("ExplosiveBarrel", "explosive_barrel", "8G_Metal",
                       dict(delay=3.0, explosionRadius=7.0, explosionPower=1.5, explosionDamage=220.0,
                            temperatureAddition=500.0, explosionSound="explosion2"),
                       [comp("DetonateOnImpact", detonator=".:Detonator", detonateForce=14.0)], takeable=False,
                       shape="box")
    rw, rh = SPRITES["rocket"]["w"] / PPU, SPRITES["rocket"]["h"] / PPU
    rocket = obj("Rocket", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=0.6, gravityScale=0.0, collisionDetection="Continuous"),
        box((rw, rh), None, "8G_Metal"), sprite("rocket"),
        comp("Properties", objectId=-1),
        comp("Splash"),
        comp("Rocket", wings="Wings", rigbody=".:Rigidbody2D"),
        comp("Detonator", explosionRadius=4.0, explosionPower=1.0, explosionDamage=160.0, delay=3.0,
             temperatureAddition=250.0, flash=True, explosionSound="explosion1", explosionSoundEmitter="$ExplosionSound",
             explosionEffect="$Explosion", explosionEffectUnderWater="$ExplosionUnderWater",
             spawnOnExplosion=["$ShockRing"], raysCount=360),
        comp("DetonateOnImpact", detonator=".:Detonator", detonateForce=3.0),
    ], [obj("Wings", position=(-rw / 2 + 0.04, 0, 0))], tag="Bullet")
    return [grenade, bomb, mine, sticky, barrel, rocket, rocket_launcher()]


def rocket_launcher():
    pic = "rocketlauncher"
    mx, my = px(pic, 109, 11)
    gx, gy = px(pic, 47, 24)
    exhaust = ps(duration=0.3, looping=False, playOnAwake=False, rateOverTime=0.0,
                 bursts=burst(14), startLifetime=[0.3, 0.7], startSpeed=[1.0, 3.0], startSize=[0.25, 0.25],
                 startSizeScale=[0.6, 1.4], startRotation=[0, 360], shape="Cone", shapeAngle=20.0, shapeRadius=0.05,
                 sprite="smoke", startColor=[0.85, 0.85, 0.85, 0.7], **fade(None), endSizeScale=2.0,
                 simulationSpace="World")
    return obj("RocketLauncher", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=3.0, collisionDetection="Continuous"),
        polygon(alpha_hull(pic), METAL), sprite(pic),
        comp("Properties", canBeActivated=True, canBeTaken=True, grabTransform="Grab"),
        comp("AudioSource", clip="shot_thrower", volume=0.9, spatialBlend=0.5, minDistance=10.0),
        comp("ItemThrower", obj="$Rocket", objThrower="ThrowPos", shootSound=".:AudioSource",
             rotationAddition=0.0, force=0.0, shootingDelay=1.2, shootingSpread=0.0),
        comp("RocketLauncher", partSystem="Exhaust:ParticleSystem"),
    ], [
        # Rockets fly along their own axis: they leave pointing down the tube.
        obj("ThrowPos", position=(mx + 0.3, my, 0)),
        # The back blast leaves the rear of the tube.
        obj("Exhaust", [exhaust], position=(px(pic, 0, 11)[0], my, 0), rotation=90),
        obj("Grab", position=(gx, gy, 0)),
    ], tag="Weapon")


# ---- other hazards ----

def staff():
    burst_fx = one_shot(0.3, bursts=burst(30), startLifetime=[0.4, 0.9], startSpeed=[1.0, 4.0],
                        startSize=[0.12, 0.12], startSizeScale=[0.6, 1.4], startRotation=[0, 360], shape="Circle",
                        shapeRadius=0.2, sprite="snowflake", startColor=[0.75, 0.9, 1.0, 1], **fade(None))
    fx = effect("FreezeBurst", burst_fx)
    t = item("FreezingStaff", "staff", [polygon(alpha_hull("staff"), "8G_Metal")],
             props={"canBeTaken": True}, tag="MelleeWeapon", extra=[comp("Staff", freezeEffect="$FreezeBurst")])
    return fx, t


def bear_trap():
    """The plate with the pan's trigger area and two jaws hinged on its ends. Each jaw object stands
    at angle 0 in the open pose (its picture and outline turned outward a third of a turn inside
    it) and at -120 when shut, so the two tips meet over the pan."""
    import math
    open_deg = 120.0
    a = math.radians(open_deg)

    def turned(pts):
        return [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x, y in pts]

    hinge_x, hinge_y = 0.285, 0.01

    def jaw(name, side):
        return obj(name, [polygon(turned(alpha_hull("beartrap_jaw")), METAL)],
                   [obj("Picture", [sprite("beartrap_jaw", order=1)], rotation=open_deg)],
                   position=(side * hinge_x, hinge_y, 0), scale=(-1, 1, 1) if side > 0 else None)

    shut = -open_deg

    def clip(length, k0, k1):
        keys = [[0, k0]] if length == 0 else [[0, k0], [length, k1]]
        return {"length": max(length, 0.01), "loop": False,
                "curves": [{"path": j, "property": "rotation", "keys": keys} for j in ("JawL", "JawR")]}

    controller = {
        "parameters": {"Activate": "trigger", "Close": "trigger"},
        "clips": {"Opened": clip(0, 0.0, 0.0), "Closing": clip(0.06, 0.0, shut), "Shut": clip(0, shut, shut),
                  "Opening": clip(0.35, shut, 0.0)},
        "defaultState": "Opened",
        "states": [{"name": "Opened"}, {"name": "Closing"}, {"name": "Shut"}, {"name": "Opening"}],
        "transitions": [{"from": "*", "to": "Closing", "conditions": [{"param": "Close"}], "duration": 0},
                        {"from": "*", "to": "Opening", "conditions": [{"param": "Activate"}], "duration": 0},
                        {"from": "Closing", "to": "Shut", "conditions": [], "exitTime": 1, "duration": 0},
                        {"from": "Opening", "to": "Opened", "conditions": [], "exitTime": 1, "duration": 0}],
    }
    plate = polygon(alpha_hull("beartrap_base"), METAL)
    pan = obj("Pan", [box((0.40, 0.10), trigger=True, shrink=False)], position=(0, 0.07, 0))
    return item("BearTrap", "beartrap_base", [plate], props={"canBeActivated": True}, auto_mass=False, mass=4.0,
                takeable=False, extra=[
                    comp("Animator", controller=controller),
                    comp("Trap", part1="JawL", part2="JawR", animator=".:Animator", thisCollider=".:PolygonCollider2D",
                         damage=130.0, closeSound="trap_close")],
                children=[jaw("JawL", -1), jaw("JawR", 1), pan])


def spray_jets(kind):
    """The jet in air and under water of a spray kind: (air, water); effect roots without the
    "Particle" tag, since they belong to their spray and are made once."""
    common = dict(duration=1.0, looping=True, playOnAwake=True, simulationSpace="World", collision=True,
                  shape="Cone", shapeRadius=0.02)
    bubbles = ps(**common, rateOverTime=40.0, maxParticles=120, startLifetime=[0.6, 1.2], startSpeed=[1.5, 3.0],
                 startSize=[0.07, 0.07], startSizeScale=[0.5, 1.5], shapeAngle=15.0, gravityModifier=-0.3,
                 sprite="bubble", startColor=[1, 1, 1, 0.8], bounce=0.2, lifetimeLoss=0.3, **fade(None))
    if kind == "fire":
        air = ps(**common, rateOverTime=70.0, maxParticles=160, startLifetime=[0.35, 0.6], startSpeed=[5.0, 7.0],
                 startSize=[0.16, 0.16], startSizeScale=[0.5, 1.3], startRotation=[0, 360], angularVelocity=[-180, 180],
                 shapeAngle=8.0, gravityModifier=-0.15, sprite="fire", additive=True, colorOverLifetime=True,
                 lifeColorStart=[1, 1, 0.8, 1], lifeColorEnd=[1, 0.3, 0.05, 0], endSizeScale=2.2, bounce=0.1,
                 lifetimeLoss=0.4, dampen=0.6)
        return obj("FlameJet", [air, comp("ParticleEffect", effectName="Ignite")]), obj("FlameJetWater", [bubbles])
    if kind == "foam":
        air = ps(**common, rateOverTime=60.0, maxParticles=200, startLifetime=[0.6, 1.0], startSpeed=[4.0, 6.0],
                 startSize=[0.1, 0.1], startSizeScale=[0.6, 1.6], startRotation=[0, 360], shapeAngle=10.0,
                 gravityModifier=0.5, drag=0.8, sprite="smoke", startColor=[0.95, 0.97, 1.0, 0.9], endSizeScale=2.0,
                 bounce=0.0, lifetimeLoss=0.3, dampen=0.8, **fade(None, 0.2))
        water = dict(bubbles)
        name, effect_name = "FoamJet", "Extinguish"
    elif kind == "cold":
        air = ps(**common, rateOverTime=60.0, maxParticles=180, startLifetime=[0.5, 0.9], startSpeed=[4.0, 6.0],
                 startSize=[0.12, 0.12], startSizeScale=[0.5, 1.5], startRotation=[0, 360], angularVelocity=[-90, 90],
                 shapeAngle=10.0, drag=0.6, sprite="snowflake", startColor=[0.8, 0.93, 1.0, 1], endSizeScale=1.5,
                 bounce=0.1, lifetimeLoss=0.3, dampen=0.7, **fade(None))
        water = dict(bubbles, startColor=[0.8, 0.93, 1.0, 0.9])
        name, effect_name = "FrostJet", "Freezer"
    else:
        air = ps(**common, rateOverTime=50.0, maxParticles=160, startLifetime=[0.6, 1.0], startSpeed=[4.0, 5.5],
                 startSize=[0.05, 0.05], startSizeScale=[0.7, 1.5], shapeAngle=6.0, gravityModifier=0.6,
                 sprite="water_drop", startColor=[0.55, 0.95, 0.25, 1], bounce=0.0, lifetimeLoss=0.8)
        water = dict(bubbles, startColor=[0.6, 1.0, 0.4, 0.9], sprite="water_drop")
        name, effect_name = "AcidJet", "Acid"
    # Under water the foam, frost and acid still carry their effect; the flame only bubbles.
    return (obj(name, [air, comp("ParticleEffect", effectName=effect_name)]),
            obj(name + "Water", [water, comp("ParticleEffect", effectName=effect_name)]))


# name, picture, kind, effect, nozzle (px), grip (px), loop sound, body mass
SPRAYS = [
    ("Flamethrower", "flamethrower", "fire", "Ignite", (79, 8), (27, 20), "flame_loop", 2.6),
    ("Extinguisher", "extinguisher", "foam", "Extinguish", (24, 30), (12, 20), "spray_loop", 2.4),
    ("FreezeSpray", "freezer", "cold", "Freezer", (69, 8), (23, 19), "spray_loop", 2.2),
    ("AcidSprayer", "acid_sprayer", "acid", "Acid", (73, 9), (25, 20), "acid_loop", 2.0),
]


def spray(name, pic, kind, effect_name, nozzle, grip, loop, mass):
    air, water = spray_jets(kind)
    air["name"], water["name"] = name + "Jet", name + "JetWater"
    nx, ny = px(pic, *nozzle)
    gx, gy = px(pic, *grip)
    t = item(name, pic, [polygon(alpha_hull(pic), METAL)], auto_mass=False, mass=mass, takeable=True,
             props={"canBeActivated": True, "canBeTaken": True, "grabTransform": "Grab"}, tag="Weapon", extra=[
                 comp("Spray", sprayEffect=f"${air['name']}", underWaterSprayEffect=f"${water['name']}",
                      sprayTransform="Nozzle", loopSource="Loop:AudioSource", startSource="Start:AudioSource",
                      stopSource="Stop:AudioSource", splash=".:Splash", effectName=effect_name)],
             children=[obj("Nozzle", position=(nx + 0.02, ny, 0), rotation=-90), obj("Grab", position=(gx, gy, 0)),
                       source("Loop", loop, loop=True, volume=0.6), source("Start", "spray_start", volume=0.7),
                       source("Stop", "spray_stop", volume=0.7)])
    return [air, water], t


def spinner():
    """A long bar that turns on its own at a fixed speed, floating where it is put and passing
    through the scenery; what moves is knocked about by it."""
    w, h = SPRITES["spinner"]["w"] / PPU, SPRITES["spinner"]["h"] / PPU
    bar = box((w, h * 0.5), None, METAL)
    return item("Spinner", "spinner", [bar], props={"gravity": False}, auto_mass=False, mass=40.0, takeable=False,
                extra=[comp("Spinning", rigbody2D=".:Rigidbody2D", coll=".:BoxCollider2D")])


def biohazard():
    """The canister and the burst it makes when it ruptures."""
    cloud = one_shot(0.5, bursts=burst(40), startLifetime=[1.0, 2.2], startSpeed=[0.6, 2.5],
                     startSize=[0.5, 0.5], startSizeScale=[0.6, 1.6], startRotation=[0, 360], gravityModifier=-0.05,
                     shape="Circle", shapeRadius=0.25, sprite="smoke", startColor=[0.45, 0.85, 0.2, 0.7],
                     **fade(None), endSizeScale=2.5)
    drops = one_shot(0.2, bursts=burst(30), startLifetime=[0.4, 0.9], startSpeed=[2.0, 6.0],
                     startSize=[0.06, 0.06], startSizeScale=[0.6, 1.4], gravityModifier=1.0, shape="Circle",
                     shapeRadius=0.1, sprite="water_drop", startColor=[0.5, 0.1, 0.7, 1.0], stopAction="None")
    fx = effect("BioHazardBurst", cloud, [obj("Drops", [drops])])
    t = item("BiohazardCanister", "biohazard", [polygon(alpha_hull("biohazard"), METAL)], takeable=True,
             extra=[comp("BioHazard", alarmSource="Alarm:AudioSource", explosionSound="explosion2",
                         explosion="$BioHazardBurst")],
             children=[source("Alarm", "alarm_loop", loop=True, volume=0.7)])
    return fx, t


def corn():
    """The cob and the pop of one kernel."""
    pop = one_shot(0.1, bursts=burst(3), startLifetime=[0.6, 1.2], startSpeed=[1.0, 2.5], startSize=[0.06, 0.06],
                   startSizeScale=[0.8, 1.3], startRotation=[0, 360], angularVelocity=[-360, 360], gravityModifier=0.8,
                   shape="Cone", shapeAngle=60.0, shapeRadius=0.01, sprite="popcorn", collision=True, bounce=0.3,
                   lifetimeLoss=0.1)
    fx = effect("CornPopPuff", pop, [obj("Sound", [comp("AudioSource", clip="corn_pop1", volume=0.8,
                                                        spatialBlend=0.5, minDistance=8.0, playOnAwake=True,
                                                        destroyWhenDone=True)])])
    fx2 = effect("CornPopPuff2", pop, [obj("Sound", [comp("AudioSource", clip="corn_pop2", volume=0.8,
                                                          spatialBlend=0.5, minDistance=8.0, playOnAwake=True,
                                                          destroyWhenDone=True)])])
    t = item("Corn", "corn", [polygon(alpha_hull("corn"), "4K_Fruit")], takeable=True,
             extra=[comp("CornPop", cornEffect="$CornPopPuff", properties=".:Properties")])
    return [fx, fx2], t


def shock_front():
    """The directed front of the nuke: a band that sweeps out sideways from the blast, lifting what
    it covers (its trigger box is 0.1 wide, so it reaches about 31 units across at full width)."""
    return obj("ShockFront", [box((0.1, 1.0), trigger=True, shrink=False),
                              comp("AreaEffector2D", forceMagnitude=200.0, forceAngle=90.0, useGlobalAngle=True),
                              comp("DirectExplosionWave", effector=".:AreaEffector2D")], layer=2)


def nuke():
    t = explosive("Nuke", "nuke", "8G_Metal", dict(explosionRadius=14.0, explosionPower=3.0, explosionDamage=500.0,
                                                 temperatureAddition=900.0, delay=5.0, explosionSound="explosion2",
                                                 spawnOnExplosion=["$ShockRing", "$ShockFront"]))
    for c in t["components"]:
        if c["type"] == "SpriteRenderer":
            c["color"] = [1.0, 0.86, 0.35, 1.0]
    return t


def plates():
    """The crumbling screen: the tile (a picture with its dust) and the holder that lays 600 of them
    over the interface, scaled so that 30 by 20 tiles of one unit cover a 1280 x 720 screen."""
    dust = ps(duration=0.3, looping=False, playOnAwake=False, rateOverTime=0.0, bursts=burst(6),
              startLifetime=[0.5, 1.0], startSpeed=[0.2, 1.0], startSize=[0.2, 0.2], startSizeScale=[0.5, 1.2],
              gravityModifier=0.5, shape="Box", shapeBox=[1.0, 1.0], sprite="plate_tile",
              startColor=[0.6, 0.62, 0.68, 1], **fade(None), stopAction="Destroy")
    tile = obj("CrumbleTile", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0], sizeDelta=[1.01, 1.01]),
                         comp("Image", sprite="plate_tile", raycastTarget=False),
                         comp("PlateDropper", image=".:Image", particles="Dust:ParticleSystem")],
               [obj("Dust", [dust], position=(0.5, 0.5, 0))])
    holder = obj("TileCrumble", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0],
                                      sizeDelta=[30.0, 20.0]),
                                 comp("Plates", plate="$CrumbleTile")], scale=(1280 / 30.116, 720 / 20.053, 1))
    return tile, holder


# ---- catalogue ----

LABELS = {"BearTrap": "Bear trap", "BiohazardCanister": "Biohazard canister", "FreezeSpray": "Freeze spray", "AcidSprayer": "Acid sprayer",
          "FreezingStaff": "Freezing staff", "CircularSaw": "Circular saw", "LightSword": "Light sword", "LandMine": "Land mine",
          "StickyCharge": "Sticky charge", "ExplosiveBarrel": "Explosive barrel", "RocketLauncher": "Rocket launcher"}
ICONS = {"BearTrap": "beartrap", "Spinner": "spinner", "BiohazardCanister": "biohazard", "Corn": "corn",
         "Nuke": "nuke", "Flamethrower": "flamethrower", "Extinguisher": "extinguisher",
         "FreezeSpray": "freezer", "AcidSprayer": "acid_sprayer", "FreezingStaff": "staff", "Knife": "knife", "Sword": "sword", "Spear": "spear", "Axe": "axe", "CircularSaw": "sawblade",
         "LightSword": "lightsword_hilt", "Grenade": "grenade", "Bomb": "nuke", "LandMine": "mine",
         "StickyCharge": "sticky_bomb", "ExplosiveBarrel": "explosive_barrel", "RocketLauncher": "rocketlauncher"}
TABS = [
    ("Melee", "tab_melee", [("Blades", ["Knife", "Sword", "Spear", "Axe"]), ("Powered", ["CircularSaw", "LightSword"]),
                            ("Magic", ["FreezingStaff"])]),
    ("Explosives", "tab_explosives", [("Explosives", ["Grenade", "Bomb", "LandMine", "StickyCharge", "ExplosiveBarrel",
                                                                     "Nuke"]),
                                      ("Launchers", ["RocketLauncher"])]),
    ("Hazards", "tab_hazards", [("Traps", ["BearTrap", "Spinner"]),
                                ("Sprays", ["Flamethrower", "Extinguisher", "FreezeSpray", "AcidSprayer"]),
                                ("Dangerous", ["BiohazardCanister", "Corn"])]),
]


def tab(name, icon, cats):
    return {"name": name, "icon": icon, "category": [
        {"name": c, "buttons": [{"name": LABELS.get(t, t), "template": t, "icon": ICONS[t]} for t in names]}
        for c, names in cats]}


def write_tabs():
    path = os.path.join(ASSETS, "catalogue", "catalogue.json")
    with open(path) as f:
        cat = json.load(f)
    tabs = cat["tabs"]
    for name, icon, cats in TABS:
        t = tab(name, icon, cats)
        names = [x.get("name") for x in tabs]
        if name in names:
            tabs[names.index(name)] = t
        else:
            # After the weapons (and whatever of ours came before), else before Misc.
            after = [i for i, n in enumerate(names) if n in ("Weapons", "Melee", "Explosives", "Hazards")]
            at = after[-1] + 1 if after else (names.index("Misc") if "Misc" in names else len(tabs))
            tabs.insert(at, t)
    with open(path, "w") as f:
        f.write(dumps(cat) + "\n")


def build(tabs=True):
    made = []
    _, juice = saw_effects()
    write("effects", juice["name"], juice)
    made.append(juice["name"])
    for e in explosion_effects():
        write("effects", e["name"], e)
        made.append(e["name"])
    fx, st = staff()
    write("effects", fx["name"], fx)
    made.append(fx["name"])
    sprays = []
    for args in SPRAYS:
        jets, t = spray(*args)
        for j in jets:
            write("effects", j["name"], j)
            made.append(j["name"])
        sprays.append(t)
    fx, can = biohazard()
    pops, cob = corn()
    tile, holder = plates()
    for e in [fx, *pops, shock_front(), tile, holder]:
        write("effects", e["name"], e)
        made.append(e["name"])
    for t in blades() + explosives() + [nuke(), st, bear_trap()] + sprays + [spinner(), can, cob]:
        write(GROUP, t["name"], t)
        made.append(t["name"])
    if tabs:
        write_tabs()
    return made


if __name__ == "__main__":
    print(build())
