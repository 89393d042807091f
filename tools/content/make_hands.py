#!/usr/bin/env python3
"""Writes the first-person hands of fire mode: assets/templates/hands.json (the model, built from
primitives, in sleeves and gloves, with a grip point per weapon) and its animator (assets/anim/
hands*.json) with the pose of each kind ("type_pistol", "type_smg", "type_rifl", and "type_3" for
weapon index 3), a recoil ("isShot") and a reload ("isReload").

The firing hand closes on the weapon's grip and the support hand sits on the fore-end, the
magazine well, or, on a pistol, wraps the firing hand. Each grip point is placed from the weapon's
own model (make_weapons.grip_points), so a change of a weapon's grip moves its grip point with it.

Run from the repository root: python3 tools/content/make_hands.py [--out DIR] (default assets/)
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_weapons  # noqa: E402  (the weapons' grip points)

GLOVE = {"color": "#2B2D2F", "specular": 0.15, "shininess": 10}
GLOVE_PAD = {"color": "#3A3C3E", "specular": 0.1, "shininess": 8}
KNUCKLE = {"color": "#222426", "specular": 0.2, "shininess": 12}
SLEEVE = {"color": "#4A5640", "specular": 0.05, "shininess": 4}
CUFF = {"color": "#353F30", "specular": 0.05, "shininess": 4}
SKIN = {"color": "#C08E70", "specular": 0.1, "shininess": 6}

HARD_CASE = 3  # weapon index with a pose of its own


obj = make_weapons.obj
box = make_weapons.box


def capsule(name, pos, d, length, m, rot=None):
    """A capsule of diameter d and full length along its local y axis."""
    return obj(name, pos, rot, [{"type": "MeshRenderer", "fields": {"primitive": "Capsule",
                                                                     "size": [d, length / 2, d], "material": m}}])


def cylinder(name, pos, d, length, m, rot=None):
    return obj(name, pos, rot, [{"type": "MeshRenderer", "fields": {"primitive": "Cylinder",
                                                                     "size": [d, length / 2, d], "material": m}}])


def aim_euler(d):
    """Euler angles (degrees) that turn +z along direction d."""
    x, y, z = d
    n = math.sqrt(x * x + y * y + z * z)
    return [math.degrees(-math.asin(y / n)), math.degrees(math.atan2(x, z)), 0]


def arm(name, wrist, direction, length=3.6):
    """Forearm from the wrist along direction: a glove cuff, the bare wrist, the sleeve."""
    return obj(name, wrist, aim_euler(direction), None, [
        cylinder("GloveCuff", [0, 0, 0.1], 0.25, 0.22, GLOVE, rot=[90, 0, 0]),
        cylinder("Wrist", [0, 0, 0.26], 0.22, 0.14, SKIN, rot=[90, 0, 0]),
        cylinder("Sleeve", [0, 0, 0.32 + length / 2], 0.36, length, SLEEVE, rot=[90, 0, 0]),
        cylinder("SleeveCuff", [0, 0, 0.36], 0.39, 0.1, CUFF, rot=[90, 0, 0]),
    ])


def finger(name, pos, across, m=GLOVE):
    """A finger closed round a grip: the proximal part along the grip's side, the rest across its
    front. across is -1 for a finger of the right hand (it wraps to the left), +1 for the left."""
    return obj(name, pos, None, None, [
        capsule("Proximal", [0.02 * -across, 0, 0.1], 0.085, 0.17, m, rot=[90, 0, 0]),
        capsule("Middle", [0.07 * across, 0, 0.19], 0.08, 0.2, m, rot=[0, 0, 90]),
        capsule("Tip", [0.16 * across, 0, 0.12], 0.075, 0.13, m, rot=[90, 0, 0]),
        box("Knuckle", [0.02 * -across, 0.0, 0.03], [0.09, 0.08, 0.05], KNUCKLE),
    ])


def firing_hand(rake):
    """The right hand round a grip centred at the origin, raked like the weapon's grip: palm and
    web behind it, three fingers closed round its front, the index finger laid along the guard and
    the thumb on the left of the frame."""
    fingers = [finger("Finger%d" % i, [0.04, y, -0.06], -1) for i, y in enumerate((0.08, -0.03, -0.14))]
    return obj("RightHand", None, [rake, 0, 0], None, [
        box("Palm", [0.1, -0.02, -0.06], [0.08, 0.38, 0.26], GLOVE),
        box("PalmPad", [0.075, -0.02, -0.07], [0.02, 0.3, 0.2], GLOVE_PAD),
        box("Web", [0.02, 0.19, -0.14], [0.2, 0.08, 0.1], GLOVE),
        box("BackOfHand", [0.06, 0.0, -0.16], [0.16, 0.36, 0.08], GLOVE),
        obj("Fingers", None, None, None, fingers),
        capsule("Index", [0.1, 0.22, 0.12], 0.085, 0.3, GLOVE, rot=[90, 0, 0]),
        capsule("Thumb", [-0.1, 0.2, 0.04], 0.09, 0.3, GLOVE, rot=[80, 0, 0]),
    ])


def support_wrap():
    """A pistol's support hand: palm on the left of the grip, fingers over the firing hand's."""
    fingers = [finger("Finger%d" % i, [-0.06, y, -0.02], 1) for i, y in enumerate((0.04, -0.07, -0.18))]
    return obj("Wrap", None, None, None, [
        box("Palm", [-0.15, -0.05, -0.02], [0.08, 0.36, 0.28], GLOVE),
        box("BackOfHand", [-0.17, -0.05, -0.1], [0.06, 0.34, 0.18], GLOVE),
        obj("Fingers", [0, 0, 0.06], None, None, fingers),
        capsule("Thumb", [-0.12, 0.14, 0.1], 0.09, 0.3, GLOVE, rot=[85, 0, 0]),
    ])


def support_fore():
    """A long gun's support hand: palm under the fore-end, fingers up its left, thumb on its right."""
    return obj("Fore", None, None, None, [
        box("Palm", [0, -0.16, 0], [0.22, 0.08, 0.32], GLOVE),
        box("PalmPad", [0, -0.12, 0], [0.18, 0.02, 0.26], GLOVE_PAD),
        obj("Fingers", None, None, None, [
            capsule("Finger%d" % i, [-0.14, -0.05, z], 0.08, 0.22, GLOVE) for i, z in enumerate((0.1, 0.0, -0.1))
        ]),
        capsule("Thumb", [0.13, -0.06, 0.05], 0.085, 0.26, GLOVE, rot=[80, 0, 0]),
    ])


