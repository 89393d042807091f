"""UI pieces shared by the loading and menu scene generators."""
import json
import os

from scene_parts import obj, comp, text_components

BG = "#151A21"
PANEL = "#1E2631"
ACCENT = "#E8C15A"
TEXT = "#F4F1E8"


def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("RectTransform", {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                  "anchoredPosition": pos, "sizeDelta": size})


def stretch():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def ui(name, anchor, pos, size, components=(), children=None, pivot=None, **extra):
    return obj(name, components=[rect(anchor, anchor, pivot or [0.5, 0.5], pos, size)] + list(components),
               children=children, **extra)


def image(color, sprite="textures/white.json", enabled=True, **extra):
    f = {"sprite": sprite, "color": color}
    f.update(extra)
    return comp("Image", f) if enabled else comp("Image", f, enabled=False)


def text(value, size, color=TEXT, align="MiddleCenter", **extra):
    """A text widget's components: a value that is a key of the text table is shown in the
    player's language and shrinks to fit."""
    return text_components(dict({"text": value, "fontSize": size, "color": color, "alignment": align}, **extra))


def label(value, size, color=TEXT):
    return obj("Label", components=[stretch(), *text(value, size, color, raycastTarget=False)])


def button(name, anchor, pos, size, caption, color="#36495E", caption_size=40, button_id=0, **extra):
    return ui(name, anchor, pos, size, [image(color), comp("VButton", {"nameObject": name, "id": button_id})],
              [label(caption, caption_size)], **extra)


def canvas(name, order, children, **extra):
    return obj(name, components=[comp("Canvas", {"sortingOrder": order}), stretch()], children=children, **extra)


ERROR_PANEL = {"name": "ErrorPanel", "template": "templates/error_panel.json"}


def write_scene(root, name, scene):
    """Writes scenes/NAME.json under the asset folder root."""
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    with open(os.path.join(root, "scenes", name + ".json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
