#!/usr/bin/env python3
"""Writes the eight weapon templates, their animation clips and controllers, the spent-shell
template and the texture recipes the models use.

Run from the repository root: python3 tools/content/make_weapons.py [--out DIR] (default assets/)
Every model is built from primitives here, so that a change of proportion is one number and the
animations always key the same rest poses the models are built in. The output is deterministic.

Model space: left-handed, Y up, barrel along +Z, the weapon's right side is +X; one unit is about
0.17 m. A pistol is about 1.2 units long, the submachine guns 2.2-2.4, the rifles 3.8-4.0.
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_workbench  # noqa: E402  (where the fire-mode weapon camera rests)

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


# ---------------------------------------------------------------- small vector helpers

def add(*vs):
    return [sum(c) for c in zip(*vs)]


def mul(v, s):
    return [c * s for c in v]


def rot_x(deg, v):
    """v rotated about X by deg degrees, in the engine's convention (+X turns up towards +Z)."""
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return [v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c]


def up_of(deg):
    return rot_x(deg, [0, 1, 0])


def fwd_of(deg):
    return rot_x(deg, [0, 0, 1])


def tidy(x):
    """Rounds floats so the JSON stays readable and byte-stable."""
    if isinstance(x, float):
        r = round(x, 4)
        return 0 if r == 0 else (int(r) if r == int(r) and abs(r) < 1e6 else r)
    if isinstance(x, list):
        return [tidy(v) for v in x]
    if isinstance(x, dict):
        return {k: tidy(v) for k, v in x.items()}
    return x


# ---------------------------------------------------------------- materials

def mat(color, highlight=0.3, shin=24, texture=None, tex_scale=None, emission=None, unlit=False, mode=None):
    m = {"color": color, "specular": highlight, "shininess": shin}
    if texture:
        m["texture"] = texture
    if tex_scale:
        m["textureScale"] = tex_scale
    if emission:
        m["emission"] = emission
    if unlit:
        m["unlit"] = True
    if mode:
        m["renderMode"] = mode
    return m


STIPPLE = "textures/stipple.json"
WALNUT = "textures/walnut.json"
BEECH = "textures/beech.json"

# Dark finishes read under the bench lamp's warm light without going flat black.
BLACK_SLIDE = mat("#2B2D31", 0.45, 40)
BLACK_POLY = mat("#232427", 0.15, 12, STIPPLE)
BLACK_SMOOTH = mat("#202124", 0.2, 16)
BLUED = mat("#3C424C", 0.85, 90)
BLUED_DARK = mat("#2A2E35", 0.7, 70)
STEEL = mat("#6E7278", 0.8, 64)
STEEL_DARK = mat("#3A3D42", 0.55, 40)
PARK = mat("#3C4044", 0.25, 16, STIPPLE)
ANOD = mat("#26282C", 0.35, 30)
TAN = mat("#A88E66", 0.1, 10, STIPPLE)
TAN_SMOOTH = mat("#A88E66", 0.12, 10)
OLIVE = mat("#5E6744", 0.12, 10, STIPPLE)
OLIVE_SMOOTH = mat("#5E6744", 0.15, 12)
DARK_POLY = mat("#2C2E2B", 0.12, 10, STIPPLE)
WOOD = mat("#FFFFFF", 0.35, 30, BEECH)
WOOD_GRIP = mat("#FFFFFF", 0.4, 36, WALNUT)
BAKELITE = mat("#5A2E1A", 0.45, 40)
BAKELITE_GRIP = mat("#3E2A1E", 0.4, 36, STIPPLE)
RUBBER = mat("#1A1A1C", 0.05, 6, STIPPLE)
PORT = mat("#0C0C0E", 0.1, 8)
HOLE = mat("#050505", 0.0, 4)
WHITE_DOT = mat("#E8E8E0", 0.0, 4, unlit=True)
GLASS = mat("#6FA8C880", 0.9, 96, mode="Transparent")
LENS = mat("#C8D8E0", 0.9, 96, emission="#303840")
SMOKE_MAG = mat("#2E3A3080", 0.6, 48, mode="Transparent")
BRASS = mat("#C9A14A", 0.6, 48)
BEAM = mat("#FF2020A0", 0.0, 1, emission="#FF2020", unlit=True, mode="Additive")
GLOW_RED = mat("#FF3030FF", 0.0, 1, emission="#FF2020", unlit=True, mode="Additive")
GLOW_WHITE = mat("#FFF6E0C0", 0.0, 1, emission="#FFF0D0", unlit=True, mode="Additive")
RED_DOT = mat("#FF2A2A", 0.0, 1, emission="#FF2020", unlit=True)
# The telescope's eyepiece picture (its texture is the scope camera's, set in code) and cross-hair.
SCOPE_PICTURE = mat("#FFFFFF", 0.0, 1, unlit=True)
RETICLE = mat("#080808", 0.0, 1, unlit=True)
# Degrees the scope camera sees across its square picture: about a sixth of the aimed view's 25,
# so what the eyepiece shows is several times larger than the range around it.
SCOPE_FIELD_OF_VIEW = 4
SCOPE_TEXTURE = 256  # pixels square
# The eye's distance behind the eyepiece while aiming through the telescope, in eyepiece
# diameters: on a long gun the picture then spans about 15 of the aimed view's 25 degrees; a
# pistol's telescope is held at arm's length, clear of the slide and the hands.
SCOPE_EYE_DISTANCE = {"pistol": 9.0, "smg": 4.5, "rifl": 3.8}
# So near the eye, the weapon's lift in the hands' pose and the look's downward tilt at rest
# would put the picture high in the view: the weapon sits this much lower.
SCOPE_DROP = {"pistol": 0.2, "smg": 0.18, "rifl": 0.135}


# ---------------------------------------------------------------- objects

