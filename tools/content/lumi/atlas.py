"""Renders every atlas picture at both densities and packs the two atlases."""
import os

from PIL import Image

from . import gems, large, ui, pack
from .canvas import Canvas, halve, HD

# Pictures that must keep their whole rectangle: nine-slice panels (their cap insets count from the
# picture's corner) and strips the game stretches.
WHOLE = ("popup/", "ui/healthpercent", "ui/nav_bar", "ui/bar_top", "ui/bar_bottom", "ui/column_")


def keep_whole(name):
    return name.startswith(WHOLE)


# Pictures the game stretches far beyond their size: kept in full colour on a page of their own.
EXACT = ("popup/", "ui/healthpercent")


def exact(name):
    return name.startswith(EXACT)


def all_frames():
    frames = {}
    for module in (gems, ui, large):
        frames.update(module.frames())
    try:
        from . import effects
        frames.update(effects.frames())
    except ImportError:
        pass
    return frames


# Hand-made pictures: tools/content/art/<frame name>.png, drawn at the hd size, replace the drawn ones.
ART = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "art")


def render(frames):
    hd, base = {}, {}
    for name in sorted(frames):
        w, h, draw = frames[name]
        art = os.path.join(ART, name + ".png")
        if os.path.exists(art):
            hd[name] = Image.open(art).convert("RGBA")
        else:
            c = Canvas(w, h, HD)
            draw(c.ctx, w, h)
            hd[name] = c.image()
        base[name] = halve(hd[name])
    return hd, base


def build(res, with_atlas=True, with_spine=True):
    frames = all_frames()
    if with_spine or with_atlas:
        from . import skeletons
        frames.update(skeletons.frames())
        if with_spine:
            skeletons.write(os.path.join(res, "spine"))
    if not with_atlas:
        return
    hd, base = render(frames)
    out = os.path.join(res, "atli")
    for f in os.listdir(out) if os.path.isdir(out) else []:
        if f.startswith("spritesheet-"):
            os.remove(os.path.join(out, f))
    pack.pack(hd, keep_whole, exact, "spritesheet-hd", out)
    pack.pack(base, keep_whole, exact, "spritesheet-base", out)
