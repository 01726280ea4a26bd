"""Motors, code inputs and vehicles: piston, propeller, thruster, motor wheel, gyroscope, gyro lock,
fan, keypad, Morse key; car, truck, plane, rocket sled. Writes assets/templates/machines/*.json,
adds the Motors and Code inputs categories to the Machines tab and writes the Vehicles tab of the
catalogue (other tabs and categories are left as they are). Run from anywhere: python3 motors.py"""
import json
import os

from common import ASSETS, body, box, circle, comp, obj, polygon, sprite, sprite_size, write, dumps
from machines import kit, lamp, METAL, ON_TOP

TYRE = "AA_Tyre"
WOOD = "DE_Wood"


def px(name, x, y):
    """A pixel of a picture (x right, y down from the top) in the picture's local units."""
    s_w, s_h = sprite_size(name)
    return (round(x / 100 - s_w / 2, 4), round(s_h / 2 - y / 100, 4))


def sound(clip, loop=False, volume=0.8, name=None):
    return comp("AudioSource", clip=clip, loop=loop, volume=volume, spatialBlend=0.5, minDistance=10.0)


def sparks(name, angle):
    return obj(name, [comp("ParticleSystem", sortingLayer="Effects", duration=1.0, looping=True, playOnAwake=False,
                           rateOverTime=60.0, simulationSpace=1, startLifetime=[0.1, 0.3], startSpeed=[2.0, 4.5],
                           startSize=[0.035, 0.035], gravityModifier=0.5, shape=2, shapeAngle=35.0,
                           shapeRadius=0.01, startColor=[1.0, 0.85, 0.4, 1], colorOverLifetime=True,
                           lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[1, 0.4, 0.1, 0], endSizeScale=0.4,
                           sprite="spark", additive=True)], rotation=angle)


def flame(name, position):
    # The cone emits along its up axis; turned round it blows out of the nozzle.
    return obj(name, [comp("ParticleSystem", sortingLayer="Effects", duration=1.0, looping=True, playOnAwake=False,
                           rateOverTime=90.0, maxParticles=300, simulationSpace=1, startLifetime=[0.15, 0.3],
                           startSpeed=[2.5, 4.0], startSize=[0.16, 0.16], startSizeScale=[0.6, 1.1],
                           startRotation=[0, 360], shape=2, shapeAngle=8.0, shapeRadius=0.05,
                           colorOverLifetime=True, lifeColorStart=[1, 0.95, 0.7, 1], lifeColorEnd=[1, 0.3, 0.05, 0],
                           endSizeScale=1.8, sprite="fire", additive=True)], position=position, rotation=180)


# ------------------------------------------------------------------ devices

def piston():
    # The rod slides straight out of the housing's collar: a slider keeps it upright and the
    # distance joint from the collar's top to the rod's foot sets the stroke (0.02 to 0.26).
    bw, bh = sprite_size("piston_base")
    rw, rh = sprite_size("piston_rod")
    top = bh / 2
    hw, hh = sprite_size("piston_head")
    head = obj("Head", [sprite("piston_head")], position=(0, rh / 2 + hh / 2 - 0.01))
    rod = obj("Rod", [body(2.0), box((rw, rh), material=METAL), sprite("piston_rod", order=-1),
                      box((hw, hh), offset=(0, rh / 2 + hh / 2 - 0.01), material=METAL),
                      comp("SliderJoint2D", connectedBody=".:Rigidbody2D", angle=90, anchor=[0, -rh / 2], useLimits=True,
                           lowerTranslation=-0.005, upperTranslation=0.245,
                           autoConfigureConnectedAnchor=False, connectedAnchor=[0, top + 0.02])],
              position=(0, top + 0.02 + rh / 2), children=[head])
    return obj("Piston", [
        body(5.0), box((bw, bh - 0.06), offset=(0, -0.03), material=METAL), sprite("piston_base"), *kit(True),
        comp("DistanceJoint2D", connectedBody="Rod:Rigidbody2D", anchor=[0, top], connectedAnchor=[0, -rh / 2],
             autoConfigureConnectedAnchor=False, autoConfigureDistance=False, distance=0.02),
        sound("piston_loop", loop=True, volume=0.6),
        comp("Piston", input={"speed": 1}, maxDist=0.26, startDist=0.02, distJoint=".:DistanceJoint2D",
             rigbody=".:Rigidbody2D", partRigbody="Rod:Rigidbody2D", audioSource=".:AudioSource"),
    ], children=[rod], tag="Mechanic")


