#!/usr/bin/python3
"""Draws every picture of the game into assets/pictures and writes the
manifest assets/pictures/sprites.json, plus a contact sheet
tools/art/preview.png for eyeballing the set.

Run from anywhere: tools/art/make_art.py.  All randomness is seeded, so a
second run rewrites byte-identical files.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

import pixlib  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "pictures")
PPU = 100


class Registry:
    """Collects pictures, writes them and remembers the manifest entries."""

    def __init__(self, out):
        self.out = out
        self.entries = {}
        self.images = {}
        self.order = []

    def add(self, name, group, img, pivot=(0.5, 0.5), size=None, **extra):
        if name in self.entries:
            raise SystemExit(f"duplicate picture name {name}")
        h, w = img.shape[:2]
        if size is not None and tuple(size) != (w, h):
            raise SystemExit(f"{name}: drew {w}x{h}, wanted {size[0]}x{size[1]}")
        if img.dtype != np.uint8 or img.shape[2] != 4:
            raise SystemExit(f"{name}: not RGBA8")
        rel = f"{group}/{name}.png"
        path = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pixlib.save(img, path)
        e = {"file": rel, "w": w, "h": h, "pivot": [float(pivot[0]), float(pivot[1])], "ppu": PPU}
        e.update(extra)
        self.entries[name] = e
        self.images[name] = img
        self.order.append((group, name))

    def write_manifest(self):
        path = os.path.join(self.out, "sprites.json")
        with open(path, "w") as f:
            json.dump(self.entries, f, indent=1, sort_keys=True)
            f.write("\n")


def contact_sheet(reg, path, width=1600):
    """Every picture on a checkerboard, grouped, with its name under it."""
    pad, label = 6, 10
    items = []
    for group, name in reg.order:
        img = reg.images[name]
        h, w = img.shape[:2]
        k = 1
        if max(w, h) <= 16:
            k = 4
        elif max(w, h) <= 50:
            k = 2
        if w > 520:
            k = 0.5
        items.append((group, name, img, k))
    # layout rows
    x = y = pad
    rowh = 0
    places = []
    last_group = None
    for group, name, img, k in items:
        h, w = img.shape[:2]
        sw, sh = int(w * k), int(h * k)
        cell_w = max(sw, 6 * len(name[:18])) + pad
        if group != last_group and last_group is not None:
            x = pad
            y += rowh + label + pad * 3
            rowh = 0
        last_group = group
        if x + cell_w > width:
            x = pad
            y += rowh + label + pad
            rowh = 0
        places.append((x, y, sw, sh, name, img, k))
        x += cell_w
        rowh = max(rowh, sh)
    total_h = y + rowh + label + pad
    sheet = Image.new("RGBA", (width, total_h), (60, 64, 72, 255))
    d = ImageDraw.Draw(sheet)
    for (x, y, sw, sh, name, img, k) in places:
        # checkerboard behind so transparency shows
        cb = np.zeros((sh, sw, 4), np.uint8)
        yy, xx = np.mgrid[0:sh, 0:sw]
        on = ((xx // 8 + yy // 8) % 2) == 0
        cb[on] = (150, 160, 170, 255)
        cb[~on] = (120, 128, 138, 255)
        im = Image.fromarray(img, "RGBA")
        im = im.resize((sw, sh), Image.NEAREST)
        bg = Image.fromarray(cb, "RGBA")
        bg.alpha_composite(im)
        sheet.paste(bg, (x, y))
        d.text((x, y + sh + 1), name[:18], fill=(230, 230, 230, 255))
    sheet.save(path)


MODULES = ["props", "humans", "fx", "weapons", "machines", "world", "ui", "extras", "blades", "motors", "clothes", "hazards"]


def main():
    # `make_art.py props humans` draws only those groups (for quick looks);
    # the manifest is written only by a full run.
    only = sys.argv[1:]
    reg = Registry(OUT)
    for name in MODULES:
        if only and name not in only:
            continue
        __import__(name).build(reg)
    if only:
        contact_sheet(reg, "/tmp/preview_part.png")
        print(f"{len(reg.entries)} pictures (partial run, manifest untouched)")
        return
    reg.write_manifest()
    contact_sheet(reg, os.path.join(HERE, "preview.png"))
    total = 0
    for dp, _, fs in os.walk(OUT):
        for f in fs:
            total += os.path.getsize(os.path.join(dp, f))
    print(f"{len(reg.entries)} pictures, {total / 1024:.0f} KiB in {OUT}")


if __name__ == "__main__":
    main()
