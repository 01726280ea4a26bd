"""Particle effects, the decal template and the one-shot sound emitter. Effect roots are tagged
"Particle" so clearing and breaking find them. Emitters shoot along their local +y."""
from common import SHAPE, SPACE, STOP, comp, obj, sprite, write

FX = "Effects"
BLOOD = [0.55, 0.03, 0.05, 1.0]
BLOOD_DARK = [0.40, 0.02, 0.04, 1.0]


def ps(**f):
    """A particle system drawn on the effects layer; fields as the ParticleSystem declares them."""
    base = dict(sortingLayer=FX)
    base.update(f)
    for k in ("shape", "simulationSpace", "stopAction"):
        if k in base and isinstance(base[k], str):
            base[k] = {"shape": SHAPE, "simulationSpace": SPACE, "stopAction": STOP}[k][base[k]]
    return comp("ParticleSystem", **base)


def burst(count, time=0.0):
    return [{"time": time, "count": count, "cycles": 1, "interval": 0.01}]


def one_shot(duration=0.2, **f):
    """Plays once when spawned and removes itself when its last particle has gone."""
    d = dict(duration=duration, looping=False, playOnAwake=True, rateOverTime=0.0, stopAction="Destroy",
             simulationSpace="World")
    d.update(f)
    return ps(**d)


def fade(color, end_alpha=0.0):
    return dict(colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[1, 1, 1, end_alpha])


def effect(name, system, children=(), tag="Particle", tinted=False):
    """An effect root; tinted ones carry ParticleColorSet (blood and juice take the colour given)."""
    comps = [system] + ([comp("ParticleColorSet")] if tinted else [])
    return obj(name, comps, children, tag=tag)


def fire():
    # Ignition gives this emitter the burning object's picture as its shape and sets its rate,
    # particle count and size; these are the values for a crate-sized fire.
    return effect("Fire", ps(duration=1.0, looping=True, rateOverTime=40.0, maxParticles=200,
                             startLifetime=[0.4, 0.8], startSpeed=[0.3, 0.8], startSize=[0.22, 0.22],
                             startSizeScale=[0.6, 1.2], startRotation=[0, 360], angularVelocity=[-90, 90],
                             gravityModifier=-0.12, shape="Sprite", shapeSprite="crate", simulationSpace="World",
                             colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[1, 0.35, 0.1, 0],
                             endSizeScale=0.3, sprite="fire", additive=True))


def splash():
    # The splash code sets start size, radius, rotation and speed of the root and of its two
    # child emitters, so each is a plain upward cone.
    drops = one_shot(1.0, bursts=burst(26), startLifetime=[0.5, 0.9], startSpeed=[2.0, 4.0],
                     startSize=[0.05, 0.05], startSizeScale=[0.7, 1.3], gravityModifier=1.0, shape="Cone",
                     shapeAngle=25.0, shapeRadius=0.25, startColor=[0.75, 0.88, 1.0, 0.9], sprite="water_drop",
                     collision=True, bounce=0.1, lifetimeLoss=0.6)
    spray = one_shot(0.5, bursts=burst(14), startLifetime=[0.3, 0.6], startSpeed=[0.8, 1.8],
                     startSize=[0.12, 0.12], startSizeScale=[0.7, 1.4], gravityModifier=0.3, shape="Cone",
                     shapeAngle=50.0, shapeRadius=0.3, startColor=[0.85, 0.95, 1.0, 0.6], sprite="dust",
                     endSizeScale=1.8, **fade(None), stopAction="None")
    # the second child is made large by the splash code: a short soft sheet of mist
    mist = one_shot(0.3, bursts=burst(4), startLifetime=[0.25, 0.45], startSpeed=[0.3, 0.8],
                    startSize=[0.3, 0.3], startSizeScale=[0.8, 1.2], startRotation=[0, 360], gravityModifier=0.2,
                    shape="Cone", shapeAngle=30.0, shapeRadius=0.3, startColor=[0.85, 0.95, 1.0, 0.35],
                    sprite="smoke", **fade(None), endSizeScale=1.4, stopAction="None")
    return effect("Splash", drops, [obj("Spray", [spray]), obj("Mist", [mist])])


