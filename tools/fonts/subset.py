#!/usr/bin/env python3
"""Cuts fonts down to the characters the game can draw, for the web build, whose every byte is a
download.

Usage: subset.py [--family NAME] --chars-from PATH [--chars-from PATH ...] OUT IN [IN ...]

The characters are printable ASCII (numbers and labels the code formats) and every character of the
files under each PATH (JSON files are read as JSON, so escaped characters count as themselves). OUT
ending in .ttc gets every IN as one face of a collection, in order; otherwise OUT is the one IN cut.
"""
import json
import logging
import os
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.ttCollection import TTCollection
except ImportError as err:
    sys.exit(f"subset.py: fontTools is not available ({err})")

# fontTools names each table it drops as it goes; only real failures are news.
logging.getLogger("fontTools").setLevel(logging.ERROR)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ttc import rename  # noqa: E402


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    files = []
    for path in paths:
        if os.path.isdir(path):
            files += sorted(os.path.join(d, f) for d, _, names in os.walk(path) for f in names)
        else:
            files.append(path)
    for name in files:
        with open(name, encoding="utf-8") as f:
            text = f.read()
        if name.endswith(".json"):
            chars.update(*strings_of(json.loads(text)))
        else:
            chars.update(text)
    return {c for c in chars if c.isprintable()}


def cut(path, chars, family):
    font = TTFont(path)
    options = subset.Options()
    options.hinting = False  # the game rasterises without hints
    # The game draws each character's own glyph and never substitutes ligatures or alternates; with
    # the substitution table the cut would keep every glyph it can reach (a third of the bytes).
    options.drop_tables += ["DSIG", "GSUB"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    if family:
        rename(font, family)
    return font


def main(argv):
    family, sources, rest = None, [], []
    i = 0
    while i < len(argv):
        if argv[i] in ("--family", "--chars-from") and i + 1 < len(argv):
            if argv[i] == "--family":
                family = argv[i + 1]
            else:
                sources.append(argv[i + 1])
            i += 2
        else:
            rest.append(argv[i])
            i += 1
    if len(rest) < 2 or not sources:
        sys.exit(__doc__)
    out, inputs = rest[0], rest[1:]
    chars = characters(sources)
    fonts = [cut(p, chars, family) for p in inputs]
    tmp = out + ".tmp"
    if out.endswith(".ttc"):
        collection = TTCollection()
        collection.fonts = fonts
        collection.save(tmp)
    else:
        fonts[0].save(tmp)
    os.replace(tmp, out)


if __name__ == "__main__":
    main(sys.argv[1:])
