"""The five gems: each a jewel with its own silhouette and inner symbol, so the board reads in grey."""
import math

import cairo

from .canvas import polygon, regular, rounded_rect, fill_stroke, lit, glow, OUTLINE
from .palette import rgb, FIRE, EARTH, WATER, AIR, GEMGOLD, INK, lighten, darken

GEM_W, GEM_H = 44, 44
MINI_W, MINI_H = 8, 10


def _hexagon(ctx, cx, cy, s):
    polygon(ctx, regular(cx, cy, 21 * s, 6, -90, 21 * s))


def _square(ctx, cx, cy, s):
    h = 18 * s
    rounded_rect(ctx, cx - h, cy - h, 2 * h, 2 * h, 4 * s)


def _drop(ctx, cx, cy, s):
    r = 15 * s
    by = cy + 6 * s
    ctx.move_to(cx, cy - 21 * s)
    ctx.curve_to(cx + 5 * s, cy - 12 * s, cx + r, by - r * 0.9, cx + r, by)
    ctx.arc(cx, by, r, 0, math.pi)
    ctx.curve_to(cx - r, by - r * 0.9, cx - 5 * s, cy - 12 * s, cx, cy - 21 * s)
    ctx.close_path()


def _circle(ctx, cx, cy, s):
    ctx.new_sub_path()
    ctx.arc(cx, cy, 19.5 * s, 0, 2 * math.pi)
    ctx.close_path()


def _diamond(ctx, cx, cy, s):
    polygon(ctx, [(cx, cy - 21.5 * s), (cx + 18 * s, cy), (cx, cy + 21.5 * s), (cx - 18 * s, cy)])


def _flame(ctx, cx, cy, s):
    ctx.move_to(cx, cy - 11 * s)
    ctx.curve_to(cx + 2 * s, cy - 5 * s, cx + 8 * s, cy - 3 * s, cx + 7 * s, cy + 4 * s)
    ctx.curve_to(cx + 6.5 * s, cy + 9 * s, cx + 3 * s, cy + 11 * s, cx, cy + 11 * s)
    ctx.curve_to(cx - 4 * s, cy + 11 * s, cx - 7.5 * s, cy + 8 * s, cx - 7 * s, cy + 3 * s)
    ctx.curve_to(cx - 6.5 * s, cy - 1 * s, cx - 3.5 * s, cy - 2 * s, cx - 3 * s, cy - 6 * s)
    ctx.curve_to(cx - 1 * s, cy - 4 * s, cx - 0.5 * s, cy - 2 * s, cx - 1 * s, cy + 0 * s)
    ctx.curve_to(cx + 1 * s, cy - 3 * s, cx + 0.5 * s, cy - 7 * s, cx, cy - 11 * s)
    ctx.close_path()


def _rock(ctx, cx, cy, s):
    polygon(ctx, [(cx - 9 * s, cy + 6 * s), (cx - 7 * s, cy - 3 * s), (cx - 2 * s, cy - 8 * s),
                  (cx + 5 * s, cy - 7 * s), (cx + 9 * s, cy - 1 * s), (cx + 8 * s, cy + 6 * s),
                  (cx + 1 * s, cy + 8 * s)])


def _droplet(ctx, cx, cy, s):
    ctx.move_to(cx, cy - 10 * s)
    ctx.curve_to(cx + 3 * s, cy - 5 * s, cx + 7 * s, cy - 1 * s, cx + 7 * s, cy + 3 * s)
    ctx.arc(cx, cy + 3 * s, 7 * s, 0, math.pi)
    ctx.curve_to(cx - 7 * s, cy - 1 * s, cx - 3 * s, cy - 5 * s, cx, cy - 10 * s)
    ctx.close_path()


def _swirl(ctx, cx, cy, s):
    ctx.new_path()
    for i in range(80):
        t = i / 79.0
        a = t * 2.6 * math.pi
        r = (1.5 + 9.0 * t) * s
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        ctx.line_to(x, y)


