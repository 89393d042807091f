#!/usr/bin/env python3
"""Writes the game scene and the shop scene.

assets/scenes/game.json: the game mode with the weapons on their holder, the orbit camera, both
control groups (edit and fire mode), the shop panels with their pads, the range selection and the
blinker. assets/scenes/shop.json: the workbench scenery (room, bench, lights), shown by its
SceneActivator while the shop is the active scene.

Run from the repository root: python3 tools/content/make_workbench.py [--out DIR] (default assets/)
The scenes are data; this script only saves typing out the UI rectangles by hand.

The pads show pictures rendered from the weapon templates (ModelPicture) and swatches of the
camouflage textures.
"""
import argparse
import json
import math
import os

import scene_parts
from scene_parts import comp, is_text_key, localised_fields, localize_me

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WEAPONS = 8
# The workbench top's surface is at y = 0; the weapons stand on it, their holder at the depth of
# a magazine's or a stock's foot below the weapons' origin (0.54 to 0.66 units).
HOLDER = [0.0, 0.6, 0.0]


# Fire mode happens in the range locations (tools/content/make_ranges.py): 10 units to the metre,
# the shooter at the origin with eyes at y = 16 looking along +z. The weapons, modelled at about six
# times life size, are held at the fire-mode places their templates give, about a unit ahead of
# the eyes; the weapon camera looks over them from just behind and above.
EYE = [0.0, 16.0, 0.0]
# Local to the look rig: above, left of and behind the held weapon, so that it sits in the lower
# right of the view as a first-person weapon does.
WEAPON_CAMERA = [-0.45, 0.6, -2.2]
WEAPON_FILL = 1.1                  # intensity of the fill light that the weapon camera carries
AIM_DEPTH = 19.0                   # the aim point's parent, ahead of the look rig
LOOK_PITCH = 4.0                   # degrees down at rest
# The advert banner's strip along the bottom of the screen (mobileads::BANNER_HEIGHT, in
# reference units): controls anchored at the bottom stand above it.
BANNER = 100

WEAPON_NAMES = ["P-9 Compact", "M-11 Classic", "S-17 Striker", "K-5 Compact", "R-32 Machine Pistol",
                "B-50 Bullpup", "C-4 Carbine", "R-7 Classic"]
# The part catalogue (GameMode.partList): its positions are the catalogue indices.
PARTS = [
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
# Per catalogue index, the same for every weapon: 0 free, -1 an advert, else coins.
PART_PRICES = [150, 250, 300, -1, 400, 300, 450, 350, 600, 200]
CAMOS = ["Woodland", "Desert", "Urban", "Tiger stripe", "Digital", "Snow"]
CAMO_PRICES = [0, 300, -1, 500, 800, -1, 1200]
CAMO_TEXTURES = ["textures/camo-%s.json" % n for n in ("woodland", "desert", "urban", "tiger", "digital", "snow")]
RANGES = ["Target range", "Lit range", "Can alley"]
# Templates of other parts of the game that bring their own canvas, one root object each.
DROP_IN_TEMPLATES = [
    {"name": "Quests", "template": "templates/quests/quest_panel.json"},
    {"name": "AdsPopup", "template": "templates/ads/ads_popup.json"},
    {"name": "ErrorPanel", "template": "templates/error_panel.json"},
]

PANEL = "#141A22"
PANEL_RGBA = [0x14 / 255, 0x1A / 255, 0x22 / 255, 0xF0 / 255]
ENTRY = "#243140"
ACCENT = "#E8C15A"
TEXT_DIM = "#AEB8C4"


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    """An object whose texts from the table carry their DLocalizeMe."""
    return scene_parts.obj(name, position, rotation, scale, localised(components), children, **extra)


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


def stretch():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def ui(name, anchor, pos, size, components=(), children=None, pivot=None, **extra):
    pivot = pivot or [0.5, 0.5]
    return obj(name, components=[rect(anchor, anchor, pivot, pos, size)] + list(components), children=children,
               **extra)


def image(color, sprite="textures/white.json", enabled=True, **extra):
    f = {"sprite": sprite, "color": color}
    f.update(extra)
    return comp("Image", f) if enabled else comp("Image", f, enabled=False)


def text(value, size, color="#FFFFFF", align="MiddleCenter", **extra):
    """A text widget. A value that is a key of the text table is shown in the player's language
    (a DLocalizeMe beside it) and shrinks to fit."""
    key = value if is_text_key(value) else None
    f = {"text": value, "fontSize": size, "color": color, "alignment": align}
    if key:
        f.update(localised_fields(key, size))
    f.update(extra)
    c = comp("Text", f)
    if key:
        c["_key"] = key
    return c


def localised(components):
    """The components with a DLocalizeMe after every text widget that shows a table key."""
    if not components:
        return components
    out = []
    for c in components:
        key = c.pop("_key", None)
        out.append(c)
        if key:
            out.append(localize_me(key))
    return out


# Captions keep this far from their button's sides, so that a long one shrinks before it touches them.
CAPTION_INSET = 16


def label(value, size, color="#FFFFFF", align="MiddleCenter"):
    return obj("Label", components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-2 * CAPTION_INSET, 0]),
                                    text(value, size, color, align, raycastTarget=False)])


