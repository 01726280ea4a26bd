"""Input devices and the activation wire: switch, push button, lever, range finder, timers.
Writes assets/templates/machines/*.json and the Machines tab of the catalogue (only that tab:
the rest of the catalogue is left as it is). Run from anywhere: python3 machines.py"""
import json
import os

from common import ASSETS, body, box, comp, obj, sprite, sprite_size, write, dumps

METAL = "8G_Metal"
GREEN = [0.36, 0.94, 0.42, 1]
ON_TOP = 5  # sorting order of lamps and indicators above their device


def kit(can_be_activated):
    """The components every item carries beside its body, collider and picture."""
    return [comp("Properties", canBeActivated=can_be_activated), comp("HitSoundController")]


def lamp(name="Lamp", position=(0, 0), color=None, active=False):
    return obj(name, [sprite("lamp", order=ON_TOP, color=color or GREEN)], position=position, active=active)


def switch():
    w, h = sprite_size("switch_off")
    return obj("Switch", [body(0.6), box((w, h), material=METAL), sprite("switch_off"), *kit(True),
                          comp("ButtonF", indicator="Indicator")],
               children=[obj("Indicator", [sprite("switch_on", order=1)], active=False)], tag="Mechanic")


def button():
    # The housing is the item; its origin is the top of its face. The cap is its own body, held at
    # most 0.0148 from a point 0.02 above that origin, so it rests 0.0348 away (not pressed) and is
    # pressed below 0.02. Two springs lift it (about 4 N, so a hand or a fallen crate presses it).
    hw, hh = sprite_size("button_housing")
    cw, ch = sprite_size("button_cap")
    face = hh - 0.02  # the picture's top 2 px are clear
    springs = [comp("SpringJoint2D", add=True, connectedBody=".:Rigidbody2D", anchor=[x, 0],
                    connectedAnchor=[x, 0.17], autoConfigureConnectedAnchor=False, autoConfigureDistance=False,
                    distance=0.05, frequency=2.5, dampingRatio=0.7) for x in (-0.12, 0.12)]
    cap = obj("Cap", [
        body(0.1),
        box((cw, ch), material=METAL),
        sprite("button_cap", order=-1),
        comp("DistanceJoint2D", connectedBody=".:Rigidbody2D", anchor=[0, 0], connectedAnchor=[0, 0.02],
             autoConfigureConnectedAnchor=False, autoConfigureDistance=False, distance=0.0148,
             maxDistanceOnly=True),
        *springs,
        comp("ButtonM", indicator="Lamp", rigbody="Cap:Rigidbody2D", joint="Cap:DistanceJoint2D"),
    ], position=(0, 0.0348))
    housing_body = obj("Body", [sprite("button_housing")], position=(0, 0.02 - hh / 2))
    return obj("Button", [body(1.0), box((hw, face), offset=(0, -face / 2), material=METAL),
                          *kit(False)],
               children=[housing_body, cap, lamp(position=(0.15, -0.06))], tag="Mechanic")


def lever():
    bw, bh = sprite_size("lever_base")
    hw, hh = sprite_size("lever_handle")
    pivot = (-0.005, -0.02)
    handle = obj("Handle", [body(0.2), box((0.04, hh - 0.05), offset=(0, (hh - 0.05) / 2 + 0.02), material=METAL),
                            sprite("lever_handle", order=-1)], position=pivot, rotation=30)
    return obj("Lever", [
        body(1.0), box((bw, bh - 0.03), offset=(0, -0.015), material=METAL), sprite("lever_base"), *kit(False),
        comp("HingeJoint2D", connectedBody="Handle:Rigidbody2D", anchor=list(pivot), useLimits=True,
             lowerAngle=-45, upperAngle=45),
        comp("Lever", indicator="Lamp", rigbody=".:Rigidbody2D", joint=".:HingeJoint2D"),
    ], children=[handle, lamp(position=(0.13, -0.03))], tag="Mechanic")


