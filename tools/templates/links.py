"""The constraint tool's link templates (rope, breakable rope, rod, breakable rod, weld, breakable
weld, spring, pin, breakable pin; the wire is machines.py's ActivationRope), the preview line and
the burst played where the tool deletes an object. Link objects and their touch areas are tagged
"Constraint". Ropes, rods and springs carry no end markers: their lines are drawn from the ends
directly, and hundreds of swinging links would otherwise move three objects each every frame. Writes assets/templates/links/*.json. Run from anywhere: python3 links.py"""
from common import SPACE, STOP, SHAPE, circle, comp, obj, sprite, write, body

LINE_ORDER = 19      # links draw over the objects they join
MARK_ORDER = 21
BREAKABLE = [1.0, 0.62, 0.55, 1]   # breakable kinds carry a red tint
AREA = [0.95, 0.25, 0.2, 0.85]     # the delete kind's touch areas


def line(sprite_name, width, tile=True, color=None):
    c = comp("LineRenderer", useWorldSpace=True, startWidth=width, endWidth=width, sortingOrder=LINE_ORDER,
             sprite=sprite_name, textureMode="Tile" if tile else "Stretch", points=[[0, 0, 0], [0, 0, 0]])
    if color:
        c["startColor"] = color
        c["endColor"] = color
    return c


def touch_area(radius=0.1):
    """A kinematic trigger the delete kind can touch; hidden while another kind is chosen."""
    return obj("TouchArea", [body(kind="Kinematic"), circle(radius, trigger=True),
                             sprite("link_pin", order=MARK_ORDER + 1, color=AREA)],
               tag="Constraint", scale=[2.4, 2.4, 1])


def marker(name, picture=None):
    return obj(name, [sprite(picture, order=MARK_ORDER)] if picture else [])


def rope(name, color=None):
    return obj(name, [
        line("link_rope", 0.06, color=color),
        comp("ConstraintRemover", index=0),
        comp("RopeRender", linerenderer=".:LineRenderer", vertexCount=12.0),
        comp("RopeCollider", coll="TouchArea", line=".:LineRenderer"),
    ], children=[touch_area()], tag="Constraint")


def straight(name, index, picture, width, ends=None, color=None):
    """Rods and welds; welds show a bead at each end (end markers), rods need none."""
    markers = dict(Point1="Point1", Point3="Point3") if ends else {}
    return obj(name, [
        line(picture, width, color=color),
        comp("ConstraintRemover", index=index),
        comp("FixedRopeRender", linerenderer=".:LineRenderer", **markers),
        comp("RopeCollider", coll="TouchArea", line=".:LineRenderer"),
    ], children=([marker("Point1", ends), marker("Point3", ends)] if ends else []) + [touch_area()],
               tag="Constraint")


def spring():
    return obj("LinkSpring", [
        line("link_spring", 0.14, tile=False),
        comp("ConstraintRemover", index=2),
        comp("FixedSpringRender", linerenderer=".:LineRenderer"),
        comp("RopeCollider", coll="TouchArea", line=".:LineRenderer"),
    ], children=[touch_area()], tag="Constraint")


def pin(name, color=None):
    return obj(name, [
        sprite("link_pin", order=MARK_ORDER, color=color),
        comp("ConstraintRemover", index=3),
        comp("ConstraintLineRenderer"),
        comp("PinCollider", coll="TouchArea"),
    ], children=[touch_area(0.08)], tag="Constraint")


def preview():
    return obj("LinkPreview", [
        comp("LineRenderer", useWorldSpace=True, startWidth=0.035, endWidth=0.035, sortingOrder=LINE_ORDER + 5,
             startColor=[0.55, 1, 1, 0.8], endColor=[0.55, 1, 1, 0.8], points=[[0, 0, 0], [0, 0, 0], [0, 0, 0]]),
        comp("RopePreviewRender", linerenderer=".:LineRenderer", Point1="Point1", Point3="Point3"),
    ], children=[marker("Point1", "link_pin"), marker("Point3", "link_pin")])


def delete_effect():
    """Shaped by the deleted object's picture: it crumbles into dust of its own outline."""
    system = comp("ParticleSystem", sortingLayer="Effects", duration=0.2, looping=False, playOnAwake=False,
                  rateOverTime=0.0, stopAction=STOP["Destroy"], simulationSpace=SPACE["World"],
                  bursts=[{"time": 0.0, "count": 60, "cycles": 1, "interval": 0.01}],
                  startLifetime=[0.4, 0.9], startSpeed=[0.2, 1.2], startSize=[0.04, 0.04],
                  startSizeScale=[0.6, 1.4], gravityModifier=-0.2, shape=SHAPE["Sprite"], randomizeDirection=1.0,
                  startColor=[0.92, 0.95, 1.0, 0.9], colorOverLifetime=True, lifeColorStart=[1, 1, 1, 1],
                  lifeColorEnd=[1, 1, 1, 0])
    return obj("DeleteEffect", [system], tag="Particle")


# In the order of the tool's template list (kinds 2, 3, 4, 5, 6, 7, 9, 10, 11; 13 is ActivationRope).
def links():
    return [rope("LinkRope"), rope("LinkBreakableRope", BREAKABLE),
            straight("LinkRod", 0, "link_rod", 0.06), straight("LinkBreakableRod", 0, "link_rod", 0.06, color=BREAKABLE),
            straight("LinkWeld", 1, "link_rod", 0.03, ends="link_weld"),
            straight("LinkBreakableWeld", 1, "link_rod", 0.03, ends="link_weld", color=BREAKABLE),
            spring(), pin("LinkPin"), pin("LinkBreakablePin", BREAKABLE)]


def build():
    items = links() + [preview(), delete_effect()]
    for t in items:
        write("links", t["name"], t)
    return [t["name"] for t in items]


if __name__ == "__main__":
    print(build())