def obj(name, pos=None, rot=None, comps=None, children=None, id=None, active=None):
    o = {}
    if id:
        o["id"] = id
    o["name"] = name
    if active is not None:
        o["active"] = active
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        o["position"] = list(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        o["rotation"] = list(rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(prim, size, m):
    return {"type": "MeshRenderer", "fields": {"primitive": prim, "size": list(size), "material": m}}


def box(name, pos, size, m, rot=None, children=None, **kw):
    return obj(name, pos, rot, [renderer("Box", size, m)], children, **kw)


def cyl(name, pos, d, length, m, axis="z", rot=None, children=None, **kw):
    """A cylinder of diameter d (or [dx, dz] across its axis) and full length along an axis."""
    dx, dz = (d, d) if not isinstance(d, (list, tuple)) else d
    if rot is None:
        rot = {"z": [90, 0, 0], "x": [0, 0, 90], "y": None}[axis]
    return obj(name, pos, rot, [renderer("Cylinder", [dx, length / 2, dz], m)], children, **kw)


def ball(name, pos, size, m, rot=None, **kw):
    return obj(name, pos, rot, [renderer("Sphere", size, m)], **kw)


def empty(name, pos=None, rot=None, children=None, **kw):
    return obj(name, pos, rot, None, children, **kw)


def rail(name, pos, length, width=0.15, m=ANOD, pitch=0.065):
    """A flat-top accessory rail: a base with evenly spaced cross ribs, centred on pos."""
    kids = [box("Base", [0, 0, 0], [width, 0.03, length], m)]
    n = max(1, int(length / pitch))
    start = -(n - 1) * pitch / 2
    for i in range(n):
        kids.append(box("Rib", [0, 0.025, start + i * pitch], [width + 0.01, 0.022, pitch * 0.5], m))
    return empty(name, pos, children=kids)


def side_rail(name, pos, length, m=ANOD, right=True, pitch=0.065):
    """A rail on a side face, ribs pointing out along X."""
    s = 1 if right else -1
    kids = [box("Base", [0, 0, 0], [0.03, 0.07, length], m)]
    n = max(1, int(length / pitch))
    start = -(n - 1) * pitch / 2
    for i in range(n):
        kids.append(box("Rib", [s * 0.02, 0, start + i * pitch], [0.018, 0.08, pitch * 0.5], m))
    return empty(name, pos, children=kids)


# ---------------------------------------------------------------- fittable parts

BEAM_LENGTH = 40.0


def beam(id, local_pos):
    """The laser's visible ray, from the emitter forward; off until the player switches it on."""
    # The object is the ray itself, turned so its length runs along +Z from the emitter.
    centre = [local_pos[0], local_pos[1], local_pos[2] + BEAM_LENGTH / 2]
    return obj("Beam", centre, [90, 0, 0], [renderer("Cylinder", [0.012, BEAM_LENGTH / 2, 0.012], BEAM)], [
        ball("Glow", [0, -BEAM_LENGTH / 2 + 0.004, 0], [0.03, 0.03, 0.03], GLOW_RED),
    ], id=id, active=False)


def torch(id, local_pos):
    return obj("Light", local_pos, None, [
        {"type": "Light", "fields": {"type": "Spot", "color": "#FFFFFF", "intensity": 2, "range": 12,
                                     "spotAngle": 25}}], [
        ball("LensGlow", [0, 0, 0.002], [0.06, 0.06, 0.012], GLOW_WHITE),
    ], id=id, active=False)


def laser_small(pos, body=(0.08, 0.06, 0.2), m=BLACK_SMOOTH, beam_id="beamA", id="laserA", mount=None):
    """A compact laser module; the emitter sits at the front face. mount: a rail section that
    comes with it, for a handguard that has none of its own."""
    w, h, l = body
    return obj("LaserSight", pos, None, None, ([mount] if mount else []) + [
        box("Body", [0, 0, 0], [w, h, l], m),
        box("Clamp", [0, h / 2 + 0.008, -l * 0.1], [w * 0.85, 0.016, l * 0.6], ANOD),
        cyl("Emitter", [0, -h * 0.1, l / 2 + 0.008], 0.03, 0.016, STEEL),
        box("Switch", [w / 2 + 0.006, 0, -l * 0.25], [0.012, h * 0.4, l * 0.2], ANOD),
        beam(beam_id, [0, -h * 0.1, l / 2 + 0.017]),
    ], id=id, active=False)


def laser_light(pos, body_d=0.09, length=0.28, m=BLACK_SMOOTH, mount_up=0.06, pistol=False,
                beam_id="beamB", light_id="lightB", id="laserB"):
    """A light with a laser under its lens: a tube with a wider bezel, clamped from above."""
    kids = [
        cyl("Body", [0, 0, 0], body_d, length, m),
        cyl("Bezel", [0, 0, length / 2 + 0.025], body_d * 1.25, 0.06, m),
        cyl("Lens", [0, 0, length / 2 + 0.056], body_d * 1.05, 0.004, LENS),
        cyl("Tailcap", [0, 0, -length / 2 - 0.015], body_d * 0.9, 0.03, ANOD),
        box("Mount", [0, mount_up / 2 + body_d * 0.25, 0], [body_d * 0.7, mount_up, length * 0.55], ANOD),
        box("LaserPod", [0, -body_d * 0.55, length * 0.2], [body_d * 0.5, body_d * 0.35, length * 0.5], m),
        beam(beam_id, [0, -body_d * 0.55, length * 0.45 + 0.004]),
        torch(light_id, [0, 0, length / 2 + 0.06]),
    ]
    if pistol:
        # A pistol light is a block that clips to the dust cover, not a tube.
        kids[0] = box("Body", [0, 0, 0], [body_d * 1.1, body_d, length], m)
        kids[1] = box("Bezel", [0, 0, length / 2 + 0.02], [body_d * 1.2, body_d * 1.05, 0.04], m)
        kids[3] = box("Tailcap", [0, 0, -length / 2 - 0.01], [body_d * 0.9, body_d * 0.8, 0.02], ANOD)
    return obj("LaserLight", pos, None, None, kids, id=id, active=False)


def silencer(name, id, muzzle, d, length, m, rings=0, cap_m=None):
    """A can over the muzzle; starts a little behind it so the thread is hidden."""
    cap_m = cap_m or m
    c = [muzzle[0], muzzle[1], muzzle[2] + length / 2 - 0.02]
    kids = [cyl("Tube", [0, 0, 0], d, length, m),
            cyl("FrontCap", [0, 0, length / 2 + 0.006], d * 0.92, 0.012, cap_m),
            cyl("Bore", [0, 0, length / 2 + 0.0125], d * 0.25, 0.002, HOLE)]
    for i in range(rings):
        z = -length / 2 + length * (i + 1) / (rings + 1)
        kids.append(cyl("Ring", [0, 0, z], d * 1.04, 0.025, cap_m))
    return obj(name, c, None, None, kids, id=id, active=False)


def scope_tube(name, id, pos, length, tube=0.09, objective=0.15, ocular=0.13, ring_span=0.5, base_drop=0.1,
               m=BLACK_SMOOTH, side_mount=None):
    """A telescopic sight centred on pos (its axis); a disabled camera looks out of the eyepiece."""
    l2 = length / 2
    kids = [
        cyl("Tube", [0, 0, 0], tube, length * 0.62, m),
        cyl("ObjectiveCone", [0, 0, l2 * 0.62 + length * 0.05], (tube + objective) / 2, length * 0.1, m),
        cyl("Objective", [0, 0, l2 - length * 0.09], objective, length * 0.18, m),
        cyl("ObjectiveLens", [0, 0, l2 + 0.001], objective * 0.86, 0.004, LENS),
        cyl("Ocular", [0, 0, -l2 + length * 0.08], ocular, length * 0.16, m),
        cyl("EyeRing", [0, 0, -l2 + length * 0.18], ocular * 0.9, length * 0.04, ANOD),
        cyl("TurretTop", [0, tube / 2 + 0.022, 0.02], tube * 0.5, 0.05, m, axis="y"),
        cyl("TurretSide", [tube / 2 + 0.022, 0, 0.02], tube * 0.5, 0.05, m, axis="x"),
        cyl("TurretKnob", [0, tube / 2 + 0.05, 0.02], tube * 0.56, 0.014, ANOD, axis="y"),
    ]
    for i, z in enumerate((-ring_span / 2, ring_span / 2)):
        kids.append(cyl("Ring", [0, 0, z], tube * 1.3, 0.05, ANOD))
        if base_drop > 0:
            kids.append(box("RingBase", [0, -base_drop / 2 - tube * 0.35, z],
                            [tube * 0.8, base_drop, 0.06], ANOD))
    if side_mount:
        kids.extend(side_mount)
    # The magnified picture: a camera just ahead of the objective draws the range into a texture
    # that the eyepiece shows, with its cross-hair, while the player aims through this sight (the
    # ScopeView switches both). The camera's forward axis is the line of an aimed shot.
    kids.append(obj("ScopeCamera", [0, 0, l2 + 0.02], None, [
        {"type": "Camera", "enabled": False, "id": id + "Camera",
         "fields": {"fieldOfView": SCOPE_FIELD_OF_VIEW, "nearClipPlane": 0.05, "farClipPlane": 300, "depth": 1}}]))
    lens = ocular * 0.86
    line = max(0.003, lens * 0.025)
    kids.append(obj("ScopePicture", [0, 0, -l2 - 0.002], None, None, [
        # Turned so that the cap facing the eye maps the texture upright and unmirrored.
        cyl("Picture", [0, 0, 0], lens, 0.001, SCOPE_PICTURE, rot=[-90, 0, 0], id=id + "Picture"),
        box("ReticleH", [0, 0, -0.001], [lens * 0.92, line, 0.0005], RETICLE),
        box("ReticleV", [0, 0, -0.001], [line, lens * 0.92, 0.0005], RETICLE),
    ], id=id + "View", active=False))
    view = {"type": "ScopeView", "fields": {"scopeCamera": {"ref": id + "Camera"},
                                            "picture": {"ref": id + "Picture"},
                                            "view": {"ref": id + "View"}, "textureSize": SCOPE_TEXTURE}}
    return obj(name, pos, None, [view], kids, id=id, active=False)


def red_dot_tube(pos, d=0.13, length=0.28, riser=0.1, m=BLACK_SMOOTH, id="scope0"):
    """A tube red dot on a riser; pos is its axis."""
    return obj("RedDot", pos, None, None, [
        cyl("Tube", [0, 0, 0], d, length, m),
        cyl("Hood", [0, 0, length / 2 + 0.02], d * 1.08, 0.04, m),
        cyl("FrontLens", [0, 0, length / 2 + 0.041], d * 0.85, 0.003, GLASS),
        cyl("Knob", [d / 2 + 0.02, 0, 0], d * 0.38, 0.04, ANOD, axis="x"),
        cyl("Battery", [0, d / 2 + 0.015, -0.03], d * 0.38, 0.03, ANOD, axis="y"),
        box("Riser", [0, -d * 0.35 - riser / 2, 0], [d * 0.75, riser, length * 0.6], ANOD),
        ball("Dot", [0, 0, -length / 2 + 0.01], [0.012, 0.012, 0.004], RED_DOT),
    ], id=id, active=False)


def reflex_open(pos, w=0.11, m=BLACK_SMOOTH, id="scope0"):
    """A small open reflex sight for a slide: a base, a window frame and a tinted glass."""
    return obj("Reflex", pos, None, None, [
        box("Base", [0, 0.015, 0], [w, 0.03, 0.17], m),
        box("Housing", [0, 0.045, -0.055], [w, 0.035, 0.06], m),
        box("PostL", [-w / 2 + 0.008, 0.07, 0.055], [0.016, 0.08, 0.04], m),
        box("PostR", [w / 2 - 0.008, 0.07, 0.055], [0.016, 0.08, 0.04], m),
        box("Top", [0, 0.115, 0.055], [w, 0.014, 0.04], m),
        box("Glass", [0, 0.07, 0.055], [w - 0.03, 0.07, 0.004], GLASS),
        ball("Emitter", [0, 0.068, -0.02], [0.01, 0.01, 0.01], RED_DOT),
    ], id=id, active=False)


def foregrip(pos, length=0.42, d=0.11, m=BLACK_POLY, id="grip0"):
    """A vertical grip hanging from a rail clamp at pos."""
    return obj("Foregrip", pos, None, None, [
        box("Clamp", [0, -0.02, 0], [d * 1.05, 0.04, d * 1.5], ANOD),
        cyl("Handle", [0, -0.04 - length / 2, 0], d, length, m, axis="y", rot=[-6, 0, 0]),
        cyl("Cap", [0, -0.04 - length + 0.01, -0.022], d * 1.1, 0.03, ANOD, axis="y", rot=[-6, 0, 0]),
    ], id=id, active=False)


# ---------------------------------------------------------------- a weapon's description

class Build:
    """One weapon: the model's objects, the placement of the effect empties and the rest poses of
    the parts its clips move."""

    def __init__(self, key, name, kind, ammo, ammo_plus, time_shot, hammer=False):
        self.key, self.name, self.kind = key, name, kind
        self.ammo, self.ammo_plus, self.time_shot, self.hammer = ammo, ammo_plus, time_shot, hammer
        self.model = []          # children of "Model"
        self.muzzle = [0, 0, 0]
        self.port = [0, 0, 0]
        self.action = None       # (path, rest position, travel on a shot, travel on a reload)
        self.handle = None       # a charging handle moved only by a reload: (path, rest, travel)
        self.hammer_rig = None   # (path, cocked rotation x, pushed-back rotation x)
        self.mag = None          # (path, rest position, rest rotation, way out, distance out)
        self.mag_rock = 0.0      # extra pitch while the magazine is out (rocked out, like a rifle's)
        self.sights = (0.2, 0.3, 0.35)   # line of sight above the origin: irons, red dot, scope
        self.recoil = (4.0, 0.04)        # degrees of muzzle rise, units of push back
        self.tilt = [-6, 0, 14]          # the pose a reload shows the magazine well in


def parts_list(b, laser_first):
    return [
        {"groupPart": "laser", "id": laser_first, "mainObj": {"ref": "laserA"}, "dopObjList": [{"ref": "beamA"}]},
        {"groupPart": "laser", "id": laser_first + 1, "mainObj": {"ref": "laserB"},
         "dopObjList": [{"ref": "beamB"}, {"ref": "lightB"}]},
        {"groupPart": "magazine", "id": 0, "mainObj": {"ref": "magExt"}, "dopObjList": []},
        {"groupPart": "silencer", "id": 0, "mainObj": {"ref": "silencer0"}, "dopObjList": []},
        {"groupPart": "silencer", "id": 1, "mainObj": {"ref": "silencer1"}, "dopObjList": []},
        {"groupPart": "scope", "id": 0, "mainObj": {"ref": "scope0"}, "dopObjList": [{"ref": "ironSights"}]},
        {"groupPart": "scope", "id": 1, "mainObj": {"ref": "scope1"}, "dopObjList": [{"ref": "ironSights"}]},
        {"groupPart": "grip", "id": 0, "mainObj": {"ref": "grip0"}, "dopObjList": []},
    ]


def fire_effect(flash=1.0):
    """Muzzle flash: additive ellipsoids (they read from any side, unlike one-sided quads) and a
    short orange light. Shown for two frames by the weapon."""
    s = flash
    kids = [
        ball("Core", [0, 0, 0.12 * s], [0.13 * s, 0.13 * s, 0.3 * s], mat("#FFD870E0", 0, 1, emission="#FFC040",
                                                                       unlit=True, mode="Additive")),
        ball("Plume", [0, 0, 0.26 * s], [0.26 * s, 0.26 * s, 0.56 * s], mat("#FF8A2090", 0, 1, emission="#FF6010",
                                                                          unlit=True, mode="Additive")),
    ]
    for i, a in enumerate((0, 60, 120)):
        kids.append(ball("Petal", [0, 0, 0.05 * s], [0.05 * s, 0.42 * s, 0.08 * s],
                         mat("#FFC060B0", 0, 1, emission="#FFA040", unlit=True, mode="Additive"), rot=[0, 0, a]))
    kids.append(obj("FlashLight", [0, 0, 0.2], None, [
        {"type": "Light", "fields": {"type": "Point", "color": "#FFA040", "intensity": 1.6, "range": 3}}]))
    return obj("FireEffect", None, None, None, kids, id="fire", active=False)


def smoke_preset(size=0.12):
    return obj("SmokePreset", None, None, [
        {"type": "ParticleSystem", "fields": {
            "duration": 0.2, "looping": False, "playOnAwake": True,
            "startLifetime": 1.0, "startSpeed": 0.5, "startSize": size, "endSize": 3.5,
            "startColor": "#B4B4B48C", "emissionRate": 0, "bursts": [{"time": 0, "count": 8}],
            "coneAngle": 20, "shapeRadius": 0.03, "gravityModifier": -0.03, "maxParticles": 16,
            "blend": "Alpha", "simulationSpace": "World", "stopAction": "Destroy"}}], id="smoke", active=False)


# ---------------------------------------------------------------- camouflage

# Camouflage n (1 to 6) of every weapon, by generated-texture path; 0 is the bare finish.
CAMO_TEXTURES = ["textures/camo-%s.json" % n for n in ("woodland", "desert", "urban", "tiger", "digital", "snow")]
# The finishes a camouflage covers: frames, slides, receivers and furniture, not bare steel,
# grips, glass or the fitted parts.
CAMO_FINISHES = [BLACK_SLIDE, BLACK_POLY, PARK, TAN, TAN_SMOOTH, OLIVE, OLIVE_SMOOTH, DARK_POLY, BLUED, BLUED_DARK,
                 WOOD, BAKELITE]
# Subtrees that keep their own finish: the parts and the iron sights.
CAMO_SKIP_IDS = {"laserA", "laserB", "magExt", "silencer0", "silencer1", "scope0", "scope1", "grip0", "ironSights"}


def add_camo_items(o):
    """Puts a CamoItem on every mesh of the model with a camouflaged finish."""
    if o.get("id") in CAMO_SKIP_IDS:
        return
    comps = o.get("components", [])
    if any(c["type"] == "MeshRenderer" and c["fields"]["material"] in CAMO_FINISHES for c in comps):
        comps.append({"type": "CamoItem", "fields": {"textureList": [""] + CAMO_TEXTURES}})
    for c in o.get("children", []):
        add_camo_items(c)


def find_obj(objs, id):
    for o in objs:
        if o.get("id") == id:
            return o
        found = find_obj(o.get("children", []), id)
        if found:
            return found
    return None


def eyepiece(b):
    """The telescope's eyepiece picture on weapon b: (its z in the weapon's frame, its diameter),
    or None without a telescope."""
    scope = find_obj(b.model, "scope1")
    view = find_obj(b.model, "scope1View")
    picture = find_obj(b.model, "scope1Picture")
    if not (scope and view and picture):
        return None
    z = scope.get("position", [0, 0, 0])[2] + view.get("position", [0, 0, 0])[2]
    return z, picture["components"][0]["fields"]["size"][0]


TUNED_CAMERA_REST_Z = -1.9603


def camera_rest_z():
    """The world z of the fire-mode weapon camera at rest: its place on the look rig, which
    pitches down at rest."""
    pitch = math.radians(make_workbench.LOOK_PITCH)
    _, y, z = make_workbench.WEAPON_CAMERA
    return make_workbench.EYE[2] + y * math.sin(pitch) + z * math.cos(pitch)


def template(b):
    # Fire-mode places (held, aimed) a little ahead of the ranges' shooter, whose eyes are at
    # (0, 16, 0) looking along +z.
    kind_cam = {"pistol": ([0, 16, 1.0], [0, 16, 1.3], [-0.35, -0.45, -0.55]),
                "smg": ([0, 16, 0.8], [0, 16, 1.2], [-0.45, -0.55, -0.7]),
                "rifl": ([0, 16, 0.6], [0, 16, 1.1], [-0.5, -0.6, -0.8])}[b.kind]
    cam, cam_aim, eye = kind_cam
    # The eye offsets of the irons and the red dot were set with the weapon camera resting at
    # TUNED_CAMERA_REST_Z; they count from where it rests now, so they keep the eye where it was.
    eye = [e + TUNED_CAMERA_REST_Z - camera_rest_z() for e in eye]
    telescope = eyepiece(b)
    if telescope:
        # Through the telescope the eye sits close behind the eyepiece, so that its picture fills
        # much of the view; the offset is counted from where the weapon camera rests.
        ocular_z, lens = telescope
        eye[2] = cam_aim[2] + ocular_z - lens * SCOPE_EYE_DISTANCE[b.kind] - camera_rest_z()
    laser_first = 0 if b.kind == "pistol" else 2
    one, hand = "anim/%s_one.json" % b.key, "anim/%s_hand.json" % b.key
    weapon = {"type": "Weapon", "fields": {
        "ammo": b.ammo, "ammoPlus": b.ammo_plus, "timeShot": b.time_shot, "typeWeapon": b.kind,
        "isHammer": b.hammer,
        "fireModeCamPositon": cam, "fireModeCamAimPositon": cam_aim,
        # By fitted sight (irons, red dot, telescope): the weapon drops by its line of sight so
        # the sight sits on the eye line, and the eye backs off to the sight's eye relief.
        "offsetAim": [[0, -h, 0] for h in b.sights[:2]] + [[0, -b.sights[2] - (SCOPE_DROP[b.kind] if telescope else 0), 0]],
        "offsetCamAim": [[0, 0, e] for e in eye],
        "animator": {"ref": "anim"},
        "particleList": [],
        "shellPath": {"ref": "shellPath"},
        "magazineObj": {"ref": "magazine"},
        "partsList": parts_list(b, laser_first),
        "independentTransformRef": {"ref": "indep"},
        "animCtrlOne": one, "animCtrlHand": hand,
        "fieryShotEffect": {"ref": "fire"},
        "particleSmokePreset": {"ref": "smoke"},
    }}
    flash = {"pistol": 0.8, "smg": 1.0, "rifl": 1.3}[b.kind]
    for o in b.model:
        add_camo_items(o)
    root = obj(b.name, None, None, [
        weapon,
        {"type": "Animator", "id": "anim", "fields": {"controller": one}},
        {"type": "VAnimatorEvent"},
    ], [
        obj("Model", None, None, None, b.model, id="model"),
        obj("Muzzle", b.muzzle, None, None, [fire_effect(flash), smoke_preset(0.1 if b.kind == "pistol" else 0.14)],
            id="muzzle"),
        obj("ShellPath", b.port, id="shellPath"),
        obj("IndependentRef", id="indep"),
    ], id="weapon")
    return {"root": root}


# ---------------------------------------------------------------- pistols

def pistol(b, o):
    """A pistol from its proportions; o holds the numbers and the style switches."""
    L, H, W = o["slide_len"], o["slide_h"], o["slide_w"]
    zf = o["front"]
    zr = zf - L
    ys = o["slide_y"]
    zc = (zf + zr) / 2
    sb = ys - H / 2                      # slide bottom = frame top
    fb = sb - o["frame_h"]               # frame bottom
    bore = ys + H * 0.1
    slide_m, frame_m, grip_m = o["slide_m"], o["frame_m"], o["grip_m"]

    # The slide, its sights and its port move together.
    e = o["bevel"]
    sk = [box("SlideBody", [0, -e / 2, 0], [W, H - e, L], slide_m)]
    if e:
        sk.append(box("SlideTop", [0, H / 2 - e / 2, 0], [W - e, e, L], slide_m))
        d = e / math.sqrt(2)
        for sx in (-1, 1):
            sk.append(box("Bevel", [sx * (W / 2 - e / 2), H / 2 - e / 2, 0], [d, d, L], slide_m, rot=[0, 0, 45]))
    # Grasping grooves at the rear (and the front on the striker gun).
    groove_sets = [(-L / 2 + 0.05, 1)] + ([(L / 2 - 0.16, 1)] if o["front_grooves"] else [])
    for z0, _ in groove_sets:
        for i in range(o["grooves"]):
            for sx in (-1, 1):
                sk.append(box("Groove", [sx * (W / 2 + 0.001), -H * 0.05, z0 + i * 0.03],
                              [0.004, H * 0.62, 0.014], PORT))
    port_z = L * 0.12
    port_len = L * 0.22
    sk.append(box("PortTop", [W * 0.12, H / 2 + 0.0015, port_z], [W * 0.55, 0.003, port_len], PORT))
    sk.append(box("PortSide", [W / 2 + 0.0015, H * 0.32, port_z], [0.003, H * 0.34, port_len], PORT))
    sk.append(box("Hood", [W * 0.05, H / 2 + 0.0035, port_z + 0.006], [W * 0.38, 0.003, port_len * 0.8], STEEL))
    # Muzzle end of the slide: the bore shows through.
    sk.append(cyl("MuzzleFace", [0, bore - ys, L / 2 + 0.001], 0.07, 0.004, STEEL_DARK))
    sk.append(cyl("Bore", [0, bore - ys, L / 2 + 0.0035], 0.04, 0.003, HOLE))
    if o["bushing"]:
        sk.append(cyl("Bushing", [0, bore - ys, L / 2 + 0.015], 0.1, 0.03, slide_m))
        sk.append(cyl("Bore2", [0, bore - ys, L / 2 + 0.031], 0.04, 0.003, HOLE))
    if o["striker"]:
        sk.append(box("StrikerCap", [0, -H * 0.05, -L / 2 - 0.003], [W * 0.55, H * 0.55, 0.006], frame_m))
    # Iron sights ride on the slide.
    top = H / 2
    sights = [
        box("FrontSight", [0, top + 0.02, L / 2 - 0.06], [0.03, 0.04, 0.05], slide_m),
        box("FrontDot", [0, top + 0.025, L / 2 - 0.0855], [0.012, 0.012, 0.002], WHITE_DOT),
        box("RearBase", [0, top + 0.008, -L / 2 + 0.07], [W * 0.75, 0.016, 0.06], slide_m),
        box("RearLeft", [-0.035, top + 0.03, -L / 2 + 0.07], [0.035, 0.045, 0.05], slide_m),
        box("RearRight", [0.035, top + 0.03, -L / 2 + 0.07], [0.035, 0.045, 0.05], slide_m),
        box("RearDotL", [-0.035, top + 0.035, -L / 2 + 0.0445], [0.01, 0.01, 0.002], WHITE_DOT),
        box("RearDotR", [0.035, top + 0.035, -L / 2 + 0.0445], [0.01, 0.01, 0.002], WHITE_DOT),
    ]
    sk.append(obj("IronSights", None, None, None, sights, id="ironSights"))
    # Open reflex sight mounts in a cut at the rear of the slide.
    sk.append(reflex_open([0, top, -L / 2 + 0.2], w=W * 0.72))
    slide = obj("Slide", [0, ys, zc], None, None, sk)
    b.action = ("Model/Slide", [0, ys, zc], [0, 0, -o["travel"]], [0, 0, -o["travel"] * 1.1])

    m = [slide]
    # Barrel: stays put when the slide runs back, so its chamber shows in the port.
    m.append(cyl("Barrel", [0, bore, zf - 0.35], 0.072, 0.7, STEEL_DARK))
    # Frame under the slide, dust cover forward.
    f_front = zf - o["frame_short"]
    f_rear = zr + 0.02
    # The frame is kept a little wider than the grip so the grip's top edge stays inside it.
    fw_ = max(W - 0.012, o["grip_w"] + 0.006)
    m.append(box("Frame", [0, sb - o["frame_h"] / 2, (f_front + f_rear) / 2],
                 [fw_, o["frame_h"], f_front - f_rear], frame_m))
    if o["rail"]:
        rl = o["rail"]
        m.append(rail("DustRail", [0, fb - 0.015, f_front - rl / 2 - 0.01], rl, W * 0.62, frame_m, pitch=0.06))
    if o["recoil_plug"]:
        m.append(cyl("RecoilPlug", [0, fb + 0.045, zf + 0.005], 0.06, 0.03, slide_m))
    # Frame tang behind the slide: two cheeks with the hammer between them.
    if b.hammer:
        for sx in (-1, 1):
            m.append(box("Tang", [sx * (W / 2 - 0.025), sb + 0.03, zr - 0.02], [0.036, 0.08, 0.07], frame_m))
    # Grip, raked back by the grip angle.
    a = o["grip_angle"]
    up, fw = up_of(a), fwd_of(a)
    gl, gw, gd = o["grip_len"], o["grip_w"], o["grip_d"]
    gt = [0, fb + 0.03, zr + o["grip_z"]]                      # top centre of the grip
    gc = add(gt, mul(up, -gl / 2))
    m.append(box("Grip", gc, [gw, gl, gd], grip_m, rot=[a, 0, 0]))
    if o["panels"]:
        pc = add(gt, mul(up, -gl * 0.5))
        m.append(box("GripPanels", add(pc, mul(fw, 0.01)), [gw + 0.014, gl * 0.78, gd * 0.72], o["panels"],
                     rot=[a, 0, 0]))
        for sx in (-1, 1):
            for t in (0.2, 0.8):
                m.append(cyl("Screw", add(gt, mul(up, -gl * t), mul(fw, 0.01), [sx * (gw / 2 + 0.009), 0, 0]),
                             0.022, 0.004, STEEL, axis="x"))
    if o["grooves_front"]:
        for i in range(3):
            t = gl * (0.3 + 0.22 * i)
            m.append(cyl("FingerRidge", add(gt, mul(up, -t), mul(fw, gd / 2 - 0.004)), 0.028, gw * 0.96, grip_m,
                         axis="x"))
    # Beavertail over the web of the hand.
    m.append(box("Beavertail", add(gt, mul(fw, -gd / 2 - 0.03), [0, 0.012, 0]), [gw * 0.9, 0.032, 0.1], frame_m,
                 rot=[-8, 0, 0]))
    if o["grip_safety"]:
        m.append(box("GripSafety", add(gt, mul(up, -gl * 0.3), mul(fw, -gd / 2 - 0.006)), [gw * 0.7, gl * 0.35, 0.02],
                     frame_m, rot=[a, 0, 0]))
    # Magazine inside the grip; only its base shows below.
    ml = gl - 0.02
    mc = add(gt, mul(up, -(0.055 + ml / 2)))
    ext = obj("ExtendedMag", None, None, None, [
        box("Sleeve", [0, -ml / 2 + 0.04 - 0.12, 0], [gw + 0.006, 0.24, gd - 0.008], o["mag_m"]),
        box("Pad", [0, -ml / 2 + 0.04 - 0.24 - 0.015, -0.005], [gw + 0.02, 0.03, gd + 0.01], RUBBER),
    ], id="magExt", active=False)
    m.append(obj("Magazine", mc, [a, 0, 0], [renderer("Box", [gw - 0.024, ml, gd - 0.05], o["mag_m"])], [ext],
                 id="magazine"))
    b.mag = ("Model/Magazine", mc, [a, 0, 0], mul(up, -1), 0.6)
    # Trigger guard and trigger.
    yg = fb - o["guard_drop"]
    # Where the grip's front face reaches the guard's height.
    t = (gt[1] - fw[1] * gd / 2 - yg) / up[1]
    zg_back = gt[2] + fw[2] * gd / 2 - up[2] * t
    zg_front = zg_back + o["guard_len"]
    m.append(box("GuardBottom", [0, yg, (zg_back + zg_front) / 2], [0.05, 0.026, zg_front - zg_back + 0.02], frame_m))
    m.append(box("GuardFront", [0, (fb + yg) / 2, zg_front], [0.05, fb - yg + 0.02, 0.028], frame_m,
                 rot=[o["guard_rake"], 0, 0]))
    if o["guard_hook"]:
        m.append(box("GuardHook", [0, yg + 0.03, zg_front + 0.02], [0.05, 0.05, 0.02], frame_m))
    ztrig = zg_back + (zg_front - zg_back) * 0.42
    m.append(box("Trigger", [0, fb - 0.045, ztrig], [0.028, 0.085, 0.03], o["trigger_m"], rot=[-14, 0, 0]))
    m.append(box("TriggerTip", [0, fb - 0.095, ztrig + 0.012], [0.028, 0.03, 0.026], o["trigger_m"], rot=[-35, 0, 0]))
    if o["striker"]:
        m.append(box("TriggerBlade", [0, fb - 0.05, ztrig + 0.016], [0.008, 0.05, 0.006], STEEL_DARK, rot=[-14, 0, 0]))
    # Controls: slide stop and magazine release on the left, a lever on the right where it has one.
    m.append(box("SlideStop", [-(W / 2 + 0.004), sb - 0.01, zr + L * 0.52], [0.01, 0.03, 0.12], STEEL_DARK))
    m.append(cyl("MagRelease", [-(gw / 2 + 0.004), fb - 0.03, zg_back + 0.03], 0.035, 0.012, STEEL_DARK, axis="x"))
    m.append(cyl("Pin", [W / 2 - 0.004, sb - 0.03, zr + L * 0.52], 0.02, 0.004, STEEL, axis="x"))
    m.append(cyl("PinL", [-(W / 2 - 0.004), sb - 0.03, zr + L * 0.62], 0.02, 0.004, STEEL, axis="x"))
    if o["thumb_safety"]:
        for sx in (-1, 1):
            m.append(box("ThumbSafety", [sx * (W / 2 + 0.006), sb - 0.005, zr + 0.09], [0.01, 0.03, 0.09], STEEL_DARK,
                         rot=[-6, 0, 0]))
    if o["decocker"]:
        m.append(box("Decocker", [-(W / 2 + 0.006), sb - 0.01, zr + 0.08], [0.01, 0.035, 0.06], STEEL_DARK,
                     rot=[12, 0, 0]))
    # Hammer, pivoting at its base behind the slide; cocked at rest.
    if b.hammer:
        hp = [0, sb + 0.01, zr - 0.03]
        if o["hammer"] == "ring":
            hk = [box("HammerBody", [0, 0.04, 0], [0.045, 0.08, 0.04], STEEL_DARK),
                  cyl("HammerRing", [0, 0.095, -0.005], 0.075, 0.04, STEEL_DARK, axis="x"),
                  cyl("HammerHole", [0, 0.095, -0.005], 0.034, 0.044, HOLE, axis="x")]
        else:
            hk = [box("HammerBody", [0, 0.05, 0], [0.045, 0.1, 0.045], STEEL_DARK),
                  box("HammerSpur", [0, 0.1, -0.03], [0.045, 0.03, 0.07], STEEL_DARK, rot=[15, 0, 0])]
        m.append(obj("Hammer", hp, [-o["hammer_cocked"], 0, 0], None, hk))
        b.hammer_rig = ("Model/Hammer", -o["hammer_cocked"], -o["hammer_cocked"] - 25)

    # Fittable parts.
    m.append(laser_small([0, fb - 0.05, f_front - 0.13], (0.075, 0.06, 0.19)))
    m.append(laser_light([0, fb - 0.07, f_front - 0.16], body_d=0.085, length=0.26, mount_up=0.02, pistol=True))
    muzzle = [0, bore, zf + (0.03 if o["bushing"] else 0.004)]
    m.append(silencer("ShortSilencer", "silencer0", muzzle, 0.11, 0.36, BLACK_SMOOTH))
    m.append(silencer("LongSilencer", "silencer1", muzzle, 0.12, 0.62, ANOD, rings=2, cap_m=STEEL_DARK))
    # A telescope on a pistol rides a side plate clamped to the frame, clear of the moving slide.
    sy = ys + H / 2 + 0.13
    side = [box("SidePlate", [-(W / 2 + 0.02), -(sy - (sb - 0.02)) / 2 + 0.03, 0.02],
                [0.016, sy - (sb - 0.02) + 0.02, 0.22], ANOD),
            box("Bridge", [-(W / 2) * 0.5, -0.065, 0.02], [W * 0.6, 0.02, 0.22], ANOD)]
    m.append(scope_tube("PistolScope", "scope1", [0, sy, zr + L * 0.45], 0.62, tube=0.075, objective=0.11,
                        ocular=0.1, ring_span=0.22, base_drop=0.0, side_mount=side))
    pc = add(gt, mul(up, -gl * 0.55))
    m.append(obj("GripWrap", None, None, None, [
        box("Wrap", pc, [gw + 0.026, gl * 0.66, gd + 0.02], RUBBER, rot=[a, 0, 0]),
        box("Swell", add(pc, mul(fw, -gd / 2 - 0.006)), [gw + 0.02, gl * 0.5, 0.03], RUBBER, rot=[a, 0, 0]),
    ], id="grip0", active=False))

    b.model = m
    b.muzzle = muzzle
    b.port = [W / 2 + 0.04, ys + H / 2 - 0.02, zc + port_z]
    b.sights = (ys + H / 2 + 0.045 - 0.0, ys + H / 2 + 0.075, sy)
    b.recoil = (5.0, 0.035)
    b.tilt = [-8, 0, 16]


def wp_01():
    b = Build("wp_01", "P-9 Compact", "pistol", 12, 18, 0.2, hammer=True)
    pistol(b, dict(slide_len=1.04, slide_h=0.19, slide_w=0.16, front=0.58, slide_y=0.15, frame_h=0.1,
                   frame_short=0.04, bevel=0.018, grooves=6, front_grooves=False, bushing=False, striker=False,
                   rail=0.2, recoil_plug=False, grip_angle=16, grip_len=0.5, grip_w=0.15, grip_d=0.25, grip_z=0.2,
                   panels=None, grooves_front=False, grip_safety=False, guard_drop=0.17, guard_len=0.3,
                   guard_rake=-8, guard_hook=False, thumb_safety=False, decocker=True, hammer="spur",
                   hammer_cocked=30, travel=0.2, slide_m=BLACK_SLIDE, frame_m=BLACK_POLY, grip_m=BLACK_POLY,
                   mag_m=STEEL_DARK, trigger_m=BLACK_SMOOTH))
    return b


def wp_02():
    b = Build("wp_02", "M-11 Classic", "pistol", 7, 10, 0.2, hammer=True)
    pistol(b, dict(slide_len=1.2, slide_h=0.17, slide_w=0.13, front=0.66, slide_y=0.14, frame_h=0.09,
                   frame_short=0.02, bevel=0, grooves=7, front_grooves=False, bushing=True, striker=False,
                   rail=0, recoil_plug=True, grip_angle=18, grip_len=0.54, grip_w=0.12, grip_d=0.24, grip_z=0.2,
                   panels=WOOD_GRIP, grooves_front=False, grip_safety=True, guard_drop=0.16, guard_len=0.3,
                   guard_rake=0, guard_hook=False, thumb_safety=True, decocker=False, hammer="ring",
                   hammer_cocked=35, travel=0.22, slide_m=BLUED, frame_m=BLUED, grip_m=BLUED_DARK,
                   mag_m=BLUED_DARK, trigger_m=STEEL))
    return b


def wp_03():
    b = Build("wp_03", "S-17 Striker", "pistol", 15, 21, 0.2, hammer=False)
    pistol(b, dict(slide_len=1.1, slide_h=0.2, slide_w=0.165, front=0.6, slide_y=0.16, frame_h=0.11,
                   frame_short=0.02, bevel=0.035, grooves=5, front_grooves=True, bushing=False, striker=True,
                   rail=0.26, recoil_plug=False, grip_angle=21, grip_len=0.56, grip_w=0.155, grip_d=0.27, grip_z=0.2,
                   panels=None, grooves_front=True, grip_safety=False, guard_drop=0.18, guard_len=0.33,
                   guard_rake=0, guard_hook=True, thumb_safety=False, decocker=False, hammer=None,
                   hammer_cocked=0, travel=0.2, slide_m=BLACK_SLIDE, frame_m=TAN, grip_m=TAN,
                   mag_m=BLACK_SMOOTH, trigger_m=BLACK_SMOOTH))
    return b


# ---------------------------------------------------------------- submachine guns

def wp_04():
    """Compact SMG: rounded receiver, cocking tube over the barrel, curved magazine ahead of the
    grip, a hand stop instead of a stock. It throws its cases to the left."""
    b = Build("wp_04", "K-5 Compact", "smg", 30, 40, 0.075)
    by = 0.25
    m = [
        box("Receiver", [0, by, -0.05], [0.2, 0.2, 1.2], ANOD),
        cyl("ReceiverTop", [0, by + 0.1, -0.05], [0.2, 0.1], 1.2, ANOD),
        box("ClawGrooveL", [-0.06, by + 0.14, -0.05], [0.012, 0.006, 1.15], PORT),
        box("ClawGrooveR", [0.06, by + 0.14, -0.05], [0.012, 0.006, 1.15], PORT),
        cyl("CockingTube", [0, by + 0.13, 0.78], 0.09, 0.55, ANOD),
        box("CockingSlot", [-0.0455, by + 0.13, 0.74], [0.003, 0.025, 0.4], PORT),
        box("EndCap", [0, by - 0.01, -0.68], [0.18, 0.22, 0.06], BLACK_SMOOTH),
        box("SlingPlate", [0, by + 0.02, -0.78], [0.16, 0.12, 0.14], BLACK_POLY),
        cyl("SlingLoop", [0, by + 0.02, -0.86], [0.12, 0.05], 0.04, STEEL_DARK, axis="x"),
        box("TriggerHousing", [0, 0.08, -0.31], [0.17, 0.14, 0.62], BLACK_POLY),
        box("Magwell", [0, 0.08, 0.1], [0.16, 0.14, 0.22], ANOD),
        box("Handguard", [0, 0.22, 0.78], [0.21, 0.18, 0.45], BLACK_POLY),
        box("HandStop", [0, 0.1, 0.985], [0.2, 0.12, 0.05], BLACK_POLY, rot=[-10, 0, 0]),
        cyl("Barrel", [0, by, 1.13], 0.07, 0.26, STEEL_DARK),
        cyl("MuzzleNut", [0, by, 1.3], 0.085, 0.09, ANOD),
        cyl("Bore", [0, by, 1.346], 0.035, 0.003, HOLE),
        box("SelectorL", [-0.09, 0.1, -0.38], [0.012, 0.035, 0.09], STEEL_DARK, rot=[20, 0, 0]),
        box("SelectorR", [0.09, 0.1, -0.38], [0.012, 0.035, 0.09], STEEL_DARK, rot=[20, 0, 0]),
        cyl("PushPin", [0.0865, 0.1, -0.12], 0.03, 0.004, STEEL, axis="x"),
        cyl("PushPin2", [0.0865, 0.1, -0.55], 0.03, 0.004, STEEL, axis="x"),
        box("GuardBottom", [0, -0.06, -0.18], [0.05, 0.03, 0.37], BLACK_POLY),
        box("GuardFront", [0, -0.01, -0.005], [0.05, 0.13, 0.03], BLACK_POLY),
        box("Trigger", [0, -0.0, -0.14], [0.028, 0.09, 0.03], BLACK_SMOOTH, rot=[-12, 0, 0]),
        box("PortL", [-0.1015, by + 0.02, 0.25], [0.003, 0.08, 0.24], PORT),
        box("Deflector", [-0.105, by + 0.08, 0.06], [0.012, 0.03, 0.06], ANOD),
    ]
    gt = [0, 0.04, -0.44]
    a = 14
    m.append(box("Grip", add(gt, mul(up_of(a), -0.23)), [0.15, 0.46, 0.21], BLACK_POLY, rot=[a, 0, 0]))
    m.append(box("GripCap", add(gt, mul(up_of(a), -0.47)), [0.16, 0.03, 0.22], BLACK_SMOOTH, rot=[a, 0, 0]))
    # The bolt face shows in the left port; the handle on the cocking tube is pulled on a reload.
    m.append(obj("Bolt", [-0.1035, by + 0.02, 0.315], None, None, [box("BoltFace", [0, 0, 0], [0.003, 0.06, 0.1], STEEL)]))
    b.action = ("Model/Bolt", [-0.1035, by + 0.02, 0.315], [0, 0, -0.11], [0, 0, -0.11])
    m.append(obj("ChargingHandle", [-0.06, by + 0.13, 0.92], None, None, [
        cyl("Stem", [-0.02, 0, 0], 0.03, 0.06, STEEL_DARK, axis="x"),
        ball("Knob", [-0.055, 0, 0], [0.045, 0.045, 0.045], BLACK_SMOOTH)]))
    b.handle = ("Model/ChargingHandle", [-0.06, by + 0.13, 0.92], [0, 0, -0.32])
    sights = [
        box("RearBase", [0, by + 0.17, -0.52], [0.1, 0.04, 0.08], ANOD),
        cyl("RearDrum", [0, by + 0.22, -0.52], 0.09, 0.09, ANOD, axis="x"),
        cyl("RearAperture", [0, by + 0.23, -0.52], 0.02, 0.095, HOLE, rot=[90, 0, 0]),
        box("FrontPostBase", [0, by + 0.2, 0.98], [0.03, 0.06, 0.04], ANOD),
        cyl("FrontHood", [0, by + 0.235, 0.98], 0.09, 0.04, ANOD),
        cyl("FrontHoodHole", [0, by + 0.235, 0.98], 0.07, 0.042, HOLE),
        box("FrontPost", [0, by + 0.225, 0.98], [0.01, 0.045, 0.01], ANOD),
    ]
    m.append(obj("IronSights", None, None, None, sights, id="ironSights"))
    # Curved magazine ahead of the trigger: a straight top, a curved lower section.
    mtop = [0, 0.12, 0.1]
    ma = -10
    mc = add(mtop, mul(up_of(ma), -0.3))
    ext = obj("ExtendedMag", None, None, None, [
        box("Body", [0, -0.2, 0], [0.112, 0.4, 0.19], STEEL_DARK),
        box("Curve", [0, -0.4 - 0.15, 0.03], [0.112, 0.34, 0.19], STEEL_DARK, rot=[-12, 0, 0]),
        box("Floor", [0, -0.4 - 0.32, 0.065], [0.125, 0.03, 0.2], BLACK_SMOOTH, rot=[-12, 0, 0]),
    ], id="magExt", active=False)
    m.append(obj("Magazine", mc, [ma, 0, 0], [renderer("Box", [0.1, 0.6, 0.175], STEEL_DARK)], [
        box("Curve", [0, -0.3 - 0.08, 0.015], [0.1, 0.18, 0.175], STEEL_DARK, rot=[-12, 0, 0]),
        box("Floor", [0, -0.3 - 0.17, 0.03], [0.108, 0.025, 0.182], BLACK_SMOOTH, rot=[-12, 0, 0]),
        ext], id="magazine"))
    b.mag = ("Model/Magazine", mc, [ma, 0, 0], mul(up_of(ma), -1), 0.8)
    b.tilt = [-6, 0, -16]
    # Parts.
    m.append(laser_small([0.13, 0.24, 0.82], (0.05, 0.07, 0.18)))
    m.append(side_rail("LaserRail", [0.112, 0.24, 0.8], 0.26))
    m.append(laser_light([0, 0.06, 0.84], body_d=0.08, length=0.22, mount_up=0.05))
    muzzle = [0, by, 1.345]
    m.append(silencer("ShortSilencer", "silencer0", [0, by, 1.27], 0.14, 0.5, BLACK_SMOOTH))
    m.append(silencer("LongSilencer", "silencer1", [0, by, 1.27], 0.15, 0.78, ANOD, rings=3, cap_m=STEEL_DARK))
    m.append(red_dot_tube([0, by + 0.3, -0.2], d=0.12, length=0.26, riser=0.08))
    m.append(scope_tube("Telescope", "scope1", [0, by + 0.33, -0.15], 0.9, tube=0.085, objective=0.14,
                        ocular=0.12, ring_span=0.42, base_drop=0.12))
    m.append(foregrip([0, 0.13, 0.66], length=0.36, d=0.1))
    b.model = m
    b.muzzle = muzzle
    b.port = [-0.14, by + 0.02, 0.25]
    b.sights = (by + 0.235, by + 0.3, by + 0.33)
    b.recoil = (3.0, 0.03)
    return b


def wp_05():
    """Machine pistol: boxy receiver, the magazine through the grip, a wire stock unfolded behind."""
    b = Build("wp_05", "R-32 Machine Pistol", "smg", 32, 50, 0.06)
    by = 0.22
    m = [
        box("Receiver", [0, 0.2, 0], [0.2, 0.27, 1.05], PARK),
        box("TopCover", [0, 0.35, -0.02], [0.205, 0.03, 0.95], PARK),
        box("RearCap", [0, 0.2, -0.54], [0.19, 0.25, 0.04], BLACK_SMOOTH),
        cyl("BarrelNut", [0, by, 0.555], 0.13, 0.06, STEEL_DARK),
        cyl("Barrel", [0, by, 0.7], 0.07, 0.26, STEEL_DARK),
        cyl("Bore", [0, by, 0.8305], 0.035, 0.003, HOLE),
        box("PortR", [0.1015, 0.24, 0.15], [0.003, 0.1, 0.26], PORT),
        box("GuardBottom", [0, -0.12, 0.22], [0.05, 0.03, 0.3], PARK),
        box("GuardFront", [0, -0.03, 0.36], [0.05, 0.2, 0.03], PARK),
        box("Trigger", [0, 0.0, 0.2], [0.028, 0.1, 0.03], BLACK_SMOOTH, rot=[-12, 0, 0]),
        box("Selector", [-0.105, 0.06, -0.05], [0.012, 0.04, 0.07], STEEL_DARK),
        cyl("StockButton", [0.101, 0.12, -0.48], 0.04, 0.008, STEEL_DARK, axis="x"),
        box("StockHinge", [0, 0.12, -0.58], [0.2, 0.08, 0.06], STEEL_DARK),
    ]
    for i in range(6):
        m.append(box("CoverRib", [0, 0.368, 0.08 + i * 0.06], [0.19, 0.008, 0.02], PARK))
    # Unfolded wire stock: two struts to a butt plate.
    for sx in (-1, 1):
        m.append(box("Strut", [sx * 0.085, 0.13, -1.0], [0.022, 0.032, 0.86], STEEL_DARK, rot=[-5, 0, 0]))
    m.append(box("ButtPlate", [0, 0.06, -1.44], [0.21, 0.3, 0.03], STEEL_DARK))
    m.append(box("ButtPad", [0, 0.06, -1.465], [0.2, 0.29, 0.025], RUBBER))
    # Vertical grip around the magazine, bakelite panels.
    a = 6
    gt = [0, 0.07, -0.04]
    up = up_of(a)
    m.append(box("Grip", add(gt, mul(up, -0.25)), [0.15, 0.5, 0.21], PARK, rot=[a, 0, 0]))
    m.append(box("GripPanels", add(gt, mul(up, -0.26)), [0.164, 0.4, 0.17], BAKELITE_GRIP, rot=[a, 0, 0]))
    m.append(box("GripSafety", add(gt, mul(up, -0.12), mul(fwd_of(a), -0.11)), [0.08, 0.14, 0.02], STEEL_DARK,
                 rot=[a, 0, 0]))
    # Bolt face in the right port; the cocking knob on the top cover is pulled on a reload.
    m.append(obj("Bolt", [0.1025, 0.24, 0.225], None, None, [box("BoltFace", [0, 0, 0], [0.003, 0.08, 0.1], STEEL)]))
    b.action = ("Model/Bolt", [0.1025, 0.24, 0.225], [0, 0, -0.13], [0, 0, -0.13])
    m.append(obj("ChargingHandle", [0, 0.385, 0.32], None, None, [
        box("Knob", [0, 0, 0], [0.05, 0.04, 0.07], BLACK_SMOOTH),
        box("KnobRidge", [0, 0.022, 0], [0.06, 0.008, 0.02], BLACK_SMOOTH)]))
    b.handle = ("Model/ChargingHandle", [0, 0.385, 0.32], [0, 0, -0.3])
    m.append(rail("TopRail", [0, 0.38, -0.25], 0.42, 0.13, ANOD))
    sights = [
        box("RearBase", [0, 0.43, -0.42], [0.1, 0.03, 0.06], STEEL_DARK),
        box("RearLeaf", [0, 0.47, -0.42], [0.07, 0.06, 0.014], STEEL_DARK),
        cyl("RearPeep", [0, 0.478, -0.42], 0.018, 0.016, HOLE),
        box("FrontBase", [0, 0.38, 0.45], [0.08, 0.03, 0.06], STEEL_DARK),
        box("FrontEarL", [-0.03, 0.42, 0.45], [0.012, 0.06, 0.04], STEEL_DARK),
        box("FrontEarR", [0.03, 0.42, 0.45], [0.012, 0.06, 0.04], STEEL_DARK),
        box("FrontPost", [0, 0.415, 0.45], [0.01, 0.05, 0.01], STEEL_DARK),
    ]
    m.append(obj("IronSights", None, None, None, sights, id="ironSights"))
    ml = 0.66
    mtop = [0, 0.05, -0.035]
    mc = add(mtop, mul(up, -ml / 2))
    ext = obj("ExtendedMag", None, None, None, [
        box("Body", [0, -ml / 2 - 0.04, 0], [0.118, 0.34, 0.18], STEEL_DARK),
        box("Floor", [0, -ml / 2 - 0.22, 0], [0.13, 0.03, 0.19], BLACK_SMOOTH),
    ], id="magExt", active=False)
    m.append(obj("Magazine", mc, [a, 0, 0], [renderer("Box", [0.105, ml, 0.165], STEEL_DARK)], [
        box("Floor", [0, -ml / 2 - 0.012, 0], [0.114, 0.024, 0.172], BLACK_SMOOTH), ext], id="magazine"))
    b.mag = ("Model/Magazine", mc, [a, 0, 0], mul(up, -1), 0.8)
    m.append(laser_small([0.135, 0.2, 0.4], (0.05, 0.07, 0.16)))
    m.append(side_rail("LaserRail", [0.112, 0.2, 0.4], 0.2))
    m.append(laser_light([-0.165, 0.2, 0.36], body_d=0.08, length=0.22, mount_up=0.02))
    m.append(silencer("ShortSilencer", "silencer0", [0, by, 0.83], 0.13, 0.48, BLACK_SMOOTH))
    m.append(silencer("LongSilencer", "silencer1", [0, by, 0.83], 0.15, 0.78, ANOD, rings=3, cap_m=STEEL_DARK))
    m.append(red_dot_tube([0, 0.51, -0.22], d=0.12, length=0.26, riser=0.06))
    m.append(scope_tube("Telescope", "scope1", [0, 0.54, -0.2], 0.86, tube=0.085, objective=0.14, ocular=0.12,
                        ring_span=0.3, base_drop=0.1))
    m.append(foregrip([0, 0.065, 0.47], length=0.34, d=0.1))
    b.model = m
    b.muzzle = [0, by, 0.832]
    b.port = [0.13, 0.25, 0.15]
    b.sights = (0.47, 0.51, 0.54)
    b.recoil = (3.0, 0.03)
    return b


def wp_06():
    """Bullpup SMG: an olive shell with a thumbhole, a loop round the trigger and a translucent
    magazine lying on top; the sight bridge sits ahead of the magazine."""
    b = Build("wp_06", "B-50 Bullpup", "smg", 50, 75, 0.067)
    by = 0.15
    m = [
        box("Body", [0, 0.05, -0.3], [0.22, 0.32, 1.5], OLIVE),
        cyl("BodyTop", [0, 0.2, -0.22], [0.2, 0.06], 1.62, OLIVE_SMOOTH),
        cyl("ButtRound", [0, 0.05, -1.05], [0.32, 0.24], 0.22, OLIVE, axis="x"),
        box("Nose", [0, 0.11, 0.55], [0.22, 0.2, 0.2], OLIVE),
        box("NoseChin", [0, -0.02, 0.5], [0.215, 0.14, 0.2], OLIVE, rot=[35, 0, 0]),
        box("Butt", [0, -0.25, -0.75], [0.2, 0.28, 0.56], DARK_POLY),
        box("ButtPad", [0, -0.24, -1.05], [0.21, 0.4, 0.05], RUBBER),
        box("BottomBar", [0, -0.39, -0.3], [0.18, 0.08, 1.5], DARK_POLY),
        box("FrontPost", [0, -0.24, 0.33], [0.17, 0.3, 0.1], DARK_POLY, rot=[-8, 0, 0]),
        box("NoseCap", [0, 0.11, 0.655], [0.16, 0.16, 0.01], BLACK_SMOOTH),
        cyl("Barrel", [0, by, 0.85], 0.065, 0.4, STEEL_DARK),
        cyl("FlashHider", [0, by, 1.12], 0.085, 0.16, ANOD),
        cyl("Bore", [0, by, 1.2015], 0.04, 0.003, HOLE),
        box("PortR", [0.1115, 0.02, -0.42], [0.003, 0.08, 0.2], PORT),
        box("Trigger", [0, -0.16, 0.08], [0.03, 0.1, 0.03], BLACK_SMOOTH, rot=[-12, 0, 0]),
        box("SelectorDisc", [0, -0.355, 0.0], [0.06, 0.012, 0.06], BLACK_SMOOTH),
        box("SlotR", [0.1115, 0.1, 0.4], [0.003, 0.025, 0.3], PORT),
        box("MagLatch", [0, 0.245, -1.0], [0.12, 0.05, 0.05], BLACK_SMOOTH),
    ]
    for i in range(3):
        m.append(box("FlashSlot", [0.04, by, 1.11 + i * 0.0], [0.006, 0.02, 0.12], HOLE, rot=[0, 0, i * 60]))
    gt = [0, -0.11, -0.2]
    a = 12
    m.append(box("Grip", add(gt, mul(up_of(a), -0.15)), [0.15, 0.3, 0.17], DARK_POLY, rot=[a, 0, 0]))
    # Sight bridge ahead of the magazine, rail on top.
    m.append(box("BridgeL", [-0.08, 0.3, 0.42], [0.04, 0.18, 0.34], OLIVE_SMOOTH))
    m.append(box("BridgeR", [0.08, 0.3, 0.42], [0.04, 0.18, 0.34], OLIVE_SMOOTH))
    m.append(rail("BridgeRail", [0, 0.405, 0.42], 0.36, 0.18, ANOD, pitch=0.06))
    sights = [
        box("RearBase", [0, 0.445, 0.28], [0.08, 0.03, 0.05], BLACK_SMOOTH),
        box("RearLeaf", [0, 0.48, 0.28], [0.06, 0.05, 0.012], BLACK_SMOOTH),
        cyl("RearPeep", [0, 0.488, 0.28], 0.016, 0.014, HOLE),
        box("FrontBase", [0, 0.445, 0.56], [0.06, 0.03, 0.05], BLACK_SMOOTH),
        box("FrontPost", [0, 0.48, 0.56], [0.012, 0.05, 0.012], BLACK_SMOOTH),
    ]
    m.append(obj("IronSights", None, None, None, sights, id="ironSights"))
    # Charging knob on the right, ahead of the grip.
    m.append(obj("Bolt", [0.13, 0.1, 0.5], None, None, [
        box("Knob", [0, 0, 0], [0.04, 0.04, 0.06], BLACK_SMOOTH),
        box("Stem", [-0.015, 0, 0], [0.02, 0.02, 0.03], STEEL_DARK)]))
    b.action = ("Model/Bolt", [0.13, 0.1, 0.5], [0, 0, -0.1], [0, 0, -0.24])
    # Top magazine: a translucent box with the rounds showing through.
    rounds = [cyl("Round", [0, -0.005, -0.5 + i * 0.09], 0.034, 0.15, BRASS, axis="x") for i in range(12)]
    ext_rounds = [cyl("Round", [0, 0.035, -0.6 + i * 0.09], 0.034, 0.15, BRASS, axis="x") for i in range(14)]
    ext = obj("ExtendedMag", None, None, None, [
        box("Body", [0, 0.025, -0.1], [0.21, 0.14, 1.3], SMOKE_MAG),
        box("Follower", [0, 0.025, -0.74], [0.2, 0.13, 0.02], BLACK_SMOOTH),
    ] + ext_rounds, id="magExt", active=False)
    mc = [0, 0.256, -0.39]
    m.append(obj("Magazine", mc, None, [renderer("Box", [0.2, 0.09, 1.1], SMOKE_MAG)], rounds + [ext],
                 id="magazine"))
    b.mag = ("Model/Magazine", mc, [0, 0, 0], [0, 0.45, -0.89], 0.9)
    b.tilt = [8, 0, 14]
    m.append(laser_small([0.125, 0.3, 0.42], (0.045, 0.07, 0.18)))
    m.append(laser_light([-0.15, 0.3, 0.42], body_d=0.075, length=0.2, mount_up=0.02))
    m.append(silencer("ShortSilencer", "silencer0", [0, by, 1.07], 0.13, 0.46, BLACK_SMOOTH))
    m.append(silencer("LongSilencer", "silencer1", [0, by, 1.07], 0.15, 0.74, OLIVE_SMOOTH, rings=3, cap_m=ANOD))
    m.append(red_dot_tube([0, 0.525, 0.42], d=0.11, length=0.24, riser=0.06))
    m.append(scope_tube("Telescope", "scope1", [0, 0.56, 0.2], 0.86, tube=0.08, objective=0.13, ocular=0.11,
                        ring_span=0.26, base_drop=0.11))
    m.append(foregrip([0, -0.11, 0.5], length=0.3, d=0.1))
    b.model = m
    b.muzzle = [0, by, 1.2]
    b.port = [0.14, 0.02, -0.42]
    b.sights = (0.48, 0.525, 0.56)
    b.recoil = (2.5, 0.03)
    return b


# ---------------------------------------------------------------- rifles

def wp_07():
    """Modern carbine: flat-top receiver, free-float handguard, tan furniture, sliding stock."""
    b = Build("wp_07", "C-4 Carbine", "rifl", 30, 45, 0.09)
    by = 0.28
    m = [
        box("Upper", [0, by, 0.07], [0.19, 0.2, 0.95], ANOD),
        rail("UpperRail", [0, by + 0.115, 0.07], 0.93, 0.15, ANOD),
        box("Lower", [0, 0.11, 0.02], [0.18, 0.14, 0.8], ANOD),
        box("Magwell", [0, -0.04, 0.3], [0.2, 0.2, 0.3], ANOD),
        box("MagwellFlare", [0, -0.13, 0.3], [0.21, 0.03, 0.31], ANOD),
        box("Handguard", [0, by, 1.1], [0.22, 0.22, 1.1], TAN),
        rail("HandguardRail", [0, by + 0.125, 1.1], 1.08, 0.15, ANOD),
        box("HandguardNut", [0, by, 0.56], [0.23, 0.23, 0.04], ANOD),
        cyl("Barrel", [0, by, 2.0], 0.075, 0.72, STEEL_DARK),
        cyl("FlashHider", [0, by, 2.43], 0.1, 0.18, ANOD),
        cyl("Bore", [0, by, 2.5215], 0.04, 0.003, HOLE),
        cyl("GasBlock", [0, by, 1.72], 0.11, 0.06, ANOD),
        cyl("BufferTube", [0, by + 0.02, -0.75], 0.12, 0.7, ANOD),
        cyl("CastleNut", [0, by + 0.02, -0.42], 0.15, 0.04, ANOD),
        box("Stock", [0, by + 0.03, -0.97], [0.16, 0.2, 0.48], TAN),
        box("StockToe", [0, by - 0.16, -1.06], [0.15, 0.22, 0.3], TAN, rot=[-14, 0, 0]),
        box("CheekRest", [0, by + 0.14, -1.0], [0.14, 0.04, 0.36], TAN),
        box("StockLever", [0, by - 0.08, -0.84], [0.04, 0.03, 0.12], ANOD),
        box("ButtPad", [0, by - 0.07, -1.225], [0.17, 0.46, 0.05], RUBBER),
        box("PortR", [0.0965, by, 0.2], [0.003, 0.09, 0.26], PORT),
        cyl("ForwardAssist", [0.11, by + 0.04, -0.25], 0.05, 0.1, ANOD, rot=[90, 10, 0]),
        box("Deflector", [0.105, by + 0.06, -0.04], [0.02, 0.06, 0.05], ANOD),
        box("BoltCatch", [-0.095, 0.06, 0.12], [0.012, 0.06, 0.05], ANOD),
        box("Selector", [-0.095, 0.12, -0.2], [0.012, 0.03, 0.08], ANOD),
        box("SelectorR", [0.095, 0.12, -0.2], [0.012, 0.03, 0.06], ANOD),
        cyl("MagRelease", [0.095, 0.04, 0.1], 0.04, 0.012, ANOD, axis="x"),
        box("GuardBottom", [0, -0.05, -0.01], [0.05, 0.025, 0.3], ANOD),
        box("Trigger", [0, 0.0, -0.03], [0.028, 0.09, 0.03], BLACK_SMOOTH, rot=[-12, 0, 0]),
    ]
    for sx in (-1, 1):
        for i in range(4):
            m.append(box("Slot", [sx * 0.1115, by - 0.03, 0.75 + i * 0.22], [0.003, 0.04, 0.13], PORT))
    for i in range(3):
        m.append(box("HiderSlot", [0, by, 2.46], [0.104, 0.012, 0.08], HOLE, rot=[0, 0, i * 60]))
    gt = [0, 0.05, -0.2]
    a = 22
    m.append(box("Grip", add(gt, mul(up_of(a), -0.24)), [0.15, 0.48, 0.2], TAN, rot=[a, 0, 0]))
    m.append(box("GripBeak", add(gt, mul(fwd_of(a), 0.09), mul(up_of(a), -0.12)), [0.15, 0.05, 0.05], TAN,
                 rot=[a, 0, 0]))
    # Bolt carrier in the port; the T-handle at the rear pulls it on a reload.
    m.append(obj("Bolt", [0.0975, by, 0.27], None, None, [box("Carrier", [0, 0, 0], [0.003, 0.07, 0.12], STEEL)]))
    b.action = ("Model/Bolt", [0.0975, by, 0.27], [0, 0, -0.12], [0, 0, -0.12])
    m.append(obj("ChargingHandle", [0, by + 0.08, -0.42], None, None, [
        box("Shaft", [0, 0, 0], [0.05, 0.03, 0.08], ANOD),
        box("Wings", [0, 0, -0.04], [0.2, 0.03, 0.04], ANOD)]))
    b.handle = ("Model/ChargingHandle", [0, by + 0.08, -0.42], [0, 0, -0.26])
    sights = [
        box("RearBase", [0, by + 0.17, -0.25], [0.13, 0.03, 0.1], ANOD),
        box("RearPlate", [0, by + 0.22, -0.25], [0.1, 0.08, 0.02], ANOD),
        cyl("RearPeep", [0, by + 0.235, -0.25], 0.022, 0.022, HOLE),
        box("FrontBase", [0, by + 0.17, 1.55], [0.11, 0.03, 0.1], ANOD),
        box("FrontWingL", [-0.04, by + 0.22, 1.55], [0.016, 0.1, 0.05], ANOD),
        box("FrontWingR", [0.04, by + 0.22, 1.55], [0.016, 0.1, 0.05], ANOD),
        box("FrontPost", [0, by + 0.225, 1.55], [0.012, 0.08, 0.012], ANOD),
    ]
    m.append(obj("IronSights", None, None, None, sights, id="ironSights"))
    # Magazine with a slight forward curve.
    ma = -7
    mtop = [0, 0.03, 0.3]
    up = up_of(ma)
    mc = add(mtop, mul(up, -0.31))
    ext = obj("ExtendedMag", None, None, None, [
        box("Body", [0, -0.05, 0], [0.165, 0.58, 0.27], TAN_SMOOTH),
        box("Curve", [0, -0.34 - 0.12, 0.02], [0.165, 0.26, 0.27], TAN_SMOOTH, rot=[-8, 0, 0]),
        box("Floor", [0, -0.34 - 0.26, 0.04], [0.18, 0.035, 0.29], BLACK_SMOOTH, rot=[-8, 0, 0]),
    ], id="magExt", active=False)
    m.append(obj("Magazine", mc, [ma, 0, 0], [renderer("Box", [0.145, 0.62, 0.25], TAN_SMOOTH)], [
        box("Floor", [0, -0.325, 0], [0.16, 0.03, 0.265], BLACK_SMOOTH), ext], id="magazine"))
    b.mag = ("Model/Magazine", mc, [ma, 0, 0], mul(up, -1), 0.9)
    m.append(laser_small([0.15, by, 1.45], (0.05, 0.08, 0.2)))
    m.append(side_rail("LaserRail", [0.125, by, 1.45], 0.26))
    m.append(laser_light([0, by - 0.2, 1.48], body_d=0.09, length=0.28, mount_up=0.05))
    m.append(rail("BottomRail", [0, by - 0.125, 1.1], 1.0, 0.13, ANOD))
    m.append(silencer("ShortSilencer", "silencer0", [0, by, 2.36], 0.15, 0.56, BLACK_SMOOTH))
    m.append(silencer("LongSilencer", "silencer1", [0, by, 2.36], 0.17, 0.86, TAN_SMOOTH, rings=3, cap_m=ANOD))
    m.append(red_dot_tube([0, by + 0.3, -0.02], d=0.13, length=0.28, riser=0.1))
    m.append(scope_tube("Telescope", "scope1", [0, by + 0.32, 0.05], 1.15, tube=0.1, objective=0.17, ocular=0.14,
                        ring_span=0.48, base_drop=0.13))
    m.append(foregrip([0, by - 0.14, 1.0], length=0.42, d=0.11, m=TAN))
    b.model = m
    b.muzzle = [0, by, 2.52]
    b.port = [0.12, by, 0.2]
    b.sights = (by + 0.235, by + 0.3, by + 0.32)
    b.recoil = (3.5, 0.05)
    return b


def wp_08():
    """Classic assault rifle: stamped receiver with a ribbed cover, wooden stock and handguards,
    a deeply curved magazine, the charging handle on the carrier's right side."""
    b = Build("wp_08", "R-7 Classic", "rifl", 30, 40, 0.1)
    by = 0.3
    m = [
        box("Receiver", [0, 0.24, -0.02], [0.2, 0.22, 1.0], BLUED_DARK),
        cyl("TopCover", [0, 0.35, -0.05], [0.2, 0.1], 0.92, BLUED_DARK),
        box("CoverLatch", [0, 0.37, -0.53], [0.07, 0.04, 0.05], BLUED_DARK),
        box("Trunnion", [0, 0.29, 0.52], [0.18, 0.16, 0.1], BLUED_DARK),
        box("RearSightBase", [0, 0.4, 0.52], [0.12, 0.08, 0.16], BLUED_DARK),
        box("PortR", [0.1015, 0.27, 0.1], [0.003, 0.07, 0.28], PORT),
        box("SafetyLever", [0.104, 0.22, -0.2], [0.008, 0.05, 0.42], BLUED),
        box("SafetyTab", [0.106, 0.19, 0.02], [0.012, 0.07, 0.05], BLUED),
        box("GuardBottom", [0, 0.045, -0.04], [0.05, 0.02, 0.46], BLUED),
        box("GuardFront", [0, 0.08, 0.19], [0.05, 0.08, 0.02], BLUED),
        box("Trigger", [0, 0.09, -0.06], [0.028, 0.09, 0.03], BLUED, rot=[-12, 0, 0]),
        box("MagCatch", [0, 0.1, 0.22], [0.04, 0.06, 0.03], BLUED),
        box("StockTang", [0, 0.24, -0.55], [0.16, 0.2, 0.06], BLUED_DARK),
        box("StockUpper", [0, 0.235, -1.06], [0.15, 0.15, 1.04], WOOD, rot=[-4, 0, 0]),
        box("StockLower", [0, 0.08, -1.1], [0.14, 0.22, 0.96], WOOD, rot=[-13, 0, 0]),
        box("ButtPlate", [0, 0.07, -1.585], [0.155, 0.48, 0.03], BLUED_DARK, rot=[-4, 0, 0]),
        box("HandguardLower", [0, 0.27, 0.97], [0.22, 0.2, 0.74], WOOD),
        box("BandRear", [0, 0.27, 0.6], [0.225, 0.205, 0.03], BLUED_DARK),
        box("BandFront", [0, 0.27, 1.34], [0.225, 0.205, 0.03], BLUED_DARK),
        cyl("HandguardUpper", [0, 0.45, 0.88], [0.15, 0.12], 0.56, WOOD),
        cyl("GasTube", [0, 0.45, 1.3], 0.07, 0.32, BLUED_DARK),
        box("GasBlock", [0, 0.38, 1.5], [0.1, 0.2, 0.1], BLUED_DARK),
        cyl("Barrel", [0, by, 1.83], 0.07, 0.98, BLUED_DARK),
        cyl("CleaningRod", [0, 0.225, 1.8], 0.022, 0.8, BLUED),
        box("FrontSightBlock", [0, 0.3, 2.1], [0.085, 0.14, 0.1], BLUED_DARK),
        box("FrontEarL", [-0.035, 0.41, 2.1], [0.012, 0.1, 0.05], BLUED_DARK),
        box("FrontEarR", [0.035, 0.41, 2.1], [0.012, 0.1, 0.05], BLUED_DARK),
        cyl("MuzzleBrake", [0, by, 2.39], 0.09, 0.16, BLUED_DARK),
        box("BrakePort", [-0.045, by + 0.01, 2.41], [0.006, 0.03, 0.06], HOLE),
        cyl("Bore", [0, by, 2.4715], 0.035, 0.003, HOLE),
        side_rail("SideRail", [-0.115, 0.26, -0.12], 0.3, BLUED_DARK, right=False),
        cyl("SwivelFront", [0, 0.17, 1.42], [0.05, 0.014], 0.014, BLUED, axis="x"),
    ]
    for i in range(7):
        m.append(box("CoverRib", [0, 0.398, -0.4 + i * 0.1], [0.12, 0.006, 0.02], BLUED_DARK))
    for sx in (-1, 1):
        for dy in (-0.04, 0.04):
            m.append(box("FingerGroove", [sx * 0.1115, 0.27 + dy, 0.95], [0.003, 0.02, 0.5], mat("#3A2414", 0.1, 8)))
    gt = [0, 0.14, -0.33]
    a = 20
    m.append(box("Grip", add(gt, mul(up_of(a), -0.21)), [0.13, 0.42, 0.19], BAKELITE, rot=[a, 0, 0]))
    # Bolt carrier slab and charging handle on the right, above the port.
    bolt_rest = [0.1, 0.325, 0.12]
    m.append(obj("Bolt", bolt_rest, None, None, [
        box("CarrierSlab", [0.01, 0.0, 0], [0.014, 0.05, 0.42], BLUED),
        cyl("HandleStem", [0.05, -0.005, 0.19], 0.035, 0.08, BLUED, axis="x"),
        ball("HandleKnob", [0.095, -0.005, 0.19], [0.05, 0.05, 0.06], BLUED),
    ]))
    b.action = ("Model/Bolt", bolt_rest, [0, 0, -0.3], [0, 0, -0.34])
    sights = [
        box("RearLeaf", [0, 0.45, 0.54], [0.09, 0.016, 0.14], BLUED),
        box("NotchL", [-0.025, 0.47, 0.6], [0.03, 0.025, 0.014], BLUED),
        box("NotchR", [0.025, 0.47, 0.6], [0.03, 0.025, 0.014], BLUED),
        box("FrontPost", [0, 0.415, 2.1], [0.012, 0.09, 0.012], BLUED),
    ]
    m.append(obj("IronSights", None, None, None, sights, id="ironSights"))
    # Curved magazine: the object's own box is the top segment, the rest curve forward under it.
    seg_len = [0.28, 0.26, 0.26]
    bend = -12
    ma = -10
    mtop = [0, 0.17, 0.32]
    mc = add(mtop, mul(up_of(ma), -seg_len[0] / 2))

    def chain(lengths, width, depth, m_, floor_m, extra=0.0):
        """Segments hinged end to end, each bent forward from the last; local to the top one."""
        kids, pos, ang = [], [0, -lengths[0] / 2, 0], 0.0
        for i, ln in enumerate(lengths[1:]):
            ang += bend
            c = add(pos, rot_x(ang, [0, -ln / 2, 0]))
            kids.append(box("Segment", c, [width, ln + 0.01, depth], m_, rot=[ang, 0, 0]))
            # A filler at the mid angle closes the wedge the bend opens at the back.
            kids.append(box("Joint", pos, [width, 0.07, depth], m_, rot=[ang - bend / 2, 0, 0]))
            pos = add(pos, rot_x(ang, [0, -ln, 0]))
        kids.append(box("Floor", add(pos, rot_x(ang, [0, 0.0, 0.01])), [width + extra, 0.03, depth + extra],
                        floor_m, rot=[ang, 0, 0]))
        return kids

    std = chain(seg_len, 0.13, 0.29, BAKELITE, BAKELITE, extra=0.004)
    ext_top = box("Segment", [0, -0.03, 0], [0.146, seg_len[0] - 0.06 + 0.002, 0.306], STEEL_DARK)
    ext = obj("ExtendedMag", None, None, None, [ext_top] + chain(seg_len + [0.22], 0.146, 0.306, STEEL_DARK,
                                                                 BLUED_DARK, extra=0.01),
              id="magExt", active=False)
    m.append(obj("Magazine", mc, [ma, 0, 0], [renderer("Box", [0.13, seg_len[0], 0.29], BAKELITE)], std + [ext],
                 id="magazine"))
    b.mag = ("Model/Magazine", mc, [ma, 0, 0], mul(up_of(ma - 20), -1), 0.95)
    b.mag_rock = -14
    m.append(laser_small([0.15, 0.27, 1.1], (0.05, 0.08, 0.2), mount=side_rail("Rail", [-0.025, 0, 0], 0.26)))
    m.append(laser_light([0, 0.07, 1.12], body_d=0.09, length=0.26, mount_up=0.06))
    m.append(silencer("ShortSilencer", "silencer0", [0, by, 2.33], 0.15, 0.56, BLACK_SMOOTH))
    m.append(silencer("LongSilencer", "silencer1", [0, by, 2.33], 0.17, 0.86, ANOD, rings=3, cap_m=STEEL_DARK))
    # Optics ride a mount that clamps to the side rail on the left and bridges over the cover.
    rd = red_dot_tube([0, 0.62, -0.12], d=0.13, length=0.28, riser=0.04)
    rd["children"].extend([box("MountArm", [-0.1, -0.19, 0.0], [0.04, 0.32, 0.22], ANOD),
                           box("MountTop", [-0.05, -0.072, 0.0], [0.14, 0.03, 0.22], ANOD)])
    m.append(rd)
    m.append(scope_tube("Telescope", "scope1", [0, 0.66, -0.02], 1.15, tube=0.1, objective=0.17, ocular=0.14,
                        ring_span=0.4, base_drop=0.04,
                        side_mount=[box("MountArm", [-0.1, -0.25, -0.1], [0.04, 0.36, 0.26], ANOD),
                                    box("MountTop", [-0.02, -0.095, 0.0], [0.2, 0.03, 0.6], ANOD)]))
    m.append(foregrip([0, 0.17, 0.86], length=0.42, d=0.11))
    b.model = m
    b.muzzle = [0, by, 2.47]
    b.port = [0.13, 0.27, 0.1]
    b.sights = (0.47, 0.62, 0.66)
    b.recoil = (4.0, 0.05)
    return b


# ---------------------------------------------------------------- animation

def key(t, v, ease="Linear"):
    return {"time": t, "value": list(v), "ease": ease}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def clip(length, loop, curves, events=()):
    return {"type": "AnimationClip", "fields": {
        "length": length, "loop": loop, "curves": curves,
        "events": [{"time": t, "function": "SendEvent", "stringParameter": s} for t, s in events]}}


def rest_curves(b):
    """Every animated part at rest: the idle pose puts back whatever an interrupted clip left."""
    c = [curve("Model", "localPosition", [key(0, [0, 0, 0])]),
         curve("Model", "localRotation", [key(0, [0, 0, 0])])]
    if b.action:
        c.append(curve(b.action[0], "localPosition", [key(0, b.action[1])]))
    if b.handle:
        c.append(curve(b.handle[0], "localPosition", [key(0, b.handle[1])]))
    if b.hammer_rig:
        c.append(curve(b.hammer_rig[0], "localRotation", [key(0, [b.hammer_rig[1], 0, 0])]))
    path, pos, rot, _, _ = b.mag
    c += [curve(path, "localPosition", [key(0, pos)]), curve(path, "localRotation", [key(0, rot)]),
          curve(path, "active", [key(0, [1], "Constant")])]
    return c


def idle_clip(b):
    return clip(1.0, True, rest_curves(b))


def shot_clip(b):
    # A little shorter than the cycle, so that every shot plays to its end before the next one.
    length = round(min(0.14, b.time_shot * 0.85), 3)
    back, ret = round(length * 0.3, 3), round(length * 0.92, 3)
    rise, push = b.recoil
    c = [curve("Model", "localRotation", [key(0, [0, 0, 0], "OutQuad"), key(back, [-rise, 0, 0], "InOutQuad"),
                                          key(length, [0, 0, 0])]),
         curve("Model", "localPosition", [key(0, [0, 0, 0], "OutQuad"), key(back, [0, push * 0.2, -push], "InOutQuad"),
                                          key(length, [0, 0, 0])])]
    path, rest, travel, _ = b.action
    c.append(curve(path, "localPosition", [key(0, rest, "OutQuad"), key(back, add(rest, travel), "InQuad"),
                                           key(ret, rest), key(length, rest)]))
    if b.hammer_rig:
        hp, cocked, pushed = b.hammer_rig
        # The hammer falls, then the running slide rolls it back past cock and it settles.
        c.append(curve(hp, "localRotation", [key(0, [0, 0, 0], "OutQuad"), key(back, [pushed, 0, 0], "InOutQuad"),
                                             key(ret, [cocked, 0, 0]), key(length, [cocked, 0, 0])]))
    return clip(length, False, c, [(0.02, "shell")])


def reload_clip(b):
    long_gun = b.kind != "pistol"
    T = 1.2 if long_gun else 1.0
    length = round(1.6 * T, 3)

    def t(x):
        return round(x * T, 3)

    c = []
    tilt = b.tilt
    lift = [0, 0.06, 0]
    # Present the magazine well, hold it there for the change, turn to the action for the pull.
    rack = [tilt[0] * 0.5, 0, -tilt[2] * 0.6]
    c.append(curve("Model", "localRotation", [
        key(0, [0, 0, 0], "InOutQuad"), key(0.12, tilt), key(t(0.88), tilt, "InOutQuad"),
        key(t(0.98), rack), key(t(1.26), rack, "InOutQuad"), key(t(1.46), [0, 0, 0]), key(length, [0, 0, 0])]))
    c.append(curve("Model", "localPosition", [
        key(0, [0, 0, 0], "InOutQuad"), key(0.12, lift), key(t(1.26), lift, "InOutQuad"), key(t(1.46), [0, 0, 0]),
        key(length, [0, 0, 0])]))
    # Magazine: starts out, is copied as a falling body at the "magazine" event and hidden at once;
    # the new one appears below, slides up and seats with a small snap.
    path, pos, rot, out, far = b.mag
    start = add(pos, mul(out, 0.06))
    away = add(pos, mul(out, far))
    near = add(pos, mul(out, 0.035))
    rock = [rot[0] + b.mag_rock, rot[1], rot[2]]
    seat = t(0.85)
    c.append(curve(path, "localPosition", [
        key(0, pos, "InQuad"), key(0.14, start, "Constant"), key(0.18, away, "Constant"),
        key(t(0.55), away, "OutCubic"), key(seat - 0.05, near), key(seat, pos), key(length, pos)]))
    c.append(curve(path, "localRotation", [
        key(0, rot, "InQuad"), key(0.14, rock if b.mag_rock else rot, "Constant"), key(t(0.55), rock, "OutCubic"),
        key(seat - 0.05, rot), key(length, rot)]))
    c.append(curve(path, "active", [key(0, [1], "Constant"), key(0.18, [0], "Constant"),
                                    key(t(0.55), [1], "Constant")]))
    # Slide or bolt: pulled back after the new magazine seats, held, let go.
    pull0, pull1, release = t(0.95), t(1.08), t(1.2)
    home = round(release + 0.05, 3)
    apath, arest, _, atravel = b.action
    c.append(curve(apath, "localPosition", [
        key(0, arest), key(pull0, arest, "OutQuad"), key(pull1, add(arest, atravel)),
        key(release, add(arest, atravel), "InQuad"), key(home, arest), key(length, arest)]))
    if b.handle:
        hpath, hrest, htravel = b.handle
        c.append(curve(hpath, "localPosition", [
            key(0, hrest), key(pull0, hrest, "OutQuad"), key(pull1, add(hrest, htravel)),
            key(release, add(hrest, htravel), "InQuad"), key(home, hrest), key(length, hrest)]))
    events = [(0.15, "magazine"), (0.2, "magout"), (seat, "magin")]
    if b.hammer_rig:
        hp, cocked, pushed = b.hammer_rig
        c.append(curve(hp, "localRotation", [
            key(0, [cocked, 0, 0]), key(pull0, [cocked, 0, 0], "OutQuad"), key(pull1, [pushed, 0, 0]),
            key(release, [pushed, 0, 0], "OutQuad"), key(home, [cocked, 0, 0]), key(length, [cocked, 0, 0])]))
    if b.hammer:
        events.append((t(1.0), "hammer"))
    events += [(home, "slider"), (t(1.5), "reload")]
    return clip(length, False, c, events)


def controller(b):
    return {"type": "AnimatorController", "fields": {
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "anim/%s_idle.json" % b.key},
                   {"name": "Shot", "clip": "anim/%s_shot.json" % b.key, "next": "Idle"},
                   {"name": "Reload", "clip": "anim/%s_reload.json" % b.key, "next": "Idle"}],
        # No way out of Reload but its end: a shot never cuts a reload short.
        "transitions": [{"from": "Idle", "trigger": "isShot", "to": "Shot"},
                        {"from": "Shot", "trigger": "isShot", "to": "Shot"},
                        {"from": "", "trigger": "isReload", "to": "Reload"}]}}


