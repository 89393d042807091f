#!/usr/bin/env python3
"""Writes assets/templates/error_panel.json: the error panel that a scene includes with one entry,
{"template": "templates/error_panel.json"}. It is a canvas of its own, drawn above every other,
holding the ErrorView and its hidden panel: the exception's type, where it was thrown, its message,
its stack trace, and a close button (the back key closes it too).

Run from the repository root: python3 tools/content/make_error_panel.py [--out DIR] (default assets/)
"""
import argparse
import json
import os

from scene_parts import text_components


def obj(name, components, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, fields=None):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                  "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)})


def text(value, size, color="#FFFFFF", align="UpperLeft"):
    """A text widget's components: a DLocalizeMe follows when the value is a key of the text table."""
    # Exception texts are shown as they are: never read as markup.
    return text_components({"text": value, "fontSize": size, "color": color, "alignment": align, "richText": False,
                            "raycastTarget": False})


def line(name, id_, top, height, size, color, caption):
    """A caption on the left and the text it names beside it, rows counted from the panel's top."""
    return [
        obj(name + " caption", [rect((0, 1), (0, 1), (40, -top), (260, height), (0, 1)),
                                *text(caption, 26, "#AEB8C4")]),
        obj(name, [rect((0, 1), (1, 1), (300, -top), (-340, height), (0, 1)), *text("", size, color)], id=id_),
    ]


def template():
    window = obj("Window", [rect((0.5, 0.5), (0.5, 0.5), size=(1400, 860)),
                            comp("Image", {"sprite": "textures/white.json", "color": "#1B222CF2"})], [
        obj("Title", [rect((0, 1), (1, 1), (0, -30), (-80, 60), (0.5, 1)),
                      *text("error_title", 44, "#F4F1E8", "MiddleCenter")]),
        *line("ErrorType", "type", 120, 44, 30, "#E8C15A", "error_type"),
        *line("ErrorSource", "source", 176, 64, 24, "#F4F1E8", "error_source"),
        *line("ErrorMessage", "message", 252, 96, 30, "#F4F1E8", "error_message"),
        # The trace is clipped to its box: the innermost frames, which matter most, come first.
        obj("Stack trace caption", [rect((0, 1), (0, 1), (40, -360), (260, 40), (0, 1)),
                                    *text("error_stack_trace", 26, "#AEB8C4")]),
        obj("StackTraceBox", [rect((0, 1), (1, 1), (300, -360), (-340, 330), (0, 1)), comp("RectMask2D")], [
            obj("ErrorStackTrace", [rect((0, 0), (1, 1)), *text("", 18, "#C9D1DA")], id="trace"),
        ]),
        obj("Close", [rect((0.5, 0), (0.5, 0), (0, 40), (320, 90), (0.5, 0)),
                      comp("Image", {"sprite": "textures/white.json", "color": "#B8473D"}), comp("Button")], [
            obj("Label", [rect((0, 0), (1, 1)), *text("button_close", 36, "#FFFFFF", "MiddleCenter")]),
        ], id="close"),
    ])
    view = obj("ErrorPanelView", [rect((0, 0), (1, 1)),
                                  comp("Image", {"sprite": "textures/white.json", "color": "#000000B0"})],
               [window], id="view", active=False)
    root = obj("ErrorPanel", [
        rect((0, 0), (1, 1), size=(1920, 1080)),
        comp("Canvas", {"sortingOrder": 1000}),
        comp("ErrorView", {"viewParent": {"ref": "view"}, "errorType": {"ref": "type"},
                           "errorSource": {"ref": "source"}, "errorMessage": {"ref": "message"},
                           "errorStackTrace": {"ref": "trace"}, "closeButton": {"ref": "close"}}),
    ], [view])
    return {"root": root}


def main():
    ap = argparse.ArgumentParser(description="Writes the error panel template.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                    help="the asset folder to write into")
    root = ap.parse_args().out
    os.makedirs(os.path.join(root, "templates"), exist_ok=True)
    with open(os.path.join(root, "templates", "error_panel.json"), "w", encoding="utf-8") as f:
        json.dump(template(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
