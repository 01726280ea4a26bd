"""Weapons: the guns, the item thrower, their projectiles and shells, and the Weapons tab of the
catalogue. Run from anywhere: python3 weapons.py (writes assets/templates/weapons/*.json, the
weapons' effects under assets/templates/effects and replaces the Weapons tab in
assets/catalogue/catalogue.json, leaving the other tabs as they are)."""
import json
import os

from common import ASSETS, SHAPE, SPACE, STOP, alpha_hull, body, box, comp, dumps, obj, polygon, sprite, write, PPU
from common import SPRITES

FX = "Effects"


def px(pic, x, y):
    """A pixel of a picture (x right, y down from the top-left) in the picture's local units."""
    s = SPRITES[pic]
    w, h = s["w"], s["h"]
    return ((x + 0.5) - s["pivot"][0] * w) / PPU, (s["pivot"][1] * h - (y + 0.5)) / PPU


# ---- effects the guns clone ----

def ps(**f):
    out = {"type": "ParticleSystem", "sortingLayer": FX}
    for k, v in f.items():
        if k == "shape":
            v = SHAPE[v]
        elif k == "simulationSpace":
            v = SPACE[v]
        elif k == "stopAction":
            v = STOP[v]
        out[k] = v
    return out


def shell(name, size, color):
    # One casing per shot, thrown up and back, bouncing on what it meets; the effect goes with it.
    return obj(name, [ps(duration=0.05, looping=False, playOnAwake=True, rateOverTime=0.0, stopAction="Destroy",
                          bursts=[{"time": 0.0, "count": 1, "cycles": 1, "interval": 0.01}],
                          startLifetime=[1.6, 2.2], startSpeed=[1.6, 2.4], startSize=list(size),
                          startRotation=[0, 360], angularVelocity=[-900, 900], gravityModifier=1.0,
                          shape="Cone", shapeAngle=15.0, shapeRadius=0.005, sprite="shell", startColor=color,
                          simulationSpace="World", collision=True, bounce=0.35, dampen=0.35,
                          sendCollisionMessages=False, sortingLayer="Default", sortingOrder=5,
                          colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[1, 1, 1, 0])],
               tag="Particle")


def laser_spark():
    return obj("LaserSpark", [ps(duration=0.1, looping=False, playOnAwake=True, rateOverTime=0.0,
                                 stopAction="Destroy", bursts=[{"time": 0.0, "count": 12, "cycles": 1,
                                                                "interval": 0.01}],
                                 startLifetime=[0.1, 0.3], startSpeed=[1.0, 3.5], startSize=[0.035, 0.035],
                                 startSizeScale=[0.6, 1.3], shape="Circle", shapeRadius=0.01,
                                 startColor=[0.5, 1.0, 1.0, 1], colorOverLifetime=True,
                                 lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[0.2, 0.6, 1, 0], endSizeScale=0.3,
                                 sprite="spark", additive=True, simulationSpace="World")], tag="Particle")


def laser_muzzle():
    return obj("LaserMuzzle", [ps(duration=0.08, looping=False, playOnAwake=True, rateOverTime=0.0,
                                  stopAction="Destroy", bursts=[{"time": 0.0, "count": 6, "cycles": 1,
                                                                 "interval": 0.01}],
                                  startLifetime=[0.05, 0.12], startSpeed=[0.5, 2.0], startSize=[0.06, 0.06],
                                  shape="Cone", shapeAngle=25.0, shapeRadius=0.01, startColor=[0.6, 1, 1, 1],
                                  colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[0.3, 0.8, 1, 0],
                                  sprite="spark", additive=True, simulationSpace="World")], tag="Particle")


def effects():
    return [electric_effect(), shell("GunShell", (0.08, 0.04), [1.0, 0.85, 0.45, 1]),
            shell("RifleShell", (0.12, 0.04), [1.0, 0.85, 0.45, 1]),
            shell("ShotgunShell", (0.14, 0.06), [0.85, 0.2, 0.15, 1]),
            laser_spark(), laser_muzzle()]


# ---- projectiles ----

def bubbles():
    return obj("Bubbles", [ps(duration=1.0, looping=True, playOnAwake=False, rateOverTime=60.0, maxParticles=60,
                              startLifetime=[0.4, 0.9], startSpeed=[0.05, 0.2], startSize=[0.04, 0.04],
                              startSizeScale=[0.5, 1.2], gravityModifier=-0.15, shape="Circle", shapeRadius=0.02,
                              sprite="bubble", simulationSpace="World", startColor=[1, 1, 1, 0.8],
                              colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[1, 1, 1, 0])])


