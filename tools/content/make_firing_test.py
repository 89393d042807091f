#!/usr/bin/env python3
"""Writes the shot marks (assets/templates/decals/) and the fire-mode test scene
(assets/scenes/firing_test.json): a board with scoring zones "10" to "7" tagged "target", walls of
wood, metal and concrete with their impact sounds, light indicators, and the fire-mode rig.

Run from the repository root: python3 tools/content/make_firing_test.py [--out DIR] (default assets/)
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_hands import write  # noqa: E402
from scene_parts import is_text_key, localised_fields, localize_me  # noqa: E402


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

WEAPONS = 8
EYE = [0, 1.6, -1.6]       # the look rig, where the shooter stands
HOLDER = [0, 1.6, -0.6]    # the weapon holder, at the pistols' fire-mode place
BOARD_Z = 26.0             # the face of the scoring board
AIM_DEPTH = 19.0           # the aim point's parent, ahead of the look rig


def box(name, position, size, color, body=None, tag=None, collider=True, texture=None, rotation=None, **material):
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


def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("RectTransform", {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                  "anchoredPosition": pos, "sizeDelta": size})


def ui(name, anchor, pos, size, components=(), children=None, pivot=None, **extra):
    return obj(name, components=[rect(anchor, anchor, pivot or [0.5, 0.5], pos, size)] + list(components),
               children=children, **extra)


def stretch(name, components=(), children=None, **extra):
    return obj(name, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])] + list(components),
               children=children, **extra)


def image(color, sprite="textures/white.json", **extra):
    f = {"sprite": sprite, "color": color}
    f.update(extra)
    return comp("Image", f)


def text(value, size, color="#FFFFFF", align="MiddleCenter", **extra):
    """A text widget's components: a value that is a key of the text table is shown in the
    player's language and shrinks to fit."""
    f = {"text": value, "fontSize": size, "color": color, "alignment": align}
    if is_text_key(value):
        f.update(localised_fields(value, size))
    f.update(extra)
    return [comp("Text", f)] + ([localize_me(value)] if is_text_key(value) else [])


def button(name, anchor, pos, size, color, caption, sprite="textures/white.json", caption_size=36):
    return ui(name, anchor, pos, size, [image(color, sprite), comp("VButton", {"nameObject": name})],
              [stretch("Label", text(caption, caption_size, raycastTarget=False))])


