#!/usr/bin/python3
"""Synthesises every sound of the game into assets/sounds and writes the
manifest assets/sounds/sounds.json, then prints a measurement table
(duration, peak, RMS, DC offset, loop seam) as the listening check.

Run from anywhere: tools/sound/make_sounds.py.  Each sound has its own fixed
seed, so a second run rewrites byte-identical files.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

from synth import (SR, n_of, tvec, rng, noise, pink, band, lowpass, highpass, peaks,  # noqa: E402
                   onepole_sweep, env_exp, env_adsr, modes, sweep, fm, place, pad, mix,
                   softclip, finish_oneshot, finish_loop, write_wav)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds")

SOUNDS = []     # (group, name, builder, is_loop)


def sound(group, name, loop=False):
    def deco(fn):
        SOUNDS.append((group, name, fn, loop))
        return fn
    return deco


def burst(d, seed, lo, hi, tau, attack=0.0005):
    return band(noise(d, seed), lo, hi) * env_exp(d, tau, attack)


# ============================================================ impact sets
# Each set: struck-body modes (Hz, decay s, amplitude), the contact noise
# band and decay, the length of a soft knock, and how it scrapes.

MATERIALS = {
    0: dict(name="rubber", modes=[(90, .05, 1), (150, .035, .6), (230, .02, .3)],
            nb=(60, 700), ntau=.012, mg=1.0, ng=.5, dur=.22,
            scrape=dict(lo=250, hi=1600, pk=[640, 1270], q=14, pg=.7, grain=0, am=(4, 9))),
    1: dict(name="machine", modes=[(310, .14, 1), (520, .1, .7), (870, .08, .5), (1340, .05, .35), (2210, .03, .2)],
            nb=(300, 5000), ntau=.006, mg=1.0, ng=.5, dur=.4,
            scrape=dict(lo=500, hi=7000, pk=[1180, 2360, 3420], q=40, pg=1.2, grain=25, am=(3, 11))),
    2: dict(name="gunmetal", modes=[(1250, .05, 1), (2140, .04, .7), (3300, .03, .5), (4720, .02, .3)],
            nb=(1000, 9000), ntau=.004, mg=.8, ng=.7, dur=.2,
            scrape=dict(lo=1200, hi=9000, pk=[2600, 4100], q=40, pg=1.0, grain=35, am=(5, 13))),
    3: dict(name="blade", modes=[(2050, .35, 1), (3720, .25, .6), (5480, .18, .4), (7100, .1, .25)],
            nb=(2000, 12000), ntau=.003, mg=.9, ng=.5, dur=.4,
            scrape=dict(lo=2000, hi=12000, pk=[3900, 6200], q=60, pg=1.5, grain=0, am=(2, 7))),
    4: dict(name="wood", modes=[(210, .045, 1), (470, .03, .7), (820, .02, .5), (1300, .012, .3)],
            nb=(150, 3000), ntau=.008, mg=1.0, ng=.6, dur=.2,
            scrape=dict(lo=200, hi=3500, pk=[480, 950], q=8, pg=.5, grain=40, am=(3, 8))),
    5: dict(name="glass", modes=[(2480, .12, 1), (3610, .09, .7), (5260, .06, .5), (6880, .04, .35)],
            nb=(2000, 12000), ntau=.002, mg=1.0, ng=.35, dur=.3,
            scrape=dict(lo=1500, hi=9000, pk=[2400, 3600, 5100], q=50, pg=1.2, grain=15, am=(2, 6))),
    6: dict(name="metal", modes=[(190, .3, .8), (440, .22, 1), (760, .18, .7), (1210, .12, .5), (1900, .08, .35), (2810, .05, .2)],
            nb=(200, 6000), ntau=.006, mg=1.0, ng=.45, dur=.4,
            scrape=dict(lo=400, hi=7000, pk=[760, 1520, 2890], q=45, pg=1.3, grain=20, am=(3, 10))),
    7: dict(name="flesh", modes=[(70, .06, 1), (120, .04, .5)],
            nb=(80, 1200), ntau=.03, mg=.8, ng=1.0, dur=.22,
            scrape=dict(lo=150, hi=1200, pk=[], q=10, pg=0, grain=0, am=(2, 5))),
    8: dict(name="stone", modes=[(160, .04, 1), (410, .025, .6), (780, .015, .4)],
            nb=(150, 5000), ntau=.01, mg=.8, ng=.9, dur=.2,
            scrape=dict(lo=300, hi=7000, pk=[], q=10, pg=0, grain=120, am=(3, 7))),
    9: dict(name="ceramic", modes=[(1520, .1, 1), (2670, .07, .6), (4010, .05, .4), (5720, .03, .25)],
            nb=(800, 10000), ntau=.003, mg=1.0, ng=.45, dur=.28,
            scrape=dict(lo=1000, hi=8000, pk=[1900, 3300], q=35, pg=.8, grain=60, am=(3, 9))),
    10: dict(name="fruit", modes=[(110, .05, 1), (190, .03, .5)],
             nb=(100, 2500), ntau=.04, mg=.7, ng=1.0, dur=.25,
             scrape=dict(lo=200, hi=2500, pk=[], q=10, pg=0, grain=10, am=(2, 6))),
    11: dict(name="paper", modes=[(240, .012, .4)],
             nb=(300, 4000), ntau=.02, mg=.3, ng=1.0, dur=.15,
             scrape=dict(lo=1500, hi=9000, pk=[], q=10, pg=0, grain=90, am=(4, 11))),
}


def knock(m, seed, pitch=1.0, length=1.0, hard=1.0, max_d=None):
    d = m["dur"] * length
    if max_d:
        d = min(d, max_d)
    fr = [f * pitch for f, _, _ in m["modes"]]
    taus = [tau * length for _, tau, _ in m["modes"]]
    amps = [a * rng(seed + i).uniform(.6, 1.1) for i, (_, _, a) in enumerate(m["modes"])]
    body = modes(d, fr, taus, amps, seed, jitter=.03)
    lo, hi = m["nb"]
    contact = burst(d, seed + 50, lo, hi * min(1.6, hard), m["ntau"] * hard)
    y = body * m["mg"] + contact * m["ng"] * 4
    if m["name"] in ("flesh", "fruit"):
        y += lowpass(onepole_sweep(noise(d, seed + 7), 2500, 300), 1400) * env_exp(d, .05) * 4
    if m["name"] == "rubber":
        y += sweep(d, 180 * pitch, 110 * pitch) * env_exp(d, .04) * .6
    return y


def ricochet(d, seed):
    r = rng(seed)
    f0 = r.uniform(3200, 4200)
    w = sweep(d, f0, f0 * .45, curve=.7) * env_exp(d, d * .45, .01)
    w += sweep(d, f0 * 1.5, f0 * .7, curve=.7) * env_exp(d, d * .3, .01) * .3
    return w


def tinkles(d, seed, lo, hi, count, tau=.03, start=0.0):
    r = rng(seed)
    out = np.zeros(n_of(d))
    for i in range(count):
        at = start + r.uniform(0, d - start - .06) * r.uniform(.2, 1)
        f = r.uniform(lo, hi)
        g = modes(.08, [f, f * 1.53], [tau, tau * .6], [1, .5], seed + i)
        place(out, g, at, r.uniform(.3, 1))
    return out


def bullet_hit(m, seed, variant):
    d = {"flesh": .35, "fruit": .4, "paper": .25}.get(m["name"], .5)
    crack = burst(d, seed, 1500, 14000, .004) * 1.5
    y = mix(d, (knock(m, seed + 3, pitch=1.05, length=1.2, hard=1.5), 1.0), (crack, 1.0))
    name = m["name"]
    if name in ("machine", "gunmetal", "blade", "metal"):
        if variant == 2:
            place(y, ricochet(.35, seed + 9), .02, .5)
        else:
            place(y, modes(.3, [3100, 4700], [.08, .05], [1, .5], seed), 0, .5)
    elif name == "wood":
        for k in range(5):
            place(y, burst(.05, seed + 20 + k, 800, 6000, .006), .01 + .025 * k, .6 / (k + 1) ** .5)
    elif name in ("glass", "ceramic"):
        lo, hi = (2500, 8000) if name == "glass" else (1500, 5000)
        place(y, tinkles(.4, seed + 30, lo, hi, 9, start=.03), 0, .6)
    elif name == "stone":
        place(y, lowpass(noise(.45, seed + 40), 2500) * env_exp(.45, .12, .01), .01, .9)
        place(y, tinkles(.3, seed + 41, 900, 2500, 5, tau=.01, start=.04), 0, .4)
    elif name in ("flesh", "fruit"):
        place(y, sweep(.12, 140, 55) * env_exp(.12, .04), 0, 1.2)
        place(y, onepole_sweep(noise(.3, seed + 50), 3000, 250) * env_exp(.3, .07, .002), .005, 2.0)
    elif name == "rubber":
        place(y, sweep(.2, 260, 90) * env_exp(.2, .06), 0, .8)
    elif name == "paper":
        place(y, band(noise(.2, seed + 60), 1000, 8000) * env_exp(.2, .05) * (1 + .6 * np.sin(2 * np.pi * 70 * tvec(.2))), 0, .8)
    return y


def scrape_loop(m, seed):
    d = 1.0
    s = m["scrape"]
    r = rng(seed)
    t = tvec(d)
    x = band(noise(d, seed), s["lo"], s["hi"], loop=True)
    if s["pk"]:
        x = x + peaks(noise(d, seed + 1), s["pk"], q=s["q"], loop=True) * s["pg"] * 6
    a1, a2 = s["am"]
    # modulators have whole cycles per second so the loop closes on itself
    am = 1 + .35 * np.sin(2 * np.pi * a1 * t + r.uniform(0, 6)) + .2 * np.sin(2 * np.pi * a2 * t + r.uniform(0, 6))
    y = x * am
    if s["grain"]:
        grains = np.zeros(n_of(d))
        for i in range(s["grain"]):
            g = burst(.02, seed + 100 + i, s["lo"], s["hi"], .002)
            place(grains, g, r.uniform(0, d), r.uniform(.5, 1.5), wrap=True)
        y = y + grains * np.std(y) / (np.std(grains) + 1e-9) * .8
    if m["name"] == "rubber":
        # rubber squeaks: a wavering tone riding on the friction noise
        f = 640 + 40 * np.sin(2 * np.pi * 2 * t)
        y = y + np.sin(2 * np.pi * np.cumsum(f) / SR) * np.std(y) * .8 * (am - .5)
    return y


def register_impacts():
    for k, m in MATERIALS.items():
        for i, (p, l, h) in enumerate(((1.0, 1.0, 1.0), (0.92, 1.15, .8), (1.08, .85, 1.2)), 1):
            sound("impacts", f"impact{k}_soft{i}")(
                lambda m=m, k=k, i=i, p=p, l=l, h=h: knock(m, 1000 + k * 37 + i, p, l, h, max_d=.4))
        for v in (1, 2):
            sound("impacts", f"impact{k}_bullet{v}")(
                lambda m=m, k=k, v=v: bullet_hit(m, 2000 + k * 41 + v, v))
        sound("impacts", f"scrape{k}", loop=True)(lambda m=m, k=k: scrape_loop(m, 3000 + k * 43))


# ================================================================== world

def splash(seed, d=.6, size=1.0):
    r = rng(seed)
    y = np.zeros(n_of(d))
    plop = sweep(.12, 220 / size, 90 / size) * env_exp(.12, .04)
    place(y, plop, 0, 1.0)
    body = band(noise(d, seed), 400 / size, 6000) * env_exp(d, d * .28, .006)
    place(y, body, 0, 1.4)
    for i in range(int(14 * size)):
        f0 = r.uniform(500, 1500) / size ** .5
        b = sweep(.05, f0, f0 * 2.2) * env_exp(.05, .015)
        place(y, b, r.uniform(.02, d * .8) * r.uniform(.3, 1), r.uniform(.2, .6))
    return y


for i, s in enumerate((11, 12, 13), 1):
    sound("world", f"splash{i}")(lambda s=s, i=i: splash(4000 + s, .5 + .08 * i))
sound("world", "splash_big")(lambda: splash(4100, 1.3, 1.8) + mix(1.3, (lowpass(noise(1.3, 4101), 600) * env_exp(1.3, .35, .01), 1.5)))


def hiss(seed, d):
    x = band(noise(d, seed), 2500, 12000) * env_adsr(d, .03, .1, .7, d * .6)
    crack = np.zeros(n_of(d))
    r = rng(seed)
    for i in range(25):
        place(crack, burst(.01, seed + i, 1000, 8000, .0015), r.uniform(0, d * .8), r.uniform(.3, 1))
    return x + crack * .6


for i, d in enumerate((.6, .8, 1.0), 1):
    sound("world", f"hiss{i}")(lambda i=i, d=d: hiss(4200 + i, d))


@sound("world", "fire_loop", loop=True)
def fire_loop():
    d = 1.0
    t = tvec(d)
    roar = band(pink(d, 4300), 60, 900, loop=True) * (1 + .25 * np.sin(2 * np.pi * 3 * t) + .15 * np.sin(2 * np.pi * 7 * t + 1))
    hissy = band(noise(d, 4301), 2000, 9000, loop=True) * .12
    crack = np.zeros(n_of(d))
    r = rng(4302)
    for i in range(38):
        c = burst(.03, 4310 + i, r.uniform(600, 2000), 10000, r.uniform(.002, .006))
        place(crack, c, r.uniform(0, d), r.uniform(.2, 1.2), wrap=True)
    return roar / np.std(roar) * .5 + hissy / np.std(hissy) * .08 + crack / np.std(crack) * .22


def break_wood(seed):
    d = .8
    r = rng(seed)
    y = np.zeros(n_of(d))
    place(y, burst(.3, seed, 200, 9000, .02), 0, 2.0)
    for i in range(7):
        place(y, knock(MATERIALS[4], seed + i, pitch=r.uniform(.8, 1.5), length=r.uniform(.6, 1.2)),
              r.uniform(0, .45) ** 1.5, r.uniform(.3, .9))
    for i in range(12):
        place(y, burst(.04, seed + 40 + i, 1500, 9000, .005), r.uniform(0, .3), .5)
    return y


def break_glass(seed, d=1.0):
    y = np.zeros(n_of(d))
    place(y, burst(.4, seed, 1500, 16000, .04), 0, 2.0)
    place(y, tinkles(d, seed + 1, 2200, 9000, 40, tau=.05, start=.01), 0, 1.0)
    return y


def break_ceramic(seed):
    d = .8
    y = np.zeros(n_of(d))
    place(y, knock(MATERIALS[9], seed, 1.0, 1.0, 1.5), 0, 1.0)
    place(y, burst(.25, seed + 1, 800, 12000, .03), 0, 1.5)
    place(y, tinkles(d, seed + 2, 1300, 5000, 18, tau=.035, start=.02), 0, .8)
    return y


def break_fruit(seed):
    d = .6
    r = rng(seed)
    y = np.zeros(n_of(d))
    place(y, sweep(.15, 150, 60) * env_exp(.15, .05), 0, 1.0)
    place(y, onepole_sweep(noise(.5, seed), 4000, 200, .6) * env_exp(.5, .12, .003), 0, 3.0)
    for i in range(6):
        place(y, onepole_sweep(noise(.08, seed + i + 1), 2500, 300) * env_exp(.08, .02), r.uniform(.03, .35), 1.5)
    return y


def break_concrete(seed):
    d = 1.0
    r = rng(seed)
    y = np.zeros(n_of(d))
    place(y, lowpass(noise(.9, seed), 900) * env_exp(.9, .2, .003), 0, 2.0)
    place(y, burst(.3, seed + 1, 300, 7000, .03), 0, 1.4)
    for i in range(16):
        place(y, knock(MATERIALS[8], seed + 10 + i, r.uniform(.8, 1.6), r.uniform(.4, .9)),
              r.uniform(.02, .7) ** 1.3, r.uniform(.2, .6))
    return y


sound("world", "break_wood1")(lambda: break_wood(4400))
sound("world", "break_wood2")(lambda: break_wood(4420))
sound("world", "break_glass1")(lambda: break_glass(4440, 1.0))
sound("world", "break_glass2")(lambda: break_glass(4460, .8))
sound("world", "break_glass3")(lambda: break_glass(4480, 1.2))
sound("world", "break_ceramic1")(lambda: break_ceramic(4500))
sound("world", "break_ceramic2")(lambda: break_ceramic(4520))
sound("world", "break_fruit1")(lambda: break_fruit(4540))
sound("world", "break_fruit2")(lambda: break_fruit(4560))
sound("world", "break_concrete1")(lambda: break_concrete(4580))
sound("world", "break_concrete2")(lambda: break_concrete(4600))


def blip(d, f0, f1, tau, shape="sine"):
    return sweep(d, f0, f1, shape=shape) * env_exp(d, tau, .002)


sound("world", "ui_click")(lambda: blip(.05, 1800, 1500, .01) + burst(.05, 4700, 2000, 9000, .002) * .4)
sound("world", "ui_click2")(lambda: blip(.05, 900, 800, .012) + burst(.05, 4701, 800, 5000, .002) * .3)
sound("world", "ui_open")(lambda: mix(.2, (blip(.08, 600, 700, .04), 1), (blip(.1, 900, 1000, .05), 1, .07)))
sound("world", "ui_close")(lambda: mix(.2, (blip(.08, 900, 800, .04), 1), (blip(.1, 600, 520, .05), 1, .07)))
sound("world", "ui_error")(lambda: mix(.35, (lowpass(blip(.13, 190, 180, .2, "square"), 2500), 1),
                                       (lowpass(blip(.15, 150, 140, .2, "square"), 2500), 1, .17)))


@sound("world", "freeze")
def freeze():
    d = .8
    y = tinkles(d, 4800, 3000, 8000, 30, tau=.06)
    y = y + band(noise(d, 4801), 4000, 14000) * env_adsr(d, .05, .1, .5, .5) * .3
    y = y + sweep(d, 1200, 2600) * env_adsr(d, .05, .2, .4, .5) * .15
    return y


@sound("world", "unfreeze")
def unfreeze():
    d = .8
    y = np.zeros(n_of(d))
    r = rng(4810)
    for i in range(14):
        place(y, burst(.03, 4811 + i, 1500, 9000, .004), r.uniform(0, .5), r.uniform(.4, 1))
    y = y + sweep(d, 2400, 900) * env_adsr(d, .02, .2, .4, .5) * .2
    y = y + tinkles(d, 4830, 2000, 5000, 10, tau=.04, start=.1) * .6
    return y


sound("world", "spawn_pop")(lambda: blip(.12, 280, 900, .03) + burst(.12, 4900, 500, 5000, .004) * .3)
sound("world", "delete_poof")(lambda: mix(.45, (onepole_sweep(noise(.45, 4910), 5000, 300, .7) * env_adsr(.45, .01, .1, .6, .3), 2.0),
                                          (blip(.2, 500, 180, .06), .4)))


# ================================================================ weapons

def gunshot(seed, d, body_hz, crack_tau, tail_tau, tail_hi, boom=1.0, echo=None):
    y = np.zeros(n_of(d))
    place(y, burst(.15, seed, 800, 15000, crack_tau), 0, 2.2)
    place(y, sweep(.3, body_hz * 1.8, body_hz, curve=.3) * env_exp(.3, .06 * boom, .001), 0, 1.2 * boom)
    place(y, lowpass(noise(d, seed + 1), tail_hi) * env_exp(d, tail_tau, .003), 0, 1.0)
    if echo:
        for k, (dt, g) in enumerate(echo):
            place(y, lowpass(burst(.4, seed + 10 + k, 200, 4000, .06), 3000), dt, g)
    return softclip(y / np.max(np.abs(y)) * 1.2, 2.0)


sound("weapons", "shot_pistol")(lambda: gunshot(5000, .5, 140, .012, .09, 3500))
sound("weapons", "shot_revolver")(lambda: gunshot(5010, .7, 110, .016, .14, 3000, 1.3))
sound("weapons", "shot_rifle")(lambda: gunshot(5020, .8, 120, .01, .16, 5000, 1.1, [(.18, .25)]))
sound("weapons", "shot_shotgun")(lambda: gunshot(5030, 1.0, 80, .025, .22, 2500, 1.8, [(.22, .3)]))
sound("weapons", "shot_sniper")(lambda: gunshot(5040, 1.5, 100, .008, .25, 6000, 1.4, [(.25, .35), (.55, .18), (.9, .08)]))
sound("weapons", "shot_machinegun")(lambda: gunshot(5050, .28, 130, .008, .05, 4000, .9))


@sound("weapons", "shot_laser")
def shot_laser():
    d = .35
    y = sweep(d, 2400, 180, curve=.5, shape="saw") * env_exp(d, .1, .002)
    y = lowpass(y, 7000) + fm(d, 900, 310, 6, .05) * env_exp(d, .06) * .5
    return y


@sound("weapons", "shot_thrower")
def shot_thrower():
    d = .6
    y = sweep(d, 120, 45, curve=.4) * env_exp(d, .09, .003) * 1.5
    y = y + lowpass(noise(d, 5060), 1200) * env_exp(d, .12, .01)
    y = y + band(noise(d, 5061), 1500, 6000) * env_adsr(d, .02, .1, .3, .4) * .4
    return y


def clink(seed, d=.35):
    r = rng(seed)
    y = np.zeros(n_of(d))
    for k in range(3):
        f = r.uniform(3800, 5200)
        place(y, modes(.2, [f, f * 1.47, f * 2.3], [.05, .035, .02], [1, .6, .3], seed + k) +
              burst(.2, seed + 5 + k, 3000, 12000, .001), .01 + k * r.uniform(.07, .11), .9 ** (k * 2))
    return y


for i in (1, 2, 3):
    sound("weapons", f"shell{i}")(lambda i=i: clink(5100 + i * 7, .3 + .05 * i))


def mech_click(seed, d=.08, f=2600, tau=.008, thump=0.0):
    y = modes(d, [f, f * 1.7, f * 2.6], [tau, tau * .7, tau * .5], [1, .5, .3], seed)
    y = y + burst(d, seed + 1, 1000, 12000, .0015) * 1.5
    if thump:
        y = y + sweep(d, 300, 120) * env_exp(d, .015) * thump
    return y


sound("weapons", "dry_fire")(lambda: mix(.12, (mech_click(5200, .12, 3100, .01), 1), (mech_click(5201, .06, 2000, .004), .5, .012)))


@sound("weapons", "reload")
def reload():
    return mix(.8, (mech_click(5300, .15, 1400, .02, .6), 1.0, 0.0),
               (burst(.12, 5301, 600, 6000, .03), .4, .08),
               (mech_click(5302, .15, 1700, .018, .8), 1.0, .38),
               (mech_click(5303, .2, 2100, .025, .3), .9, .58),
               (mech_click(5304, .12, 2600, .012), .8, .66))


# ================================================================= humans

def bone_crack(seed, d=.3):
    r = rng(seed)
    y = np.zeros(n_of(d))
    place(y, burst(.1, seed, 1200, 14000, .004), 0, 2.0)
    place(y, modes(.12, [1800 * r.uniform(.8, 1.2), 2900, 4400], [.015, .01, .008], [1, .6, .4], seed), 0, .8)
    for i in range(8):
        place(y, burst(.03, seed + 10 + i, 700, 6000, .003), r.uniform(.005, .12), r.uniform(.3, .8))
    place(y, sweep(.1, 160, 70) * env_exp(.1, .03), 0, .6)
    return y


def splat(seed, d=.45):
    r = rng(seed)
    y = np.zeros(n_of(d))
    place(y, sweep(.15, 120, 50) * env_exp(.15, .05), 0, 1.0)
    place(y, onepole_sweep(noise(d, seed), 5000, 250, .5) * env_exp(d, .09, .002), 0, 3.0)
    for i in range(5):
        place(y, onepole_sweep(noise(.06, seed + i + 1), 3000, 400) * env_exp(.06, .015), r.uniform(.02, .25), 1.6)
    return y


def punch(seed, d=.22):
    y = sweep(d, 110, 60, curve=.5) * env_exp(d, .04, .001) * 1.2
    y = y + band(noise(d, seed), 300, 3000) * env_exp(d, .012) * 1.2
    y = y + onepole_sweep(noise(d, seed + 1), 2000, 300) * env_exp(d, .03) * 1.5
    return y


def stab(seed):
    d = .4
    y = np.zeros(n_of(d))
    swish = band(noise(.15, seed), 2000, 9000) * env_adsr(.15, .08, .02, .5, .05)
    place(y, swish, 0, .5)
    place(y, punch(seed + 1, .2), .1, 1.0)
    place(y, onepole_sweep(noise(.25, seed + 2), 3500, 300) * env_exp(.25, .06), .1, 2.0)
    return y


for i in (1, 2, 3):
    sound("humans", f"bone_break{i}")(lambda i=i: bone_crack(6000 + i * 11, .25 + .04 * i))
    sound("humans", f"flesh_splat{i}")(lambda i=i: splat(6100 + i * 11, .4 + .05 * i))
    sound("humans", f"flesh_hit{i}")(lambda i=i: punch(6200 + i * 11, .2 + .03 * i))
for i in (1, 2):
    sound("humans", f"stab{i}")(lambda i=i: stab(6300 + i * 11))


@sound("humans", "bite1")
def bite1():
    return mix(.5, (bone_crack(6400, .2), .7, .0), (splat(6401, .35), 1.0, .03), (bone_crack(6402, .15), .4, .12))


# =============================================================== machines

sound("machines", "button_click")(lambda: mix(.2, (mech_click(7000, .08, 2200, .008, .4), 1.0), (mech_click(7001, .08, 1800, .006), .6, .09)))
sound("machines", "switch_click")(lambda: mech_click(7010, .1, 3000, .01, .3))
sound("machines", "lever_click")(lambda: mix(.3, (mech_click(7020, .1, 900, .02, 1.0), 1.0),
                                             (mech_click(7021, .05, 2400, .004), .4, .05),
                                             (mech_click(7022, .05, 2400, .004), .35, .1),
                                             (mech_click(7023, .15, 1100, .025, .8), .9, .16)))
sound("machines", "timer_tick")(lambda: mech_click(7030, .05, 4200, .004))


def beep_tone(d, f):
    t = tvec(d)
    y = np.sin(2 * np.pi * f * t) + .2 * np.sin(2 * np.pi * 2 * f * t)
    return y * env_adsr(d, .005, .01, .9, .02)


sound("machines", "beep")(lambda: beep_tone(.15, 1000))
sound("machines", "beep_error")(lambda: mix(.4, (lowpass(beep_tone(.14, 400) + .3 * sweep(.14, 400, 400, shape="square"), 3000), 1.0),
                                            (lowpass(beep_tone(.14, 330) + .3 * sweep(.14, 330, 330, shape="square"), 3000), 1.0, .2)))


# ================================================= explosions and hazards

def boom(seed, d=2.2, under_water=False):
    r = rng(seed)
    y = np.zeros(n_of(d))
    place(y, sweep(d, 70, 28, curve=.4) * env_exp(d, .35, .004), 0, 2.0)
    rumble = lowpass(noise(d, seed), 500 if under_water else 1800, order=2) * env_exp(d, .5, .006)
    place(y, rumble, 0, 2.5)
    if not under_water:
        place(y, burst(.4, seed + 1, 500, 12000, .05), 0, 2.0)
        for i in range(30):
            place(y, burst(.03, seed + 10 + i, 800, 7000, .004), r.uniform(.05, 1.4) ** 1.2, r.uniform(.1, .5))
    else:
        place(y, splash(seed + 2, 1.2, 1.6), .05, .8)
    return softclip(y / np.max(np.abs(y)) * 1.5, 2.5)


sound("world", "explosion1")(lambda: boom(8000))
sound("world", "explosion2")(lambda: boom(8050, 2.6))
sound("world", "explosion_water")(lambda: boom(8100, 1.8, under_water=True))


@sound("world", "fuse_loop", loop=True)
def fuse_loop():
    d = 1.0
    t = tvec(d)
    x = band(noise(d, 8200), 2500, 11000, loop=True) * (1 + .3 * np.sin(2 * np.pi * 13 * t))
    pops = np.zeros(n_of(d))
    r = rng(8201)
    for i in range(60):
        place(pops, burst(.008, 8210 + i, 1500, 10000, .001), r.uniform(0, d), r.uniform(.5, 1.5), wrap=True)
    return x / np.std(x) * .4 + pops / np.std(pops) * .25


@sound("world", "alarm_loop", loop=True)
def alarm_loop():
    d = 1.0
    t = tvec(d)
    f = 780 + 320 * np.sin(2 * np.pi * 1 * t)
    ph = 2 * np.pi * np.cumsum(f) / SR
    y = np.sin(ph) + .35 * np.sin(2 * ph) + .15 * np.sin(3 * ph)
    return lowpass(np.tanh(2 * y), 5000, loop=True)


@sound("hazards", "trap_close")
def trap_close():
    return mix(.5, (knock(MATERIALS[6], 8300, 1.3, .8, 1.6), 1.0),
               (mech_click(8301, .1, 2500, .01, .8), 1.2),
               (burst(.1, 8302, 1000, 10000, .008), 1.0))


def hum_loop(seed, f0, harmonics, noise_band, noise_gain, am_hz=0, am_depth=0.0):
    """Machine drone: whole-number partials so one second closes the loop."""
    d = 1.0
    t = tvec(d)
    r = rng(seed)
    y = np.zeros(n_of(d))
    for k, a in enumerate(harmonics, 1):
        y += a * np.sin(2 * np.pi * f0 * k * t + r.uniform(0, 6))
    nz = band(noise(d, seed + 1), *noise_band, loop=True)
    y = y / np.std(y) + nz / np.std(nz) * noise_gain
    if am_hz:
        y *= 1 + am_depth * np.sin(2 * np.pi * am_hz * t)
    return y


sound("hazards", "saw_loop", loop=True)(lambda: hum_loop(8400, 190, [1, .6, .5, .3, .25, .15, .1], (2000, 9000), .35))
sound("hazards", "saw_cut")(lambda: mix(.7, (sweep(.7, 1900, 1500) * env_adsr(.7, .02, .1, .7, .2), .6),
                                        (band(noise(.7, 8410), 1500, 9000) * env_adsr(.7, .01, .1, .6, .2), 1.0),
                                        (peaks(noise(.7, 8411), [2400, 3600], 30) * env_adsr(.7, .02, .1, .6, .2), 3.0)))
sound("hazards", "saw_cut_short")(lambda: mix(.25, (band(noise(.25, 8420), 1500, 9000) * env_exp(.25, .06, .003), 1.0),
                                              (peaks(noise(.25, 8421), [2400, 3600], 30) * env_exp(.25, .07, .003), 3.0)))


@sound("hazards", "spray_loop", loop=True)
def spray_loop():
    d = 1.0
    t = tvec(d)
    x = band(noise(d, 8500), 900, 12000, loop=True)
    return x * (1 + .08 * np.sin(2 * np.pi * 5 * t))


sound("hazards", "spray_start")(lambda: mix(.3, (mech_click(8510, .08, 1800, .01), .8),
                                            (band(noise(.3, 8511), 900, 12000) * env_adsr(.3, .05, .05, .8, .15), 1.0, .02)))
sound("hazards", "spray_stop")(lambda: mix(.3, (band(noise(.3, 8520), 900, 12000) * env_exp(.3, .06, .002), 1.0),
                                           (mech_click(8521, .08, 1800, .01), .8, .12)))

@sound("hazards", "flame_loop", loop=True)
def flame_loop():
    """The fire spray: a low roar of burning gas over the hiss of the nozzle."""
    d = 1.0
    t = tvec(d)
    roar = band(noise(d, 8530), 60, 900, loop=True) * (1 + .25 * np.sin(2 * np.pi * 7 * t))
    hiss_ = band(noise(d, 8531), 2500, 11000, loop=True)
    return roar / np.std(roar) * .8 + hiss_ / np.std(hiss_) * .3


@sound("hazards", "acid_loop", loop=True)
def acid_loop():
    """The acid sprayer: a thin wet hiss with small bubbling pops."""
    d = 1.0
    x = band(noise(d, 8540), 1800, 9000, loop=True)
    pops = np.zeros(n_of(d))
    r = rng(8541)
    for i in range(40):
        place(pops, blip(.02, r.uniform(500, 900), r.uniform(1200, 1800), .006), r.uniform(0, d), r.uniform(.4, 1.0),
              wrap=True)
    return x / np.std(x) * .5 + pops / max(np.std(pops), 1e-9) * .2


def corn_pop(seed, f):
    """A kernel bursting: a dry click with a short hollow knock."""
    return mix(.12, (burst(.04, seed, 1200, 9000, .004, .0002), 1.0),
               (blip(.06, f, f * .7, .012), .8, .002))


sound("hazards", "corn_pop1")(lambda: corn_pop(8550, 520))
sound("hazards", "corn_pop2")(lambda: corn_pop(8551, 610))
sound("machines", "piston_loop", loop=True)(lambda: hum_loop(8600, 60, [1, .7, .4, .2], (200, 2500), .6, 4, .15))
sound("machines", "propeller_loop", loop=True)(lambda: hum_loop(8610, 110, [1, .5, .4, .2, .1], (300, 5000), .9, 22, .5))
sound("machines", "propeller_cut")(lambda: mix(.3, (knock(MATERIALS[4], 8620, 1.4, 1.0, 1.5), 1.0), (splat(8621, .25), .6)))
sound("machines", "thruster_loop", loop=True)(lambda: hum_loop(8630, 45, [1, .3], (80, 6000), 2.5, 7, .08))
sound("machines", "keypad_key")(lambda: mix(.1, (mech_click(8640, .05, 3000, .005), .6), (beep_tone(.08, 1400), .5, .01)))
sound("machines", "flatline")(lambda: beep_tone(1.6, 1000))


def morse_beeps(pattern, f=700, dit=.08):
    """A keyed pattern of dits (p) and dahs (l) at one tone, with a dit of silence between."""
    parts, at = [], 0.0
    for c in pattern:
        d = dit if c == "p" else dit * 3
        parts.append((beep_tone(d, f), 1.0, at))
        at += d + dit
    return mix(at + .05, *parts)


# Morse key answers: success (three rising notes), failure (a falling buzz), the distress signal
# sent back, and the second message's two-note chime.
sound("machines", "morse_ok")(lambda: mix(.6, (beep_tone(.12, 660), 1.0), (beep_tone(.12, 880), 1.0, .15),
                                          (beep_tone(.22, 1320), 1.0, .3)))
sound("machines", "morse_wrong")(lambda: mix(.55, (lowpass(sweep(.5, 300, 140, shape="square"), 2500)
                                                   * env_adsr(.5, .01, .1, .8, .1), .8)))
sound("machines", "morse_sos")(lambda: morse_beeps("ppplllppp"))
sound("machines", "morse_update")(lambda: mix(.7, (beep_tone(.25, 988), 1.0), (beep_tone(.4, 1319), 1.0, .25)))
sound("humans", "wear")(lambda: onepole_sweep(noise(.35, 8700), 6000, 1500) * env_adsr(.35, .05, .1, .6, .15)
                        * (1 + .5 * np.sin(2 * np.pi * 17 * tvec(.35))))


# ============================================================== rendering

register_impacts()


def measure(x, loop):
    pcm = x
    peak = np.max(np.abs(pcm))
    rms = np.sqrt(np.mean(pcm ** 2))
    dc = np.mean(pcm)
    seam = abs(pcm[0] - pcm[-1]) if loop else 0.0
    step = np.percentile(np.abs(np.diff(pcm)), 99)
    return peak, rms, dc, seam, step


def main():
    only = sys.argv[1:]
    manifest = {}
    rows = []
    names = set()
    for group, name, fn, loop in SOUNDS:
        if name in names:
            raise SystemExit(f"duplicate sound {name}")
        names.add(name)
        if only and group not in only and name not in only:
            continue
        x = np.asarray(fn(), float)
        x = finish_loop(x) if loop else finish_oneshot(x)
        rel = f"{group}/{name}.wav"
        path = os.path.join(OUT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pcm = write_wav(path, x).astype(float) / 32768
        secs = round(len(pcm) / SR, 4)
        manifest[name] = {"file": rel, "seconds": secs}
        if loop:
            manifest[name]["loop"] = True
        rows.append((rel, secs, loop) + measure(pcm, loop))
    if not only:
        with open(os.path.join(OUT, "sounds.json"), "w") as f:
            json.dump(manifest, f, indent=1, sort_keys=True)
            f.write("\n")
    db = lambda v: 20 * math.log10(max(v, 1e-9))  # noqa: E731
    print(f"{'file':34s} {'sec':>6s} {'peak dB':>8s} {'rms dB':>7s} {'dc':>8s} {'seam':>7s} {'p99 step':>8s}")
    bad = 0
    for rel, secs, loop, peak, rms, dc, seam, step in rows:
        flag = ""
        if abs(dc) > 1e-3:
            flag += " DC!"
        if loop and seam > max(step, 1e-3):
            flag += " SEAM!"
        if peak > .95:
            flag += " HOT!"
        bad += bool(flag)
        print(f"{rel:34s} {secs:6.3f} {db(peak):8.2f} {db(rms):7.2f} {dc:8.5f} "
              f"{(f'{seam:.4f}' if loop else '-'):>7s} {step:8.4f}{flag}")
    total = 0
    for dp, _, fs in os.walk(OUT):
        for f in fs:
            total += os.path.getsize(os.path.join(dp, f))
    print(f"{len(rows)} sounds, {sum(r[1] for r in rows):.1f} s, {total / 1e6:.2f} MB in {OUT}, {bad} flagged")


if __name__ == "__main__":
    main()