def propeller_parts(hub, radius, wind_len, name_prefix=""):
    """The blades turning at `hub` (thrust along +x), the two blade triggers, the wind behind them,
    the sparks and the cutting sounds. Returns (children, field references)."""
    hx, hy = hub
    bw, bh = sprite_size("propeller_blade")
    scale = radius * 2 / bw
    blades = obj("Blades", children=[
        obj("Blade1", [sprite("propeller_blade", order=2)], rotation=90, scale=(scale, 1, 1)),
        obj("Blade2", [sprite("propeller_blade", order=2)], rotation=90, scale=(scale, 1, 1)),
    ], position=hub)
    up = obj("UpBlade", [box((0.08, radius), material=None, trigger=True, shrink=False)],
             position=(hx, hy + radius / 2))
    down = obj("DownBlade", [box((0.08, radius), material=None, trigger=True, shrink=False)],
               position=(hx, hy - radius / 2))
    winds = [obj(n, [box((wind_len, radius), trigger=True, shrink=False),
                     comp("AreaEffector2D", forceAngle=180, forceMagnitude=0, drag=0.5)],
                 position=(hx - 0.06 - wind_len / 2, hy + sgn * radius / 2)) for n, sgn in (("UpWind", 1), ("DownWind", -1))]
    cut = obj("CutSound", [sound("propeller_cut", loop=True, volume=0.7)])
    cut_short = obj("CutShortSound", [sound("propeller_cut", volume=0.9)])
    refs = dict(bladeContainer="Blades", upBlade="UpBlade:BoxCollider2D", downBlade="DownBlade:BoxCollider2D",
                upBladeEffector="UpWind:AreaEffector2D", downBladeEffector="DownWind:AreaEffector2D",
                upParticleSystem="SparksUp:ParticleSystem", downParticleSystem="SparksDown:ParticleSystem",
                cutAudioSource="CutSound:AudioSource", cutShortAudioSource="CutShortSound:AudioSource",
                cutSounds=["propeller_cut"])
    children = [blades, up, down, *winds, sparks("SparksUp", 30), sparks("SparksDown", 150), cut, cut_short]
    return children, refs


def propeller(name="Propeller", force=250, radius=0.45, rotation=None):
    # The motor housing faces right: its hub and blades at the right, the thrust along +x.
    w, h = sprite_size("propeller_body")
    children, refs = propeller_parts((w / 2 + 0.03, 0), radius, 0.9)
    housing = obj("Housing", [sprite("propeller_body")], rotation=-90)
    return obj(name, [
        body(1.5), box((h, w), material=METAL), *kit(True), sound("propeller_loop", loop=True, volume=0.6),
        comp("Propeller", input={"force": force, "speed": 0}, audioSource=".:AudioSource", rigbody=".:Rigidbody2D",
             indicator="Lamp", **refs),
    ], children=[housing, *children, lamp(position=(-0.05, 0.05))], tag="Mechanic", rotation=rotation)


def thruster_parts(force, nozzle_y, at=""):
    """The exhaust below a thruster whose thrust is along +y: trigger area, force area and flame
    (`at`: the path of the thruster's object in the template, for the references)."""
    exhaust = obj("Exhaust", [box((0.3, 0.7), trigger=True, shrink=False),
                              comp("AreaEffector2D", forceAngle=-90, forceMagnitude=0)],
                  position=(0, nozzle_y - 0.35))
    return [exhaust, flame("Flame", (0, nozzle_y))], dict(
        input={"force": force}, thrustEffect=at + "Flame:ParticleSystem", forceCollider=at + "Exhaust:BoxCollider2D",
        effector=at + "Exhaust:AreaEffector2D")


