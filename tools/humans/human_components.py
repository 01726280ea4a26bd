"""Adds the humans' behaviour components to the human templates written by the content generator
(assets/templates/humans/Human.json and Human2.json): limb controllers, damage pictures, the head's
vitals and balance, the feet's ground sensors, the mouth's water sensor, and the root's animator,
animation state, sounds and size. Idempotent: components already present are replaced.
Also writes the variants (diver, immortal, fire-proof, blue blood), which start from a human
template and change a few fields. Run after the content generator: python3 human_components.py [ASSETS_DIR]"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "templates"))
from common import dumps  # noqa: E402  (the template generator's layout)

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")


B = "Head/UpperBody"
PATHS = {
    "Head": "Head",
    "UpperBody": B,
    "MiddleBody": B + "/MiddleBody",
    "LowerBody": B + "/MiddleBody/LowerBody",
    "UpperLegL": B + "/MiddleBody/LowerBody/UpperLegL",
    "LowerLegL": B + "/MiddleBody/LowerBody/UpperLegL/LowerLegL",
    "FootL": B + "/MiddleBody/LowerBody/UpperLegL/LowerLegL/FootL",
    "UpperLegR": B + "/MiddleBody/LowerBody/UpperLegR",
    "LowerLegR": B + "/MiddleBody/LowerBody/UpperLegR/LowerLegR",
    "FootR": B + "/MiddleBody/LowerBody/UpperLegR/LowerLegR/FootR",
    "UpperArmL": B + "/UpperArmL",
    "LowerArmL": B + "/UpperArmL/LowerArmL",
    "UpperArmR": B + "/UpperArmR",
    "LowerArmR": B + "/UpperArmR/LowerArmR",
}
ORDER = list(PATHS)  # partIndex: the depth-first order of the tree
# Pose stiffness: the trunk and legs carry the body, the arms follow more softly.
FORCE = {"Head": 8, "UpperBody": 8, "MiddleBody": 10, "LowerBody": 10, "UpperLegL": 10, "LowerLegL": 10,
         "FootL": 4, "UpperLegR": 10, "LowerLegR": 10, "FootR": 4, "UpperArmL": 2, "LowerArmL": 2,
         "UpperArmR": 2, "LowerArmR": 2}
# Masses (kg): a light body, which the head's pull carries most of the way (the balance rules push
# the head up with at most 154 N), so the legs only have to stand under it.
MASS = {"Head": 1.5, "UpperBody": 4.0, "MiddleBody": 2.7, "LowerBody": 3.0, "UpperLegL": 2.1, "LowerLegL": 1.4,
        "FootL": 0.8, "UpperLegR": 2.1, "LowerLegR": 1.4, "FootR": 0.8, "UpperArmL": 0.75, "LowerArmL": 0.6,
        "UpperArmR": 0.75, "LowerArmR": 0.6}
REMEMBER = {"UpperArmL", "LowerArmL", "UpperArmR", "LowerArmR"}
HANDS = {"LowerArmL", "LowerArmR"}
MAIN = "UpperBody"
OWN = ("Properties", "HumanController", "Pixel", "Effects", "PopcornHuman", "Head", "IsOnGround", "Animator",
       "AnimationController", "HumanAudio", "HumanRandomizer")
BLOOD = [0.55, 0.03, 0.05, 1.0]


def sprites():
    with open(os.path.join(ASSETS, "pictures", "sprites.json")) as f:
        return json.load(f)


def strip(obj):
    obj["components"] = [c for c in obj.get("components", []) if c.get("type") not in OWN]
    if "children" in obj:
        obj["children"] = [c for c in obj["children"] if c.get("name") not in ("Mouth", "BiteArea", "Palm")]


def limb_components(name, obj, skin, pics):
    hinge = next((c for c in obj["components"] if c["type"] == "HingeJoint2D"), None)
    for c in obj["components"]:
        if c["type"] == "Rigidbody2D":
            c["mass"] = MASS[name]
    comps = [{"type": "Properties"}]
    hc = {
        "type": "HumanController",
        "partIndex": ORDER.index(name),
        "restRotation": 0.0,
        "force": float(FORCE[name]),
        "animator": ".:Animator",
        "grounded": PATHS["FootL"] + ":IsOnGround",
        "grounded2": PATHS["FootR"] + ":IsOnGround",
        "mainObj": PATHS[MAIN],
        "head": "Head",
        "headScript": "Head:Head",
        "BloodPuff": "$BloodPuff",
        "Flesh": "$Gore",
        "PartBreak": "$PartBreak",
        "BoneBreak": "$BoneBreak",
        "BiteEffect": "$Bleeding",
        "FreezedBiteEffect": "$BloodPuff",
        "rememberPos": name in REMEMBER,
        "isHead": name == "Head",
        "hand": name in HANDS,
        "bloodEffect": "$Bleeding",
        "fxAudio": ".:HumanAudio",
        "animController": ".:AnimationController",
        "painScaler": 35,
    }
    if hinge:
        hc["hinge"] = "./:HingeJoint2D"
        hc["distJoint"] = "./:DistanceJoint2D"
        hc["boneLimits"] = [hinge["lowerAngle"], hinge["upperAngle"]]
    if name in HANDS:
        hc["grabTransform"] = PATHS[name] + "/Palm"
    comps.append(hc)
    pic = f"{skin}_{name.lower()}"
    px = {"type": "Pixel", "firstSprite": pic, "secondSprite": pic + "_flesh", "thirdSprite": pic + "_bone",
          "pixelsPerUnit": 100, "canBlink": True}
    if name == "Head":
        info = pics[pic]
        px["foolSprite"] = pic + "_fool"
        px["targetPixel"] = info["eye"]
        px["eyeSize"] = info.get("eye_size", [2, 2])
        px["targetColor"] = [round(v / 255.0, 4) for v in info["eyelid"]]
    comps.append(px)
    comps.append({"type": "Effects", "smokeEffect": "$Smoke"})
    # A burning limb with blood left pops holes and popcorn now and then.
    comps.append({"type": "PopcornHuman", "cornEffect": "$CornPopPuff2"})
    if name == "Head":
        comps.append({"type": "Head", "humanController": "Head:HumanController", "mouth": "Head/Mouth:Splash",
                      "color": BLOOD, "originalColor": BLOOD, "canBreathUnderWater": False,
                      "lowerBody": PATHS["LowerBody"]})
    if name in ("FootL", "FootR"):
        comps.append({"type": "IsOnGround", "controller": "./:HumanController"})
    return comps


def mouth():
    # A small water sensor at the lips: the human drowns while it is under water.
    return {"name": "Mouth", "layer": 7, "position": [0.055, -0.06, 0],
            "components": [{"type": "CircleCollider2D", "radius": 0.02, "isTrigger": True},
                           {"type": "Splash", "effect": False}]}


def bite_area():
    # In front of the lips and a little outside the head: an infected human bites what it touches.
    return {"name": "BiteArea", "layer": 7, "position": [0.085, -0.055, 0],
            "components": [{"type": "CircleCollider2D", "radius": 0.045, "isTrigger": True},
                           {"type": "AudioSource", "clip": "bite1", "volume": 0.6, "playOnAwake": False,
                            "spatialBlend": 0.5, "minDistance": 10.0},
                           {"type": "Bite", "source": "Head/BiteArea:AudioSource"}]}


def palm():
    # The palm at the lower end of the forearm, where a held object's grip point is placed.
    return {"name": "Palm", "position": [0.0, -0.14, 0], "components": []}


def patch(path, skin, pics):
    with open(path) as f:
        root = json.load(f)
    strip(root)

    def walk(obj):
        strip(obj)
        name = obj["name"]
        if name in PATHS:
            obj["components"].extend(limb_components(name, obj, skin, pics))
            if name == "Head":
                obj.setdefault("children", []).insert(0, mouth())
                obj["children"].insert(1, bite_area())
            if name in HANDS:
                obj.setdefault("children", []).append(palm())
        for ch in obj.get("children", []):
            walk(ch)

    for ch in root["children"]:
        walk(ch)
    root["components"].extend([
        {"type": "Animator", "controller": "Human"},
        {"type": "AnimationController", "animator": ".:Animator",
         "foot1": PATHS["FootL"] + ":Rigidbody2D", "foot2": PATHS["FootR"] + ":Rigidbody2D",
         "grounded": PATHS["FootL"] + ":IsOnGround", "grounded2": PATHS["FootR"] + ":IsOnGround",
         "head": "Head", "lowerBody": PATHS["LowerBody"], "animationName": "", "animationDebug": False},
        {"type": "HumanAudio", "breakSounds": ["bone_break1", "bone_break2", "bone_break3"],
         "splatSounds": ["flesh_splat1", "flesh_splat2", "flesh_splat3"]},
        {"type": "HumanRandomizer"},
    ])
    with open(path, "w") as f:
        f.write(dumps(root) + "\n")


# ---- variants: templates that start from a human and change a few fields ----
def nested(limbs_fields):
    """Child entries that reach each named limb through the tree and set its components' fields."""
    tree = {}
    for limb, comps in limbs_fields.items():
        node = tree
        for part in PATHS[limb].split("/"):
            node = node.setdefault(part, {})
        node["__comps"] = comps

    def build(node):
        out = []
        for name, sub in node.items():
            if name == "__comps":
                continue
            entry = {"name": name}
            if "__comps" in sub:
                entry["components"] = sub["__comps"]
            kids = build(sub)
            if kids:
                entry["children"] = kids
            out.append(entry)
        return out
    return build(tree)


