"""The JSON shapes every content generator writes: an object of a scene or template, and a component.

The generators import these so that the file format is spelt in one place (docs/ARCHITECTURE.md,
"Content"; platform/res/Templates.h has the full form).
"""
import os
import xml.etree.ElementTree as ET


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    """An object: a name, an optional pose, then extra keys ("tag", "id", "active", ...)."""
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
    """A component of a registered type, with its authored fields and extra keys ("id", "enabled")."""
    c = {"type": type_}
    c.update(extra)
    if fields:
        c["fields"] = fields
    return c


# ---- texts from the localisation table ----

_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "localisation",
                      "Localization.xml")
_texts = None
# The smallest a localised label shrinks to, as a share of its authored size: a long Russian word
# shrinks to fit instead of breaking or overflowing.
FIT_SHARE = 0.55


def table_texts():
    """The table's entries by key, each its texts by language ("EN", "RU", "CN")."""
    global _texts
    if _texts is None:
        root = ET.parse(_TABLE).getroot()
        _texts = {e.tag: dict(e.attrib) for e in root if isinstance(e.tag, str)}
    return _texts


def is_text_key(value):
    return isinstance(value, str) and value in table_texts()


def localised_fields(key, size):
    """A Text's fields for a table key: its English text (the look before the first frame) and
    shrink to fit."""
    return {"text": table_texts()[key]["EN"], "resizeTextForBestFit": True,
            "resizeTextMinSize": max(12, round(size * FIT_SHARE))}


def localize_me(key):
    """The component that puts the key's text in the player's language into the Text beside it."""
    return comp("DLocalizeMe", {"code": key})


def text_components(fields):
    """A Text's components: when its text is a key of the table, it is shown in the player's
    language (the English look, shrink to fit, then the DLocalizeMe)."""
    key = fields["text"]
    if not is_text_key(key):
        return [comp("Text", fields)]
    return [comp("Text", dict(fields, **localised_fields(key, fields["fontSize"]))), localize_me(key)]