def button(name, anchor, pos, size, color, caption, sprite="textures/white.json", caption_size=40, pivot=None,
           **extra):
    return ui(name, anchor, pos, size,
              [image(color, sprite), comp("VButton", {"nameObject": name})],
              [label(caption, caption_size)], pivot=pivot, **extra)


def value_text(name, anchor, pos, size, font_size, align="MiddleRight", other=True, pivot=None):
    fields = {"nameText": name, "isOtherType": other}
    if other:
        fields["format"] = "s"
    return ui(name, anchor, pos, size,
              [text("", font_size, "#F4F1E8", align, raycastTarget=False), comp("VTextValue", fields)],
              pivot=pivot or [1, 0.5])


def magazine_controls(mode):
    """RELOAD, LASER and LIGHT beside the trigger, and the magazine's count: the same place in both
    modes, each set named for its mode ("edit" or "fire")."""
    return [
        button("reload_" + mode, [1, 0], [-520, 130 + BANNER], [260, 110], "#36495E", "button_reload"),
        button("laser_" + mode, [1, 0], [-520, 260 + BANNER], [260, 100], "#3A2A30", "button_laser", caption_size=34,
               active=False),
        button("light_" + mode, [1, 0], [-520, 380 + BANNER], [260, 100], "#3A3A2A", "button_light", caption_size=34,
               active=False),
        value_text("ammo_" + mode, [1, 1], [-60, -80], [420, 110], 84),
    ]


def indicator(name, anchor, pos, caption, blade, poses, blade_pivot, pivot_y, decor=(), blade_parts=()):
    """A small dial: a part drawn in bars that a state animator moves between two poses, over
    static bars that frame it (decor)."""
    moving = ui(name.capitalize(), [0.5, 0.5], [0, 0], blade,
                [image("#E8C15A", raycastTarget=False), comp("VStateAnimator", {"nameObj": name, "stateList": poses})],
                list(blade_parts) or None, pivot=blade_pivot)
    return ui(name + " indicator", anchor, pos, [200, 220], [image("#10151CCC", "textures/panel.json",
                                                                   raycastTarget=False)], [
        ui("Caption", [0.5, 0], [0, 28], [200, 40], [text(caption, 26, "#AEB8C4", raycastTarget=False)]),
        *decor,
        ui("Pivot", [0.5, 0.5], [0, pivot_y], [10, 10], [], [moving]),
    ])


def bar(name, anchor, pos, size, color="#7D8794"):
    return ui(name, anchor, pos, size, [image(color, raycastTarget=False)])


def pose(rot_z, pos=(0, 0, 0)):
    return {"pos": list(pos), "rot": [0, 0, rot_z], "scale": [1, 1, 1]}


# ---------------------------------------------------------------- the camera

def euler_rotate(pitch, yaw, v):
    """Rotates v by the Euler angles (pitch about x, then yaw about y), as the engine composes them."""
    p, y = math.radians(pitch), math.radians(yaw)
    x0, y0, z0 = v
    # pitch about x
    y1 = y0 * math.cos(p) - z0 * math.sin(p)
    z1 = y0 * math.sin(p) + z0 * math.cos(p)
    # yaw about y
    x2 = x0 * math.cos(y) + z1 * math.sin(y)
    z2 = -x0 * math.sin(y) + z1 * math.cos(y)
    return [x2, y1, z2]


def rounded(v):
    return [round(c, 4) for c in v]


# The orbit: the pivot above the holder, the start pose 17 degrees down and 72 round, at 5.2 units.
PIVOT = [0.0, HOLDER[1] + 0.1, 0.0]
START_ROT = [17.0, -72.0, 0.0]
DEFAULT_ZOOM = 5.2
START_POS = rounded([a + b for a, b in zip(PIVOT, euler_rotate(START_ROT[0], START_ROT[1], [0, 0, -DEFAULT_ZOOM]))])
# While a shop panel covers the right of the screen the camera steps right, so the weapon shows
# in the free left part.
SHOP_OFFSET = rounded([c * 1.1 for c in euler_rotate(START_ROT[0], START_ROT[1], [1, 0, 0])])