def thruster():
    # The picture's nozzle points right; turned a quarter clockwise it points down, the thrust up.
    w, h = sprite_size("thruster")
    children, refs = thruster_parts(600, -w / 2)
    return obj("Thruster", [
        body(2.0), box((h, w), material=METAL), *kit(True), sound("thruster_loop", loop=True, volume=0.7),
        comp("Thruster", audioSource=".:AudioSource", rigbody=".:Rigidbody2D", **refs),
    ], children=[obj("Housing", [sprite("thruster")], rotation=-90), *children], tag="Mechanic")


def wheel_obj(name, position, pic, mass, motor=None, mount=".", indicator=None, hinge_only=False):
    """A wheel on a hinge to its mount, with the friction joint that brakes it and its motor."""
    r = sprite_size(pic)[0] / 2 - 0.01
    comps = [body(mass, angularDrag=0.3), circle(r, material=TYRE), sprite(pic, order=1),
             comp("HingeJoint2D", connectedBody=mount + ":Rigidbody2D")]
    if not hinge_only:
        comps.append(comp("FrictionJoint2D", connectedBody=mount + ":Rigidbody2D", maxForce=0, maxTorque=10))
        comps.append(comp("MotorWheel", input=motor, frictionJoint=name + ":FrictionJoint2D",
                          wheelRigbody=name + ":Rigidbody2D", indicator=indicator))
    return obj(name, comps, position=position)


def motor_wheel():
    # A motor in its housing on the axle; weld it to something and it drives it.
    w, h = sprite_size("propeller_body")
    wheel = wheel_obj("Wheel", (0, 0), "wheel", 1.0, {"maxTorque": 5000, "torque": 50, "isReversed": -1, "useBrake": 1},
                      indicator="Lamp")
    return obj("MotorWheel", [body(1.0), box((w * 0.7, h * 0.7), material=METAL), sprite("propeller_body", order=2),
                              *kit(True), comp("Vehicle", motors=["Wheel:MotorWheel"])],
               children=[wheel, lamp(position=(0.07, 0.07))], tag="Mechanic")


def gyroscope():
    w, h = sprite_size("gyroscope")
    return obj("Gyroscope", [body(1.0), circle(w / 2 - 0.01, material=METAL), sprite("gyroscope"), *kit(True),
                             comp("Gyroscope", input={"targetRotation": 0}, indicator="Lamp",
                                  rigbody=".:Rigidbody2D")],
               children=[lamp(position=(0, 0), active=False)], tag="Mechanic")


def gyro_lock():
    w, h = sprite_size("gyro_lock")
    return obj("GyroLock", [body(1.0), circle(w / 2 - 0.01, material=METAL), sprite("gyro_lock"), *kit(True),
                            comp("Gyro")], tag="Mechanic")


def fan():
    # A desk fan on a stand: the face keeps turning and a light wind blows to its right.
    fw, fh = sprite_size("fan")
    stand = [box((0.3, 0.08), offset=(0, -0.42), material=METAL), box((0.06, 0.3), offset=(0, -0.25), material=METAL)]
    face = obj("Face", [sprite("fan", order=1), comp("RotatingVentel")], position=(0, 0))
    wind = obj("Wind", [box((1.6, fh * 0.8), trigger=True, shrink=False),
                        comp("AreaEffector2D", forceAngle=0, forceMagnitude=25, drag=0.3)], position=(1.1, 0))
    return obj("Fan", [body(3.0), circle(fw / 2 - 0.02, material=METAL), *stand, *kit(False)],
               children=[face, wind, obj("Stand", [sprite("lever_base")], position=(0, -0.4))], tag="Mechanic")


def keypad():
    # Ten keys, each its own small body welded to the keypad so a tap picks the key itself.
    w, h = sprite_size("keypad")
    kw, kh = sprite_size("keypad_key")
    keys = []
    digits = {(0, 0): 1, (0, 1): 2, (0, 2): 3, (1, 0): 4, (1, 1): 5, (1, 2): 6, (2, 0): 7, (2, 1): 8, (2, 2): 9,
              (3, 1): 0}
    for (row, col), d in digits.items():
        x, y = px("keypad", 8.5 + col * 11, 18.5 + row * 10)
        keys.append(obj(f"Key{d}", [body(0.02), box((kw, kh), material=METAL, shrink=False), comp("FixedJoint2D", connectedBody=".:Rigidbody2D"),
                                    comp("NumpadKey", digit=d)], position=(x, y)))
    return obj("Keypad", [
        body(1.0), box((w, h), material=METAL), sprite("keypad"), *kit(True),
        sound("keypad_key", volume=0.8), comp("Numpad", audioSource=".:AudioSource", audioSourceError="ErrorSound:AudioSource"),
    ], children=[obj("ErrorSound", [sound("beep_error", volume=0.8)]), *keys], tag="Mechanic")


