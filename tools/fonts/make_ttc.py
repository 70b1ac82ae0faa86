#!/usr/bin/env python3
"""Builds a TrueType collection from font files, in the order given (the first is face 0).

Usage: make_ttc.py [--family NAME] OUT.ttc FACE0.ttf FACE1.ttf ...

--family renames every face's family (keeping its style): a font whose licence reserves its name
must not carry it once changed, and a collection is a change of format.
"""
import os
import sys

try:
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.ttCollection import TTCollection
except ImportError as err:
    sys.exit(f"make_ttc.py: fontTools is not available ({err})")


def rename(font, family):
    names = font["name"]
    style = str(names.getDebugName(2) or "Regular")
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    for record in list(names.names):
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = f"{family} {style}"
        elif record.nameID in (3, 6):
            record.string = postscript


def main(argv):
    args = argv[1:]
    family = None
    if args[:1] == ["--family"] and len(args) > 1:
        family, args = args[1], args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    out, faces = args[0], args[1:]
    collection = TTCollection()
    collection.fonts = [TTFont(path) for path in faces]
    if family:
        for font in collection.fonts:
            rename(font, family)
    tmp = out + ".tmp"
    collection.save(tmp)
    os.replace(tmp, out)


if __name__ == "__main__":
    main(sys.argv)
