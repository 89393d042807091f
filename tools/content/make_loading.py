#!/usr/bin/env python3
"""Writes the loading scene (assets/scenes/loading.json): the loading view with its bar, the loading
unit, and the objects that live for the whole run (the progress holder, the advert services).

The unit loads the three range locations and the shop additively behind the bar, then the menu, and
unloads this scene; its object, and the view under it, are kept across loads.

Run from the repository root: python3 tools/content/make_loading.py [--out DIR] (default assets/)
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import obj, comp  # noqa: E402
from menu_parts import write_scene, BG, ACCENT, TEXT, ERROR_PANEL, canvas, image, stretch, text, ui  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Scenes by build list name: inserting a scene in the build list changes nothing here.
ADDITIVE = ["range_0", "range_1", "range_2", "shop"]
TIME_LOADING = 0.3  # long enough to see the bar, never a wait of its own on a real load


def loading_scene():
    view = canvas("Loading view", 100, [
        obj("Backdrop", components=[stretch(), image(BG)]),
        # The game's name reads the same in every language.
        ui("Title", [0.5, 0.5], [0, 120], [1200, 160], text("TENRING", 120, ACCENT, raycastTarget=False)),
        ui("Caption", [0.5, 0.5], [0, -20], [1200, 60], text("label_loading", 36, TEXT, raycastTarget=False)),
        ui("Bar frame", [0.5, 0.5], [0, -110], [900, 36], [image("#2A3442", raycastTarget=False)], [
            obj("Bar", components=[stretch(), image(ACCENT, type="Filled", fillMethod="Horizontal", fillOrigin=0,
                                                    fillAmount=0, raycastTarget=False)], id="bar"),
        ]),
    ], id="view")
    unit = obj("Loading unit", components=[
        comp("UniquePersistentObject"),
        comp("MainLoadingUnit", {"sceneLoading": "loading", "sceneMain": "menu", "sceneGame": "game",
                                 "scenesAdditive": ADDITIVE, "loadingView": {"ref": "view"},
                                 "loadProgressImage": {"ref": "bar"}, "timeLoading": TIME_LOADING}),
    ], children=[view])
    setting = obj("Setting", components=[
        comp("UniquePersistentObject"),
        comp("Setting", {"db": "data/data_base.json", "gb": "data/game_base.json"})])
    camera = obj("Loading camera", components=[comp("Camera", {"backgroundColor": BG})])
    services = [{"name": n, "template": "templates/ads/%s.json" % t}
                for n, t in (("AdEmpty", "ad_facade"), ("AdmobController", "ad_controller"),
                             ("ExtraInfo", "extra_info"))]
    return {"name": "loading", "objects": [camera, unit, setting] + services + [ERROR_PANEL]}


def main():
    ap = argparse.ArgumentParser(description="Writes the loading scene.")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="the asset folder to write into")
    write_scene(ap.parse_args().out, "loading", loading_scene())

if __name__ == "__main__":
    main()