# ---------------------------------------------------------------- the pads

def panel(name, size, children, shown_pos=(-30, 0), title=None):
    """A shop panel on the right: VUIAnimator state 0 off-screen and hidden, state 1 on screen."""
    # Every property spelt out in both states: jumping to the default state applies them all.
    look = {"scale": [1, 1, 1], "color": PANEL_RGBA}
    states = [dict({"time": 0.25, "pos": [size[0] + 200, shown_pos[1]], "ease": "InQuad", "active": False}, **look),
              dict({"time": 0.3, "pos": list(shown_pos), "ease": "OutQuad", "active": True}, **look)]
    kids = []
    if title:
        kids.append(ui("Title", [0.5, 1], [0, -50], [size[0] - 60, 70], [text(title, 46, ACCENT, raycastTarget=False)]))
    kids += children
    return ui(name.capitalize() + " panel", [1, 0.5], [size[0] + 200, shown_pos[1]], size,
              [image(PANEL, "textures/panel.json"), comp("VUIAnimator", {"nameAnimator": name, "stateList": states})],
              kids, pivot=[1, 0.5], active=False)


def lock_widgets(prefix):
    """The lock display of an entry: an advert badge (locked for an advert) and a price tag
    (locked for coins)."""
    # The lock button switches this image on and off, so it carries no label of its own: the
    # advert badge is a blue disc.
    lock = ui("Advert lock", [1, 1], [-16, -12], [44, 44], [image("#3C7BD8", "textures/disc.json", enabled=False)],
              pivot=[1, 1], id=prefix + "Lock")
    coins = ui("Price", [1, 1], [-12, -12], [130, 44], [image("#10151CDD")], [
        ui("Coin", [0, 0.5], [22, 0], [28, 28], [image(ACCENT, "textures/disc.json", raycastTarget=False)]),
        ui("Cost", [1, 0.5], [-8, 0], [90, 44], [text("", 26, ACCENT, "MiddleRight", raycastTarget=False)],
           pivot=[1, 0.5], id=prefix + "Cost"),
    ], pivot=[1, 1], id=prefix + "Coins", active=False)
    return [lock, coins], {"lockImage": {"ref": prefix + "Lock"}, "coinObj": {"ref": prefix + "Coins"},
                           "costText": {"ref": prefix + "Cost"}}


def marker(entry_id, size):
    """The frame shown round the fitted (or chosen) entry."""
    return ui("Selected", [0.5, 0.5], [0, 0], [size[0] + 8, size[1] + 8],
              [image("#E8C15A55", raycastTarget=False)], id=entry_id + "Sel", active=False)


def picture(template, child=None, size=128, yaw=30, pitch=15, box_size=(150, 110), pos=(90, 0)):
    """A picture of a model rendered offscreen (ModelPicture), or a plain tile until the renderer
    for it is in the tree."""
    f = {"template": template, "size": size, "yaw": yaw, "pitch": pitch}
    if child:
        f["child"] = child
    comps = [image("#FFFFFF", raycastTarget=False), comp("ModelPicture", f)]
    return ui("Picture", [0, 0.5], list(pos), list(box_size), comps)


def grid(index, columns, cell, gap, top):
    col, row = index % columns, index // columns
    width = columns * cell[0] + (columns - 1) * gap
    x = -width / 2 + cell[0] / 2 + col * (cell[0] + gap)
    y = top - cell[1] / 2 - row * (cell[1] + gap)
    return [x, y]


def entry(name, entry_id, pos, size, lock_fields, children, extra_components=()):
    return ui(name, [0.5, 1], pos, size, [image(ENTRY)] + list(extra_components) + [lock_fields], children,
              id=entry_id)


def weapon_entries():
    cell, entries = [330, 170], []
    for i in range(WEAPONS):
        eid = "choose%d" % i
        widgets, refs = lock_widgets(eid)
        lock = comp("VButtonLock", dict({"nameObject": "choose", "id": i}, **refs))
        entries.append(entry("Weapon %d" % (i + 1), eid, grid(i, 2, cell, 16, -120), cell, lock, [
            marker(eid, cell),
            picture("templates/weapons/wp_%02d.json" % (i + 1), box_size=(170, 120), pos=(100, 8)),
            ui("Name", [0.5, 0], [0, 24], [310, 40], [text("weapon_%d" % i, 26, "#F4F1E8", raycastTarget=False)]),
            *widgets,
        ]))
    return entries


def weapon_template(i):
    with open(os.path.join(ROOT, "assets", "templates", "weapons", "wp_%02d.json" % (i + 1)), encoding="utf-8") as f:
        return json.load(f)


