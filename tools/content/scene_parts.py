"""The JSON shapes every content generator writes: an object of a scene or template, and a component.

The generators import these so that the file format is spelt in one place (docs/ARCHITECTURE.md,
"Content"; platform/res/Templates.h has the full form).
"""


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