# ---------------------------------------------------------------- spent shell

# Linear drag brakes a body to v / (1 + drag * 0.02) per physics step, so a shell thrown at v
# travels v / drag before it stops: 25 gives 1-2 units for the 25-50 units/s the game ejects at.
SHELL_DRAG = 25


def shell():
    handgun = obj("shell_handgun_2", None, None, None, [
        cyl("Case", [0, 0, 0], 0.06, 0.12, BRASS),
        cyl("Rim", [0, 0, -0.056], 0.064, 0.008, BRASS),
        cyl("Primer", [0, 0, -0.0605], 0.024, 0.002, mat("#B08850", 0.7, 60)),
        cyl("Mouth", [0, 0, 0.0605], 0.048, 0.002, HOLE),
    ], active=False)
    rifle = obj("shell_rifle_2", None, None, None, [
        cyl("Case", [0, 0, -0.02], 0.068, 0.24, BRASS),
        cyl("Shoulder", [0, 0, 0.11], 0.056, 0.02, BRASS),
        cyl("Neck", [0, 0, 0.145], 0.044, 0.05, BRASS),
        cyl("Rim", [0, 0, -0.136], 0.07, 0.012, BRASS),
        cyl("Groove", [0, 0, -0.127], 0.058, 0.008, mat("#8A6A30", 0.5, 40)),
        cyl("Primer", [0, 0, -0.1425], 0.026, 0.002, mat("#B08850", 0.7, 60)),
        cyl("Mouth", [0, 0, 0.1705], 0.034, 0.002, HOLE),
    ], active=False)
    # A shell in flight would have the shadow map drawn again every frame for a speck of shade.
    for case in (handgun, rifle):
        for part in case["children"]:
            for c in part["components"]:
                c["fields"]["castShadows"] = False
    return {"root": obj("Shell", None, None, [
        {"type": "Rigidbody", "fields": {"mass": 0.02, "drag": SHELL_DRAG, "angularDrag": 0.3}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.033, "height": 0.2, "direction": 2}},
        # Once it lies still it leaves the physics: a burst leaves dozens on the bench.
        {"type": "SpentShell", "fields": {"restSpeed": 0.8, "restTime": 0.3}},
    ], [handgun, rifle])}


