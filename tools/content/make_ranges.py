#!/usr/bin/env python3
"""Writes the three range locations and the cans they break:
assets/scenes/range_0.json (paper targets on flip frames), range_1.json (a dark hall lit per target),
range_2.json (a can shelf), assets/templates/cans/*.json and the surface textures they use, and the
fire-mode panel that chooses the target mode (assets/templates/ui/target_setting.json).

Run from the repository root: python3 tools/content/make_ranges.py [--out DIR] (default assets/)

Scale: one unit is 10 cm. The shooter stands at the origin, eyes at y = 16, facing +z; every
location keeps its content under one root object (its scene activator shows it while it is active)
and closes the shooter in with colliders, so that every ray hits a surface with an impact sound.
"""
import argparse
import json
import os

from scene_parts import comp, is_text_key, localised_fields, localize_me, obj

EYE = [0.0, 16.0, 0.0]

TEXTURES = {
    # name: (colours, noise scale, seed)
    "concrete": (["#6E6C68", "#8C8A84"], 6, 21),
    "plywood": (["#B48A58", "#D2AC74"], 14, 22),
    "steel": (["#5A6068", "#737A83"], 24, 23),
    "sand": (["#A8895A", "#C9AA74"], 9, 24),
}


def texture(name):
    return "textures/" + name + ".json"


def texture_asset(name):
    colors, scale, seed = TEXTURES[name]
    return {"type": "GeneratedTexture",
            "fields": {"kind": "Noise", "width": 128, "height": 128, "seed": seed, "scale": scale, "repeat": True,
                       "colors": colors}}


def material(color, tex=None, repeat=None, **more):
    # Concrete, sand, wood, paper and paint are matte: only steel keeps the default highlight
    # (a matte surface also costs the software rasteriser less per pixel).
    if tex != "steel":
        more.setdefault("specular", 0)
    m = {"color": color}
    if tex:
        m["texture"] = texture(tex)
    if repeat:
        m["textureScale"] = repeat
    m.update(more)
    return m


def impact(kind):
    return comp("ImpactSoundBody", {"bodyType": kind})


def solid(name, position, size, color, tex=None, sound="Default", rotation=None, tag=None, repeat=None,
          primitive="Box", collider=True, **more):
    """A surface a shot can hit: a primitive with a box collider and its impact sound."""
    comps = [comp("MeshRenderer", {"primitive": primitive, "size": size, "material": material(color, tex, repeat, **more)})]
    if collider:
        comps += [comp("BoxCollider", {"size": size}), impact(sound)]
    extra = {"tag": tag} if tag else {}
    return obj(name, position, rotation, components=comps, **extra)


def decor(name, position, size, color, primitive="Box", rotation=None, **more):
    return solid(name, position, size, color, primitive=primitive, rotation=rotation, collider=False, **more)


def light(name, position, rotation, kind, color, intensity, range_=None, spot=None, light_id=None, enabled=True):
    f = {"type": kind, "color": color, "intensity": intensity}
    if range_ is not None:
        f["range"] = range_
    if spot is not None:
        f["spotAngle"] = spot
    c = comp("Light", f)
    if light_id:
        c["id"] = light_id
    if not enabled:
        c["enabled"] = False
    return obj(name, position, rotation, components=[c])


def shell(width, depth, height, z0, floor_tex, wall_tex, wall_color, floor_color, ceiling=True):
    """Floor, walls and roof around the shooter, from z0 (behind them) to z0 + depth."""
    zc = z0 + depth / 2
    parts = [
        solid("Floor", [0, -0.5, zc], [width, 1, depth], floor_color, floor_tex, repeat=[width / 20, depth / 20]),
        solid("Left wall", [-width / 2 - 0.5, height / 2, zc], [1, height, depth], wall_color, wall_tex,
              repeat=[depth / 20, height / 20]),
        solid("Right wall", [width / 2 + 0.5, height / 2, zc], [1, height, depth], wall_color, wall_tex,
              repeat=[depth / 20, height / 20]),
        solid("Rear wall", [0, height / 2, z0 - 0.5], [width, height, 1], wall_color, wall_tex,
              repeat=[width / 20, height / 20]),
    ]
    if ceiling:
        parts.append(solid("Roof", [0, height + 0.5, zc], [width, 1, depth], "#4A4C50", "concrete",
                           repeat=[width / 20, depth / 20]))
    return parts


