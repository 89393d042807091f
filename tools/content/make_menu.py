#!/usr/bin/env python3
"""Writes the menu scene (assets/scenes/menu.json): the start screen (title, "play", coins for a
video, the coin balance, the sound and vibration switches), the weapon choice (the eight weapons as
pictures of their models, with names, locks and prices) and the settings screen (every switch and
"delete progress", which asks first).

Run from the repository root: python3 tools/content/make_menu.py [--out DIR] (default assets/)
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import obj, comp  # noqa: E402
from make_workbench import lock_widgets  # noqa: E402  (the shop pads' lock display)
from menu_parts import (write_scene, BG, PANEL, ACCENT, TEXT, ERROR_PANEL, button, canvas, image, label, stretch, text,  # noqa: E402
                        ui)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEAPON_NAMES = ["P-9 Compact", "M-11 Classic", "S-17 Striker", "K-5 Compact", "R-32 Machine Pistol",
                "B-50 Bullpup", "C-4 Carbine", "R-7 Classic"]
SWITCHES = [("sound", "Sound", "setting_sound"), ("vibro", "Vibration", "setting_vibration"),
            ("camera", "Camera", "setting_camera"), ("light", "Light", "setting_light")]


def switch(kind, caption, key, pos):
    return ui(kind.capitalize() + "Switch", [0.5, 0.5], pos, [120, 120],
              [image("#FFFFFF", "textures/switch_on.json"), comp("Button"),
               comp("VButtonSwitch", {"type": kind, "spriteList": ["textures/switch_off.json",
                                                                    "textures/switch_on.json"]})],
              [obj("Label", components=[
                  comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                                         "anchoredPosition": [0, -8], "sizeDelta": [200, 44]}),
                  text(caption, 30, raycastTarget=False), comp("DLocalizeMe", {"code": key})])])


def screen(name, sid, children, active):
    return obj(name, components=[stretch(), comp("CanvasGroup"), image(BG)], children=children, id=sid,
               active=active)




def weapon_entry(i):
    cell = [400, 200]
    col, row = i % 4, i // 4
    pos = [-630 + col * 420, 120 - row * 230]
    widgets, refs = lock_widgets("choose%d" % i)
    return ui("Weapon %d" % (i + 1), [0.5, 0.5], pos, cell,
              [image(PANEL), comp("VButtonLock", dict({"nameObject": "choose", "id": i}, **refs))], [
                  ui("Picture", [0.5, 0.5], [0, 20], [300, 140],
                     [image("#FFFFFF", raycastTarget=False),
                      comp("ModelPicture", {"template": "templates/weapons/wp_%02d.json" % (i + 1), "size": 160,
                                            "yaw": 30, "pitch": 15})]),
                  ui("Name", [0.5, 0], [0, 24], [380, 40], [text(WEAPON_NAMES[i], 28, raycastTarget=False)]),
                  *widgets,
              ])


def menu_scene():
    start = screen("Start screen", "screen0", [
        ui("Title", [0.5, 1], [0, -200], [1400, 200], [text("TENRING", 150, ACCENT, raycastTarget=False)]),
        ui("Subtitle", [0.5, 1], [0, -320], [1400, 60], [text("shooting range", 40, TEXT, raycastTarget=False)]),
        button("play", [0.5, 0.5], [0, -20], [520, 130], "PLAY", color="#3C8D5A", caption_size=60),
        button("menu_ads", [0.5, 0.5], [0, -190], [520, 100], "COINS FOR A VIDEO", color="#3C7BD8"),
        button("menu_settings", [0.5, 0.5], [0, -330], [520, 100], "SETTINGS"),
        ui("Coins", [1, 1], [-40, -40], [400, 70], [text("", 44, ACCENT, "MiddleRight", raycastTarget=False)],
           pivot=[1, 1], id="coinText"),
        switch("sound", "Sound", "setting_sound", [-820, -260]),
        switch("vibro", "Vibration", "setting_vibration", [-640, -260]),
        # The hidden unlock: hold the corner for five seconds.
        ui("cheatBtn", [0, 1], [0, 0], [90, 90], [image("#00000000")], pivot=[0, 1]),
    ], True)
    choose = screen("Choose screen", "screen1", [
        ui("Title", [0.5, 1], [0, -90], [1400, 100], [text("CHOOSE A WEAPON", 70, ACCENT, raycastTarget=False)]),
        *[weapon_entry(i) for i in range(8)],
        button("back_choose", [0, 0], [170, 220], [260, 100], "BACK"),
    ], False)
    confirm = ui("Delete dialog", [0.5, 0.5], [0, 0], [900, 420], [image("#10151CF5")], [
        ui("Question", [0.5, 1], [0, -110], [820, 140],
           [text("Delete all progress? Coins, unlocks, quests and settings are lost.", 38,
                 raycastTarget=False)]),
        button("delete_yes", [0.5, 0], [-200, 90], [320, 100], "DELETE", color="#B0413E"),
        button("delete_no", [0.5, 0], [200, 90], [320, 100], "KEEP"),
    ], id="confirm", active=False)
    third = screen("Settings screen", "screen2", [
        ui("Title", [0.5, 1], [0, -90], [1400, 100], [text("SETTINGS", 70, ACCENT, raycastTarget=False)]),
        *[switch(k, c, key, [-420 + n * 280, 120]) for n, (k, c, key) in enumerate(SWITCHES)],
        button("delete_progress", [0.5, 0.5], [0, -200], [520, 100], "DELETE PROGRESS", color="#B0413E"),
        button("back_play", [0, 0], [170, 220], [260, 100], "BACK"),
        confirm,
    ], False)
    main_canvas = canvas("Menu canvas", 0, [start, choose, third], id="mainCanvas")
    game = obj("Menu", components=[comp("Game", {
        "isGameScene": True, "isNotChoose": False,
        "screenCanvasGroup": [{"ref": "screen0"}, {"ref": "screen1"}, {"ref": "screen2"}],
        "mainCanvasRect": {"ref": "mainCanvas"}, "deleteConfirm": {"ref": "confirm"},
        "coinText": {"ref": "coinText"}})])
    camera = obj("Menu camera", components=[comp("Camera", {"backgroundColor": BG})])
    popup = {"name": "AdsPopup", "template": "templates/ads/ads_popup.json"}
    return {"name": "menu", "objects": [camera, main_canvas, popup, ERROR_PANEL, game]}


def main():
    ap = argparse.ArgumentParser(description="Writes the menu scene.")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="the asset folder to write into")
    write_scene(ap.parse_args().out, "menu", menu_scene())

if __name__ == "__main__":
    main()