# ---------------------------------------------------------------- textures

TEXTURES = {
    # Fine grey grain: multiplies a material's colour into stippled polymer or parkerized steel.
    "stipple": {"kind": "Noise", "width": 128, "height": 128, "seed": 11, "scale": 3, "repeat": True,
                "colors": ["#B4B4B4", "#FFFFFF"]},
    # Grip panels: dark walnut, stretched cells read as grain.
    "walnut": {"kind": "Noise", "width": 32, "height": 256, "seed": 5, "scale": 4, "repeat": True,
               "colors": ["#3C2212", "#6E4426"]},
    # Rifle furniture: lighter oiled beech with a reddish tone.
    "beech": {"kind": "Noise", "width": 32, "height": 256, "seed": 9, "scale": 4, "repeat": True,
              "colors": ["#6A3A1C", "#9A6034"]},
}


# ---------------------------------------------------------------- grip points for the hands

def find_part(objs, names, offset=(0.0, 0.0, 0.0)):
    """The first object of a model tree (depth first) named one of names: (position in the model,
    rotation) or None. Positions add down the tree; the parts searched for sit unrotated parents."""
    for o in objs:
        pos = [offset[i] + o.get("position", [0, 0, 0])[i] for i in range(3)]
        if o.get("name") in names:
            return pos, o.get("rotation", [0, 0, 0])
        found = find_part(o.get("children", []), names, pos)
        if found:
            return found
    return None


