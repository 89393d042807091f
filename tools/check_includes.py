#!/usr/bin/env python3
"""Rejects an #include that goes up the game's folder order.

A game folder may include the engine (platform/), itself and the folders before it in --order.
The engine includes no game folder and no app/ header; app/ may include anything. An include
listed in --kept ("file>header", the file given without its extension) is allowed on purpose.
Prints one line per rejected include and exits 1 when there is any.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)"')


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True)
    ap.add_argument("--order", required=True, help="game folders, lowest first, comma-separated")
    ap.add_argument("--kept", default="", help="allowed upward includes: file>header, comma-separated")
    args = ap.parse_args()

    order = [f for f in args.order.split(",") if f]
    rank = {f: i for i, f in enumerate(order)}
    kept = set()
    for entry in filter(None, args.kept.split(",")):
        source, header = entry.split(">")
        kept.add((os.path.splitext(source)[0], header))

    def allowed(folder, target):
        if target == folder or target not in rank and target not in ("app", "platform"):
            return True  # itself, the standard library, system and third-party headers
        if folder == "app":
            return True
        if folder == "platform":
            return target == "platform"
        return target == "platform" or target in rank and rank[target] < rank[folder]

    faults = []
    for folder in order + ["platform", "app"]:
        base = os.path.join(args.root, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, args.root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or allowed(folder, m.group(1)):
                            continue
                        header = m.group(1) + "/" + m.group(2)
                        if (os.path.splitext(rel)[0], header) in kept:
                            continue
                        if folder == "platform":
                            why = "the engine includes no game header"
                        else:
                            why = "%s may include only the folders before it (%s)" % (folder, " < ".join(order))
                        faults.append('%s:%d: includes "%s": %s' % (rel, number, header, why))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