def blood_puff():
    return effect("BloodPuff", one_shot(0.2, bursts=burst(16), startLifetime=[0.4, 0.9], startSpeed=[1.0, 3.0],
                                        startSize=[0.04, 0.04], startSizeScale=[0.7, 1.5], gravityModifier=1.0,
                                        shape="Cone", shapeAngle=35.0, shapeRadius=0.03, startColor=BLOOD,
                                        sprite="blood_drop", collision=True, bounce=0.0, lifetimeLoss=1.0),
                  tinted=True)


def bleeding():
    # A wound's drip: it follows the limb but its drops fall in the world.
    return effect("Bleeding", ps(duration=1.0, looping=True, rateOverTime=14.0, maxParticles=100,
                                 startLifetime=[0.6, 1.2], startSpeed=[0.3, 1.0], startSize=[0.04, 0.04],
                                 startSizeScale=[0.6, 1.2], gravityModifier=1.0, shape="Cone", shapeAngle=15.0,
                                 shapeRadius=0.01, startColor=BLOOD, sprite="blood_drop", simulationSpace="World",
                                 collision=True, bounce=0.0, lifetimeLoss=1.0), tinted=True)


def gore():
    chunks = one_shot(0.2, bursts=burst(14), startLifetime=[1.0, 2.0], startSpeed=[2.0, 5.0],
                      startSize=[0.06, 0.06], startSizeScale=[0.7, 1.4], startRotation=[0, 360],
                      angularVelocity=[-540, 540], gravityModifier=1.0, shape="Circle", shapeRadius=0.08,
                      randomizeDirection=1.0, sprite="flesh_chunk", collision=True, bounce=0.2, dampen=0.4)
    blood = one_shot(0.2, bursts=burst(30), startLifetime=[0.5, 1.2], startSpeed=[1.5, 4.5],
                     startSize=[0.04, 0.04], startSizeScale=[0.7, 1.6], gravityModifier=1.0, shape="Circle",
                     shapeRadius=0.08, randomizeDirection=1.0, startColor=BLOOD, sprite="blood_drop",
                     collision=True, bounce=0.0, lifetimeLoss=1.0, stopAction="None")
    return effect("Gore", chunks, [obj("Blood", [blood])], tinted=True)


def part_break():
    # Shaped by the breaking limb's picture: the limb falls apart into its own colours.
    return effect("PartBreak", one_shot(0.2, bursts=burst(40), startLifetime=[0.6, 1.4], startSpeed=[0.5, 2.5],
                                        startSize=[0.05, 0.05], startSizeScale=[0.6, 1.3], startRotation=[0, 360],
                                        angularVelocity=[-360, 360], gravityModifier=1.0, shape="Sprite",
                                        shapeSprite="human_upperbody", randomizeDirection=1.0, startColor=BLOOD,
                                        sprite="flesh_chunk", collision=True, bounce=0.2, dampen=0.4), tinted=True)


def bone_break():
    chips = one_shot(0.2, bursts=burst(7), startLifetime=[0.5, 1.0], startSpeed=[1.0, 2.5], startSize=[0.05, 0.03],
                     startRotation=[0, 360], angularVelocity=[-720, 720], gravityModifier=1.0, shape="Circle",
                     shapeRadius=0.04, randomizeDirection=1.0, sprite="bone_chip", collision=True, bounce=0.3)
    blood = one_shot(0.2, bursts=burst(10), startLifetime=[0.4, 0.8], startSpeed=[0.8, 2.0], startSize=[0.04, 0.04],
                     gravityModifier=1.0, shape="Circle", shapeRadius=0.04, randomizeDirection=1.0,
                     startColor=BLOOD_DARK, sprite="blood_drop", collision=True, lifetimeLoss=1.0, stopAction="None")
    return effect("BoneBreak", chips, [obj("Blood", [blood])], tinted=True)