def morse_key():
    # The lever turns about the pivot block at the left of the base; a spring holds it up against
    # its hinge's stop, its knob 0.03 above the contact, and pushed within 0.02 of the contact the
    # key is down (like a push button's cap). A finger or anything of more than about 0.7 kg presses it.
    bw, bh = sprite_size("morse_base")
    lw, lh = sprite_size("morse_lever")
    contact = px("morse_base", 31.5, 2)
    pivot = px("morse_base", 5, 0)
    lever_pos = (pivot[0] + lw / 2 - 0.01, pivot[1] + 0.05)
    knob_local = (round(contact[0] - lever_pos[0], 4), -0.04)
    lever = obj("Lever", [
        body(0.1), box((lw * 0.9, 0.05), material=METAL), sprite("morse_lever", order=1),
        comp("HingeJoint2D", connectedBody=".:Rigidbody2D", anchor=[-lw / 2 + 0.01, -0.02], useLimits=True,
             lowerAngle=-10, upperAngle=0),
        comp("DistanceJoint2D", connectedBody=".:Rigidbody2D", anchor=list(knob_local), connectedAnchor=list(contact),
             autoConfigureConnectedAnchor=False, autoConfigureDistance=False, distance=0.0348, maxDistanceOnly=True),
        comp("SpringJoint2D", connectedBody=".:Rigidbody2D", anchor=list(knob_local),
             connectedAnchor=[contact[0], contact[1] + 0.08], autoConfigureConnectedAnchor=False,
             autoConfigureDistance=False, distance=0.0, frequency=6.0, dampingRatio=0.7),
    ], position=lever_pos)
    return obj("MorseKey", [
        body(1.5), box((bw, bh - 0.05), offset=(0, -0.025), material=WOOD), sprite("morse_base"), *kit(True),
        sound("beep", volume=0.8),
        comp("MorzeReader", source=".:AudioSource", csaClip="morse_ok", iduClip="morse_wrong", sosClip="morse_sos",
             updClip="morse_update", keyJoint="Lever:DistanceJoint2D"),
    ], children=[lever], tag="Mechanic")


# ----------------------------------------------------------------- vehicles

CAR_MOTOR = {"maxTorque": 1300, "torque": 35, "isReversed": -1, "useBrake": 1}
TRUCK_MOTOR = {"maxTorque": 1000, "torque": 80, "isReversed": -1, "useBrake": 1}
# Wheels that only brake: no torque, the brake released while the vehicle's engine runs.
BRAKE_ONLY = {"maxTorque": 0, "torque": 0, "isReversed": -1, "useBrake": 1}


def car():
    # The open car of the picture: a tub with a seat behind the windscreen. The wheels turn in the
    # arches (centres at pixels 70 and 290, 100 down); the body's colliders leave the seat open.
    pic = "car_open"
    w, h = sprite_size(pic)
    rear, front = px(pic, 70, 100), px(pic, 290, 100)
    tub_top, tub_bottom = px(pic, 0, 56)[1], px(pic, 0, 94)[1]
    colliders = [
        box((w, tub_top - tub_bottom), offset=(0, (tub_top + tub_bottom) / 2), material="8G_Metal"),
        polygon([px(pic, 250, 56), px(pic, 268, 40), px(pic, 352, 46), px(pic, 359, 56)],
                material="8G_Metal"),
        box((0.28, 0.46), offset=px(pic, 114, 31), material="1A_Cloth"),
    ]
    return obj("Car", [body(16, drag=0.05, angularDrag=0.5), *colliders, sprite(pic), *kit(True),
                       comp("Vehicle", motors=["WheelRear:MotorWheel", "WheelFront:MotorWheel"])],
               children=[wheel_obj("WheelRear", rear, "wheel_car", 2.0, CAR_MOTOR, indicator="Lamp"),
                         wheel_obj("WheelFront", front, "wheel_car", 2.0, CAR_MOTOR),
                         lamp(position=px(pic, 200, 52))], tag="Mechanic")