def part_picture_source(group, pid):
    """The first weapon offering the part, and the name of the part's object in its template."""
    for i in range(WEAPONS):
        t = weapon_template(i)
        weapon = next(c for c in t["root"]["components"] if c["type"] == "Weapon")
        for slot in weapon["fields"]["partsList"]:
            if slot["groupPart"] == group and slot["id"] == pid:
                ref = slot["mainObj"]["ref"]
                stack = [t["root"]]
                while stack:
                    o = stack.pop()
                    if o.get("id") == ref:
                        return "templates/weapons/wp_%02d.json" % (i + 1), o["name"]
                    stack.extend(o.get("children", []))
    raise SystemExit("no weapon offers %s %d" % (group, pid))


def part_entries():
    cell, entries = [330, 120], []
    # The first entry takes every part off; it stands for no catalogue part.
    eid = "partNone"
    entries.append(entry("Remove all", eid, grid(0, 2, cell, 12, -120), cell,
                         comp("VButtonLock", {"nameObject": "part", "id": -1, "chooseID": 0}), [
                             ui("Name", [0.5, 0.5], [0, 0], [300, 50],
                                [text("part_none", 30, "#F4F1E8", raycastTarget=False)], id=eid + "Name"),
                         ], [comp("PartItem", {"groupPart": "none", "id": 0, "costList": [0] * WEAPONS,
                                               "nameText": {"ref": eid + "Name"}})]))
    for k, part in enumerate(PARTS):
        eid = "part%d" % k
        widgets, refs = lock_widgets(eid)
        template, child = part_picture_source(part["groupPart"], part["id"])
        lock = comp("VButtonLock", dict({"nameObject": "part", "id": k, "chooseID": 0}, **refs))
        item = comp("PartItem", {"groupPart": part["groupPart"], "id": part["id"],
                                 "costList": [PART_PRICES[k]] * WEAPONS,
                                 "nameText": {"ref": eid + "Name"}, "selectImage": {"ref": eid + "Sel"}})
        entries.append(entry(part["enName"], eid, grid(k + 1, 2, cell, 12, -120), cell, lock, [
            marker(eid, cell),
            picture(template, child, yaw=60, pitch=10, box_size=(120, 100), pos=(72, 0)),
            # Below the price tag, which takes the entry's top right.
            ui("Name", [1, 0.5], [-10, -30], [190, 52],
               [text("part_%d" % k, 22, "#F4F1E8", "MiddleLeft", raycastTarget=False)], pivot=[1, 0.5], id=eid + "Name"),
            *widgets,
        ], [item]))
    return entries


def camo_entries():
    cell, entries = [330, 150], []
    for n in range(len(CAMOS) + 1):
        eid = "camo%d" % n
        widgets, refs = lock_widgets(eid)
        name = "Bare finish" if n == 0 else CAMOS[n - 1]
        if n == 0:
            swatch = image("#2B2D31", raycastTarget=False)
        else:
            swatch = image("#FFFFFF", CAMO_TEXTURES[n - 1], raycastTarget=False)
        lock = comp("VButtonLock", dict({"nameObject": "camo", "id": n, "chooseID": 0}, **refs))
        item = comp("PartItem", {"groupPart": "camo", "id": n, "costList": [CAMO_PRICES[n]] * WEAPONS,
                                 "nameText": {"ref": eid + "Name"}, "selectImage": {"ref": eid + "Sel"}})
        entries.append(entry(name, eid, grid(n, 2, cell, 14, -120), cell, lock, [
            marker(eid, cell),
            ui("Swatch", [0, 0.5], [75, 0], [120, 110], [swatch]),
            ui("Name", [1, 0.5], [-10, -20], [180, 60],
               [text("camo_%d" % n, 26, "#F4F1E8", "MiddleLeft", raycastTarget=False)],
               pivot=[1, 0.5], id=eid + "Name"),
            *widgets,
        ], [item]))
    return entries


def range_entries():
    cell, entries = [420, 300], []
    for i, name in enumerate(RANGES):
        eid = "range%d" % i
        widgets, refs = lock_widgets(eid)
        lock = comp("VButtonLock", dict({"nameObject": "range", "id": i}, **refs))
        x = (i - 1) * (cell[0] + 30)
        entries.append(ui(name, [0.5, 0.5], [x, -20], cell, [image(ENTRY), lock], [
            ui("Number", [0.5, 0.5], [0, 30], [200, 140], [text(str(i + 1), 110, ACCENT, raycastTarget=False)]),
            ui("Name", [0.5, 0], [0, 40], [400, 50], [text("range_%d" % i, 36, "#F4F1E8", raycastTarget=False)]),
            *widgets,
        ], id=eid))
    return entries