def _star(ctx, cx, cy, s):
    pts = []
    for i in range(10):
        r = (11 if i % 2 == 0 else 4.6) * s
        a = math.radians(-90 + 36 * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts)


KINDS = {
    "fire": (FIRE, _hexagon, _flame, False),
    "earth": (EARTH, _square, _rock, False),
    "water": (WATER, _drop, _droplet, False),
    "air": (AIR, _circle, _swirl, True),
    "gold": (GEMGOLD, _diamond, _star, False),
}


def draw_gem(ctx, kind, w=GEM_W, h=GEM_H):
    colour, shape, symbol, stroked = KINDS[kind]
    cx, cy = w / 2, h / 2
    # a soft shadow under the stone, down and right of the candle
    ctx.save()
    ctx.translate(1.2, 1.6)
    shape(ctx, cx, cy, 1.0)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.restore()
    shape(ctx, cx, cy, 1.0)
    fill_stroke(ctx, lit(ctx, 2, 2, w - 2, h - 2, colour, 0.45, 0.55), OUTLINE * 1.1)
    # the table facet, brighter, and the edges from it to the rim
    ctx.save()
    shape(ctx, cx, cy, 1.0)
    ctx.clip()
    ctx.set_line_width(0.7)
    ctx.set_source_rgba(*rgb(lighten(colour, 0.55), 0.45))
    shape(ctx, cx, cy, 0.66)
    ctx.stroke()
    g = cairo.LinearGradient(0, 0, w, h)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.28)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.18)
    shape(ctx, cx, cy, 0.66)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    # the engraved symbol: dark bed below right, pale inlay above left
    sym_dark = darken(colour, 0.7)
    sym_light = lighten(colour, 0.8)
    for dx, dy, col, a in ((0.9, 1.1, sym_dark, 0.85), (0, 0, sym_light, 1.0)):
        ctx.save()
        ctx.translate(dx, dy)
        symbol(ctx, cx, cy + 1, 1.0)
        if stroked:
            ctx.set_line_width(3.0)
            ctx.set_source_rgba(*rgb(col, a))
            ctx.stroke()
        else:
            ctx.set_source_rgba(*rgb(col, a))
            ctx.fill_preserve()
            ctx.set_line_width(0.6)
            ctx.set_source_rgba(*rgb(INK, 0.5 * a))
            ctx.stroke()
        ctx.restore()
    # candle glint, upper left
    glow(ctx, cx - 8, cy - 9, 6.5, (255, 255, 255), 0.75, (255, 255, 255))


def draw_mini(ctx, kind, w=MINI_W, h=MINI_H):
    colour, shape, _, _ = KINDS[kind]
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(0.2, 0.23)
    shape(ctx, 0, 0, 1.0)
    ctx.restore()
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, colour, 0.5, 0.5), 0.6)


# The board draws the glow under a chained gem at the gem's own scale, so the halo only shows if its
# picture reaches well past the gem's silhouette.
GLOW_W, GLOW_H = 60, 60


def draw_glow(ctx, w=GLOW_W, h=GLOW_H):
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, 1.0, 0.97, 0.8, 0.95)
    g.add_color_stop_rgba(0.62, *rgb((0xF6, 0xC8, 0x6A), 0.85))
    g.add_color_stop_rgba(0.82, *rgb((0xE8, 0xA5, 0x3E), 0.45))
    g.add_color_stop_rgba(1, *rgb((0xE8, 0xA5, 0x3E), 0.0))
    ctx.set_source(g)
    ctx.paint()


def frames():
    out = {}
    for kind in KINDS:
        out[f"gems/{kind}"] = (GEM_W, GEM_H, lambda c, w, h, k=kind: draw_gem(c, k, w, h))
        out[f"gems/mini_{kind}"] = (MINI_W, MINI_H, lambda c, w, h, k=kind: draw_mini(c, k, w, h))
    out["gems/glow"] = (GLOW_W, GLOW_H, lambda c, w, h: draw_glow(c, w, h))
    return out
