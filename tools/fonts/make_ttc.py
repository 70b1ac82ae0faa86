#!/usr/bin/env python3
"""Builds a TrueType collection from font files, in the order given (the first is face 0).

Usage: make_ttc.py OUT.ttc FACE0.ttf FACE1.ttf ...
"""
import os
import sys

try:
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.ttCollection import TTCollection
except ImportError as err:
    sys.exit(f"make_ttc.py: fontTools is not available ({err})")


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out, faces = argv[1], argv[2:]
    collection = TTCollection()
    collection.fonts = [TTFont(path) for path in faces]
    tmp = out + ".tmp"
    collection.save(tmp)
    os.replace(tmp, out)


if __name__ == "__main__":
    main(sys.argv)
