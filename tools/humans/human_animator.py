"""Writes assets/anim/Human.json: the human's animator (parameters, pose clips, states and
transitions). Clip values are limb target angles (HumanController.restRotation) in degrees
relative to the upper body; positive swings a limb forward for a human facing +x."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "templates"))
from common import dumps  # noqa: E402  (the template generator's layout)

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                         "assets", "anim", "Human.json")
B = "Head/UpperBody"
P = {
    "Head": "Head", "MiddleBody": B + "/MiddleBody", "LowerBody": B + "/MiddleBody/LowerBody",
    "UpperLegL": B + "/MiddleBody/LowerBody/UpperLegL", "LowerLegL": B + "/MiddleBody/LowerBody/UpperLegL/LowerLegL",
    "FootL": B + "/MiddleBody/LowerBody/UpperLegL/LowerLegL/FootL",
    "UpperLegR": B + "/MiddleBody/LowerBody/UpperLegR", "LowerLegR": B + "/MiddleBody/LowerBody/UpperLegR/LowerLegR",
    "FootR": B + "/MiddleBody/LowerBody/UpperLegR/LowerLegR/FootR",
    "UpperArmL": B + "/UpperArmL", "LowerArmL": B + "/UpperArmL/LowerArmL",
    "UpperArmR": B + "/UpperArmR", "LowerArmR": B + "/UpperArmR/LowerArmR",
}
F = "HumanController.restRotation"


def curve(limb, keys):
    return {"path": P[limb], "field": F, "keys": [[round(t, 3), round(v, 2)] for t, v in keys]}


def const(values):
    return [curve(l, [[0, v]]) for l, v in values.items()]


def interp(keys, t):
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t0 <= t <= t1:
            return v0 + (v1 - v0) * ((t - t0) / (t1 - t0) if t1 > t0 else 0)
    return keys[-1][1]


def shift(keys, by, length):
    """The same loop started half a cycle later (the other leg)."""
    ts = sorted({round((t + by) % length, 4) for t, _ in keys} | {0.0, length})
    return [[t, interp(keys, (t - by) % length)] for t in ts]


# Targets stay inside the bones' ranges (a limb pushed 15 degrees past one breaks), except the
# knees, which lock just past straight (the limit is 2 degrees), elbows a little bent.
# Knees lock just past straight (the limit is 2 degrees), elbows a little bent.
STAND = {"Head": 0, "MiddleBody": 0, "LowerBody": 0, "UpperLegL": 1, "LowerLegL": 4, "FootL": 0,
         "UpperLegR": -1, "LowerLegR": 2, "FootR": 0, "UpperArmL": 6, "LowerArmL": 22, "UpperArmR": -4,
         "LowerArmR": 14}
# Seated (on a chair, a box, a car seat): thighs level, shins down. It goes down through a crouch
# while still balanced, so the seat takes the weight before the balance lets go.
SIT = {"Head": 0, "MiddleBody": -5, "LowerBody": -10, "UpperLegL": 84, "LowerLegL": -4, "FootL": 0,
       "UpperLegR": 80, "LowerLegR": -8, "FootR": 0, "UpperArmL": 30, "LowerArmL": 74, "UpperArmR": 24,
       "LowerArmR": 68}
CROUCH = {"Head": 0, "MiddleBody": -10, "LowerBody": -20, "UpperLegL": 72, "LowerLegL": -40, "FootL": -20,
          "UpperLegR": 68, "LowerLegR": -44, "FootR": -20, "UpperArmL": 80, "LowerArmL": 90, "UpperArmR": 74,
          "LowerArmR": 84}


def sit_down():
    return [curve(l, [[0, STAND[l]], [0.8, CROUCH[l]]]) for l in SIT]


def sit():
    return [curve(l, [[0, CROUCH[l]], [1.0, SIT[l]]]) for l in SIT]


L = 1.0
UL = [[0, 24], [0.25, 4], [0.5, -18], [0.75, 4], [1, 24]]
LL = [[0, 24], [0.25, 4], [0.5, -32], [0.75, -50], [1, 24]]
FT = [[0, 8], [0.25, 0], [0.5, -8], [0.75, -28], [1, 8]]
UA = [[0, -16], [0.5, 20], [1, -16]]
LA = [[0, 4], [0.5, 40], [1, 4]]


def walk(reverse=False):
    def k(keys, by=0.0):
        ks = shift(keys, by, L) if by else keys
        if reverse:
            ks = sorted([[round(L - t, 3), v] for t, v in ks])
        return ks
    return [curve("Head", [[0, 0]]), curve("MiddleBody", [[0, 0]]), curve("LowerBody", [[0, 0]]),
            curve("UpperLegL", k(UL)), curve("LowerLegL", k(LL)), curve("FootL", k(FT)),
            curve("UpperLegR", k(UL, 0.5)), curve("LowerLegR", k(LL, 0.5)), curve("FootR", k(FT, 0.5)),
            curve("UpperArmL", k(UA, 0.5)), curve("LowerArmL", k(LA, 0.5)),
            curve("UpperArmR", k(UA)), curve("LowerArmR", k(LA))]


def flail(period, lo, hi):
    h = period / 2
    return [curve("UpperArmL", [[0, lo], [h, hi], [period, lo]]),
            curve("LowerArmL", [[0, lo + 20], [h, hi + 30], [period, lo + 20]]),
            curve("UpperArmR", [[0, hi], [h, lo], [period, hi]]),
            curve("LowerArmR", [[0, hi + 30], [h, lo + 20], [period, hi + 30]]),
            curve("UpperLegL", [[0, 20], [h, -10], [period, 20]]),
            curve("LowerLegL", [[0, -10], [h, -40], [period, -10]]),
            curve("UpperLegR", [[0, -10], [h, 20], [period, -10]]),
            curve("LowerLegR", [[0, -40], [h, -10], [period, -40]]),
            curve("Head", [[0, 0]]), curve("MiddleBody", [[0, 0]]), curve("LowerBody", [[0, 0]]),
            curve("FootL", [[0, 0]]), curve("FootR", [[0, 0]])]


def into(to, param, duration, froms=("*",), mode="if"):
    return [{"from": f, "to": to, "conditions": [{"param": param, "mode": mode}], "duration": duration} for f in froms]


ctrl = {
    "parameters": {"Velocity": "float", "Angle": "float", "Walk": "bool", "WalkBackward": "bool",
                   "IsOnFire": "bool", "IsDrowning": "bool", "Sit": "trigger", "WalkPermanently": "trigger",
                   "StopAnimation": "trigger"},
    "clips": {
        "Stand": {"length": 1, "loop": True, "curves": const(STAND)},
        "Walk": {"length": L, "loop": True, "curves": walk(True)},
        "WalkBackward": {"length": L, "loop": True, "curves": walk()},
        # Still balanced while going down (only the "Sit" clip lets the balance go).
        "SitDown": {"length": 0.9, "loop": False, "curves": sit_down()},
        "Sit": {"length": 1.0, "loop": False, "curves": sit()},
        "Burning": {"length": 0.6, "loop": True, "curves": flail(0.6, 10, 130)},
        "Drowning": {"length": 1.0, "loop": True, "curves": flail(1.0, 100, 160)},
    },
    "defaultState": "Stand",
    "states": [{"name": "Stand"}, {"name": "Walk"}, {"name": "WalkBackward"}, {"name": "SitDown"}, {"name": "Sit"},
               {"name": "WalkPermanently", "clip": "Walk"}, {"name": "Burning"}, {"name": "Drowning"}],
    "transitions": (
        into("SitDown", "Sit", 0.2)
        + [{"from": "SitDown", "to": "Sit", "conditions": [], "exitTime": 1, "duration": 0}] + into("WalkPermanently", "WalkPermanently", 0.2) + into("Stand", "StopAnimation", 0.3)
        + into("Burning", "IsOnFire", 0.1, ("Stand", "Walk", "WalkBackward"))
        + into("Stand", "IsOnFire", 0.3, ("Burning",), "ifNot")
        + into("Drowning", "IsDrowning", 0.2, ("Stand", "Walk", "WalkBackward"))
        + into("Stand", "IsDrowning", 0.3, ("Drowning",), "ifNot")
        + into("Walk", "Walk", 0.2, ("Stand",)) + into("Stand", "Walk", 0.25, ("Walk",), "ifNot")
        + into("WalkBackward", "WalkBackward", 0.2, ("Stand",))
        + into("Stand", "WalkBackward", 0.25, ("WalkBackward",), "ifNot")),
}
with open(OUT, "w") as f:
    f.write(dumps(ctrl) + "\n")
print("wrote", OUT)
