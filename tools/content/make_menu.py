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
from menu_parts import (write_scene, BG, PANEL, ACCENT, TEXT, ERROR_PANEL, button, canvas, image, rect, stretch,  # noqa: E402
                        text, ui)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SWITCHES = [("sound", "setting_sound"), ("vibro", "setting_vibration"), ("camera", "setting_camera"),
            ("light", "setting_light")]
# The weapon choice: four columns sharing the width between the screen's side margins, so that
# the tiles keep clear of the edges at any aspect (a 4:3 screen is about 1660 units wide).
COLUMNS = 4
SIDE_MARGIN = 90
GAP = 24
TILE_HEIGHT = 240


def switch(kind, key, anchor, pos):
    return ui(kind.capitalize() + "Switch", anchor, pos, [120, 120],
              [image("#FFFFFF", "textures/switch_on.json"), comp("Button"),
               comp("VButtonSwitch", {"type": kind, "spriteList": ["textures/switch_off.json",
                                                                    "textures/switch_on.json"]})],
              [obj("Label", components=[
                  rect([0, 0], [1, 0], [0.5, 1], [0, -8], [120, 44]), *text(key, 30, raycastTarget=False)])])


def screen(name, sid, children, active):
    return obj(name, components=[stretch(), comp("CanvasGroup"), image(BG)], children=children, id=sid,
               active=active)


def weapon_grid():
    rows = 2
    height = rows * TILE_HEIGHT + (rows - 1) * GAP
    return obj("Weapons", components=[rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 20], [-2 * SIDE_MARGIN, height])],
               children=[weapon_entry(i) for i in range(8)])


def weapon_entry(i):
    col, row = i % COLUMNS, i // COLUMNS
    widgets, refs = lock_widgets("choose%d" % i)
    return obj("Weapon %d" % (i + 1), components=[
        rect([col / COLUMNS, 1], [(col + 1) / COLUMNS, 1], [0.5, 1], [0, -row * (TILE_HEIGHT + GAP)],
             [-GAP, TILE_HEIGHT]),
        image(PANEL), comp("VButtonLock", dict({"nameObject": "choose", "id": i}, **refs))], children=[
            # Of a fixed size, which the square picture stretched to the tile's width would squash;
            # between the name and the price tag's row.
            obj("Picture", components=[
                rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 7], [192, 134]),
                image("#FFFFFF", raycastTarget=False),
                comp("ModelPicture", {"template": "templates/weapons/wp_%02d.json" % (i + 1), "size": 160,
                                      "yaw": 30, "pitch": 15})]),
            obj("Name", components=[rect([0, 0], [1, 0], [0.5, 0], [0, 14], [-24, 44]),
                                    *text("weapon_%d" % i, 28, raycastTarget=False)]),
            *widgets,
        ])


def menu_scene():
    start = screen("Start screen", "screen0", [
        # The game's name reads the same in every language.
        ui("Title", [0.5, 1], [0, -200], [1400, 200], text("TENRING", 150, ACCENT, raycastTarget=False)),
        ui("Subtitle", [0.5, 1], [0, -320], [1400, 60], text("label_subtitle", 40, TEXT, raycastTarget=False)),
        button("play", [0.5, 0.5], [0, -20], [520, 130], "button_play", color="#3C8D5A", caption_size=60),
        button("menu_ads", [0.5, 0.5], [0, -190], [520, 100], "button_coins_for_video", color="#3C7BD8"),
        button("menu_settings", [0.5, 0.5], [0, -330], [520, 100], "button_settings"),
        ui("Coins", [1, 1], [-40, -40], [400, 70], text("", 44, ACCENT, "MiddleRight", raycastTarget=False),
           pivot=[1, 1], id="coinText"),
        # In the bottom left corner, clear of the buttons at any aspect.
        switch("sound", "setting_sound", [0, 0], [130, 230]),
        switch("vibro", "setting_vibration", [0, 0], [310, 230]),
        # The hidden unlock: hold the corner for five seconds.
        ui("cheatBtn", [0, 1], [0, 0], [90, 90], [image("#00000000")], pivot=[0, 1]),
    ], True)
    choose = screen("Choose screen", "screen1", [
        ui("Title", [0.5, 1], [0, -90], [1400, 100], text("button_choose_weapon", 70, ACCENT, raycastTarget=False)),
        weapon_grid(),
        button("back_choose", [0, 0], [170, 220], [260, 100], "button_back"),
    ], False)
    # Over the whole screen: the settings under the question neither show through nor take touches.
    confirm = obj("Delete dialog", components=[stretch(), image("#000000B0")], children=[
        ui("Window", [0.5, 0.5], [0, 0], [900, 420], [image("#10151C")], [
            ui("Question", [0.5, 1], [0, -70], [820, 80], text("label_are_you_sure", 50, ACCENT, raycastTarget=False)),
            ui("Detail", [0.5, 1], [0, -160], [820, 100], text("label_delete_detail", 34, raycastTarget=False)),
            button("delete_yes", [0.5, 0], [-200, 90], [320, 100], "button_delete", color="#B0413E"),
            button("delete_no", [0.5, 0], [200, 90], [320, 100], "button_keep"),
        ]),
    ], id="confirm", active=False)
    third = screen("Settings screen", "screen2", [
        ui("Title", [0.5, 1], [0, -90], [1400, 100], text("title_settings", 70, ACCENT, raycastTarget=False)),
        *[switch(k, key, [0.5, 0.5], [-420 + n * 280, 120]) for n, (k, key) in enumerate(SWITCHES)],
        button("delete_progress", [0.5, 0.5], [0, -200], [520, 100], "button_delete_progress", color="#B0413E"),
        button("back_play", [0, 0], [170, 220], [260, 100], "button_back"),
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