def close_button(name, caption="button_close"):
    # In the panel's top corner: the pads reach down to the advert strip, which would cover it.
    return button(name, [1, 1], [-24, -24], [170, 80], "#36495E", caption, caption_size=30, pivot=[1, 1])


# ---------------------------------------------------------------- the fire-mode rig

def fire_rig():
    """The look rig at the shooter's eyes: the weapon camera (on in fire mode only) and the aim
    point with its sight mark and laser dot."""
    sight_mark = {"color": "#7CFFB0C0", "emission": "#7CFFB0", "texture": "textures/disc.json",
                  "renderMode": "Transparent", "unlit": True}
    laser_dot = {"color": "#FF2A1EFF", "emission": "#FF2A1E", "texture": "textures/disc.json",
                 "renderMode": "Additive", "unlit": True}
    near = lambda dx=0.0, dy=0.0: [EYE[0] + dx, EYE[1] + dy, EYE[2]]
    # At rest the eyes look a few degrees down, at the targets' and the shelf's height. The rig
    # adds its horizontal and its vertical pose, so each carries half of that pitch.
    half = LOOK_PITCH / 2
    return obj("Look rig", EYE, [LOOK_PITCH, 0, 0], components=[comp("LookScript", {
        "positionNormal": EYE, "eulerAnglesNormal": [half, 0, 0],
        "positionHorizMax": near(dx=0.15), "eulerAnglesHorizMax": [half, 14, 0],
        "positionHorizMin": near(dx=-0.15), "eulerAnglesHorizMin": [half, -14, 0],
        "positionVertMax": near(dy=0.1), "eulerAnglesVertMax": [half - 9, 0, 0],
        "positionVertMin": near(dy=-0.1), "eulerAnglesVertMin": [half + 9, 0, 0],
        "sensitivity": 6, "damping": 0.15, "resetLookTime": 4})], children=[
        obj("Weapon camera", WEAPON_CAMERA, tag="MainCamera", id="camWeapon", active=False,
            components=[comp("Camera", {"fieldOfView": 35, "backgroundColor": "#8FA6BA", "farClipPlane": 400,
                                        "nearClipPlane": 0.1})],
            # The ranges light their targets from downrange, so the side of the weapon and the
            # hands that faces the player would be in the dark: a short fill from the eye.
            children=[obj("Weapon fill light", [0.3, 0.4, 0.2], components=[comp("Light", {
                "type": "Point", "color": "#FFF2E0", "intensity": WEAPON_FILL, "range": 6, "shadows": False})])]),
        obj("Aim anchor", [0, 0, AIM_DEPTH], children=[
            obj("Aim point", id="aimPoint", components=[
                comp("MeshRenderer", {"primitive": "Quad", "size": [0.5, 0.5, 1], "material": sight_mark})],
                children=[obj("Laser dot", [0, 0, -0.05], id="laserDot", active=False, components=[
                    comp("MeshRenderer", {"primitive": "Quad", "size": [0.12, 0.12, 1], "material": laser_dot})])]),
        ]),
    ])


def fire_touch_area():
    """The full-screen drag area of fire mode, which carries the fire-mode controls themselves."""
    return obj("Fire touch area", id="touchPadWeapon", active=False, components=[
        stretch(), image("#00000000"),
        comp("TouchPadWeapon", {
            "cam": {"ref": "camWeapon"}, "camWeapon": {"ref": "camWeapon"}, "rayCasterTrans": {"ref": "aimPoint"},
            "laserPointTrans": {"ref": "laserDot"},
            "decalShotTemplates": ["templates/decals/target_mark.json", "templates/decals/surface_mark.json"],
            "kSensitivity": 5, "camPositon": WEAPON_CAMERA, "fieldOfView": 35, "fieldOfViewAim": 25,
            "shakeAimV2": [0.012, 0.012], "clampRayCasterPositionVector2": [1.4, 0.9],
            "materialLightColor": ["#E0523C", "#6CE07A"], "haloLightColor": ["#FF5030", "#6CE07A"]})])


# ---------------------------------------------------------------- the game scene

