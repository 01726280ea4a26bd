"""Writes the set-up data: templates (props, humans, maps, effects), the decal sets and the
catalogue. Python 3 with Debian's python3-pil (colliders are fitted to the pictures' alpha).
Run from anywhere: python3 make_templates.py"""
import json
import os

import effects
import human
import maps
import props
from common import ASSETS, dumps

# Tabs, their categories and buttons. A button spawns a template; "Copy" points at the copy buffer.
PROP_CATEGORIES = [
    ("Wood", ["Crate", "Plank", "Barrel"]),
    ("Metal", ["MetalBox", "Pipe", "Hammer"]),
    ("Glass and dishes", ["GlassPane", "Bottle", "Plate", "Mug"]),
    ("Food", ["Watermelon", "Apple"]),
    ("Rubber", ["Tyre", "Ball"]),
    ("Stone", ["ConcreteBlock", "Brick"]),
    ("Other", ["Book", "Helmet", "KevlarVest", "Snowball"]),
]
ICONS = {"Crate": "crate", "Plank": "plank", "Barrel": "barrel", "MetalBox": "metalbox", "Pipe": "pipe",
         "Hammer": "hammer", "GlassPane": "glasspane", "Bottle": "bottle", "Plate": "plate", "Mug": "mug",
         "Watermelon": "watermelon", "Apple": "apple", "Tyre": "tyre", "Ball": "ball",
         "ConcreteBlock": "concreteblock", "Brick": "brick", "Book": "book", "Helmet": "helmet",
         "KevlarVest": "vest_upperbody", "Snowball": "snowball", "Human": "human_head", "Human2": "human2_head"}
LABELS = {"MetalBox": "Metal box", "GlassPane": "Glass pane", "ConcreteBlock": "Concrete block",
          "KevlarVest": "Kevlar vest", "Human2": "Human 2"}


def button(template):
    return {"name": LABELS.get(template, template), "template": template, "icon": ICONS[template]}


def catalogue():
    return {"tabs": [
        {"name": "Humans", "icon": "tab_humans", "category": [
            {"name": "Humans", "buttons": [button("Human"), button("Human2")]}]},
        {"name": "Props", "icon": "tab_props", "category": [
            {"name": cat, "buttons": [button(t) for t in names]} for cat, names in PROP_CATEGORIES]},
        {"name": "Misc", "icon": "tab_misc", "category": [{"name": "Other", "buttons": []}]},
        {"name": "Saves", "icon": "tab_saves", "category": [
            {"name": "Clipboard", "buttons": [{"name": "Copy", "template": "", "icon": "paste",
                                               "path": "Copy.vyxsave"}]},
            {"name": "Saves", "buttons": []}]},
    ]}


def main():
    made = props.build() + human.build() + maps.build() + effects.build()
    d = os.path.join(ASSETS, "catalogue")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "catalogue.json"), "w") as f:
        f.write(dumps(catalogue()) + "\n")
    print(len(made), "templates")


if __name__ == "__main__":
    main()