def value_text(name, anchor, pos, size, font_size, string=True, align="MiddleRight"):
    fields = {"nameText": name, "isOtherType": string, "format": "s" if string else "i"}
    return ui(name, anchor, pos, size, [*text("", font_size, "#F4F1E8", align, raycastTarget=False),
                                        comp("VTextValue", fields)], pivot=[1, 0.5])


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

    sight_mark = {"color": "#7CFFB0C0", "emission": "#7CFFB0", "texture": "textures/disc.json",
                  "renderMode": "Transparent", "unlit": True}
    laser_dot = {"color": "#FF2A1EFF", "emission": "#FF2A1E", "texture": "textures/disc.json",
                 "renderMode": "Additive", "unlit": True}
    rig = obj("Look rig", EYE, components=[comp("LookScript", {
        "positionNormal": EYE, "eulerAnglesNormal": [0, 0, 0],
        "positionHorizMax": [EYE[0] + 0.15, EYE[1], EYE[2]], "eulerAnglesHorizMax": [0, 14, 0],
        "positionHorizMin": [EYE[0] - 0.15, EYE[1], EYE[2]], "eulerAnglesHorizMin": [0, -14, 0],
        "positionVertMax": [EYE[0], EYE[1] + 0.1, EYE[2]], "eulerAnglesVertMax": [-9, 0, 0],
        "positionVertMin": [EYE[0], EYE[1] - 0.1, EYE[2]], "eulerAnglesVertMin": [9, 0, 0],
        "sensitivity": 6, "damping": 0.15, "resetLookTime": 4})], children=[
        obj("Weapon camera", [-0.5, 0.5, -2.0], tag="MainCamera", id="camWeapon",
            components=[comp("Camera", {"fieldOfView": 35, "backgroundColor": "#8FA3B8", "farClipPlane": 120,
                                        "nearClipPlane": 0.05})]),
        obj("Aim anchor", [0, 0, AIM_DEPTH], children=[
            obj("Aim point", id="aimPoint", components=[
                comp("MeshRenderer", {"primitive": "Quad", "size": [0.5, 0.5, 1], "material": sight_mark})],
                children=[obj("Laser dot", [0, 0, -0.05], id="laserDot", active=False, components=[
                    comp("MeshRenderer", {"primitive": "Quad", "size": [0.12, 0.12, 1], "material": laser_dot})])]),
        ]),
    ])
    weapons = [obj("wp_%02d" % (i + 1), template="templates/weapons/wp_%02d.json" % (i + 1), id="wp%d" % i)
               for i in range(WEAPONS)]
    holder = obj("Weapon holder", HOLDER, id="holder",
                 children=weapons + [obj("Hands", template="templates/hands.json")])

    # Fire controls over a full-screen touch area that carries the fire-mode controls themselves.
    touch = stretch("Touch area", [image("#00000000"), comp("TouchPadWeapon", {
        "camWeapon": {"ref": "camWeapon"}, "rayCasterTrans": {"ref": "aimPoint"},
        "laserPointTrans": {"ref": "laserDot"},
        "decalShotTemplates": ["templates/decals/target_mark.json", "templates/decals/surface_mark.json"],
        "kSensitivity": 5, "camPositon": [-0.5, 0.5, -2.0], "fieldOfView": 35, "fieldOfViewAim": 25,
        "shakeAimV2": [0.012, 0.012], "clampRayCasterPositionVector2": [1.4, 0.9],
        "materialLightColor": ["#E0523C", "#6CE07A"], "haloLightColor": ["#FF5030", "#6CE07A"],
    }, id="touchPadWeapon")])
    pose = lambda z: {"pos": [0, 0, 0], "rot": [0, 0, z], "scale": [1, 1, 1]}
    controls = obj("Canvas", components=[comp("Canvas", {"sortingOrder": 0}),
                                         rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], children=[
        stretch("Edit controls", [comp("CanvasGroup", {"alpha": 0, "blocksRaycasts": False}, id="editGroup")],
                children=[
            button("reload_edit", [1, 0], [-520, 130], [260, 110], "#36495E", "button_reload"),
            value_text("ammo_edit", [1, 1], [-60, -80], [420, 110], 84),
            ui("Trigger", [0, 0], [150, 170], [20, 80], [comp("VStateAnimator", {
                "nameObj": "trigger", "stateList": [pose(0), pose(-28)]})]),
            ui("Hammer", [0, 0], [380, 170], [20, 80], [comp("VStateAnimator", {
                "nameObj": "hammer", "stateList": [pose(0), pose(-38)]})]),
        ]),
        stretch("Fire controls", [comp("CanvasGroup", {}, id="fireGroup")], children=[
            touch,
            button("shot", [1, 0], [-200, 200], [260, 260], "#C8383CD0", "button_shot", "textures/disc.json", 48),
            button("aim", [1, 0], [-470, 150], [200, 200], "#3A5E7AD0", "button_aim", "textures/disc.json", 40),
            button("reload_fire", [1, 0], [-200, 420], [240, 100], "#36495ED0", "button_reload"),
            value_text("ammo_fire", [1, 1], [-60, -80], [420, 110], 84),
            value_text("coin", [1, 1], [-60, -170], [420, 70], 52, string=False),
            ui("Coin caption", [1, 1], [-500, -170], [200, 70], text("label_coins", 30, "#E8C15A", "MiddleRight",
                                                                       raycastTarget=False), pivot=[1, 0.5]),
            ui("Hint", [0, 1], [40, -50], [1200, 44], text("hud_look_hint", 26, "#E4EAF0", "MiddleLeft",
                                                             raycastTarget=False), pivot=[0, 0.5]),
        ]),
    ])

    costs, costs2 = [], []
    for i in range(WEAPONS):
        base = 4 + i
        costs.append({"m10": base * 5, "m9": base * 3, "m8": base * 2, "m7": base, "reload": 10 + 5 * i})
        costs2.append({"m10": base * 8, "m9": base * 5, "m8": base * 3, "m7": base * 2, "reload": 20 + 8 * i})
    game = obj("Game mode", components=[
        comp("GameMode", {
            "timePushTrigger": 0.05, "timeBitHammer": 0.05,
            "touchPadWeapon": {"ref": "touchPadWeapon"},
            "weaponList": [{"ref": "wp%d" % i} for i in range(WEAPONS)],
            "mainWeaponTrans": {"ref": "holder"},
            "modeCanvasGroup": [{"ref": "editGroup"}, {"ref": "fireGroup"}],
            "startPositionTransList": [{"ref": "start"}],
            "shellObj": "templates/shell.json",
            "partList": [{"groupPart": "laser", "id": i} for i in range(4)] + [
                {"groupPart": "magazine", "id": 0}, {"groupPart": "silencer", "id": 0},
                {"groupPart": "silencer", "id": 1}, {"groupPart": "scope", "id": 0},
                {"groupPart": "scope", "id": 1}, {"groupPart": "grip", "id": 0}],
            "bulletCostList": costs,
            "bulletCost2List": costs2,
        }),
        comp("DesktopWeaponKeys"),
        comp("FireModeEntry"),
    ])
    holders = [
        obj("Setting", components=[comp("Setting", {"db": "data/data_base.json", "gb": "data/game_base.json"})]),
        obj("Start position", HOLDER, id="start"),
    ]
    return {"name": "firing_test", "objects": range_ + [rig, holder] + holders + [game, controls]}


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
