#!/usr/bin/env python3
"""Writes the quest panel template (the quest manager with its authored settings, the panel's
button, rows and marker) and the two looks of its button.

A scene takes the panel with one entry in its objects:
  {"template": "templates/quests/quest_panel.json", "name": "Quests"}
  tools/content/make_quests.py [--out DIR]   (default: the repository's assets/)
"""
import argparse
import json
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

MAX_QUESTS = 3
REWARD = 100
# A new player meets Bullseye, Reload and Money first (orders 1 to 3): five bullseyes, three
# reloads and 200 coins each take a minute or two with the first pistol. Adverts come from the
# fourth quest, shots with a weapon from the fifth (weapons 0 to 2, the cheap ones), camouflages
# from the sixth.
TYPE_SETTINGS = [
    {"type": "Bullseye", "orderMin": 0, "requirementMin": 5, "requirementMax": 100, "requirementStep": 5},
    {"type": "Reload", "orderMin": 0, "requirementMin": 3, "requirementMax": 40, "requirementStep": 2},
    {"type": "Money", "orderMin": 0, "requirementMin": 200, "requirementMax": 5000, "requirementStep": 150},
    {"type": "VideoAds", "orderMin": 4, "requirementMin": 1, "requirementMax": 10, "requirementStep": 1},
    {"type": "Shoot", "orderMin": 5, "hasTypeParam": True, "typeParamMin": 0, "typeParamMax": 2,
     "requirementMin": 30, "requirementMax": 300, "requirementStep": 15},
    {"type": "BuySkin", "orderMin": 6, "hasTypeParam": True, "typeParamMin": 1, "typeParamMax": 6,
     "requirementMin": 1, "requirementMax": 1, "requirementStep": 0},
]

WHITE = "#FFFFFF"
GOLD = "#FFD166"
MINT = "#00FFC0"


def rect(pos, size, anchor=(0.5, 0.5), pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def stretch(inset=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                                "sizeDelta": [-2 * inset, -2 * inset]}}


def text(value, size, align="MiddleLeft", color=WHITE, bold=False, fit=True, wrap=True, key=None):
    fields = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False,
              "wrap": wrap}
    if bold:
        fields["fontStyle"] = "Bold"
    if fit:
        fields["resizeTextForBestFit"] = True
        fields["resizeTextMinSize"] = 14
    comps = [{"type": "Text", "fields": fields}]
    if key:
        comps.append({"type": "DLocalizeMe", "fields": {"code": key}})
    return comps


def obj(name, comps, children=None, id=None, active=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def row(k):
    top = -96 - k * 152
    return obj("Row%d" % k, [rect([0, top], [640, 140], anchor=(0.5, 1), pivot=(0.5, 1)),
                             {"type": "Image", "fields": {"color": [0, 0, 0, 0.35]}}], [
        obj("Description", [rect([-30, -8], [560, 78], anchor=(0.5, 1), pivot=(0.5, 1))]
            + text("", 28, align="UpperLeft"), id="desc%d" % k),
        obj("Bottom", [rect([20, 10], [600, 44], anchor=(0, 0), pivot=(0, 0)),
                       {"type": "HorizontalLayoutGroup", "fields": {
                           "spacing": 18, "childAlignment": "MiddleLeft", "childControlWidth": True,
                           "childControlHeight": True, "childForceExpandWidth": False,
                           "childForceExpandHeight": True}}], [
            obj("Progress", [rect([0, 0], [120, 44])] + text("", 28, color=MINT, fit=False, wrap=False),
                id="progress%d" % k),
            obj("RewardLabel", [rect([0, 0], [160, 44])]
                + text("Reward", 26, fit=False, wrap=False, key="quest_reward")),
            obj("Reward", [rect([0, 0], [100, 44])] + text("", 28, color=GOLD, bold=True, fit=False, wrap=False),
                id="reward%d" % k),
        ], id="bottom%d" % k),
        obj("Check", [rect([-16, -14], [48, 48], anchor=(1, 1), pivot=(1, 1)),
                      {"type": "Image", "fields": {"sprite": "textures/disc.json", "color": MINT,
                                                   "raycastTarget": False}}],
            id="check%d" % k, active=False),
    ], id="row%d" % k)


def panel():
    rows = [row(k) for k in range(MAX_QUESTS)]
    views = [{"parent": {"ref": "row%d" % k}, "descriptionText": {"ref": "desc%d" % k},
              "bottomLayout": {"ref": "bottom%d" % k}, "progressText": {"ref": "progress%d" % k},
              "rewardText": {"ref": "reward%d" % k}, "isDoneCheckmark": {"ref": "check%d" % k}}
             for k in range(MAX_QUESTS)]
    manager = {"type": "QuestManager", "id": "manager", "fields": {
        "maxQuests": MAX_QUESTS, "rewardAmount": REWARD, "db": "data/data_base.json",
        "typeSettings": TYPE_SETTINGS}}
    view = {"type": "QuestView", "fields": {
        "questPanel": {"ref": "panel"}, "openCloseQuestPanel": {"ref": "button"},
        "notificationOff": "textures/quest_button.json", "notificationOn": "textures/quest_button_on.json",
        "blinkTotal": 0.4, "blinkTimer": 0, "singleViews": views, "noMoreQuests": {"ref": "nomore"},
        "questManager": {"ref": "manager"}}}
    root = obj("QuestPanel", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 20}}, manager, view], [
        obj("QuestButton", [rect([24, -200], [240, 84], anchor=(0, 1), pivot=(0, 1)),
                            {"type": "Image", "fields": {"sprite": "textures/quest_button.json"}},
                            {"type": "Button", "fields": {}}], [
            obj("Label", [stretch(10)] + text("Quests", 34, align="MiddleCenter", bold=True, wrap=False,
                                              key="button_quests")),
        ], id="button"),
        obj("Panel", [rect([-24, -140], [680, 560], anchor=(1, 1), pivot=(1, 1)),
                      {"type": "Image", "fields": {"sprite": "textures/panel.json"}}],
            [obj("Title", [rect([0, -14], [600, 64], anchor=(0.5, 1), pivot=(0.5, 1))]
                 + text("Quests", 40, align="MiddleCenter", bold=True, wrap=False, key="title_quests"))]
            + rows
            + [obj("NoMore", [rect([0, -40], [600, 120])]
                   + text("No quests left", 36, align="MiddleCenter", key="quest_no_more"),
                   id="nomore", active=False)],
            id="panel", active=False),
    ])
    return {"root": root}


TEXTURES = {
    "quest_button": {"kind": "Gradient", "width": 8, "height": 64, "vertical": True,
                     "colors": ["#1B2633", "#34506B"]},
    "quest_button_on": {"kind": "Gradient", "width": 8, "height": 64, "vertical": True,
                        "colors": ["#8A5A00", "#FFC640"]},
}


def write(out, rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=ASSETS)
    args = parser.parse_args()
    write(args.out, "templates/quests/quest_panel.json", panel())
    for name, fields in TEXTURES.items():
        write(args.out, "textures/%s.json" % name, {"type": "GeneratedTexture", "fields": fields})


if __name__ == "__main__":
    main()