def poses():
    """The support hand's place and the firing hand's rake for each pose trigger, from the weapons
    that take it: each kind's mean, and weapon index 3 on its own."""
    points = make_weapons.all_grip_points()
    groups = {"type_pistol": [], "type_smg": [], "type_rifl": [], "type_%d" % HARD_CASE: []}
    for i, g in enumerate(points):
        groups["type_%d" % HARD_CASE if i == HARD_CASE else "type_" + g["kind"]].append(g)
    out = {}
    for trigger, gs in groups.items():
        rake = sum(g["rake"] for g in gs) / len(gs)
        if gs[0]["support"] is None:
            support = None
        else:
            support = [sum(g["support"][k] - g["grip"][k] for g in gs) / len(gs) for k in range(3)]
        out[trigger] = (rake, support)
    return points, out


def hands_template(points, pose_table):
    rake, _ = pose_table["type_pistol"]
    # Each weapon's origin sits so that its grip lands in the firing hand at the model's origin.
    grips = [obj("Grip_%s" % g["key"], [-c for c in g["grip"]], None, None, None, id="g%d" % i, active=False)
             for i, g in enumerate(points)]
    # The hands and the weapon they hold move with the view and cast no shadows: they would fall
    # out of sight and have the shadow map drawn again every frame.
    model = obj("Model", None, None, [{"type": "Animator", "fields": {"controller": "anim/hands.json"}},
                                      {"type": "NoShadowCasting"}], [
        firing_hand(rake),
        arm("RightArm", [0.08, -0.2, -0.22], (0.3, -0.55, -1.0)),
        obj("LeftHand", None, None, None, [
            support_wrap(),
            obj("ForeHold", None, None, None, [support_fore()], active=False),
            arm("LeftArm", [-0.14, -0.2, -0.2], (-0.45, -0.5, -1.0)),
        ]),
    ] + grips, id="model", active=False)
    root = obj("Hands", None, None, [{"type": "HandsManager", "fields": {
        "hands": {"ref": "model"},
        "weaponPositions": [{"ref": "g%d" % i} for i in range(len(points))],
    }}], [model])
    return {"root": root}


