"""Writes the set-up data: templates (props, humans, maps, effects), the decal sets and the
catalogue. Python 3 with Debian's python3-pil (colliders are fitted to the pictures' alpha).
Run from anywhere: python3 make_templates.py"""
import json
import os
import sys

import effects
import human
import maps
import props
from common import ASSETS, dumps

# The tabs this generator owns. Other tabs of the catalogue (humans edited by hand, weapons,
# machines...) belong to their own authors and are kept as they stand in the file.
PROP_CATEGORIES = [
    ("Wood", ["Crate", "Plank", "Barrel", "WingPlank"]),
    ("Metal", ["MetalBox", "Pipe", "MetalBarrel", "Hammer"]),
    ("Glass and dishes", ["GlassPane", "Bottle", "BottleOfWater", "Plate", "Mug", "TeaCup"]),
    ("Food", ["Watermelon", "Apple"]),
    ("Rubber", ["Tyre", "Ball"]),
    ("Stone", ["ConcreteBlock", "Brick"]),
    ("Fire and ice", ["Campfire", "HotPlate", "Snowball", "Snowman", "IceBlock"]),
    ("Other", ["Book", "Helmet", "KevlarVest"]),
]
ICONS = {"Crate": "crate", "Plank": "plank", "Barrel": "barrel", "MetalBox": "metalbox", "Pipe": "pipe",
         "Hammer": "hammer", "GlassPane": "glasspane", "Bottle": "bottle", "Plate": "plate", "Mug": "mug",
         "Watermelon": "watermelon", "Apple": "apple", "Tyre": "tyre", "Ball": "ball",
         "ConcreteBlock": "concreteblock", "Brick": "brick", "Book": "book", "Helmet": "helmet",
         "KevlarVest": "vest_upperbody", "Snowball": "snowball", "WingPlank": "wingplank",
         "MetalBarrel": "metalbarrel", "BottleOfWater": "bottle", "TeaCup": "teacup", "Campfire": "campfire",
         "HotPlate": "hotplate", "Snowman": "snowman", "IceBlock": "iceblock"}
LABELS = {"MetalBox": "Metal box", "GlassPane": "Glass pane", "ConcreteBlock": "Concrete block",
          "KevlarVest": "Kevlar vest", "WingPlank": "Wing plank", "MetalBarrel": "Steel drum",
          "BottleOfWater": "Bottle of water", "TeaCup": "Tea cup", "HotPlate": "Hot plate",
          "IceBlock": "Ice block"}


def button(template):
    return {"name": LABELS.get(template, template), "template": template, "icon": ICONS[template]}


def props_tab():
    return {"name": "Props", "icon": "tab_props", "category": [
        {"name": cat, "buttons": [button(t) for t in names]} for cat, names in PROP_CATEGORIES]}


# Tabs that must exist; written only when the file lacks them.
DEFAULT_TABS = [
    {"name": "Misc", "icon": "tab_misc", "category": [{"name": "Other", "buttons": []}]},
    {"name": "Saves", "icon": "tab_saves", "category": [
        {"name": "Clipboard", "buttons": [{"name": "Copy", "template": "", "icon": "paste", "path": "Copy.vyxsave"}]},
        {"name": "Saves", "buttons": []}]},
]


def merge_tab(cat, tab):
    """Replaces the tab of that name, or adds it before "Misc" (the last tabs stay Misc, Saves)."""
    tabs = cat.setdefault("tabs", [])
    for i, t in enumerate(tabs):
        if t.get("name") == tab["name"]:
            tabs[i] = tab
            return
    at = next((i for i, t in enumerate(tabs) if t.get("name") in ("Misc", "Saves")), len(tabs))
    tabs.insert(at, tab)


def update_catalogue(path):
    cat = {"tabs": []}
    if os.path.exists(path):
        with open(path) as f:
            cat = json.load(f)
    names = {t.get("name") for t in cat.get("tabs", [])}
    for t in DEFAULT_TABS:
        if t["name"] not in names:
            cat.setdefault("tabs", []).append(t)
    merge_tab(cat, props_tab())
    with open(path, "w") as f:
        f.write(dumps(cat) + "\n")


def main():
    # `make_templates.py props` writes only the props and the Props tab.
    only = sys.argv[1:]
    made = []
    for name, mod in (("props", props), ("human", human), ("maps", maps), ("effects", effects)):
        if not only or name in only:
            made += mod.build()
    d = os.path.join(ASSETS, "catalogue")
    os.makedirs(d, exist_ok=True)
    update_catalogue(os.path.join(d, "catalogue.json"))
    print(len(made), "templates")


if __name__ == "__main__":
    main()