def lights_mesh(name, position):
    """A lamp on the firing line that the aiming colours when the magazine runs dry."""
    return obj(name, position, tag="LightsMesh", components=[
        comp("MeshRenderer", {"primitive": "Sphere", "size": [0.9, 0.9, 0.9],
                              "material": material("#5BE36A", emission="#2E7A36")}),
    ], children=[light("Halo", [0, 0, -0.8], None, "Point", "#5BE36A", 0.6, range_=6)])


def paper_target(prefix):
    """A paper target facing the shooter: a plywood backer, printed rings, and zone colliders
    tagged "target" stacked towards the shooter so that the innermost zone a ray crosses is the
    first one it meets."""
    rings = [("7", 4.0, "#1E1E1E"), ("8", 3.0, "#F2EFE6"), ("9", 2.0, "#1E1E1E"), ("10", 1.0, "#D8402C")]
    children = [
        decor(prefix + " backer", [0, 0, 0.15], [5.2, 6.4, 0.3], "#C29A66", texture="textures/plywood.json"),
        decor(prefix + " paper", [0, 0, -0.02], [4.6, 5.8, 0.04], "#F2EFE6"),
    ]
    for k, (zone, diameter, color) in enumerate(rings):
        depth = -0.05 - 0.01 * k
        children.append(decor(prefix + " ring " + zone, [0, 0, depth], [diameter, 0.01, diameter], color,
                              primitive="Cylinder", rotation=[90, 0, 0], specular=0.05))
    for k, (zone, diameter, _) in enumerate(rings):
        # Squares a little inside each printed circle; 10 is nearest the shooter.
        side = round(diameter * 0.8, 3)
        children.append(obj(zone, [0, 0, -0.2 - 0.1 * k], tag="target", components=[
            comp("BoxCollider", {"size": [side, side, 0.05]}), impact("Wood")]))
    return children


