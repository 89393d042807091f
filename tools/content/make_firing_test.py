#!/usr/bin/env python3
"""Writes the shot marks (assets/templates/decals/) and the fire-mode test scene
(assets/scenes/firing_test.json): a board with scoring zones "10" to "7" tagged "target", walls of
wood, metal and concrete with their impact sounds, light indicators, and the fire-mode rig.

Run from the repository root: python3 tools/content/make_firing_test.py [--out DIR] (default assets/)
"""
import argparse
import json
import os


def obj(name, position=None, rotation=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, fields=None, **extra):
    c = {"type": type_}
    c.update(extra)
    if fields:
        c["fields"] = fields
    return c


def quad(name, size, color, position=None, emission=None, texture="textures/disc.json", **extra):
    m = {"color": color, "texture": texture, "renderMode": "Transparent"}
    size = list(size) + [1] if len(size) == 2 else size
    if emission:
        m["emission"] = emission
    return obj(name, position, components=[comp("MeshRenderer", {"primitive": "Quad", "size": size,
                                                                 "material": m})], **extra)


# ---------------------------------------------------------------- shot marks

# A mark's forward axis points into the surface; its quads lie in its x-y plane, facing back out.
# On paper a hole punched clean with a grey ring of torn fibres; on wood and concrete a dark hole
# with a ring of splinters or dust; on metal no hole at all but a bright scuff of bared steel.
def target_mark():
    return {"root": obj("Target mark", tag="decal", children=[
        obj("hole", children=[
            quad("Ring", [0.16, 0.16], "#6E675CB0", [0, 0, 0.002]),
            quad("Hole", [0.1, 0.1], "#0B0A09"),
        ]),
    ])}


def surface_mark():
    return {"root": obj("Surface mark", tag="decal", children=[
        obj("hole", children=[
            quad("Splinters", [0.2, 0.2], "#3A2A1C90", [0, 0, 0.002]),
            quad("Hole", [0.09, 0.09], "#100C09"),
        ]),
        obj("scuff", active=False, children=[
            quad("Bared metal", [0.18, 0.14], "#E6E2D8D0", emission="#302E2A"),
            quad("Dent", [0.06, 0.06], "#8D8A84", [0, 0, -0.002]),
        ]),
    ])}


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description="Writes the shot marks and the fire-mode test scene.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                    help="the asset folder to write into")
    root = ap.parse_args().out
    write(root, "templates/decals/target_mark.json", target_mark())
    write(root, "templates/decals/surface_mark.json", surface_mark())


if __name__ == "__main__":
    main()