def projectile_body(mass):
    return body(mass, gravityScale=0.0, collisionDetection="Continuous", angularDrag=0.0)


def bullet(name, pic, speed, size, scale=None, color=None):
    # A pale streak behind the slug: at these speeds the slug alone is a dot seen for a frame or two.
    trail = obj("Trail", [sprite("bullet", FX, 1, color=color or [1.0, 0.9, 0.6, 0.45])],
                position=(-0.17, 0, 0), scale=(3.0, 0.5, 1))
    kids = [bubbles(), trail]
    return obj(name, [projectile_body(0.02), box(size, material="8G_Metal", shrink=False),
                      sprite(pic, FX, 2, color=color),
                      comp("Bullet", damage=40.0, penetration=10.0, speed=float(speed), maxAngle=95.0,
                           MetalSpark="$MetalSpark", WoodGib="$WoodGib", HitSmoke="$HitSmoke",
                           DefaultHit="$DefaultHit", particle="Bubbles:ParticleSystem")],
               kids, tag="Bullet", scale=scale)


def laser_bolt():
    return obj("LaserBolt", [projectile_body(0.01), box((0.18, 0.03), material="8G_Metal", shrink=False), sprite("laser_bolt", FX, 2),
                             comp("Laser", damage=40.0, speed=45.0, maxAngle=95.0, HitEffectSpark="$LaserSpark")],
               tag="Bullet")


def homing_bolt():
    return obj("HomingBolt", [projectile_body(0.01), box((0.12, 0.05), material="8G_Metal", shrink=False), sprite("homing_bolt", FX, 2),
                              comp("ProtoBullet", damage=40.0, speed=30.0, maxAngle=95.0)],
               tag="Bullet")


def projectiles():
    return [bullet("Bullet", "bullet", 60, (0.09, 0.03)),
            bullet("SniperBullet", "bullet", 90, (0.11, 0.03), scale=(1.3, 1.1, 1)),
            bullet("Pellet", "bullet", 50, (0.05, 0.03), scale=(0.6, 0.9, 1)),
            laser_bolt(), homing_bolt()]


# ---- guns ----

# name, picture, mass, shot sound, (muzzle px), (grip px), (ejection px or None), Gun fields
GUNS = [
    ("Pistol", "pistol", 0.9, "shot_pistol", (43, 6), (13, 20), (27, 4), "Bullet", "GunShell",
     dict(damage=35.0, penetration=300.0, recoil=-60.0, shootingDelay=0.25, spread=1.5, temperatureAddition=2.0)),
    ("Revolver", "revolver", 1.2, "shot_revolver", (49, 6), (12, 21), None, "Bullet", None,
     dict(damage=60.0, penetration=400.0, recoil=-110.0, shootingDelay=0.5, spread=1.0, temperatureAddition=3.0)),
    ("Rifle", "rifle", 2.6, "shot_rifle", (109, 9), (39, 18), (48, 7), "Bullet", "RifleShell",
     dict(damage=50.0, penetration=700.0, recoil=-90.0, shootingDelay=0.12, spread=2.0, temperatureAddition=1.5)),
    ("Shotgun", "shotgun", 2.8, "shot_shotgun", (109, 6), (30, 10), (44, 6), "Pellet", "ShotgunShell",
     dict(damage=25.0, penetration=100.0, recoil=-250.0, shootingDelay=0.8, spread=8.0, temperatureAddition=4.0,
          bulletsPerShot=6)),
    ("SniperRifle", "sniper", 3.2, "shot_sniper", (139, 12), (47, 19), (64, 14), "SniperBullet", "RifleShell",
     dict(damage=150.0, penetration=1500.0, recoil=-400.0, shootingDelay=1.5, spread=0.0, temperatureAddition=5.0)),
    ("MachineGun", "machinegun", 3.4, "shot_machinegun", (129, 11), (31, 24), (55, 7), "Bullet", "RifleShell",
     dict(damage=40.0, penetration=600.0, recoil=-80.0, shootingDelay=0.07, spread=3.0, temperatureAddition=1.0)),
    ("LaserGun", "lasergun", 1.1, "shot_laser", (59, 9), (16, 22), None, "LaserBolt", None,
     dict(damage=30.0, penetration=0.0, recoil=-20.0, shootingDelay=0.3, spread=0.5, temperatureAddition=0.5)),
]


