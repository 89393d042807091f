#!/usr/bin/env python3
"""Writes the shot marks (assets/templates/decals/) and the fire-mode test scene
(assets/scenes/firing_test.json): the game scene opened in fire mode over a test range, a board with
scoring zones "10" to "7" tagged "target", walls of wood, metal and concrete with their impact
sounds, and light indicators.

Run from the repository root: python3 tools/content/make_firing_test.py [--out DIR] (default assets/)
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_workbench  # noqa: E402
import scene_parts  # noqa: E402
from scene_parts import comp  # noqa: E402
from make_hands import write  # noqa: E402


def obj(name, position=None, rotation=None, components=None, children=None, **extra):
    return scene_parts.obj(name, position, rotation, components=components, children=children, **extra)


def quad(name, size, color, position=None, emission=None, texture="textures/disc.json", **extra):
    m = {"color": color, "texture": texture, "renderMode": "Transparent"}
    size = list(size) + [1] if len(size) == 2 else size
    if emission:
        m["emission"] = emission
    return obj(name, position, components=[comp("MeshRenderer", {"primitive": "Quad", "size": size,
                                                                 "material": m})], **extra)


# ---------------------------------------------------------------- shot marks

# A mark's forward axis points into the surface; its quads lie in its x-y plane, facing back out.
# On paper, wood and concrete a dark hole; on metal no hole at all but a bright scuff of bared
# steel. One quad each: hundreds of marks live at once under held fire.
def target_mark():
    return {"root": obj("Target mark", tag="decal", children=[
        quad("hole", [0.1, 0.1], "#0B0A09"),
    ])}


def surface_mark():
    return {"root": obj("Surface mark", tag="decal", children=[
        quad("hole", [0.1, 0.1], "#120D09"),
        quad("scuff", [0.16, 0.13], "#E6E2D8D0", emission="#302E2A", active=False),
    ])}


# ---------------------------------------------------------------- the test range

# The range is laid out round a shooter at (0, 1.6, -1.6); it stands shifted so that this shooter
# is the game scene's, at the ranges' eye point (0, 16, 0).
SHOOTER = [0, 1.6, -1.6]
OFFSET = [a - b for a, b in zip(make_workbench.EYE, SHOOTER)]
BOARD_Z = 26.0             # the face of the scoring board


def box(name, position, size, color, body=None, tag=None, collider=True, texture=None, rotation=None, **material):
    if body != "Metal":
        material.setdefault("specular", 0)  # wood, concrete and paint are matte
    m = {"color": color}
    if texture:
        m["texture"] = texture
    m.update(material)
    comps = [comp("MeshRenderer", {"primitive": "Box", "size": size, "material": m})]
    if collider:
        comps.append(comp("BoxCollider", {"size": size}))
    if body:
        comps.append(comp("ImpactSoundBody", {"bodyType": body}))
    extra = {"tag": tag} if tag else {}
    return obj(name, position, rotation, components=comps, **extra)


def target_board():
    """A square paper target on a wooden backing: zones "7" (outer) to "10" (centre), each a thin
    box a little in front of the larger one, so a ray meets the innermost zone it falls in."""
    zones = [("7", 4.4, "#ECE6D6"), ("8", 3.3, "#C9C2B0"), ("9", 2.2, "#23252A"), ("10", 1.0, "#B3322B")]
    children = []
    for i, (name, side, color) in enumerate(zones):
        children.append(box(name, [0, 0, -0.02 - 0.02 * i], [side, side, 0.02], color, body="Default",
                            tag="target", specular=0.05))
    children.append(box("Backing", [0, 0, 0.12], [5.4, 5.4, 0.2], "#FFFFFF", body="Wood", texture="textures/wood.json"))
    return obj("Target board", [0, 3.2, BOARD_Z], children=children + [
        box("Post left", [-2.2, -2.3, 0.3], [0.25, 2.0, 0.25], "#5A4330", body="Wood"),
        box("Post right", [2.2, -2.3, 0.3], [0.25, 2.0, 0.25], "#5A4330", body="Wood"),
    ])


def steel_plate(name, x):
    return obj(name, [x, 2.2, 18.0], children=[
        box("Plate", [0, 0, 0], [1.3, 1.3, 0.12], "#8E969E", body="Metal", specular=0.8, shininess=60),
        box("Hanger", [0, 1.3, 0.1], [0.08, 1.3, 0.08], "#3C4046", body="Metal"),
        box("Beam", [0, 1.95, 0.1], [1.8, 0.12, 0.12], "#3C4046", body="Metal"),
        box("Leg left", [-0.9, 0.0, 0.1], [0.1, 4.0, 0.1], "#3C4046", body="Metal"),
        box("Leg right", [0.9, 0.0, 0.1], [0.1, 4.0, 0.1], "#3C4046", body="Metal"),
    ])


def indicator_lamp(name, x):
    """A light indicator: its mesh is tagged "LightsMesh", its halo is the light below it."""
    return obj(name, [x, 5.8, BOARD_Z - 0.3], tag="LightsMesh", components=[
        comp("MeshRenderer", {"primitive": "Sphere", "size": [0.5, 0.5, 0.5],
                              "material": {"color": "#6CE07A", "emission": "#1E4A24"}}),
    ], children=[obj("Halo", [0, 0, -0.5], components=[
        comp("Light", {"type": "Point", "color": "#6CE07A", "intensity": 1.2, "range": 5})])])


def scene():
    """The game scene opened straight into fire mode (FireModeEntry) over the test range."""
    range_ = [
        obj("Sun", [0, 12, 0], [50, -30, 0],
            components=[comp("Light", {"type": "Directional", "color": "#F2EEE4", "intensity": 0.9})]),
        obj("Fill", [0, 5, 10], components=[comp("Light", {"type": "Point", "color": "#C8D4F0", "intensity": 0.6,
                                                          "range": 30})]),
        box("Floor", [0, -0.1, 20], [20, 0.2, 60], "#6B6760", body="Default"),
        box("Left wall", [-9, 4, 20], [0.4, 8.4, 60], "#8A8378", body="Default"),
        box("Right wall", [9, 4, 20], [0.4, 8.4, 60], "#8A8378", body="Default"),
        box("Back wall", [0, 4, 46], [18.4, 8.4, 0.4], "#FFFFFF", body="Wood", texture="textures/wood.json",
            textureScale=[6, 3]),
        box("Rear wall", [0, 4, -6], [18.4, 8.4, 0.4], "#8A8378", body="Default"),
        box("Roof", [0, 8.3, 20], [18.4, 0.2, 60], "#4A4640", body="Default"),
        box("Firing line", [0, 0.01, 0.6], [18, 0.02, 0.12], "#D8B030", collider=False),
        # The shooting bench: ejected shells land on it, as they do on the workbench.
        box("Bench", [0, 0.67, -0.4], [6.4, 0.16, 3.2], "#FFFFFF", body="Wood", texture="textures/wood.json",
            tag="Stand"),
        target_board(),
        steel_plate("Steel plate left", -4.0),
        steel_plate("Steel plate right", 4.0),
        indicator_lamp("Indicator left", -3.2),
        indicator_lamp("Indicator right", 3.2),
        obj("Physics", components=[comp("PhysicsGravity", {"gravity": [0, -58, 0]})]),
    ]
    game = make_workbench.game_scene()
    for o in game["objects"]:
        if any(c["type"] == "GameMode" for c in o.get("components", [])):
            o["components"].append(comp("FireModeEntry"))
    game["name"] = "firing_test"
    game["objects"].insert(0, obj("Test range", OFFSET, children=range_))
    return game


def main():
    ap = argparse.ArgumentParser(description="Writes the shot marks and the fire-mode test scene.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                    help="the asset folder to write into")
    root = ap.parse_args().out
    write(root, "templates/decals/target_mark.json", target_mark())
    write(root, "templates/decals/surface_mark.json", surface_mark())
    write(root, "scenes/firing_test.json", scene())


if __name__ == "__main__":
    main()
