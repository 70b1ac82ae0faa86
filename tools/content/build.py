#!/usr/bin/python3
"""Regenerates every picture, skeleton and sound the game ships, from code, the same bytes every run.

    python3 tools/content/build.py            # everything
    python3 tools/content/build.py atlas      # only some stages: atlas large sound spine previews icon

Needs Debian's python3-cairo, python3-pil, python3-numpy, sox, vorbis-tools, pngquant and optipng
(`tools/dev/setup content`). Run it with the system Python, which is the one those packages serve.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "resources")
sys.path.insert(0, HERE)

try:
    import cairo  # noqa: F401
    import numpy  # noqa: F401
    import PIL  # noqa: F401
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

from lumi import atlas  # noqa: E402

STAGES = ["atlas", "large", "sound", "spine", "previews", "icon"]


def main(argv):
    stages = argv or STAGES
    for s in stages:
        if s not in STAGES:
            sys.exit(f"build.py: unknown stage '{s}' (known: {' '.join(STAGES)})")
    if "atlas" in stages or "spine" in stages:
        atlas.build(RES, with_atlas="atlas" in stages, with_spine="spine" in stages)
    if "large" in stages:
        from lumi import large
        large.build(RES)
    if "sound" in stages:
        from lumi import sounds
        sounds.build(RES)
    if "previews" in stages:
        from lumi import previews
        previews.build(ROOT, RES)
    if "icon" in stages:
        from lumi import icon
        icon.build(ROOT)


if __name__ == "__main__":
    main(sys.argv[1:])