def flip_target(index, x, z):
    """Target index on a steel frame at the bottom of the lane; its pivot flips it down (state 1)
    and up (state 0) as the state animator "target_" + index."""
    up = {"pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]}
    down = {"pos": [0, 0, 0], "rot": [-85, 0, 0], "scale": [1, 1, 1]}
    pivot = obj("Pivot", [0, 0, 0], components=[
        comp("VStateAnimator", {"nameObj": "target_%d" % index, "stateList": [up, down, down]},
             id="flip%d" % index)], children=[
        solid("Arm", [0, 4.5, 0.3], [0.4, 9, 0.4], "#3D434A", "steel", "Metal"),
        obj("Face", [0, 9, 0], children=paper_target("Target %d" % index)),
    ])
    return obj("Lane %d target" % (index + 1), [x, 1, z], children=[
        solid("Frame base", [0, -0.5, 0.3], [6, 1, 1.4], "#3D434A", "steel", "Metal"),
        solid("Guard", [0, 0.2, -1.2], [6.4, 2.2, 0.6], "#6E6C68", "concrete"),
        pivot,
    ])


def range_0():
    width, depth, height = 84, 170, 34
    lanes = [(-24, 60), (-8, 90), (8, 120), (24, 150)]
    content = shell(width, depth, height, -12, "concrete", "concrete", "#7A7872", "#77756F")
    content += [
        # The booth at the firing line: a plywood bench with side screens.
        solid("Bench top", [0, 9, 5], [30, 0.8, 6], "#C29A66", "plywood", "Wood", repeat=[3, 1]),
        solid("Bench front", [0, 4.5, 8], [30, 9, 0.6], "#A98454", "plywood", "Wood", repeat=[3, 1]),
        solid("Booth left", [-15.5, 10, 2], [0.6, 20, 14], "#A98454", "plywood", "Wood", repeat=[2, 2]),
        solid("Booth right", [15.5, 10, 2], [0.6, 20, 14], "#A98454", "plywood", "Wood", repeat=[2, 2]),
        solid("Booth hood", [0, 24, 2], [32, 0.6, 14], "#5A6068", "steel", "Metal"),
        # The backstop: a sand berm against the far wall, a steel deflector over it.
        solid("Backstop berm", [0, 12, 150 + 12], [width, 24, 14], "#B8995F", "sand", repeat=[6, 2]),
        solid("Backstop deflector", [0, 28, 154], [width, 1, 16], "#5A6068", "steel", "Metal",
              rotation=[-30, 0, 0]),
    ]
    for k, x in enumerate([-32, -16, 0, 16, 32]):
        content.append(decor("Lane marker %d" % k, [x, 0.02, 80], [0.6, 0.04, 140], "#D8C15A"))
    for k, d in enumerate([50, 100, 150]):
        content.append(decor("Distance %d m" % (d // 10), [0, 0.03, d], [width - 4, 0.04, 0.5], "#D8C15A"))
    # Overhead baffles between the shooter and the backstop.
    for k, z in enumerate([40, 80, 120]):
        content.append(solid("Baffle %d" % k, [0, height - 4, z], [width, 8, 1.2], "#5A6068", "steel", "Metal"))
    targets = [flip_target(i, x, z) for i, (x, z) in enumerate(lanes)]
    # "target" slides the whole row back by up to 20 units at each random choice.
    row = obj("Target row", [0, 0, 0], components=[comp("VStateAnimator", {"nameObj": "target", "stateList": [
        {"pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]},
        {"pos": [0, 0, 20], "rot": [0, 0, 0], "scale": [1, 1, 1]},
        {"pos": [0, 0, 20], "rot": [0, 0, 0], "scale": [1, 1, 1]}]})], children=targets)
    content.append(row)
    content += [
        light("Range light", [0, 40, 60], [55, 10, 0], "Directional", "#FFF4E0", 0.75, light_id="mainLight"),
        light("Booth lamp", [0, 22, 4], [80, 0, 0], "Spot", "#FFE6B0", 1.2, range_=40, spot=70),
        lights_mesh("Ready lamp left", [-13, 10, 7]),
        lights_mesh("Ready lamp right", [13, 10, 7]),
    ]
    operator = comp("TargetsAnimatorOperator", {
        "rangeType": "STANDARD", "vStateAnimators": [{"ref": "flip%d" % i} for i in range(len(lanes))],
        "mainLight": {"ref": "mainLight"}})
    return location("range_0", "Standard range", [operator], content, "#20242A")


def lit_target(index, x, z):
    """A paper target on a post that slides across its bay (state 0 left, 1 right)."""
    left = {"pos": [x - 5, 0, z], "rot": [0, 0, 0], "scale": [1, 1, 1]}
    right = {"pos": [x + 5, 0, z], "rot": [0, 0, 0], "scale": [1, 1, 1]}
    return obj("Target %d" % index, [x, 0, z], components=[
        comp("VStateAnimator", {"nameObj": "lit_target_%d" % index, "stateList": [left, right, right]},
             id="lit%d" % index)], children=[
        solid("Post", [0, 5, 0.4], [0.5, 10, 0.5], "#3D434A", "steel", "Metal"),
        solid("Foot", [0, 0.3, 0.4], [3, 0.6, 2], "#3D434A", "steel", "Metal"),
        obj("Face", [0, 13, 0], children=paper_target("Target %d" % index)),
    ])


def range_1():
    width, depth, height = 90, 130, 30
    bays = [(-30, 70), (-15, 85), (0, 100), (15, 85), (30, 70)]
    content = shell(width, depth, height, -12, "concrete", "steel", "#2C3036", "#3A3A3A")
    content += [
        solid("Counter", [0, 9, 6], [26, 0.8, 5], "#5A6068", "steel", "Metal"),
        solid("Counter front", [0, 4.5, 8.2], [26, 9, 0.6], "#3D434A", "steel", "Metal"),
        solid("Back curtain", [0, 15, 112], [width, 30, 1], "#1E2024", "concrete"),
    ]
    for k, x in enumerate([-37.5, -22.5, -7.5, 7.5, 22.5, 37.5]):
        content.append(solid("Bay wall %d" % k, [x, 3, 96], [0.8, 6, 30], "#2C3036", "steel", "Metal"))
    targets = [lit_target(i, x, z) for i, (x, z) in enumerate(bays)]
    spots = []
    for i, (x, z) in enumerate(bays):
        spots.append(light("Spot %d" % i, [x, height - 2, z - 14], [58, 0, 0], "Spot", "#FFF1D6", 3.2, range_=50,
                           spot=26, light_id="spot%d" % i))
    # "target" swings the middle row sideways at each random choice.
    row = obj("Target row", [0, 0, 0], components=[comp("VStateAnimator", {"nameObj": "target", "stateList": [
        {"pos": [-3, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]},
        {"pos": [3, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]},
        {"pos": [3, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]}]})], children=targets)
    content.append(row)
    content += spots + [
        light("Hall light", [0, height - 1, 50], [70, 0, 0], "Directional", "#B8C4D8", 0.8, light_id="mainLight"),
        light("Counter lamp", [0, 14, 3], [75, 0, 0], "Point", "#FFD8A0", 0.5, range_=16),
        lights_mesh("Ready lamp left", [-11, 10, 8.6]),
        lights_mesh("Ready lamp right", [11, 10, 8.6]),
    ]
    operator = comp("TargetsAnimatorOperator", {
        "rangeType": "LIGHT", "vStateAnimators": [{"ref": "lit%d" % i} for i in range(len(bays))],
        "mainLight": {"ref": "mainLight"}, "targetLights": [{"ref": "spot%d" % i} for i in range(len(bays))]})
    return location("range_1", "Lit hall", [operator], content, "#08090B")


SPAWNS = 12  # more than the 10 points that always leave a free one for the fourth can
SPAWN_STEP = 4.0


def range_2():
    width, depth, height = 100, 120, 40
    shelf_y, shelf_z = 11.0, 34.0
    content = shell(width, depth, height, -12, "sand", "plywood", "#B48A58", "#B8995F", ceiling=False)
    content += [
        # Open air above the fence: a sky that still stops a ray.
        solid("Sky", [0, 90, 40], [width * 3, 1, depth * 3], "#8FA6BA", unlit=True),
        solid("Canopy", [0, height, 4], [width, 1, 32], "#5A6068", "steel", "Metal"),
        solid("Table", [0, 9, 6], [24, 0.8, 5], "#C29A66", "plywood", "Wood"),
        solid("Table front", [0, 4.5, 8.2], [24, 9, 0.6], "#A98454", "plywood", "Wood"),
        # The shelf: a plank on two trestles in front of a sand berm.
        solid("Shelf", [0, shelf_y - 0.4, shelf_z], [SPAWNS * SPAWN_STEP + 8, 0.8, 5], "#C29A66", "plywood", "Wood",
              tag="Stand", repeat=[5, 1]),
        solid("Trestle left", [-20, (shelf_y - 0.8) / 2, shelf_z], [1.2, shelf_y - 0.8, 4], "#A98454", "plywood",
              "Wood"),
        solid("Trestle right", [20, (shelf_y - 0.8) / 2, shelf_z], [1.2, shelf_y - 0.8, 4], "#A98454", "plywood",
              "Wood"),
        solid("Berm", [0, 9, 60], [width, 18, 20], "#B8995F", "sand", repeat=[6, 2]),
        solid("Berm top", [0, 24, 68], [width, 12, 12], "#A8895A", "sand", repeat=[6, 1]),
    ]
    first = -(SPAWNS - 1) * SPAWN_STEP / 2
    spawns = [obj("Spawn %d" % i, [first + i * SPAWN_STEP, 4, 0]) for i in range(SPAWNS)]
    content.append(obj("CanSpawns", [0, shelf_y, shelf_z], children=spawns, id="canSpawns"))
    content += [
        light("Sun", [0, 60, 0], [50, -25, 0], "Directional", "#FFF1DA", 0.9, light_id="mainLight"),
        light("Shelf lamp", [0, 30, shelf_z - 14], [50, 0, 0], "Spot", "#FFE6B0", 1.2, range_=45, spot=60),
        lights_mesh("Ready lamp left", [-10, 10, 8.6]),
        lights_mesh("Ready lamp right", [10, 10, 8.6]),
    ]
    components = [
        comp("TargetsAnimatorOperator", {"rangeType": "CANS", "mainLight": {"ref": "mainLight"}}),
        comp("CansManager", {"canSpawns": {"ref": "canSpawns"},
                             "canTemplates": ["templates/cans/" + name + ".json" for name in CANS]}),
        # Pieces fall at the scale of the location (10 units to a metre).
        comp("PhysicsGravity", {"gravity": [0, -98.1, 0]}),
    ]
    return location("range_2", "Can shelf", components, content, "#8FA6BA")


def location(scene_name, root_name, components, content, background):
    # A camera at the shooter's eyes so that `tenring --scene range_N` shows the place on its own:
    # inactive, since the game's own cameras look at a location loaded beside the game scene; the
    # start-up turns it on for a location started on its own.
    camera = obj("Preview Camera", EYE, [4, 0, 0], active=False, components=[
        comp("Camera", {"fieldOfView": 50, "backgroundColor": background, "nearClipPlane": 0.3,
                        "farClipPlane": 400, "depth": -1})])
    activator = obj("Scene activator", components=[comp("SceneActivator", {"sceneObjects": [{"ref": "location"}]})])
    return {"name": scene_name, "objects": [obj(root_name, [0, 0, 0], components=components,
                                                children=content + [camera], id="location"), activator]}


def can_piece(index, y, height, diameter, color, sound, lid=False):
    """One slice of a can: what flies off when it bursts. Its collider is tagged "target"."""
    size = [diameter, height, diameter]
    m = material(color, specular=0.6, shininess=48)
    return obj("Piece %d" % index, [0, y, 0], tag="target", components=[
        comp("MeshRenderer", {"primitive": "Cylinder", "size": size, "material": m}),
        comp("BoxCollider", {"size": [diameter * 0.9, height, diameter * 0.9]}),
        impact(sound)])


# name: slices from the bottom (height, diameter, colour), impact sound
CANS = {
    "tin": ([(0.3, 0.74, "#8E969E"), (0.35, 0.74, "#C23B2E"), (0.35, 0.74, "#E8D9B5"), (0.3, 0.74, "#8E969E")],
            "Metal"),
    "soda": ([(0.25, 0.62, "#B8BEC4"), (0.4, 0.66, "#2E6BC2"), (0.4, 0.66, "#F2F2F2"), (0.2, 0.6, "#B8BEC4")],
             "Metal"),
    "bottle": ([(0.45, 0.7, "#2F6B3A"), (0.45, 0.7, "#3A7E46"), (0.25, 0.4, "#3A7E46"), (0.35, 0.22, "#2F6B3A")],
               "Glass"),
}


def can_template(name):
    slices, sound = CANS[name]
    pieces, y = [], 0.0
    for i, (h, d, color) in enumerate(slices):
        pieces.append(can_piece(i, y + h / 2, h, d, color, sound))
        y += h
    return {"root": obj("Can " + name, components=[comp("CanTarget")], children=pieces)}


# ---- the target-mode panel of fire mode, dropped into the game scene's canvas as one entry ----

def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                  "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)})


def ui_text(value, size, color="#FFFFFF"):
    """A text widget's components: a value that is a key of the text table is shown in the
    player's language and shrinks to fit."""
    fields = {"text": value, "fontSize": size, "color": color, "alignment": "MiddleCenter", "raycastTarget": False}
    if not is_text_key(value):
        return [comp("Text", fields)]
    fields.update(localised_fields(value, size))
    return [comp("Text", fields), localize_me(value)]


def ui_label(value, size, color="#FFFFFF"):
    # Kept off the button's sides, so that a long caption shrinks before it touches them.
    return obj("Label", components=[rect((0, 0), (1, 1), (0, 0), (-32, 0)), *ui_text(value, size, color)])


def ui_button(name, anchor, pos, size, color, caption, button_id=None):
    fields = {"nameObject": name}
    if button_id is not None:
        fields["id"] = button_id
    return obj(name if button_id is None else "%s %d" % (name, button_id), components=[
        rect(anchor, anchor, pos, size), comp("Image", {"sprite": "textures/panel.json", "color": color}),
        comp("VButton", fields)], children=[ui_label(caption, 40)])


TARGET_MODES = ["target_mode_0", "target_mode_1", "target_mode_2"]  # by mode: the button's id is the mode


def target_setting_template():
    # The default state (0) is also applied at once, scale and colour included, so it names them.
    hidden = {"time": 0.25, "pos": [0, -1200], "scale": [1, 1, 1], "color": "#151B24", "ease": "InQuad",
              "active": False}
    shown = {"time": 0.25, "pos": [0, 0], "scale": [1, 1, 1], "color": "#151B24", "ease": "OutQuad", "active": True}
    modes = [ui_button("target_mode", (0.5, 0.5), (-290 + 290 * i, 10), (260, 150), "#3E5C7A", caption, i)
             for i, caption in enumerate(TARGET_MODES)]
    panel = obj("Target setting panel", active=False, components=[
        rect((0.5, 0.5), (0.5, 0.5), (0, -1200), (960, 520)),
        comp("Image", {"sprite": "textures/panel.json", "color": "#151B24"}),
        comp("VUIAnimator", {"nameAnimator": "target_setting", "stateList": [hidden, shown]})], children=[
        obj("Title", components=[rect((0, 1), (1, 1), (0, -30), (0, 80), (0.5, 1)),
                                 *ui_text("title_targets", 52, "#F4F1E8")]),
        *modes,
        ui_button("back_target_setting", (0.5, 0), (0, 70), (300, 90), "#5A3A3A", "button_back"),
    ])
    opener = ui_button("target_setting", (0, 0.5), (130, 0), (200, 100), "#3E5C7A", "title_targets")
    return {"root": obj("Target settings", components=[rect((0, 0), (1, 1), (0, 0), (0, 0))],
                        children=[opener, panel])}


def tidy(value):
    """Numbers to four places, so that sums like 0.3 + 0.55 read as authored."""
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def write(out, rel, data):
    data = tidy(data)
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default="assets")
    args = parser.parse_args()
    for name in TEXTURES:
        write(args.out, texture(name), texture_asset(name))
    for name in CANS:
        write(args.out, "templates/cans/%s.json" % name, can_template(name))
    write(args.out, "templates/ui/target_setting.json", target_setting_template())
    for scene in (range_0(), range_1(), range_2()):
        write(args.out, "scenes/%s.json" % scene["name"], scene)


if __name__ == "__main__":
    main()