def gun(name, pic, mass, sound, muzzle, grip, eject, projectile, shell_fx, fields):
    mx, my = px(pic, *muzzle)
    gx, gy = px(pic, *grip)
    laser = projectile == "LaserBolt"
    kids = [
        obj("BulletPos", position=(mx + 0.02, my, 0)),
        # The muzzle effect shoots along its +y: turned to point down the barrel.
        obj("MuzzlePos", position=(mx, my, 0), rotation=-90),
        obj("Grab", position=(gx, gy, 0)),
    ]
    if not laser:
        # The flash picture's centre sits half its length ahead of the muzzle.
        kids.append(obj("Flash", [sprite("muzzle_flash1", FX, 3),
                                  comp("MuzzleFlashRandomizer", duration=0.06, gun=".:Gun",
                                       muzzleFlash=["muzzle_flash1", "muzzle_flash2", "muzzle_flash3",
                                                    "muzzle_flash3"])],
                        position=(mx + 0.17, my, 0), scale=(0.8, 0.8, 1)))
    if eject:
        ex, ey = px(pic, *eject)
        # Casings fly up and back over the shooter's hand.
        kids.append(obj("ShellPos", position=(ex, ey, 0), rotation=25))
    gun_fields = dict(fields)
    gun_fields.update(bullet=f"${projectile}", muzzle="$LaserMuzzle" if laser else "$MuzzleSmoke",
                      particleSys=f"${shell_fx}" if shell_fx else None, throwShell=bool(shell_fx),
                      shootSound=".:AudioSource", bulletTrowerPos="BulletPos", muzzleFlashTransform="MuzzlePos",
                      particle="ShellPos" if eject else None, delay=0.0)
    pts = alpha_hull(pic)
    return obj(name, [
        body(mass, collisionDetection="Continuous"),
        polygon(pts, "8G_Metal"),
        sprite(pic),
        comp("Properties", canBeActivated=True, canBeTaken=True, grabTransform="Grab"),
        comp("AudioSource", clip=sound, volume=0.8, spatialBlend=0.5, minDistance=10.0),
        comp("Gun", **gun_fields),
    ], kids, tag="Weapon")


def electric_effect():
    # The railgun's discharge: a few crackling arcs at the muzzle that go with the gun.
    arcs = ps(duration=0.12, looping=False, playOnAwake=True, rateOverTime=0.0, stopAction="Destroy",
              bursts=[{"time": 0.0, "count": 6, "cycles": 1, "interval": 0.01}], startLifetime=[0.06, 0.14],
              startSpeed=[0.2, 1.2], startSize=[0.22, 0.22], startSizeScale=[0.6, 1.3], startRotation=[0, 360],
              shape="Circle", shapeRadius=0.05, sprite="electric", additive=True, startColor=[0.6, 1.0, 1.0, 1],
              colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1], lifeColorEnd=[0.3, 0.7, 1, 0],
              simulationSpace="Local")
    return obj("RailgunElectric", [arcs], tag="Particle")


def minigun():
    t = gun("Minigun", "minigun", 9.0, "shot_machinegun", (89, 15), (30, 26), (60, 8), "Bullet", "RifleShell",
            dict(damage=30.0, penetration=500.0, recoil=-60.0, shootingDelay=0.04, spread=4.0,
                 temperatureAddition=0.6))
    # The spinning barrel cluster in front of the clamp; the muzzle sits at its end.
    bw = SPRITES["minigun_barrel"]["w"] / PPU
    bx = px("minigun", 89, 15)[0] + bw / 2 - 0.02
    by = px("minigun", 89, 15)[1]
    for k in t["children"]:
        if k["name"] in ("BulletPos", "MuzzlePos", "Flash"):
            k["position"][0] = round(k["position"][0] + bw - 0.02, 4)
    t["children"] += [
        obj("Barrel", [sprite("minigun_barrel", order=1)], position=(bx, by, 0)),
        obj("SpinLoop", [comp("AudioSource", clip="saw_loop", loop=True, volume=0.35, spatialBlend=0.5,
                              minDistance=10.0)]),
        obj("SpinStop", [comp("AudioSource", clip="saw_cut_short", volume=0.4, spatialBlend=0.5, minDistance=10.0)]),
    ]
    t["components"].append(comp("MinigunSpinning", gunScript=".:Gun", main=".", loopSource="SpinLoop:AudioSource",
                                stopSource="SpinStop:AudioSource", spriteRenderer="Barrel:SpriteRenderer"))
    return t


def railgun():
    t = gun("Railgun", "railgun", 4.0, "shot_laser", (129, 11), (31, 24), None, "SniperBullet", None,
            dict(damage=250.0, penetration=3000.0, recoil=-500.0, shootingDelay=2.0, spread=0.0,
                 temperatureAddition=8.0))
    t["components"].append(comp("RailgunElectricEffect", electricEffect="$RailgunElectric", gun=".:Gun"))
    return t


