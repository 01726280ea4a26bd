"""Props: one or more of every material. Each is a dynamic body with colliders fitted to its
picture, of the material's code, weighed as collider area x the material's density."""
import math

from common import (body, box, capsule, circle, comp, obj, polygon, polygon_area, alpha_hull, sprite, sprite_size,
                    write, MARGIN)

DENSITY = {"1": 10.75, "2": 18, "3": 1, "4": 13.2, "5": 12.5, "6": 1, "7": 10.75, "8": 31.2, "9": 13.6,
           "A": 16.8, "C": 13.2, "D": 12.8, "F": 25}


def density(material):
    return DENSITY.get(material[0], 1)


def box_prop(name, pic, material, size=None, offset=None):
    w, h = size or sprite_size(pic)
    mass = w * h * density(material)
    return obj(name, [body(mass), box((w, h), offset, material), sprite(pic)])


def circle_prop(name, pic, material, radius=None):
    w, h = sprite_size(pic)
    rad = radius or min(w, h) / 2
    mass = math.pi * rad * rad * density(material)
    return obj(name, [body(mass), circle(rad - MARGIN / 2, material=material), sprite(pic)])


def hull_prop(name, pic, material, max_points=8):
    pts = alpha_hull(pic, max_points)
    mass = polygon_area(pts) * density(material)
    return obj(name, [body(mass), polygon(pts, material), sprite(pic)])


def capsule_prop(name, pic, material):
    w, h = sprite_size(pic)
    rad = min(w, h) / 2
    area = w * h - (4 - math.pi) * rad * rad
    return obj(name, [body(area * density(material)), capsule((w - MARGIN, h - MARGIN), material=material),
                      sprite(pic)])


def hammer():
    # A steel head on a wooden handle: two colliders of two materials on one body.
    head = box((0.30, 0.13), (0, 0.185), "8G_Metal")
    handle = box((0.06, 0.37), (0, -0.065), "CE_WeaponWood")
    mass = 0.30 * 0.13 * density("8") + 0.06 * 0.37 * density("C")
    return obj("Hammer", [body(mass), head, handle, sprite("hammer")])


def build():
    props = [
        box_prop("Crate", "crate", "DE_Wood"),
        box_prop("Plank", "plank", "DE_Wood"),
        hull_prop("Barrel", "barrel", "DE_Wood"),
        box_prop("MetalBox", "metalbox", "8G_Metal"),
        box_prop("Pipe", "pipe", "8G_Metal"),
        box_prop("GlassPane", "glasspane", "5F_Glass"),
        hull_prop("Bottle", "bottle", "5F_Glass"),
        capsule_prop("Watermelon", "watermelon", "4K_Fruit"),
        circle_prop("Apple", "apple", "4K_Fruit"),
        circle_prop("Tyre", "tyre", "AA_Rubber"),
        circle_prop("Ball", "ball", "AA_Rubber"),
        box_prop("ConcreteBlock", "concreteblock", "FI_Concrete"),
        box_prop("Brick", "brick", "FI_Concrete"),
        box_prop("Book", "book", "9L_Paper"),
        hull_prop("Plate", "plate", "2J_Ceramic"),
        hull_prop("Mug", "mug", "2J_Ceramic"),
        hammer(),
        hull_prop("Helmet", "helmet", "6G_Armor"),
        box_prop("KevlarVest", "vest_upperbody", "7A_Kevlar"),
        circle_prop("Snowball", "snowball", "5F_Ice"),
    ]
    # Materials whose density is 1 make feather-light props; armour weighs what a helmet does.
    for p in props:
        if p["name"] == "Helmet":
            p["components"][0]["mass"] = 1.2
    for p in props:
        write("props", p["name"], p)
    return [p["name"] for p in props]


if __name__ == "__main__":
    print(build())