def truck():
    pic = "truck_body"
    w, h = sprite_size(pic)
    rear, front = px(pic, 90, 130), px(pic, 350, 130)
    colliders = [
        box((w, 0.24), offset=(0, px(pic, 0, 110)[1]), material="8G_Metal"),                 # bed floor and frame
        box((0.1, 0.58), offset=px(pic, 5, 94), material="8G_Metal"),                      # tailgate
        polygon([px(pic, 250, 8), px(pic, 340, 8), px(pic, 372, 56), px(pic, 430, 62), px(pic, 439, 80),
                 px(pic, 439, 98), px(pic, 250, 98)], material="8G_Metal"),                # cab
    ]
    return obj("Truck", [body(30, drag=0.05, angularDrag=0.5), *colliders, sprite(pic), *kit(True),
                         comp("Vehicle", motors=["WheelRear:MotorWheel", "WheelFront:MotorWheel"])],
               children=[wheel_obj("WheelRear", rear, "wheel_truck", 3.0, TRUCK_MOTOR, indicator="Lamp"),
                         wheel_obj("WheelFront", front, "wheel_truck", 3.0, TRUCK_MOTOR),
                         lamp(position=px(pic, 300, 90))], tag="Mechanic")


def plane():
    # The propeller at the nose pulls the plane along its axis; the fuselage's lift and the flight
    # control keep it flying nose first, and a gyroscope that runs with the engine keeps it level
    # (the lift does not fall with speed, so without it the plane would loop). The landing wheels
    # only brake, while the engine is off.
    pic = "plane_body"
    w, h = sprite_size(pic)
    hub = px(pic, 292, 48)
    children, refs = propeller_parts(hub, 0.4, 0.5)
    hull = polygon([px(pic, 6, 32), px(pic, 200, 32), px(pic, 262, 34), px(pic, 290, 44), px(pic, 290, 52),
                    px(pic, 262, 66), px(pic, 120, 70), px(pic, 6, 48)], material="8G_Metal")
    return obj("Plane", [
        body(8, drag=0.3, angularDrag=1.0), hull, sprite(pic), *kit(True), sound("propeller_loop", loop=True, volume=0.6),
        comp("Propeller", input={"force": 36, "speed": 0}, audioSource=".:AudioSource", rigbody=".:Rigidbody2D",
             indicator="Lamp", **refs),
        comp("Gyroscope", input={"targetRotation": 0}, rigbody=".:Rigidbody2D"),
        comp("FlyControl", forceMultiplier=1.0),
        comp("Aerodynamic", muliplier=4.7),
        comp("Vehicle", motors=[".:Propeller", ".:Gyroscope", "WheelRear:MotorWheel", "WheelFront:MotorWheel"]),
    ], children=[wheel_obj("WheelRear", px(pic, 34, 88), "wheel_small", 0.4, BRAKE_ONLY),
                 wheel_obj("WheelFront", px(pic, 244, 90), "wheel_small", 0.5, BRAKE_ONLY),
                 *children, lamp(position=px(pic, 226, 38))], tag="Mechanic")


