#!/usr/bin/env python3
"""Writes assets/scenes/workbench.json: the weapon on the workbench with the edit-mode controls.

Run from the repository root: python3 tools/content/make_workbench.py [--out DIR] (default assets/)
The scene is data; this script only saves typing out the UI rectangles by hand.
"""
import argparse
import json
import os

WEAPONS = 8
# The workbench top's surface is at y = 0; the weapons stand above it on the holder.
HOLDER = [0.0, 0.85, 0.0]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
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


def box(name, position, size, color, texture=None, collider=True, rotation=None, tag=None, **material):
    m = {"color": color}
    if texture:
        m["texture"] = texture
    m.update(material)
    comps = [comp("MeshRenderer", {"primitive": "Box", "size": size, "material": m})]
    if collider:
        comps.append(comp("BoxCollider", {"size": size}))
    extra = {"tag": tag} if tag else {}
    return obj(name, position, rotation, components=comps, **extra)


def rect(anchor_min, anchor_max, pivot, pos, size):
    f = {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot, "anchoredPosition": pos,
         "sizeDelta": size}
    return comp("RectTransform", f)


def ui(name, anchor, pos, size, components=(), children=None, pivot=None, **extra):
    pivot = pivot or [0.5, 0.5]
    return obj(name, components=[rect(anchor, anchor, pivot, pos, size)] + list(components), children=children,
               **extra)


def image(color, sprite="textures/white.json", **extra):
    f = {"sprite": sprite, "color": color}
    f.update(extra)
    return comp("Image", f)


def text(value, size, color="#FFFFFF", align="MiddleCenter", **extra):
    f = {"text": value, "fontSize": size, "color": color, "alignment": align}
    f.update(extra)
    return comp("Text", f)


def label(value, size, color="#FFFFFF", align="MiddleCenter"):
    return obj("Label", components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                    text(value, size, color, align, raycastTarget=False)])


def button(name, anchor, pos, size, color, caption, sprite="textures/white.json", caption_size=40):
    return ui(name, anchor, pos, size,
              [image(color, sprite), comp("VButton", {"nameObject": name})],
              [label(caption, caption_size)])


def value_text(name, anchor, pos, size, font_size, align="MiddleRight"):
    return ui(name, anchor, pos, size,
              [text("", font_size, "#F4F1E8", align, raycastTarget=False),
               comp("VTextValue", {"nameText": name, "isOtherType": True, "format": "s"})], pivot=[1, 0.5])


def indicator(name, anchor, pos, caption, blade, poses, blade_pivot, pivot_y, decor=(), blade_parts=()):
    """A small dial: a part drawn in bars that a state animator moves between two poses, over
    static bars that frame it (decor)."""
    moving = ui(name.capitalize(), [0.5, 0.5], [0, 0], blade,
                [image("#E8C15A", raycastTarget=False), comp("VStateAnimator", {"nameObj": name, "stateList": poses})],
                list(blade_parts) or None, pivot=blade_pivot)
    return ui(name + " indicator", anchor, pos, [200, 220], [image("#10151CCC", "textures/panel.json")], [
        ui("Caption", [0.5, 0], [0, 28], [200, 40], [text(caption, 26, "#AEB8C4", raycastTarget=False)]),
        *decor,
        ui("Pivot", [0.5, 0.5], [0, pivot_y], [10, 10], [], [moving]),
    ])


def bar(name, anchor, pos, size, color="#7D8794"):
    return ui(name, anchor, pos, size, [image(color, raycastTarget=False)])


def pose(rot_z, pos=(0, 0, 0)):
    return {"pos": list(pos), "rot": [0, 0, rot_z], "scale": [1, 1, 1]}