def rangefinder():
    w, h = sprite_size("rangefinder")
    laser = obj("Laser", [comp("LineRenderer", enabled=False, useWorldSpace=True, startWidth=0.012, endWidth=0.012,
                               startColor=[1, 0.15, 0.1, 0.85], endColor=[1, 0.15, 0.1, 0.85], sortingOrder=ON_TOP,
                               points=[[0, 0, 0], [0, 0, 0]])])
    return obj("RangeFinder", [
        body(0.8), box((w, h - 0.04), material=METAL), sprite("rangefinder"), *kit(True),
        comp("Ranger", input={"mode": 0, "maxDist": 1}, indicator="Lamp", lineRenderer="Laser:LineRenderer",
             rigbody=".:Rigidbody2D", laserTransform="LaserPoint"),
    ], children=[laser, obj("LaserPoint", position=(0.195, -0.005)),
                 lamp(position=(-0.12, 0.035), active=False, color=[1, 1, 1, 1])], tag="Mechanic")


def timer(name, delay, repeat):
    # The timer's clock toggles a switch inside it: wires start from that switch, and a tap on the
    # timer passes through to it as well.
    w, h = sprite_size("timer")
    inner = obj("Switch", [comp("ButtonF", indicator="Switch/Lamp")], children=[lamp(position=(0.15, 0.15))])
    return obj(name, [body(0.7), box((w, h - 0.04), offset=(0, -0.02), material=METAL), sprite("timer"),
                      *kit(True), comp("DelayActivate", obj="Switch", delay=delay, repeat=repeat)],
               children=[inner], tag="Mechanic")


def wire():
    plug = [sprite("wire_plug", order=21)]
    return obj("ActivationRope", [
        comp("LineRenderer", useWorldSpace=True, startWidth=0.02, endWidth=0.02, sortingOrder=20,
             points=[[0, 0, 0], [0, 0, 0]]),
        comp("ActivationRope", linerenderer=".:LineRenderer", Point1="Point1", Point3="Point3"),
    ], children=[obj("Point1", plug), obj("Point3", plug)])


TAB = {"name": "Machines", "icon": "tab_machines", "category": [
    {"name": "Inputs", "buttons": [
        {"name": "Switch", "template": "Switch", "icon": "switch_on"},
        {"name": "Button", "template": "Button", "icon": "button"},
        {"name": "Lever", "template": "Lever", "icon": "lever_base"},
        {"name": "Range finder", "template": "RangeFinder", "icon": "rangefinder"}]},
    {"name": "Timers", "buttons": [
        {"name": "Timer", "template": "Timer", "icon": "timer"},
        {"name": "Repeating timer", "template": "RepeatingTimer", "icon": "timer"}]},
]}


def put_tab():
    """Replaces the Machines tab by name, or adds it before Saves (the tabs before keep their places)."""
    path = os.path.join(ASSETS, "catalogue", "catalogue.json")
    cat = json.load(open(path))
    tabs = cat["tabs"]
    for i, t in enumerate(tabs):
        if t["name"] == TAB["name"]:
            # keep the categories that others added to this tab (motors) after ours
            extra = [c for c in t["category"] if c["name"] not in {x["name"] for x in TAB["category"]}]
            tabs[i] = {**TAB, "category": TAB["category"] + extra}
            break
    else:
        at = next((i for i, t in enumerate(tabs) if t["name"] == "Saves"), len(tabs))
        tabs.insert(at, TAB)
    with open(path, "w") as f:
        f.write(json.dumps(cat, indent=1) + "\n")


def build():
    items = [switch(), button(), lever(), rangefinder(), timer("Timer", 3, False), timer("RepeatingTimer", 1, True),
             wire()]
    for t in items:
        write("machines", t["name"], t)
    return [t["name"] for t in items]


if __name__ == "__main__":
    print(build())
    put_tab()