# Where the support hand goes, best first: the fore-end of a long gun, else its magazine well.
SUPPORT_PARTS = (("Handguard", "HandguardLower", "Foregrip"), ("Magwell", "Magazine"))


def grip_points(b):
    """The firing hand's grip (centre of the "Grip" part and its rake in degrees) and, for the long
    guns, the support hand's point on the fore-end or the magazine well. A weapon whose model has no
    grip fails here, naming it, so the hands can always be fitted."""
    grip = find_part(b.model, ("Grip",))
    if not grip:
        raise SystemExit("weapon %s (%s) has no Grip part for the firing hand" % (b.key, b.name))
    support = None
    if b.kind != "pistol":
        for names in SUPPORT_PARTS:
            found = find_part(b.model, names)
            if found:
                support = found[0]
                break
        if support is None:
            raise SystemExit("weapon %s (%s) has no fore-end or magazine well for the support hand" % (b.key, b.name))
    return {"key": b.key, "kind": b.kind, "grip": grip[0], "rake": grip[1][0], "support": support}


def all_grip_points():
    return [grip_points(make()) for make in WEAPONS]


# ---------------------------------------------------------------- output

def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tidy(data), f, indent=1, ensure_ascii=False)
        f.write("\n")


WEAPONS = [wp_01, wp_02, wp_03, wp_04, wp_05, wp_06, wp_07, wp_08]


def main():
    global ASSETS
    ap = argparse.ArgumentParser(description="Writes the weapon models, clips and controllers.")
    ap.add_argument("--out", default=ASSETS, help="the asset folder to write into")
    ASSETS = ap.parse_args().out
    for name, fields in TEXTURES.items():
        write("textures/%s.json" % name, {"type": "GeneratedTexture", "fields": fields})
    for make in WEAPONS:
        b = make()
        write("templates/weapons/%s.json" % b.key, template(b))
        write("anim/%s_idle.json" % b.key, idle_clip(b))
        write("anim/%s_shot.json" % b.key, shot_clip(b))
        write("anim/%s_reload.json" % b.key, reload_clip(b))
        write("anim/%s_one.json" % b.key, controller(b))
        write("anim/%s_hand.json" % b.key, controller(b))
    write("templates/shell.json", shell())


if __name__ == "__main__":
    main()