def key(t, v, ease="InOutQuad"):
    return {"time": t, "value": list(v), "ease": ease}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def clip(length, curves, loop=False):
    return {"type": "AnimationClip", "fields": {"length": length, "loop": loop, "curves": curves}}


def pose_clip(rake, support):
    """Holds a pose: the firing hand's rake, and the support hand wrapped or on the fore-end."""
    wrap = support is None
    at = [0, 0, 0] if wrap else support
    return clip(0.2, [
        curve("RightHand", "localRotation", [key(0, [rake, 0, 0]), key(0.2, [rake, 0, 0])]),
        curve("LeftHand", "localPosition", [key(0, at), key(0.2, at)]),
        curve("LeftHand/Wrap", "active", [key(0, [1 if wrap else 0])]),
        curve("LeftHand/ForeHold", "active", [key(0, [0 if wrap else 1])]),
    ])


def shot_clip():
    """The kick: the hands go back and the muzzle rises, then settle."""
    return clip(0.16, [
        curve("", "localPosition", [key(0, [0, 0, 0], "OutQuad"), key(0.04, [0, 0.02, -0.06]), key(0.16, [0, 0, 0])]),
        curve("", "localRotation", [key(0, [0, 0, 0], "OutQuad"), key(0.04, [-4, 0, 0]), key(0.16, [0, 0, 0])]),
    ])


def reload_clip():
    """The reload: the hands tilt the weapon to show the magazine well and bring it back."""
    return clip(1.2, [
        curve("", "localRotation", [key(0, [0, 0, 0]), key(0.3, [-8, 0, 16]), key(0.95, [-8, 0, 16]),
                                    key(1.2, [0, 0, 0])]),
        curve("", "localPosition", [key(0, [0, 0, 0]), key(0.3, [0.05, -0.12, -0.05]), key(0.95, [0.05, -0.12, -0.05]),
                                    key(1.2, [0, 0, 0])]),
    ])


def idle_clip():
    return clip(1.0, [curve("", "localPosition", [key(0, [0, 0, 0]), key(1.0, [0, 0, 0])])], loop=True)


def controller(pose_table):
    states = [{"name": "Idle", "clip": "anim/hands_idle.json"},
              {"name": "Shot", "clip": "anim/hands_shot.json", "next": "Idle"},
              {"name": "Reload", "clip": "anim/hands_reload.json", "next": "Idle"}]
    transitions = [{"from": "", "trigger": "isShot", "to": "Shot"},
                   {"from": "", "trigger": "isReload", "to": "Reload"}]
    for trigger in pose_table:
        states.append({"name": trigger, "clip": "anim/hands_%s.json" % trigger, "next": "Idle"})
        transitions.append({"from": "", "trigger": trigger, "to": trigger})
    return {"type": "AnimatorController", "fields": {"defaultState": "Idle", "states": states,
                                                     "transitions": transitions}}


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description="Writes the first-person hands and their animator.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                    help="the asset folder to write into")
    root = ap.parse_args().out
    points, pose_table = poses()
    write(root, "templates/hands.json", hands_template(points, pose_table))
    write(root, "anim/hands.json", controller(pose_table))
    write(root, "anim/hands_idle.json", idle_clip())
    write(root, "anim/hands_shot.json", shot_clip())
    write(root, "anim/hands_reload.json", reload_clip())
    for trigger, (rake, support) in pose_table.items():
        write(root, "anim/hands_%s.json" % trigger, pose_clip(rake, support))


if __name__ == "__main__":
    main()