def game_scene():
    camera = obj("Main Camera", START_POS, START_ROT, tag="MainCamera", id="camera",
                 components=[comp("Camera", {"fieldOfView": 30, "backgroundColor": "#151A21", "farClipPlane": 60,
                                             "nearClipPlane": 0.05})])
    pivot = obj("Camera pivot", PIVOT, id="pivot")
    weapons = [obj("wp_%02d" % (i + 1), template="templates/weapons/wp_%02d.json" % (i + 1), id="wp%d" % i)
               for i in range(WEAPONS)]
    holder = obj("Weapon holder", HOLDER, id="holder",
                 children=weapons + [obj("Hands", template="templates/hands.json")])
    start = obj("Start position", HOLDER, id="start")

    touch_area = obj("Touch area", components=[
        stretch(), image("#00000000"),
        comp("TouchPad", {"cam": {"ref": "camera"}, "trans": {"ref": "camera"}, "pointViewTrans": {"ref": "pivot"},
                          "kSensitivity": 5, "returnCameraTime": 10, "constraints": [0, 60],
                          "startPos": START_POS, "startRot": START_ROT, "offset": SHOP_OFFSET,
                          "zoomUpBtn": {"ref": "zoomIn"}, "zoomDownBtn": {"ref": "zoomOut"},
                          "zoomStepButton": 0.4, "zoomStepTouch": 0.02,
                          "minZoom": 3, "defaultZoom": DEFAULT_ZOOM, "maxZoom": 9})], id="touchPad", children=[
        ui("Zoom in", [0, 0.5], [80, 70], [100, 100], [image("#36495ECC", "textures/disc.json"), comp("Button")],
           [label("+", 60)], id="zoomIn"),
        ui("Zoom out", [0, 0.5], [80, -70], [100, 100], [image("#36495ECC", "textures/disc.json"), comp("Button")],
           [label("−", 60)], id="zoomOut"),
    ])

    dials = [
        # The trigger blade swings back inside its guard as the trigger travels.
        indicator("trigger", [0, 0], [150, 170 + BANNER], "hud_trigger", [26, 86], [pose(0), pose(-28, (-14, 4, 0))],
                  [0.5, 1.0], 62,
                  decor=[bar("Guard bottom", [0.5, 0.5], [-5, -40], [130, 10]),
                         bar("Guard front", [0.5, 0.5], [55, 12], [10, 110])]),
        # The hammer stands cocked at 1 and falls forward to 0.
        indicator("hammer", [0, 0], [380, 170 + BANNER], "hud_hammer", [30, 96], [pose(0), pose(-38)], [0.5, 0.0], -42,
                  decor=[bar("Frame", [0.5, 0.5], [20, -50], [140, 14])],
                  blade_parts=[bar("Spur", [0.5, 1], [-18, -8], [44, 16], "#E8C15A")]),
    ]
    edit = obj("Edit controls", components=[stretch(), comp("CanvasGroup", id="editGroup")], children=[
        button("shot", [1, 0], [-210, 210 + BANNER], [300, 300], "#C8383C", "button_shot", "textures/disc.json", 52),
        *magazine_controls("edit"),
        ui("Ammo caption", [1, 1], [-60, -150], [420, 40], [text("hud_practice_magazine", 26, TEXT_DIM, "MiddleRight",
                                                                 raycastTarget=False)], pivot=[1, 0.5]),
        button("show_main", [0, 1], [40, -40], [240, 100], "#36495E", "button_shop", pivot=[0, 1]),
        button("mode_fire", [0, 1], [300, -40], [320, 100], "#2E6B3A", "button_fire_mode", caption_size=34, pivot=[0, 1],
               id="btnToRange"),
        button("ads_game", [0.5, 1], [180, -90], [140, 80], "#3C7BD8", "button_ad_coins", caption_size=30),
        ui("Hint", [0, 1], [40, -160], [1000, 44], [text("hud_edit_hint", 26, "#C9D2DC", "MiddleLeft",
                                                         raycastTarget=False)], pivot=[0, 0.5]),
        *dials,
    ])
    fire = obj("Fire controls", components=[stretch(), comp("CanvasGroup", {"alpha": 0, "blocksRaycasts": False},
                                                            id="fireGroup")], children=[
        # Under every button of fire mode: the drag that looks around.
        fire_touch_area(),
        button("shot", [1, 0], [-210, 210 + BANNER], [300, 300], "#C8383C", "button_shot", "textures/disc.json", 52),
        button("aim", [1, 0], [-210, 460 + BANNER], [180, 180], "#3A5E7A", "button_aim", "textures/disc.json", 40),
        *magazine_controls("fire"),
        button("mode_edit", [0, 1], [40, -40], [320, 100], "#36495E", "button_edit_mode", caption_size=34, pivot=[0, 1]),
        button("show_main", [0, 1], [380, -40], [260, 100], "#36495E", "pad_weapons", caption_size=34, pivot=[0, 1]),
        # The target modes' panel and the button that opens it.
        obj("Target setting", template="templates/ui/target_setting.json"),
    ])

    main_shop = panel("main_shop", [560, 760], [
        button("show_weapons", [0.5, 1], [0, -190], [460, 120], ENTRY, "pad_weapons"),
        button("show_edit", [0.5, 1], [0, -330], [460, 120], ENTRY, "pad_parts"),
        button("show_camo", [0.5, 1], [0, -470], [460, 120], ENTRY, "pad_camo"),
        button("hide_main", [0.5, 0], [-120, 60], [200, 90], "#36495E", "button_close", caption_size=34),
        button("back_gamemode", [0.5, 0], [120, 60], [200, 90], "#5A2E2E", "button_exit", caption_size=34),
    ], title="title_shop")
    weapons_pad = panel("weapons", [720, 1000], weapon_entries() + [close_button("hide_weapons", "button_back")],
                        title="pad_weapons")
    parts_pad = panel("parts", [720, 1040], part_entries() + [close_button("hide_edit", "button_back")], title="pad_parts")
    camo_pad = panel("camo", [720, 1000], camo_entries() + [close_button("hide_camo", "button_back")], title="pad_camo")
    states = [{"time": 0.2, "pos": [0, 0], "scale": [0.6, 0.6, 1], "color": PANEL_RGBA, "ease": "InQuad",
               "active": False},
              {"time": 0.25, "pos": [0, 0], "scale": [1, 1, 1], "color": PANEL_RGBA, "ease": "OutBack", "active": True}]
    range_select = ui("Range select panel", [0.5, 0.5], [0, 0], [1460, 620],
                      [image(PANEL, "textures/panel.json"), comp("VUIAnimator", {"nameAnimator": "range_select",
                                                                                 "stateList": states})],
                      [ui("Title", [0.5, 1], [0, -55], [1000, 70], [text("pad_range", 46, ACCENT,
                                                                         raycastTarget=False)])]
                      + range_entries()
                      + [button("back_gamemode", [0.5, 0], [0, 60], [300, 80], "#36495E", "button_back", caption_size=32)],
                      active=False, scale=[0.6, 0.6, 1])
    blinker = obj("Blinker", components=[stretch(), image("#000000")], id="blinker", active=False)

    # The balance shows in both modes: hits pay into it on the range.
    coins = ui("Coins", [0.5, 1], [-40, -90], [280, 80], [image("#10151CCC", "textures/panel.json",
                                                                raycastTarget=False)], [
        ui("Coin", [0, 0.5], [40, 0], [44, 44], [image(ACCENT, "textures/disc.json", raycastTarget=False)]),
        value_text("coin", [1, 0.5], [-20, 0], [200, 70], 52, other=False),
    ])
    canvas = obj("Canvas", components=[comp("Canvas", {"sortingOrder": 0}), stretch()], children=[
        touch_area, edit, fire, coins, main_shop, weapons_pad, parts_pad, camo_pad, range_select, blinker])
    drop_ins = [obj(t["name"], template=t["template"]) for t in DROP_IN_TEMPLATES]

    # Coins per zone and the reload charge: the stronger the weapon, the more a hit pays.
    costs, costs2 = [], []
    for i in range(WEAPONS):
        base = 4 + i
        costs.append({"m10": base * 5, "m9": base * 3, "m8": base * 2, "m7": base, "reload": 10 + 5 * i})
        costs2.append({"m10": base * 8, "m9": base * 5, "m8": base * 3, "m7": base * 2, "reload": 20 + 8 * i})

    game = obj("Game mode", components=[
        comp("GameMode", {
            "timePushTrigger": 0.05, "timeBitHammer": 0.05,
            "touchPad": {"ref": "touchPad"},
            "touchPadWeapon": {"ref": "touchPadWeapon"},
            "weaponList": [{"ref": "wp%d" % i} for i in range(WEAPONS)],
            "mainWeaponTrans": {"ref": "holder"},
            "modeCanvasGroup": [{"ref": "editGroup"}, {"ref": "fireGroup"}],
            "btnToRangeSelect": {"ref": "btnToRange"},
            "startPositionTransList": [{"ref": "start"}],
            "blinkerImage": {"ref": "blinker"},
            "shellObj": "templates/shell.json",
            "partList": PARTS,
            "bulletCostList": costs,
            "bulletCost2List": costs2,
            "partItemList": [{"ref": "partNone"}] + [{"ref": "part%d" % k} for k in range(len(PARTS))],
            "camoItemList": [{"ref": "camo%d" % n} for n in range(len(CAMOS) + 1)],
            "weaponSelectedList": [{"ref": "choose%dSel" % i} for i in range(WEAPONS)],
        }),
        comp("DesktopWeaponKeys"),
    ])
    holders = [
        # The loading scene brings the kept holder; this copy serves a game scene started on its own.
        obj("Setting", components=[comp("UniquePersistentObject"),
                                   comp("Setting", {"db": "data/data_base.json", "gb": "data/game_base.json"})]),
        # Scenes by build list name; the loading scene (or the start-up of a game scene on its own) loads them.
        obj("Scenes", components=[comp("GameScenesController", {"shopScene": "shop",
                                                                "locationScenes": ["range_0", "range_1",
                                                                                   "range_2"]})]),
        # The loading scene's unit is kept; this copy serves a game scene started on its own.
        obj("Loading unit", components=[comp("UniquePersistentObject"),
                                        comp("MainLoadingUnit", {"sceneMain": "menu", "sceneGame": "game"})]),
    ]
    # The game mode comes last: its enabling shows panels and looks up widgets, which must be
    # enabled by then.
    return {"name": "game", "objects": [camera, pivot, fire_rig(), holder, start] + holders + [canvas] + drop_ins
            + [game]}