def metal_spark():
    return effect("MetalSpark", one_shot(0.1, bursts=burst(14), startLifetime=[0.15, 0.4], startSpeed=[2.0, 5.5],
                                         startSize=[0.04, 0.04], startSizeScale=[0.6, 1.2], gravityModifier=0.6,
                                         shape="Cone", shapeAngle=40.0, shapeRadius=0.01,
                                         startColor=[1.0, 0.85, 0.4, 1], colorOverLifetime=True,
                                         lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[1, 0.4, 0.1, 0],
                                         endSizeScale=0.4, sprite="spark", additive=True, collision=True,
                                         bounce=0.4))


def wood_gib():
    return effect("WoodGib", one_shot(0.1, bursts=burst(9), startLifetime=[0.6, 1.2], startSpeed=[1.5, 3.5],
                                      startSize=[0.06, 0.04], startSizeScale=[0.7, 1.3], startRotation=[0, 360],
                                      angularVelocity=[-720, 720], gravityModifier=1.0, shape="Cone", shapeAngle=45.0,
                                      shapeRadius=0.02, sprite="wood_chip", collision=True, bounce=0.3, dampen=0.3))


def hit_smoke():
    return effect("HitSmoke", one_shot(0.1, bursts=burst(6), startLifetime=[0.6, 1.2], startSpeed=[0.2, 0.7],
                                       startSize=[0.14, 0.14], startSizeScale=[0.7, 1.3], startRotation=[0, 360],
                                       angularVelocity=[-60, 60], gravityModifier=-0.05, drag=1.5, shape="Cone",
                                       shapeAngle=40.0, shapeRadius=0.02, startColor=[0.8, 0.8, 0.8, 0.8],
                                       **fade(None), endSizeScale=2.2, sprite="smoke"))


def smoke():
    # The smoke of a burning or smouldering limb: it keeps rising while it plays.
    return effect("Smoke", ps(duration=1.0, looping=True, rateOverTime=8.0, maxParticles=80,
                              startLifetime=[1.0, 2.0], startSpeed=[0.2, 0.5], startSize=[0.16, 0.16],
                              startSizeScale=[0.7, 1.3], startRotation=[0, 360], angularVelocity=[-45, 45],
                              gravityModifier=-0.04, drag=0.5, shape="Circle", shapeRadius=0.06,
                              startColor=[0.35, 0.35, 0.35, 0.7], **fade(None), endSizeScale=2.5, sprite="smoke",
                              simulationSpace="World"))


def default_hit():
    # Bullets give it the hit object's picture as its shape; dust is its own default.
    return effect("DefaultHit", one_shot(0.1, bursts=burst(8), startLifetime=[0.3, 0.6], startSpeed=[0.5, 1.6],
                                         startSize=[0.06, 0.06], startSizeScale=[0.6, 1.3], gravityModifier=0.4,
                                         shape="Sprite", shapeSprite="dust", shapeScale=[0.3, 0.3],
                                         startColor=[0.85, 0.82, 0.75, 0.9], **fade(None), sprite="dust"))


def shells():
    # A gun emits one shell per shot into this; it never emits by itself.
    return effect("Shells", ps(duration=1.0, looping=True, playOnAwake=True, rateOverTime=0.0, maxParticles=30,
                               startLifetime=[2.0, 2.5], startSpeed=[1.5, 2.5], startSize=[0.08, 0.04],
                               startRotation=[0, 360], angularVelocity=[-900, 900], gravityModifier=1.0,
                               shape="Cone", shapeAngle=20.0, shapeRadius=0.01, sprite="shell",
                               simulationSpace="World", collision=True, bounce=0.4, dampen=0.3,
                               sortingLayer="Default", sortingOrder=5))