def variant(name, base, limbs_fields, extra=None):
    v = {"name": name, "template": base}
    if extra:
        v.update(extra)
    v["children"] = nested(limbs_fields)
    with open(os.path.join(ASSETS, "templates", "humans", name + ".json"), "w") as f:
        f.write(dumps(v) + "\n")


def variants():
    everyone = list(PATHS)
    variant("HumanDiver", "Human", {"Head": [{"type": "Head", "canBreathUnderWater": True}]})
    variant("HumanImmortal", "Human", {l: [{"type": "HumanController", "isImmortal": True}] for l in everyone})
    variant("HumanFireproof", "Human", {l: [{"type": "Properties", "canBurn": False}] for l in everyone})
    variant("Human2Diver", "Human2", {"Head": [{"type": "Head", "canBreathUnderWater": True}]})
    # Not quite human: blue-green blood on every effect, decal and burst.
    alien = [0.05, 0.45, 0.55, 1.0]
    variant("HumanBlueBlood", "Human2", {"Head": [{"type": "Head", "color": alien, "originalColor": alien}]})
    # Infected on every limb, purple blood: it bites, and the bitten turn.
    purple = [0.1764, 0.0, 0.349, 1.0]
    fields = {l: [{"type": "HumanController", "infected": True}] for l in everyone}
    fields["Head"].append({"type": "Head", "color": purple, "originalColor": purple})
    variant("HumanZombie", "Human2", fields)


def main():
    pics = sprites()
    for name, skin in (("Human", "human"), ("Human2", "human2")):
        patch(os.path.join(ASSETS, "templates", "humans", name + ".json"), skin, pics)
    variants()
    print("patched")


if __name__ == "__main__":
    main()