# ---------------------------------------------------------------- the shop scene

def shop_scene():
    scenery = obj("Workbench", id="scenery", children=[
        obj("Sun", [0, 6, 0], [55, -40, 0],
            components=[comp("Light", {"type": "Directional", "color": "#DDE4F0", "intensity": 0.45})]),
        obj("Bench lamp", [0.4, 3.2, -0.4], [78, 0, 0],
            components=[comp("Light", {"type": "Spot", "color": "#FFE2B0", "intensity": 2.6, "range": 8,
                                       "spotAngle": 70})]),
        obj("Fill", [-3.5, 2.2, -2.5],
            components=[comp("Light", {"type": "Point", "color": "#7C9CD8", "intensity": 0.8, "range": 9})]),
        # The room and the bench's frame are matte; the varnished top and the boxes keep a highlight.
        box("Floor", [0, -1.6, 0], [16, 0.1, 16], "#3C3631", collider=True, specular=0),
        box("Back wall", [0, 1.4, 2.4], [16, 6, 0.2], "#4B5058", collider=False, specular=0),
        box("Pegboard", [0, 1.5, 2.25], [5.5, 2.2, 0.06], "#8A6E4E", texture="textures/wood.json", collider=False,
            specular=0),
        # The bench: shells land and bounce on its top.
        box("Workbench top", [0, -0.08, 0.3], [6.4, 0.16, 3.2], "#FFFFFF", texture="textures/wood.json",
            tag="Stand", textureScale=[3, 2]),
        box("Bench apron", [0, -0.3, -1.28], [6.2, 0.28, 0.05], "#5A4330", collider=False, specular=0),
        box("Leg left front", [-3.0, -0.85, -1.1], [0.18, 1.5, 0.18], "#4A3828", collider=False, specular=0),
        box("Leg right front", [3.0, -0.85, -1.1], [0.18, 1.5, 0.18], "#4A3828", collider=False, specular=0),
        box("Leg left back", [-3.0, -0.85, 1.7], [0.18, 1.5, 0.18], "#4A3828", collider=False, specular=0),
        box("Leg right back", [3.0, -0.85, 1.7], [0.18, 1.5, 0.18], "#4A3828", collider=False, specular=0),
        box("Bench mat", [0, 0.005, 0.0], [3.4, 0.01, 1.6], "#2C4A3C", collider=False, specular=0),
        # Against the pegboard, behind the weapon: seen from the start pose, not at the frame's edge.
        box("Ammo box", [-1.6, 0.18, 1.55], [0.8, 0.36, 0.5], "#5B6B3A", rotation=[0, -12, 0]),
        box("Cleaning kit", [-2.3, 0.09, 1.1], [1.0, 0.18, 0.45], "#7A2E24", rotation=[0, 18, 0]),
        # The bench is modelled at about six times life size (a pistol is 1.2 units long), and so
        # is its gravity: shells and magazines fall as fast as they would in life.
        obj("Physics", components=[comp("PhysicsGravity", {"gravity": [0, -58, 0]})]),
    ])
    activator = obj("Scene activator", components=[comp("SceneActivator", {"sceneObjects": [{"ref": "scenery"}]})])
    return {"name": "shop", "objects": [scenery, activator]}


def main():
    ap = argparse.ArgumentParser(description="Writes the game scene and the shop scene.")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="the asset folder to write into")
    root = ap.parse_args().out
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    os.makedirs(os.path.join(root, "textures"), exist_ok=True)
    for name, scene in (("game", game_scene()), ("shop", shop_scene())):
        with open(os.path.join(root, "scenes", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(scene, f, indent=1, ensure_ascii=False)
            f.write("\n")
    with open(os.path.join(root, "textures", "disc.json"), "w", encoding="utf-8") as f:
        f.write('{ "type": "GeneratedTexture", "fields": { "kind": "Disc", "width": 128, "height": 128, '
                '"scale": 0.04, "colors": ["#FFFFFF"] } }\n')


if __name__ == "__main__":
    main()