def homing_gun():
    return gun("HomingGun", "hominggun", 1.4, "shot_laser", (69, 11), (16, 24), None, "HomingBolt", None,
               dict(damage=45.0, penetration=0.0, recoil=-30.0, shootingDelay=0.5, spread=0.0,
                    temperatureAddition=0.5))


def item_thrower(thrown):
    pic = "itemthrower"
    mx, my = px(pic, 89, 12)
    gx, gy = px(pic, 38, 28)
    # The launch animation: the tube jolts back and settles; its end frees the trigger.
    controller = {
        "parameters": {"Shoot": "bool"},
        "clips": {"Fire": {"length": 0.5, "loop": False,
                           "curves": [{"path": "Tube", "property": "position.x",
                                       "keys": [[0, 0], [0.05, -0.05], [0.4, 0]]}],
                           "events": [{"time": 0.5, "function": "StopAnimation"}]}},
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": None}, {"name": "Fire", "clip": "Fire"}],
        "transitions": [{"from": "Idle", "to": "Fire", "conditions": [{"param": "Shoot"}]},
                        {"from": "Fire", "to": "Idle", "conditions": [{"param": "Shoot", "mode": "ifNot"}]}],
    }
    return obj("ItemThrower", [
        body(2.4, collisionDetection="Continuous"),
        polygon(alpha_hull(pic), "8G_Metal"),
        comp("Properties", canBeActivated=True, canBeTaken=True, grabTransform="Grab"),
        comp("AudioSource", clip="shot_thrower", volume=0.9, spatialBlend=0.5, minDistance=10.0),
        comp("Animator", controller=controller),
        comp("PistolShootingAnimation", animator=".:Animator", mainObj="."),
        comp("ItemThrower", obj=f"${thrown}", objThrower="ThrowPos", shootSound=".:AudioSource",
             shootingAnimator=".:Animator", rotationAddition=-90.0, force=900.0, shootingDelay=0.6,
             shootingSpread=2.0),
    ], [
        obj("Tube", [sprite(pic)]),
        obj("ThrowPos", position=(mx + 0.12, my, 0), rotation=90),
        obj("Grab", position=(gx, gy, 0)),
    ], tag="Weapon")


# ---- catalogue tab ----

LABELS = {"SniperRifle": "Sniper rifle", "MachineGun": "Machine gun", "LaserGun": "Laser gun",
          "ItemThrower": "Item thrower", "HomingGun": "Homing gun"}
ICONS = {g[0]: g[1] for g in GUNS}
ICONS.update(ItemThrower="itemthrower", Minigun="minigun", Railgun="railgun", HomingGun="hominggun")
TAB = [("Guns", ["Pistol", "Revolver", "Rifle", "Shotgun", "SniperRifle", "MachineGun", "Minigun"]),
       ("Energy", ["LaserGun", "Railgun", "HomingGun"]),
       ("Launchers", ["ItemThrower"])]


def weapons_tab():
    return {"name": "Weapons", "icon": "tab_weapons", "category": [
        {"name": cat, "buttons": [{"name": LABELS.get(t, t), "template": t, "icon": ICONS[t]} for t in names]}
        for cat, names in TAB]}


def write_tab():
    path = os.path.join(ASSETS, "catalogue", "catalogue.json")
    with open(path) as f:
        cat = json.load(f)
    tabs = cat["tabs"]
    tab = weapons_tab()
    for i, t in enumerate(tabs):
        if t.get("name") == "Weapons":
            tabs[i] = tab
            break
    else:
        # Between the machines and the props when there is room, else at the end.
        names = [t.get("name") for t in tabs]
        tabs.insert(names.index("Props") if "Props" in names else len(tabs), tab)
    with open(path, "w") as f:
        f.write(dumps(cat) + "\n")


def build(tab=True):
    made = []
    for e in effects():
        write("effects", e["name"], e)
        made.append(e["name"])
    for p in projectiles():
        write("weapons", p["name"], p)
        made.append(p["name"])
    for g in GUNS:
        t = gun(*g)
        write("weapons", t["name"], t)
        made.append(t["name"])
    for t in (minigun(), railgun(), homing_gun()):
        write("weapons", t["name"], t)
        made.append(t["name"])
    t = item_thrower("Ball")
    write("weapons", t["name"], t)
    made.append(t["name"])
    if tab:
        write_tab()
    return made


if __name__ == "__main__":
    print(build())