def muzzle_flashes():
    out = []
    for i in (1, 2, 3):
        # The flash's pivot is its centre: a gun places it half the flash's length ahead of the muzzle.
        out.append(obj(f"MuzzleFlash{i}", [sprite(f"muzzle_flash{i}", FX, 0)],
                       tag="Particle"))
    smoke_burst = one_shot(0.1, bursts=burst(5), startLifetime=[0.3, 0.6], startSpeed=[0.4, 1.0],
                           startSize=[0.1, 0.1], startSizeScale=[0.7, 1.3], startRotation=[0, 360], drag=2.0,
                           shape="Cone", shapeAngle=20.0, shapeRadius=0.01, startColor=[0.85, 0.85, 0.85, 0.6],
                           **fade(None), endSizeScale=2.0, sprite="smoke")
    sparks = one_shot(0.1, bursts=burst(6), startLifetime=[0.05, 0.15], startSpeed=[3.0, 6.0], startSize=[0.04, 0.04],
                      shape="Cone", shapeAngle=12.0, shapeRadius=0.01, startColor=[1.0, 0.9, 0.5, 1], sprite="spark",
                      additive=True, stopAction="None")
    out.append(effect("MuzzleSmoke", smoke_burst, [obj("Sparks", [sparks])]))
    return out


BREAKS = [
    # name, particle picture, colour, count, size
    ("BreakWood", "wood_chip", [1, 1, 1, 1], 26, (0.07, 0.05)),
    ("BreakGlass", "glass_shard", [0.85, 0.95, 1.0, 0.9], 30, (0.05, 0.05)),
    ("BreakConcrete", "dust", [0.7, 0.7, 0.68, 1], 24, (0.08, 0.08)),
    ("BreakMetal", "spark", [1.0, 0.85, 0.5, 1], 20, (0.04, 0.04)),
    ("BreakFruit", "water_drop", [0.85, 0.15, 0.2, 1], 30, (0.05, 0.05)),
    ("BreakCeramic", "glass_shard", [0.95, 0.95, 0.92, 1], 24, (0.05, 0.05)),
    ("BreakPaper", "dust", [0.96, 0.94, 0.88, 1], 20, (0.06, 0.06)),
]


def break_bursts():
    # Breaking gives each its object's picture as the shape and, for fruit, the juice colour.
    out = []
    for name, pic, col, n, size in BREAKS:
        out.append(effect(name, one_shot(0.2, bursts=burst(n), startLifetime=[0.6, 1.3], startSpeed=[0.6, 2.4],
                                         startSize=list(size), startSizeScale=[0.6, 1.4], startRotation=[0, 360],
                                         angularVelocity=[-540, 540], gravityModifier=1.0, shape="Sprite",
                                         shapeSprite="crate", randomizeDirection=1.0, startColor=col, sprite=pic,
                                         collision=True, bounce=0.25, dampen=0.4), tinted=name == "BreakFruit"))
    return out


def decal():
    # Painted marks fade in through the decal shader's "_AppearScale".
    return obj("Decal", [sprite("splat1", "Default", 1, material={"base": "Decal", "_AppearScale": 0.0}),
                         comp("DecalDestroyer", spriteRenderer=".")], tag="Decal")


def decal_manager():
    # The scene's decal painter with its sets; a scene clones this (or copies its fields).
    return obj("DecalManager", [comp("DecalManager", decals=DECAL_SETS, decal="$Decal")])


def sound_emitter():
    return obj("SoundEmitter", [comp("AudioSource", playOnAwake=False, spatialBlend=0.0, destroyWhenDone=True)])


# Decal sets by index: 0 blood and juice (white marks the painter colours), 1 free, 2 scorch, 3 acid.
DECAL_SETS = [
    {"name": "Blood", "sprites": ["splat1", "splat2", "splat3", "splat4"]},
    {"name": "Free", "sprites": ["free1", "free2", "free3"]},
    {"name": "Scorch", "sprites": ["scorch1", "scorch2", "scorch3"]},
    {"name": "Acid", "sprites": ["acid1", "acid2", "acid3"]},
    {"name": "Holes", "sprites": ["hole1", "hole2"]},
]


def build():
    items = [fire(), splash(), blood_puff(), bleeding(), gore(), part_break(), bone_break(), metal_spark(),
             wood_gib(), hit_smoke(), smoke(), default_hit(), shells(), *muzzle_flashes(), *break_bursts(),
             decal(), sound_emitter()]
    for it in items:
        write("effects", it["name"], it)
    write("world", "DecalManager", decal_manager())
    return [it["name"] for it in items] + ["DecalManager"]


if __name__ == "__main__":
    print(build())
