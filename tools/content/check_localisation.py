#!/usr/bin/env python3
"""Checks the localisation table against the content and the code that reads it.

Fails, one line per fault, when the table does not parse, holds a key twice, an entry lacks a
non-empty EN, RU or CN text, a text holds an XML escape (the game keeps escapes as written, so the
player would read "&apos;"), or when a DLocalizeMe code of any scene or template, or a key the
game's code builds (quest descriptions, weapon and camouflage names), is not in the table.
  tools/content/check_localisation.py [--assets DIR]
"""
import argparse
import glob
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

LANGUAGES = ("EN", "RU", "CN")
ESCAPE = re.compile(r"&(#[0-9]+|#x[0-9a-fA-F]+|[A-Za-z]+);")
TABLE = "localisation/Localization.xml"
# Keys the code looks up by name (quests/QuestDescriptionProvider.cpp, the consent screen, the
# settings' coin line).
CODE_KEYS = (["quest_bullseye", "quest_bullseye_cans", "quest_reload", "quest_video", "quest_money",
              "quest_shoot", "quest_shoot_from", "quest_buyskin", "agree", "button_ok", "no_connection",
              "try_again", "label_coins"]
             + [w + s for w in ("times", "coins") for s in ("_1", "_234", "_regular")]
             + ["weapon_%d" % i for i in range(8)] + ["camo_%d" % i for i in range(7)])


def codes_in(node, path, out):
    if isinstance(node, dict):
        if node.get("type") == "DLocalizeMe":
            out.append((path, node.get("fields", {}).get("code", "")))
        for value in node.values():
            codes_in(value, path, out)
    elif isinstance(node, list):
        for value in node:
            codes_in(value, path, out)


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    args = parser.parse_args()
    faults = []
    table_path = os.path.join(args.assets, TABLE)
    try:
        root = ET.parse(table_path).getroot()
    except (OSError, ET.ParseError) as e:
        print("%s: %s" % (table_path, e), file=sys.stderr)
        return 1
    with open(table_path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            for escape in ESCAPE.finditer(line):
                faults.append("%s:%d: the escape '%s' would show as written" % (TABLE, number, escape.group(0)))
    keys = set()
    for entry in root:
        if not isinstance(entry.tag, str):
            continue
        if entry.tag in keys:
            faults.append("%s: the key '%s' is there twice" % (TABLE, entry.tag))
        keys.add(entry.tag)
        for lang in LANGUAGES:
            if not entry.get(lang):
                faults.append("%s: '%s' has no %s text" % (TABLE, entry.tag, lang))
    wanted = []
    for pattern in ("scenes/*.json", "templates/**/*.json"):
        for path in sorted(glob.glob(os.path.join(args.assets, pattern), recursive=True)):
            with open(path, encoding="utf-8") as f:
                codes_in(json.load(f), os.path.relpath(path, args.assets), wanted)
    wanted += [("the game's code", key) for key in CODE_KEYS]
    for where, code in wanted:
        if code not in keys:
            faults.append("%s: the text key '%s' is not in %s" % (where, code, TABLE))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
