"""Writes the medical items (bandage, splint, heart monitor, tea) and the garments (shirt, jacket,
trousers, armour, helmet) into assets/templates/{medical,clothes}, and their Medical and Clothes tabs
of the catalogue. Garment parts follow the human template's layout and body-part numbers
(partIndex: Head 0, UpperBody 1, MiddleBody 2, LowerBody 3, UpperLegL 4, LowerLegL 5, FootL 6,
UpperLegR 7, LowerLegR 8, FootR 9, UpperArmL 10, LowerArmL 11, UpperArmR 12, LowerArmR 13).
Run: python3 medical_clothes.py"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "templates"))
from common import ASSETS, body, box, comp, dumps, obj, sprite, sprite_size, write  # noqa: E402

PART = {"Head": 0, "UpperBody": 1, "MiddleBody": 2, "LowerBody": 3, "UpperLegL": 4, "LowerLegL": 5,
        "UpperLegR": 7, "LowerLegR": 8, "UpperArmL": 10, "LowerArmL": 11, "UpperArmR": 12, "LowerArmR": 13}
# Limb centres in the human's picture pixels (standing, hips at y = 85) and their drawing orders.
CENTRE = {"Head": (3.5, 156), "UpperBody": (0, 130), "MiddleBody": (0, 105), "LowerBody": (0, 87),
          "UpperLegL": (0, 63), "LowerLegL": (0, 27), "UpperLegR": (0, 63), "LowerLegR": (0, 27),
          "UpperArmL": (0, 130), "LowerArmL": (0, 100), "UpperArmR": (0, 130), "LowerArmR": (0, 100)}
ORDER = {"Head": 10, "UpperBody": 12, "MiddleBody": 11, "LowerBody": 13, "UpperLegL": 22, "LowerLegL": 21,
         "UpperLegR": 5, "LowerLegR": 4, "UpperArmL": 24, "LowerArmL": 23, "UpperArmR": 2, "LowerArmR": 1}
CLOTH = "Cloth"
WEAR = ["wear"]


def item_kit(pic, coll, mass, takeable=True, extra=()):
    return [body(mass), coll, sprite(pic), comp("Properties", canBeTaken=takeable), comp("HitSoundController"),
            *extra]


def bandage():
    w, h = sprite_size("bandage")
    return obj("Bandage", item_kit("bandage", box((w, h), material="1A_Cloth"), 0.2, extra=[
        comp("Bandage", bandageTiles="bandage_tile", wearSounds=WEAR, sortingPos=1.0)]))


def splint():
    w, h = sprite_size("splint")
    return obj("Splint", item_kit("splint", box((w, h), material="DE_Wood"), 0.4, extra=[
        comp("Splint", wearSounds=WEAR, sortingPos=1.0)]))


def heart_monitor():
    # The screen is the sensing box: a human's chest laid in front of it is watched.
    # The screen is a trigger, so a human laid over it is not pushed away; the foot is solid.
    monitor = box((0.3017821, 0.3226644), offset=(0.03868032, 0.0), material="8G_Metal", trigger=True, shrink=False)
    foot = box((0.56, 0.05), offset=(0.0, -0.22), material="8G_Metal")
    foot["add"] = True
    comps = [body(3.0), monitor, foot, sprite("heart_monitor", order=8), comp("Properties", canBeTaken=False),
             comp("HitSoundController"),
             comp("AudioSource", clip="beep", volume=0.5, playOnAwake=False, spatialBlend=0.5, minDistance=10.0),
             comp("HeartMonitor", heartSprite="Heart:SpriteRenderer", lineRenderer="Pulse:LineRenderer",
                  audioSource=".:AudioSource", deadAudioSource="Flatline:AudioSource", monitor=".:BoxCollider2D",
                  heart="Heart")]
    kids = [
        obj("Heart", [sprite("heart", order=40)]),
        obj("Pulse", [comp("LineRenderer", startWidth=0.012, endWidth=0.012, startColor=[0.3, 1.0, 0.45, 1.0],
                           endColor=[0.3, 1.0, 0.45, 1.0], sortingOrder=9, useWorldSpace=True)]),
        obj("Flatline", [comp("AudioSource", clip="flatline", volume=0.5, playOnAwake=False, loop=True,
                              spatialBlend=0.5, minDistance=10.0)]),
    ]
    return obj("HeartMonitor", comps, kids)


def tea():
    return {"name": "Tea", "template": "TeaCup",
            "components": [{"type": "Tea", "teaColor": [0.55, 0.32, 0.12, 1.0]}]}


# ---- garments ----

def part(garment, limb, pic, size, mass, mass_add, offset=(0.0, 0.0), material=CLOTH, hinge_to=None):
    cx, cy = CENTRE[limb]
    comps = [body(mass), box(size, offset=offset if offset != (0.0, 0.0) else None, material=material),
             sprite(pic, order=ORDER[limb]), comp("Properties"),
             comp("Wear", wearIndex=PART[limb], posApplier=[0.0, 0.0, 0.0], PartBreak="$PartBreak",
                  wearSounds=WEAR, massAddition=mass_add, sortingPos=1.0)]
    if hinge_to:
        # hung from the neighbouring part at the joint, loosely
        pcx, pcy = CENTRE[hinge_to[0]]
        jx, jy = hinge_to[1]
        comps.append(comp("HingeJoint2D", connectedBody="../" + hinge_to[0], anchor=[(jx - cx) / 100, (jy - cy) / 100],
                          connectedAnchor=[(jx - pcx) / 100, (jy - pcy) / 100], autoConfigureConnectedAnchor=False,
                          enableCollision=False, useLimits=True, lowerAngle=-40.0, upperAngle=40.0))
    return obj(limb, comps, position=(cx / 100, (cy - 110) / 100, 0))


def garment(name, parts):
    return obj(name, [comp("WearRoot"), comp("SaveData"), comp("RagdollCollisions"), comp("RemoveWithNoChildren")],
               parts)


def shirt():
    return garment("Shirt", [
        part("Shirt", "UpperBody", "shirt_upperbody", (0.26, 0.34), 0.3, 0.15),
        part("Shirt", "UpperArmL", "shirt_upperarml", (0.10, 0.18), 0.08, 0.04, offset=(0.0, 0.07),
             hinge_to=("UpperBody", (0, 140))),
        part("Shirt", "UpperArmR", "shirt_upperarmr", (0.10, 0.18), 0.08, 0.04, offset=(0.0, 0.07),
             hinge_to=("UpperBody", (0, 140))),
    ])


def jacket():
    return garment("Jacket", [
        part("Jacket", "UpperBody", "jacket_upperbody", (0.26, 0.34), 0.5, 0.3),
        part("Jacket", "MiddleBody", "jacket_middlebody", (0.24, 0.19), 0.3, 0.2, hinge_to=("UpperBody", (0, 113))),
        part("Jacket", "UpperArmL", "jacket_upperarml", (0.10, 0.31), 0.15, 0.08, hinge_to=("UpperBody", (0, 140))),
        part("Jacket", "UpperArmR", "jacket_upperarmr", (0.10, 0.31), 0.15, 0.08, hinge_to=("UpperBody", (0, 140))),
        part("Jacket", "LowerArmL", "jacket_lowerarml", (0.09, 0.26), 0.12, 0.06, offset=(0.0, 0.045),
             hinge_to=("UpperArmL", (0, 117))),
        part("Jacket", "LowerArmR", "jacket_lowerarmr", (0.09, 0.26), 0.12, 0.06, offset=(0.0, 0.045),
             hinge_to=("UpperArmR", (0, 117))),
    ])


def trousers():
    return garment("Trousers", [
        part("Trousers", "LowerBody", "trousers_lowerbody", (0.24, 0.20), 0.3, 0.15),
        part("Trousers", "UpperLegL", "trousers_upperlegl", (0.12, 0.41), 0.25, 0.12, hinge_to=("LowerBody", (0, 79))),
        part("Trousers", "UpperLegR", "trousers_upperlegr", (0.12, 0.41), 0.25, 0.12, hinge_to=("LowerBody", (0, 79))),
        part("Trousers", "LowerLegL", "trousers_lowerlegl", (0.11, 0.38), 0.2, 0.1, offset=(0.0, 0.015),
             hinge_to=("UpperLegL", (0, 45))),
        part("Trousers", "LowerLegR", "trousers_lowerlegr", (0.11, 0.38), 0.2, 0.1, offset=(0.0, 0.015),
             hinge_to=("UpperLegR", (0, 45))),
    ])


def armour():
    # Kevlar plates: bullets lose far more crossing them than crossing cloth.
    return garment("Armour", [
        part("Armour", "UpperBody", "vest_upperbody", (0.28, 0.36), 1.5, 1.5, material="7A_Kevlar"),
        part("Armour", "MiddleBody", "vest_middlebody", (0.26, 0.20), 1.0, 1.0, material="7A_Kevlar",
             hinge_to=("UpperBody", (0, 113))),
    ])


def helmet():
    g = garment("ArmyHelmet", [part("ArmyHelmet", "Head", "helmet", (0.26, 0.14), 0.6, 0.6, material="8G_Metal")])
    # worn over the crown, not the face
    g["children"][0]["components"][4]["posApplier"] = [-0.005, 0.09, 0.0]
    return g


MEDICAL = [("Bandage", "Bandage", "bandage"), ("Splint", "Splint", "splint"),
           ("Heart monitor", "HeartMonitor", "heart_monitor"), ("Tea", "Tea", "teacup")]
CLOTHES = [("Shirt", "Shirt", "shirt_upperbody"), ("Jacket", "Jacket", "jacket_upperbody"),
           ("Trousers", "Trousers", "trousers_upperlegl"), ("Armour", "Armour", "vest_upperbody"),
           ("Helmet", "ArmyHelmet", "helmet")]


def merge_tab(cat, tab):
    tabs = cat.setdefault("tabs", [])
    for i, t in enumerate(tabs):
        if t.get("name") == tab["name"]:
            # keep buttons other generators added to this tab's categories
            tabs[i] = tab
            return
    at = next((i for i, t in enumerate(tabs) if t.get("name") in ("Misc", "Saves")), len(tabs))
    tabs.insert(at, tab)


def catalogue(extra_medical=()):
    path = os.path.join(ASSETS, "catalogue", "catalogue.json")
    with open(path) as f:
        cat = json.load(f)
    med = [{"name": n, "template": t, "icon": i} for n, t, i in MEDICAL + list(extra_medical)]
    merge_tab(cat, {"name": "Medical", "icon": "tab_medical", "category": [{"name": "Medical", "buttons": med}]})
    merge_tab(cat, {"name": "Clothes", "icon": "tab_clothes", "category": [
        {"name": "Clothes", "buttons": [{"name": n, "template": t, "icon": i} for n, t, i in CLOTHES]}]})
    with open(path, "w") as f:
        f.write(dumps(cat) + "\n")


# name, template, the limb operation injected, fluid colour
SYRINGE_KINDS = [
    ("Healing syringe", "SyringeHeal", "HealPx", [0.35, 0.9, 0.35, 1.0]),
    ("Adrenaline", "SyringeRegen", "Regen", [0.95, 0.25, 0.25, 1.0]),
    ("Virus", "SyringeVirus", "InfectPx", [0.55, 0.2, 0.8, 1.0]),
    ("Immortality", "SyringeImmortal", "MakeImmortal", [1.0, 0.85, 0.2, 1.0]),
    ("Fire-proof", "SyringeFireproof", "MakeFireProof", [1.0, 0.55, 0.15, 1.0]),
    ("Breathing", "SyringeBreathing", "UnderWaterBreath", [0.3, 0.8, 1.0, 1.0]),
    ("Coagulant", "SyringeCoagulant", "StopBleeding", [0.75, 0.1, 0.15, 1.0]),
    ("Bone mender", "SyringeBone", "HealBone", [0.95, 0.95, 0.85, 1.0]),
    ("Acid", "SyringeAcid", "Acid", [0.6, 1.0, 0.1, 1.0]),
]


def syringe(name, effect, color):
    comps = [comp("Rigidbody2D", bodyType="Dynamic", mass=0.15, collisionDetection="Continuous"),
             box((0.32, 0.08), offset=(-0.04, 0.0), material="5F_Glass"),
             sprite("syringe", order=2), comp("Properties", canBeTaken=True, grabTransform="Grab"),
             comp("HitSoundController"),
             comp("Syringe", hitPos="Point", blades=["Edge:BoxCollider2D"], source=".:AudioSource", damage=0.0,
                  rotation=-90.0, effectName=effect, fluidRenderer="Fluid:SpriteRenderer"),
             comp("AudioSource", clip="stab2", volume=0.7, spatialBlend=0.5, minDistance=10.0)]
    kids = [obj("Edge", [box((0.08, 0.02), material="8G_Metal", shrink=False)], position=(0.155, 0.005, 0)),
            obj("Point", [box((0.06, 0.05), material="8G_Metal", trigger=True, shrink=False)], position=(0.17, 0.005, 0)),
            obj("Grab", position=(-0.12, 0.0, 0)),
            obj("Fluid", [sprite("syringe_fluid", order=1, color=color)], position=(-0.01, 0.005, 0))]
    return obj(name, comps, kids, tag="MelleeWeapon")


SYRINGES = [(label, tmpl, "syringe") for label, tmpl, _, _ in SYRINGE_KINDS]


def main():
    write("medical", "Bandage", bandage())
    write("medical", "Splint", splint())
    write("medical", "HeartMonitor", heart_monitor())
    write("medical", "Tea", tea())
    for _, tmpl, effect, color in SYRINGE_KINDS:
        write("medical", tmpl, syringe(tmpl, effect, color))
    for g in (shirt(), jacket(), trousers(), armour(), helmet()):
        write("clothes", g["name"], g)
    catalogue(SYRINGES)
    print("written")


if __name__ == "__main__":
    main()