def rocket_sled():
    # A flat sled with a seat and a thruster bolted to its push plate, pointing back.
    pic = "sled_body"
    w, h = sprite_size(pic)
    tw, th = sprite_size("thruster")
    parts, refs = thruster_parts(140, -tw / 2, at="Rocket/")
    rocket = obj("Rocket", [
        box((th, tw), material="8G_Metal"),
        comp("Thruster", audioSource="Rocket:AudioSource", rigbody=".:Rigidbody2D", localProperties=".:Properties",
             **refs),
        sound("thruster_loop", loop=True, volume=0.7),
    ], children=[obj("Housing", [sprite("thruster", order=1)], rotation=-90), *parts],
        position=(round(-w / 2 - tw / 2 + 0.12, 4), px(pic, 0, 22)[1]), rotation=-90)
    colliders = [box((w, 0.2), offset=(0, px(pic, 0, 39)[1]), material="8G_Metal"),
                 box((0.14, 0.42), offset=px(pic, 7, 23), material="8G_Metal")]
    return obj("RocketSled", [body(10, drag=0.02, angularDrag=0.5), *colliders, sprite(pic), *kit(True),
                              comp("Vehicle", motors=["Rocket:Thruster", "WheelRear:MotorWheel", "WheelFront:MotorWheel"])],
               children=[rocket, wheel_obj("WheelRear", px(pic, 40, 56), "wheel_small", 0.6, BRAKE_ONLY),
                         wheel_obj("WheelFront", px(pic, 220, 56), "wheel_small", 0.6, BRAKE_ONLY)], tag="Mechanic")


# ---------------------------------------------------------------- catalogue

MACHINE_CATEGORIES = [
    {"name": "Motors", "buttons": [
        {"name": "Piston", "template": "Piston", "icon": "piston_base"},
        {"name": "Propeller", "template": "Propeller", "icon": "propeller_blade"},
        {"name": "Heli rotor", "template": "HeliRotor", "icon": "propeller_body"},
        {"name": "Thruster", "template": "Thruster", "icon": "thruster"},
        {"name": "Motor wheel", "template": "MotorWheel", "icon": "wheel"},
        {"name": "Gyroscope", "template": "Gyroscope", "icon": "gyroscope"},
        {"name": "Gyro lock", "template": "GyroLock", "icon": "gyro_lock"},
        {"name": "Fan", "template": "Fan", "icon": "fan"}]},
    {"name": "Code inputs", "buttons": [
        {"name": "Keypad", "template": "Keypad", "icon": "keypad"},
        {"name": "Morse key", "template": "MorseKey", "icon": "morse_key"}]},
]
VEHICLES_TAB = {"name": "Vehicles", "icon": "tab_vehicles", "category": [
    {"name": "Vehicles", "buttons": [
        {"name": "Car", "template": "Car", "icon": "car_open"},
        {"name": "Truck", "template": "Truck", "icon": "truck_body"},
        {"name": "Plane", "template": "Plane", "icon": "plane_body"},
        {"name": "Rocket sled", "template": "RocketSled", "icon": "sled_body"}]},
]}


def put_catalogue():
    """Puts our categories into the Machines tab (replacing them by name) and the Vehicles tab
    after Machines; everything else stays as it is."""
    path = os.path.join(ASSETS, "catalogue", "catalogue.json")
    cat = json.load(open(path))
    tabs = cat["tabs"]
    ours = {c["name"] for c in MACHINE_CATEGORIES}
    machines = next((t for t in tabs if t["name"] == "Machines"), None)
    if machines is None:
        raise SystemExit("the catalogue has no Machines tab (run machines.py first)")
    machines["category"] = [c for c in machines["category"] if c["name"] not in ours] + MACHINE_CATEGORIES
    tabs[:] = [t for t in tabs if t["name"] != VEHICLES_TAB["name"]]
    at = next(i for i, t in enumerate(tabs) if t["name"] == "Machines") + 1
    tabs.insert(at, VEHICLES_TAB)
    with open(path, "w") as f:
        f.write(json.dumps(cat, indent=1) + "\n")


def mark_added(tree):
    """A second component of a type already on the object is added beside the first, not merged."""
    seen = set()
    for c in tree.get("components", []):
        if c["type"] in seen:
            c["add"] = True
        seen.add(c["type"])
    for ch in tree.get("children", []):
        mark_added(ch)
    return tree


def build():
    items = [piston(), propeller(), propeller("HeliRotor", 400, 0.6, rotation=90), thruster(), motor_wheel(),
             gyroscope(), gyro_lock(), fan(), keypad(), morse_key(), car(), truck(), plane(), rocket_sled()]
    for t in items:
        write("machines", t["name"], mark_added(t))
    return [t["name"] for t in items]


if __name__ == "__main__":
    print(build())
    put_catalogue()