def scene():
    room = [
        obj("Main Camera", [3.3, 1.75, -0.9], [17, -72, 0], tag="MainCamera",
            components=[comp("Camera", {"fieldOfView": 42, "backgroundColor": "#151A21", "farClipPlane": 60,
                                        "nearClipPlane": 0.05})]),
        obj("Sun", [0, 6, 0], [55, -40, 0],
            components=[comp("Light", {"type": "Directional", "color": "#DDE4F0", "intensity": 0.45})]),
        obj("Bench lamp", [0.4, 3.2, -0.4], [78, 0, 0],
            components=[comp("Light", {"type": "Spot", "color": "#FFE2B0", "intensity": 2.6, "range": 8,
                                       "spotAngle": 70})]),
        obj("Fill", [-3.5, 2.2, -2.5],
            components=[comp("Light", {"type": "Point", "color": "#7C9CD8", "intensity": 0.8, "range": 9})]),
        box("Floor", [0, -1.6, 0], [16, 0.1, 16], "#3C3631", collider=True),
        box("Back wall", [0, 1.4, 2.4], [16, 6, 0.2], "#4B5058", collider=False),
        box("Pegboard", [0, 1.5, 2.25], [5.5, 2.2, 0.06], "#8A6E4E", texture="textures/wood.json", collider=False),
        # The bench: shells land and bounce on its top.
        box("Workbench top", [0, -0.08, 0.3], [6.4, 0.16, 3.2], "#FFFFFF", texture="textures/wood.json",
            tag="Stand", textureScale=[3, 2]),
        box("Bench apron", [0, -0.3, -1.28], [6.2, 0.28, 0.05], "#5A4330", collider=False),
        box("Leg left front", [-3.0, -0.85, -1.1], [0.18, 1.5, 0.18], "#4A3828", collider=False),
        box("Leg right front", [3.0, -0.85, -1.1], [0.18, 1.5, 0.18], "#4A3828", collider=False),
        box("Leg left back", [-3.0, -0.85, 1.7], [0.18, 1.5, 0.18], "#4A3828", collider=False),
        box("Leg right back", [3.0, -0.85, 1.7], [0.18, 1.5, 0.18], "#4A3828", collider=False),
        box("Bench mat", [0, 0.005, 0.0], [3.4, 0.01, 1.6], "#2C4A3C", collider=False),
        box("Ammo box", [2.3, 0.18, 1.0], [0.8, 0.36, 0.5], "#5B6B3A", rotation=[0, -12, 0]),
        box("Cleaning kit", [-2.3, 0.09, 1.1], [1.0, 0.18, 0.45], "#7A2E24", rotation=[0, 18, 0]),
        obj("Start position", HOLDER, id="start"),
        # The bench is modelled at about six times life size (a pistol is 1.2 units long), and so
        # is its gravity: shells and magazines fall as fast as they would in life.
        obj("Physics", components=[comp("PhysicsGravity", {"gravity": [0, -58, 0]})]),
    ]
    weapons = [obj("wp_%02d" % (i + 1), template="templates/weapons/wp_%02d.json" % (i + 1), id="wp%d" % i)
               for i in range(WEAPONS)]
    holder = obj("Weapon holder", HOLDER, id="holder", children=weapons)

    controls = obj("Canvas", components=[comp("Canvas", {"sortingOrder": 0}),
                                         rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], children=[
        obj("Edit controls", components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                         comp("CanvasGroup", id="editGroup")], children=[
            button("shot", [1, 0], [-210, 210], [300, 300], "#C8383C", "SHOT", "textures/disc.json", 52),
            button("reload_edit", [1, 0], [-520, 130], [260, 110], "#36495E", "RELOAD"),
            value_text("ammo_edit", [1, 1], [-60, -80], [420, 110], 84),
            ui("Ammo caption", [1, 1], [-60, -150], [420, 40], [text("PRACTICE MAGAZINE", 26, "#AEB8C4",
                                                                     "MiddleRight", raycastTarget=False)],
               pivot=[1, 0.5]),
            # The trigger blade swings back inside its guard as the trigger travels.
            indicator("trigger", [0, 0], [150, 170], "TRIGGER", [26, 86], [pose(0), pose(-28, (-14, 4, 0))],
                      [0.5, 1.0], 62,
                      decor=[bar("Guard bottom", [0.5, 0.5], [-5, -40], [130, 10]),
                             bar("Guard front", [0.5, 0.5], [55, 12], [10, 110])]),
            # The hammer stands cocked at 1 and falls forward to 0.
            indicator("hammer", [0, 0], [380, 170], "HAMMER", [30, 96], [pose(0), pose(-38)], [0.5, 0.0], -42,
                      decor=[bar("Frame", [0.5, 0.5], [20, -50], [140, 14])],
                      blade_parts=[bar("Spur", [0.5, 1], [-18, -8], [44, 16], "#E8C15A")]),
            ui("Hint", [0, 1], [50, -60], [1100, 50], [text("Hold SHOT or Space to fire · 1–8 switch weapons",
                                                            28, "#C9D2DC", "MiddleLeft", raycastTarget=False)],
               pivot=[0, 0.5]),
        ]),
        obj("Fire controls", components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                         comp("CanvasGroup", {"alpha": 0, "blocksRaycasts": False},
                                              id="fireGroup")], children=[
            button("reload_fire", [1, 0], [-520, 130], [260, 110], "#36495E", "RELOAD"),
            value_text("ammo_fire", [1, 1], [-60, -80], [420, 110], 84),
        ]),
    ])

    parts = [
        {"groupPart": "laser", "id": 0, "enName": "Laser sight", "ruName": "Лазерный прицел"},
        {"groupPart": "laser", "id": 1, "enName": "Laser and light", "ruName": "Лазер и фонарь"},
        {"groupPart": "laser", "id": 2, "enName": "Rail laser", "ruName": "Лазер на планке"},
        {"groupPart": "laser", "id": 3, "enName": "Weapon light", "ruName": "Оружейный фонарь"},
        {"groupPart": "magazine", "id": 0, "enName": "Extended magazine", "ruName": "Увеличенный магазин"},
        {"groupPart": "silencer", "id": 0, "enName": "Short silencer", "ruName": "Короткий глушитель"},
        {"groupPart": "silencer", "id": 1, "enName": "Long silencer", "ruName": "Длинный глушитель"},
        {"groupPart": "scope", "id": 0, "enName": "Red dot", "ruName": "Коллиматор"},
        {"groupPart": "scope", "id": 1, "enName": "Telescopic sight", "ruName": "Оптический прицел"},
        {"groupPart": "grip", "id": 0, "enName": "Grip", "ruName": "Рукоять"},
    ]
    # Coins per zone and the reload charge: the stronger the weapon, the more a hit pays.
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
            "partList": parts,
            "bulletCostList": costs,
            "bulletCost2List": costs2,
        }),
        comp("DesktopWeaponKeys"),
    ])
    holders = [
        obj("Setting", components=[comp("Setting", {"db": "data/data_base.json", "gb": "data/game_base.json"})]),
        obj("Touch pad weapon", id="touchPadWeapon", components=[comp("TouchPadWeapon")]),
        # The first-person hands come with fire mode; the bench holds no hands yet.
        obj("Hands", components=[comp("HandsManager")]),
    ]
    return {"name": "workbench", "objects": room + [holder] + holders + [game, controls]}


def main():
    ap = argparse.ArgumentParser(description="Writes the workbench scene.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                    help="the asset folder to write into")
    root = ap.parse_args().out
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    os.makedirs(os.path.join(root, "textures"), exist_ok=True)
    with open(os.path.join(root, "scenes", "workbench.json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(root, "textures", "disc.json"), "w", encoding="utf-8") as f:
        f.write('{ "type": "GeneratedTexture", "fields": { "kind": "Disc", "width": 128, "height": 128, '
                '"scale": 0.04, "colors": ["#FFFFFF"] } }\n')


if __name__ == "__main__":
    main()
