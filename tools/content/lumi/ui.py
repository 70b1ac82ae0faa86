"""Interface pictures: the stone column frame, bars, HUD pieces, buttons, dialogs, icons and map parts."""
import math

import cairo

from .canvas import (polygon, regular, rounded_rect, ellipse, fill_stroke, lit, glow, vgrad, hgrad, text,
                     grain, OUTLINE)
from .palette import (rgb, mix, lighten, darken, INK, PARCHMENT, PARCHMENT_DARK, STONE, STONE_DARK,
                      STONE_LIGHT, WOOD, WOOD_DARK, GOLD, GOLD_DARK, CANDLE, BLOOD, BLOOD_DARK, COLUMN,
                      BACKDROP, CHAIN, HEAL, EARTH, WATER)

# Where the column leaves a round window for the health orb: 20 from its outer edge, 66 from its top.
ORB_HOLE = (20, 66, 12.5)
COLUMN_SIZE = (36, 420)


def stone_fill(ctx, x0, y0, x1, y1, seed, base=STONE):
    ctx.set_source(lit(ctx, x0, y0, x1, y1, base, 0.25, 0.55))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    grain(ctx, x1, y1, seed, 0.45, 2.5)
    ctx.restore()


def parchment_fill(ctx, x0, y0, x1, y1, seed, base=PARCHMENT):
    g = cairo.RadialGradient((x0 + x1) / 2 - (x1 - x0) * 0.15, (y0 + y1) / 2 - (y1 - y0) * 0.2, 0,
                             (x0 + x1) / 2, (y0 + y1) / 2, max(x1 - x0, y1 - y0) * 0.7)
    g.add_color_stop_rgba(0, *rgb(lighten(base, 0.15)))
    g.add_color_stop_rgba(0.7, *rgb(base))
    g.add_color_stop_rgba(1, *rgb(mix(base, PARCHMENT_DARK, 0.8)))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    grain(ctx, x1, y1, seed, 0.3, 4.0)
    ctx.restore()


def wood_fill(ctx, x0, y0, x1, y1, seed, horizontal=True):
    ctx.set_source(vgrad(y0, y1, [(0, lighten(WOOD, 0.2)), (0.5, WOOD), (1, WOOD_DARK)]) if horizontal
                   else hgrad(x0, x1, [(0, lighten(WOOD, 0.2)), (0.5, WOOD), (1, WOOD_DARK)]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    ctx.set_line_width(0.5)
    ctx.set_source_rgba(*rgb(WOOD_DARK, 0.6))
    n = int((y1 - y0) / 3) if horizontal else int((x1 - x0) / 3)
    for i in range(n + 1):
        t = y0 + 3 * i + 1 if horizontal else x0 + 3 * i + 1
        if horizontal:
            ctx.move_to(x0, t)
            for k in range(0, int(x1 - x0) + 8, 8):
                ctx.line_to(x0 + k, t + 0.6 * math.sin(k * 0.07 + i * 1.7))
        else:
            ctx.move_to(t, y0)
            for k in range(0, int(y1 - y0) + 8, 8):
                ctx.line_to(t + 0.6 * math.sin(k * 0.07 + i * 1.7), y0 + k)
        ctx.stroke()
    grain(ctx, x1, y1, 7 + n, 0.3, 2.0)
    ctx.restore()


def gold_rim(ctx, width=2.0):
    ctx.set_source_rgba(*rgb(GOLD_DARK))
    ctx.set_line_width(width + OUTLINE)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.set_line_width(width)
    ctx.stroke()


# ---- column frame ---------------------------------------------------------------------------------

def column(ctx, w, h, mirrored):
    if mirrored:
        ctx.translate(w, 0)
        ctx.scale(-1, 1)
    hx, hy, hr = ORB_HOLE
    # shaft with the orb socket cut through it
    ctx.rectangle(3, 0, w - 6, h)
    ctx.new_sub_path()
    ctx.arc_negative(hx, hy, hr, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    stone_fill(ctx, 0, 0, w, h, 11, STONE_DARK)
    ctx.new_path()
    # fluting: vertical grooves lit on their left side
    for gx in (10, 18, 26):
        ctx.rectangle(gx - 1.5, 92, 3, h - 140)
        ctx.set_source(hgrad(gx - 1.5, gx + 1.5, [(0, darken(STONE_DARK, 0.5)), (1, lighten(STONE_DARK, 0.25))]))
        ctx.fill()
    # stone courses
    ctx.set_line_width(0.8)
    for y in range(120, h - 48, 46):
        ctx.move_to(3, y)
        ctx.line_to(w - 3, y)
        ctx.set_source_rgba(*rgb(INK, 0.6))
        ctx.stroke()
        ctx.move_to(3, y + 1)
        ctx.line_to(w - 3, y + 1)
        ctx.set_source_rgba(*rgb(STONE_LIGHT, 0.35))
        ctx.stroke()
    # capital and plinth
    for y0, hh in ((0, 14), (h - 22, 22)):
        rounded_rect(ctx, 0.8, y0 + 0.8, w - 1.6, hh - 1.6, 2)
        stone_fill(ctx, 0, y0, w, y0 + hh, 13 + y0, STONE)
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(OUTLINE)
        ctx.stroke()
    # collar around the socket
    ctx.new_sub_path()
    ctx.arc(hx, hy, hr + 3.2, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc_negative(hx, hy, hr, 2 * math.pi, 0)
    g = cairo.LinearGradient(hx - hr, hy - hr, hx + hr, hy + hr)
    g.add_color_stop_rgba(0, *rgb(lighten(GOLD, 0.3)))
    g.add_color_stop_rgba(1, *rgb(GOLD_DARK))
    fill_stroke(ctx, g, 0.8)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # shaft outline
    ctx.move_to(3, 14)
    ctx.line_to(3, h - 22)
    ctx.move_to(w - 3, 14)
    ctx.line_to(w - 3, h - 22)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    # a candle sconce low on the column, its flame lighting the stone
    cy = h - 70
    glow(ctx, w / 2, cy - 8, 16, CANDLE, 0.35)
    rounded_rect(ctx, w / 2 - 2.5, cy - 6, 5, 10, 1)
    fill_stroke(ctx, vgrad(cy - 6, cy + 4, [(0, (0xF4, 0xE6, 0xC8)), (1, (0xB8, 0xA0, 0x7A))]), 0.7)
    ctx.move_to(w / 2, cy - 14)
    ctx.curve_to(w / 2 + 2.5, cy - 10, w / 2 + 2, cy - 7, w / 2, cy - 6.5)
    ctx.curve_to(w / 2 - 2, cy - 7, w / 2 - 2.5, cy - 10, w / 2, cy - 14)
    ctx.set_source_rgba(*rgb(CANDLE))
    ctx.fill()
    polygon(ctx, [(w / 2 - 7, cy + 4), (w / 2 + 7, cy + 4), (w / 2 + 4, cy + 8), (w / 2 - 4, cy + 8)])
    fill_stroke(ctx, GOLD_DARK, 0.8)


def bar_top(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    stone_fill(ctx, 0, 0, w, h, 21, STONE_DARK)
    ctx.new_path()
    # carved moulding along the top edge
    ctx.rectangle(0, 0, w, 8)
    stone_fill(ctx, 0, 0, w, 8, 22, STONE)
    ctx.new_path()
    ctx.move_to(0, 8)
    ctx.line_to(w, 8)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    # the parchment strip that carries the monster list (names written in black)
    rounded_rect(ctx, 34, 12, w - 68, 46, 3)
    parchment_fill(ctx, 34, 12, w - 34, 58, 23)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    rounded_rect(ctx, 37, 15, w - 74, 40, 2)
    ctx.set_source_rgba(*rgb(PARCHMENT_DARK, 0.7))
    ctx.set_line_width(0.6)
    ctx.stroke()
    ctx.move_to(0, h - 0.7)
    ctx.line_to(w, h - 0.7)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()


def bar_bottom(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    stone_fill(ctx, 0, 0, w, h, 31, STONE_DARK)
    ctx.new_path()
    ctx.rectangle(0, 0, w, 5)
    stone_fill(ctx, 0, 0, w, 5, 32, STONE)
    ctx.new_path()
    ctx.move_to(0, 5)
    ctx.line_to(w, 5)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    # a runic band in the middle
    for i in range(9):
        x = 60 + i * 25
        ctx.save()
        ctx.translate(x, 22)
        polygon(ctx, regular(0, 0, 4, 4, 0))
        ctx.set_source_rgba(*rgb(GOLD_DARK, 0.8))
        ctx.fill()
        ctx.restore()
    ctx.move_to(50, 22)
    ctx.line_to(w - 50, 22)
    ctx.set_source_rgba(*rgb(GOLD_DARK, 0.5))
    ctx.set_line_width(0.6)
    ctx.stroke()


def nav_bar(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    wood_fill(ctx, 0, 0, w, h, 41)
    ctx.new_path()
    ctx.rectangle(0, 0, w, 3)
    ctx.set_source(vgrad(0, 3, [(0, GOLD), (1, GOLD_DARK)]))
    ctx.fill()
    ctx.rectangle(0, 3, w, 1)
    ctx.set_source_rgba(*rgb(INK))
    ctx.fill()


# ---- HUD ------------------------------------------------------------------------------------------

def orb_bg(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1, 0, 2 * math.pi)
    g = cairo.RadialGradient(w / 2, h / 2, 2, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, *rgb((0x1A, 0x06, 0x06)))
    g.add_color_stop_rgba(1, *rgb((0x40, 0x14, 0x12)))
    fill_stroke(ctx, g, OUTLINE)


def orb_red(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 0.6, 0, 2 * math.pi)
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, BLOOD, 0.4, 0.5), 0.6, BLOOD_DARK)
    ellipse(ctx, w * 0.36, h * 0.3, w * 0.18, h * 0.1)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()


# The plate over the right column's window that carries its counters (the arena's stage, a level's
# "Wave" over "1/2", a one-wave level's name): its field, 2 points inside the edge, holds two lines of
# counter text at 10 points, which the round window alone could not.
PLATE_RIM = 2


def level_counter(ctx, w, h):
    rounded_rect(ctx, 0.6, 0.6, w - 1.2, h - 1.2, 5)
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0x5A, 0x22, 0x1C), 0.25, 0.5), OUTLINE)
    rounded_rect(ctx, PLATE_RIM + 0.4, PLATE_RIM + 0.4, w - 2 * PLATE_RIM - 0.8, h - 2 * PLATE_RIM - 0.8, 3.6)
    ctx.set_source(lit(ctx, 0, 0, w, h, (0x3E, 0x14, 0x11), 0.2, 0.4))
    ctx.fill_preserve()
    gold_rim(ctx, 0.9)


def healthbar(ctx, w, h):
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 2.5)
    ctx.new_sub_path()
    ctx.rectangle(2, 2, w - 4, h - 4)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *rgb(lighten(GOLD, 0.2)))
    g.add_color_stop_rgba(1, *rgb(GOLD_DARK))
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 2.5)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(0.8)
    ctx.stroke()
    ctx.rectangle(2, 2, w - 4, h - 4)
    ctx.set_line_width(0.5)
    ctx.stroke()


def healthpercent(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, [(0, (0xE8, 0x50, 0x40)), (0.45, (0xC0, 0x24, 0x1C)), (1, (0x6A, 0x0E, 0x0A))]))
    ctx.fill()


def attack_counter(ctx, w, h, red):
    ctx.arc(w / 2, h / 2, w / 2 - 0.8, 0, 2 * math.pi)
    if red:
        fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0xD8, 0x28, 0x18), 0.5, 0.5), 0.8)
    else:
        fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0x2A, 0x22, 0x20), 0.3, 0.5), 0.8)
    ctx.arc(w / 2, h / 2, w / 2 - 2.4, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(GOLD if red else GOLD_DARK, 0.9))
    ctx.set_line_width(0.7)
    ctx.stroke()
    for i in range(12):
        a = math.radians(i * 30)
        ctx.move_to(w / 2 + math.cos(a) * (w / 2 - 2.4), h / 2 + math.sin(a) * (h / 2 - 2.4))
        ctx.line_to(w / 2 + math.cos(a) * (w / 2 - 3.6), h / 2 + math.sin(a) * (h / 2 - 3.6))
    ctx.set_line_width(0.5)
    ctx.stroke()


def arrow(ctx, w, h):
    polygon(ctx, [(0.8, 0.8), (w - 0.6, h / 2), (0.8, h - 0.8), (2.6, h / 2)])
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, BLOOD, 0.4, 0.4), 0.7)


def redring(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    ctx.set_source_rgba(*rgb((0xE0, 0x30, 0x20), 0.35))
    ctx.set_line_width(4)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*rgb((0xFF, 0x60, 0x40)))
    ctx.set_line_width(1.6)
    ctx.stroke()
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        x, y = w / 2 + math.cos(a) * (w / 2 - 2), h / 2 + math.sin(a) * (h / 2 - 2)
        ctx.arc(x, y, 1.1, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb((0xFF, 0xB0, 0x80)))
        ctx.fill()


def ribbon(ctx, w, h, colour, tails=True):
    """A cloth ribbon: a centre band with folded tails at both ends."""
    t = h * 0.22
    if tails:
        for side in (-1, 1):
            x0 = 0 if side < 0 else w
            pts = [(x0, t + 6), (x0 - side * w * 0.16, t + 6), (x0 - side * w * 0.16, h - 2),
                   (x0, h - 2), (x0 + side * -w * 0.05, (t + h) / 2 + 2)]
            polygon(ctx, pts)
            fill_stroke(ctx, darken(colour, 0.35), OUTLINE)
    rounded_rect(ctx, w * 0.1, t, w * 0.8, h - t - 8, 3)
    fill_stroke(ctx, vgrad(t, h - 8, [(0, lighten(colour, 0.3)), (0.5, colour), (1, darken(colour, 0.4))]), OUTLINE)
    rounded_rect(ctx, w * 0.1 + 3, t + 3, w * 0.8 - 6, h - t - 14, 2)
    ctx.set_source_rgba(*rgb(GOLD, 0.9))
    ctx.set_line_width(0.9)
    ctx.stroke()


def bannerlevelup(ctx, w, h):
    ribbon(ctx, w, h, (0x8A, 0x1A, 0x18))
    for x in (w * 0.2, w * 0.8):
        star(ctx, x, h * 0.55, 6, GOLD)


def star(ctx, cx, cy, r, colour):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.42
        a = math.radians(-90 + 36 * i)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    polygon(ctx, pts)
    fill_stroke(ctx, lit(ctx, cx - r, cy - r, cx + r, cy + r, colour, 0.5, 0.4), 0.7)


def skull(ctx, cx, cy, s):
    ctx.arc(cx, cy, 8 * s, math.pi * 0.85, math.pi * 2.15)
    ctx.line_to(cx + 5 * s, cy + 9 * s)
    ctx.line_to(cx - 5 * s, cy + 9 * s)
    ctx.close_path()
    fill_stroke(ctx, lit(ctx, cx - 8 * s, cy - 8 * s, cx + 8 * s, cy + 9 * s, (0xE8, 0xDE, 0xC8), 0.2, 0.4), 0.8)
    for dx in (-3.2, 3.2):
        ellipse(ctx, cx + dx * s, cy + 1 * s, 2.3 * s, 2.6 * s)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()
    polygon(ctx, [(cx, cy + 4 * s), (cx + 1.2 * s, cy + 6 * s), (cx - 1.2 * s, cy + 6 * s)])
    ctx.fill()


def hanging_flag(ctx, w, h, colour, seed, tattered, emblem):
    # rod
    rounded_rect(ctx, 1, 2, w - 2, 6, 3)
    fill_stroke(ctx, vgrad(2, 8, [(0, lighten(WOOD, 0.3)), (1, WOOD_DARK)]), OUTLINE)
    for x in (3, w - 3):
        ctx.arc(x, 5, 3.4, 0, 2 * math.pi)
        fill_stroke(ctx, lit(ctx, x - 3, 2, x + 3, 8, GOLD, 0.4, 0.4), 0.8)
    # cloth
    pts = [(8, 8), (w - 8, 8), (w - 8, h - 22)]
    if tattered:
        for i, x in enumerate((w - 14, w - 24, w / 2 + 4, w / 2 - 8, 24, 14)):
            pts.append((x, h - (4 if i % 2 == 0 else 16) - (i * 3 % 7)))
    else:
        pts += [(w / 2, h - 2)]
    pts.append((8, h - 22))
    polygon(ctx, pts)
    ctx.set_source(hgrad(8, w - 8, [(0, darken(colour, 0.35)), (0.3, lighten(colour, 0.15)), (0.6, colour),
                                     (1, darken(colour, 0.45))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    grain(ctx, w, h, seed, 0.3, 3.0)
    for x in (w * 0.3, w * 0.62):
        ctx.rectangle(x, 8, 5, h)
        ctx.set_source(hgrad(x, x + 5, [(0, (0, 0, 0, 0.0)), (0.5, (0, 0, 0, 0.18)), (1, (0, 0, 0, 0.0))]))
        ctx.fill()
    ctx.restore()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    polygon(ctx, pts)
    ctx.stroke()
    # border stitching
    polygon(ctx, [(12, 12), (w - 12, 12), (w - 12, h - 28), (w / 2, h - 12 if not tattered else h - 28),
                  (12, h - 28)])
    ctx.set_source_rgba(*rgb(GOLD, 0.85))
    ctx.set_line_width(1.0)
    ctx.set_dash([2.0, 1.5])
    ctx.stroke()
    ctx.set_dash([])
    emblem(ctx, w / 2, h * 0.44)


def flag_levelup(ctx, w, h):
    hanging_flag(ctx, w, h, (0x2A, 0x5A, 0x2A), 51, False, lambda c, x, y: (star(c, x, y, 16, GOLD)))


def flag_death(ctx, w, h, mirror):
    if mirror:
        ctx.translate(w, 0)
        ctx.scale(-1, 1)
    hanging_flag(ctx, w, h, (0x3A, 0x12, 0x16), 52 + mirror, True, lambda c, x, y: skull(c, x, y, 1.5))


# ---- buttons and widgets --------------------------------------------------------------------------

def button(ctx, w, h, pressed):
    y0 = 2 if pressed else 0
    if not pressed:
        rounded_rect(ctx, 1.5, 3, w - 3, h - 4, 7)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.fill()
    rounded_rect(ctx, 1, 1 + y0, w - 2, h - 5, 7)
    base = (0x7A, 0x2A, 0x1C) if not pressed else (0x5C, 0x1E, 0x14)
    fill_stroke(ctx, vgrad(1 + y0, h - 4 + y0, [(0, lighten(base, 0.35)), (0.5, base), (1, darken(base, 0.35))]),
                OUTLINE)
    rounded_rect(ctx, 4, 4 + y0, w - 8, h - 11, 5)
    ctx.set_source_rgba(*rgb(GOLD, 0.9 if not pressed else 0.6))
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.save()
    rounded_rect(ctx, 4, 4 + y0, w - 8, (h - 11) * 0.45, 5)
    ctx.set_source_rgba(1, 0.95, 0.85, 0.12 if not pressed else 0.05)
    ctx.fill()
    ctx.restore()
    for x in (12, w - 12):
        polygon(ctx, regular(x, h / 2 - 2 + y0, 3, 4, 0))
        ctx.set_source_rgba(*rgb(GOLD))
        ctx.fill()


def buttonback(ctx, w, h, alpha):
    a = 0.55 if alpha else 1.0
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    ctx.push_group()
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0x6A, 0x24, 0x18), 0.3, 0.5), OUTLINE)
    ctx.arc(w / 2, h / 2, w / 2 - 4, 0, 2 * math.pi)
    gold_rim(ctx, 1.0)
    s = w / 40
    polygon(ctx, [(w / 2 - 9 * s, h / 2), (w / 2 + 1 * s, h / 2 - 9 * s), (w / 2 + 1 * s, h / 2 - 4 * s),
                  (w / 2 + 9 * s, h / 2 - 4 * s), (w / 2 + 9 * s, h / 2 + 4 * s), (w / 2 + 1 * s, h / 2 + 4 * s),
                  (w / 2 + 1 * s, h / 2 + 9 * s)])
    fill_stroke(ctx, lit(ctx, w / 2 - 9 * s, h / 2 - 9 * s, w / 2 + 9 * s, h / 2 + 9 * s, PARCHMENT, 0.3, 0.3), 0.9)
    ctx.pop_group_to_source()
    ctx.new_path()
    ctx.paint_with_alpha(a)


def spellbox(ctx, w, h):
    rounded_rect(ctx, 1, 1, w - 2, h - 2, 6)
    stone_fill(ctx, 0, 0, w, h, 61, STONE)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    rounded_rect(ctx, 5, 5, w - 10, h - 10, 4)
    ctx.set_source(vgrad(5, h - 5, [(0, (0x1E, 0x0A, 0x0A)), (1, (0x3A, 0x18, 0x14))]))
    ctx.fill_preserve()
    gold_rim(ctx, 0.9)


def socket(ctx, w, h):
    """An empty equipment slot: an arched niche cut into the column's stone, rimmed in gold."""
    def arch(inset):
        x0, x1, y1 = inset, w - inset, h - inset
        r = (x1 - x0) / 2
        ctx.new_sub_path()
        ctx.arc(x0 + r, inset + r, r, math.pi, 2 * math.pi)
        ctx.line_to(x1, y1 - 3)
        ctx.arc(x1 - 3, y1 - 3, 3, 0, math.pi / 2)
        ctx.arc(x0 + 3, y1 - 3, 3, math.pi / 2, math.pi)
        ctx.close_path()
    arch(1)
    stone_fill(ctx, 0, 0, w, h, 67, STONE)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    arch(4.5)
    ctx.set_source(vgrad(4.5, h - 4.5, [(0, (0x12, 0x06, 0x06)), (0.6, (0x2A, 0x10, 0x0E)), (1, (0x3C, 0x1C, 0x16))]))
    ctx.fill_preserve()
    gold_rim(ctx, 0.9)


def socket_glow(ctx, w, h):
    """Candlelight around a socket that can take the dragged spell; brightest at its rim."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1.0, h / w)
    g = cairo.RadialGradient(0, 0, w * 0.18, 0, 0, w / 2)
    g.add_color_stop_rgba(0, *rgb(CANDLE, 0.0))
    g.add_color_stop_rgba(0.45, *rgb(CANDLE, 0.95))
    g.add_color_stop_rgba(0.62, *rgb(CHAIN, 0.6))
    g.add_color_stop_rgba(1, *rgb(CHAIN, 0.0))
    ctx.set_source(g)
    ctx.arc(0, 0, w / 2, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def orb_plug(ctx, w, h):
    """A carved stone boss closing the left column's round window where no orb is shown, on the
    column's own stone: centred on the window (mirrored on the right column) it covers whatever lies
    over the window's surround with the very pixels of the column, so only the boss shows."""
    hx, hy, hr = ORB_HOLE
    ctx.save()
    ctx.translate(w / 2 - hx, h / 2 - hy)
    column(ctx, *COLUMN_SIZE, False)
    ctx.restore()
    ctx.new_path()
    ctx.arc(w / 2, h / 2, hr + 0.3, 0, 2 * math.pi)
    stone_fill(ctx, w / 2 - hr, h / 2 - hr, w / 2 + hr, h / 2 + hr, 73, STONE)
    ctx.set_source_rgba(*rgb(INK, 0.8))
    ctx.set_line_width(0.8)
    ctx.stroke()
    ctx.arc(w / 2, h / 2, hr - 3, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(darken(STONE, 0.35), 0.6))
    ctx.set_line_width(0.9)
    ctx.stroke()
    star(ctx, w / 2, h / 2, 5.5, GOLD)


def bar_flourish(ctx, w, h):
    """An inked scroll ornament for the top bar's parchment when there are no pages to turn."""
    cy = h / 2
    ctx.set_source_rgba(*rgb(INK, 0.75))
    ctx.set_line_width(1.1)
    for side in (-1, 1):
        ctx.move_to(w / 2 + side * 9, cy)
        ctx.curve_to(w / 2 + side * w * 0.2, cy - 5, w / 2 + side * w * 0.3, cy + 5, w / 2 + side * (w / 2 - 14), cy)
        ctx.stroke()
        ex = w / 2 + side * (w / 2 - 10)
        ctx.arc(ex, cy - 2.5, 3.2, 0, 2 * math.pi)
        ctx.stroke()
        for k in (0.17, 0.3):
            ctx.move_to(w / 2 + side * w * k, cy - 1.5)
            ctx.curve_to(w / 2 + side * (w * k + 4), cy - 8, w / 2 + side * (w * k + 10), cy - 6, w / 2 + side * (w * k + 9), cy - 2)
            ctx.stroke()
    polygon(ctx, [(w / 2, cy - 6), (w / 2 + 6, cy), (w / 2, cy + 6), (w / 2 - 6, cy)])
    fill_stroke(ctx, lit(ctx, w / 2 - 6, cy - 6, w / 2 + 6, cy + 6, BLOOD, 0.35, 0.4), 0.9)


def nav_current(ctx, w, h):
    """The plate of the screen the player is on: a lit gold disc the current icon sits in."""
    glow(ctx, w / 2, h / 2, w / 2, CHAIN, 0.7, core=CANDLE)
    ctx.arc(w / 2, h / 2, w / 2 - 7, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.set_line_width(2.2)
    ctx.stroke()


def circle(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 4, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(CHAIN, 0.4))
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*rgb(lighten(CHAIN, 0.5)))
    ctx.set_line_width(2.2)
    ctx.stroke()


def fingerpoint(ctx, w, h):
    """A gloved hand pointing up; the fingertip touches the top centre."""
    cx = w / 2
    skin = (0xF0, 0xD2, 0xB0)
    # palm and curled fingers
    rounded_rect(ctx, cx - 10, 20, 21, 22, 7)
    fill_stroke(ctx, lit(ctx, cx - 10, 20, cx + 11, 42, skin, 0.2, 0.35), OUTLINE)
    for i in range(3):
        rounded_rect(ctx, cx + 1.5 + i * 0.2, 22 + i * 5.5, 10, 6, 3)
        fill_stroke(ctx, lit(ctx, cx, 22 + i * 5, cx + 12, 28 + i * 5, skin, 0.2, 0.35), 0.9)
    # thumb
    rounded_rect(ctx, cx - 15, 25, 9, 6, 3)
    fill_stroke(ctx, lit(ctx, cx - 15, 25, cx - 6, 31, skin, 0.2, 0.35), 0.9)
    # index finger up to the very top
    rounded_rect(ctx, cx - 4, 0.8, 8, 27, 4)
    fill_stroke(ctx, lit(ctx, cx - 4, 0, cx + 4, 27, skin, 0.3, 0.35), OUTLINE)
    ellipse(ctx, cx, 4.5, 2.3, 2.6)
    ctx.set_source_rgba(1, 0.95, 0.9, 0.7)
    ctx.fill()
    # cuff
    rounded_rect(ctx, cx - 12, 40, 24, h - 41, 3)
    fill_stroke(ctx, vgrad(40, h, [(0, (0x8A, 0x2A, 0x20)), (1, (0x4A, 0x12, 0x10))]), OUTLINE)
    ctx.rectangle(cx - 12, 42, 24, 2)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.fill()


def popup9(ctx, w, h):
    """A leather-bound panel whose dark inside carries the dialogs' white text; its border stays
    within 12 points so the middle stretches cleanly."""
    rounded_rect(ctx, 1, 1, w - 2, h - 2, 5)
    ctx.set_source(vgrad(0, h, [(0, (0x6A, 0x40, 0x24)), (1, (0x3A, 0x1E, 0x12))]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    rounded_rect(ctx, 2.8, 2.8, w - 5.6, h - 5.6, 4)
    ctx.set_source_rgba(*rgb(GOLD, 0.95))
    ctx.set_line_width(1.2)
    ctx.stroke()
    rounded_rect(ctx, 5, 5, w - 10, h - 10, 3)
    ctx.set_source_rgba(*rgb((0x4A, 0x2C, 0x1C)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb((0x2A, 0x16, 0x0C)))
    ctx.set_line_width(1.4)
    ctx.stroke()
    for x, y in ((3.8, 3.8), (w - 3.8, 3.8), (3.8, h - 3.8), (w - 3.8, h - 3.8)):
        ctx.arc(x, y, 1.5, 0, 2 * math.pi)
        fill_stroke(ctx, GOLD, 0.5)


def banner9(ctx, w, h):
    """A parchment ribbon with red tails, light so its dark title reads; x 39..51 and y 19..28 are
    plain so the middle stretches."""
    for side in (-1, 1):
        x0 = 0.5 if side < 0 else w - 0.5
        polygon(ctx, [(x0, 12), (x0 - side * 14, 12), (x0 - side * 14, h - 4), (x0, h - 4),
                      (x0 - side * 5, (12 + h - 4) / 2)])
        fill_stroke(ctx, vgrad(12, h - 4, [(0, (0x9A, 0x24, 0x1C)), (1, (0x5A, 0x10, 0x0C))]), OUTLINE)
    rounded_rect(ctx, 9, 6, w - 18, h - 14, 3)
    fill_stroke(ctx, vgrad(6, h - 8, [(0, (0xF4, 0xE4, 0xBC)), (0.55, PARCHMENT), (1, (0xC4, 0xA0, 0x68))]),
                OUTLINE)
    rounded_rect(ctx, 12, 9, w - 24, h - 20, 2)
    ctx.set_source_rgba(*rgb(GOLD_DARK, 0.9))
    ctx.set_line_width(1.0)
    ctx.stroke()


def logo(ctx, w, h):
    ctx.save()
    ctx.translate(w * 0.5, h * 0.5)
    ctx.scale(1.0, (h * 0.5) / (w * 0.5))
    glow(ctx, 0, 0, w * 0.5, CANDLE, 0.22)
    ctx.restore()
    g = cairo.LinearGradient(0, 30, 0, 94)
    g.add_color_stop_rgba(0, *rgb((0xFF, 0xF0, 0xB0)))
    g.add_color_stop_rgba(0.5, *rgb(GOLD))
    g.add_color_stop_rgba(1, *rgb(GOLD_DARK))
    text(ctx, "Lumivex", w / 2 + 1.5, 92, 74, (0, 0, 0), "EB Garamond", True, outline=((0, 0, 0), 6))
    text(ctx, "Lumivex", w / 2, 90, 74, g, "EB Garamond", True, outline=(INK, 3))
    for x in (w * 0.08, w * 0.92):
        star(ctx, x, 64, 7, GOLD)
    ctx.move_to(w * 0.2, 110)
    ctx.curve_to(w * 0.35, 102, w * 0.42, 118, w * 0.5, 108)
    ctx.curve_to(w * 0.58, 118, w * 0.65, 102, w * 0.8, 110)
    ctx.set_source_rgba(*rgb(GOLD))
    ctx.set_line_width(2.0)
    ctx.stroke()
    polygon(ctx, regular(w * 0.5, 108, 5, 4, 0))
    fill_stroke(ctx, lit(ctx, w * 0.5 - 5, 103, w * 0.5 + 5, 113, (0xC0, 0x20, 0x30), 0.5, 0.4), 0.8)


# ---- icons ----------------------------------------------------------------------------------------

def medallion(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0x4A, 0x1C, 0x16), 0.3, 0.5), OUTLINE)
    ctx.arc(w / 2, h / 2, w / 2 - 4, 0, 2 * math.pi)
    gold_rim(ctx, 1.2)


def icon_map(ctx, w, h):
    medallion(ctx, w, h)
    polygon(ctx, [(11, 14), (18, 11), (26, 14), (33, 11), (33, 30), (26, 33), (18, 30), (11, 33)])
    parchment_fill(ctx, 11, 11, 33, 33, 71)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(0.9)
    ctx.stroke()
    for x in (18, 26):
        ctx.move_to(x, 11 + (0 if x == 18 else 3))
        ctx.line_to(x, 30 + (0 if x == 18 else 3))
        ctx.set_source_rgba(*rgb(PARCHMENT_DARK))
        ctx.set_line_width(0.6)
        ctx.stroke()
    ctx.move_to(14, 28)
    ctx.curve_to(18, 20, 24, 27, 29, 17)
    ctx.set_source_rgba(*rgb(BLOOD))
    ctx.set_dash([1.5, 1.2])
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.set_dash([])
    ctx.move_to(27.5, 15.5)
    ctx.line_to(30.5, 18.5)
    ctx.move_to(30.5, 15.5)
    ctx.line_to(27.5, 18.5)
    ctx.set_line_width(1.1)
    ctx.stroke()


def icon_spellbook(ctx, w, h):
    medallion(ctx, w, h)
    rounded_rect(ctx, 12, 11, 20, 23, 2)
    fill_stroke(ctx, lit(ctx, 12, 11, 32, 34, (0x2A, 0x4A, 0x7A), 0.3, 0.5), 1.0)
    ctx.rectangle(13.5, 30, 17, 2.5)
    ctx.set_source_rgba(*rgb(PARCHMENT))
    ctx.fill()
    ctx.rectangle(12, 11, 3, 23)
    ctx.set_source_rgba(*rgb(darken((0x2A, 0x4A, 0x7A), 0.4)))
    ctx.fill()
    star(ctx, 23, 20, 5, GOLD)


# The arena's button carries the best stage under it ("Best: 12" centred 10 points above the bar's
# foot, 12-point text): its medallion stands in the upper part of a taller picture, so the caption sits
# below the disc instead of across it. The picture keeps the others' width and scale.
ARENA_ICON = (44, 52)
ARENA_DISC = 36


def icon_arena(ctx, w, h):
    ctx.save()
    ctx.translate((w - ARENA_DISC) / 2, 0.5)
    medallion(ctx, ARENA_DISC, ARENA_DISC)
    c = ARENA_DISC / 2
    for side in (-1, 1):
        ctx.save()
        ctx.translate(c, c)
        ctx.scale(ARENA_DISC / 44, ARENA_DISC / 44)
        ctx.rotate(math.radians(45 * side))
        rounded_rect(ctx, -1.6, -14, 3.2, 19, 1)
        fill_stroke(ctx, hgrad(-1.6, 1.6, [(0, (0xF0, 0xF0, 0xF4)), (1, (0x80, 0x84, 0x90))]), 0.8)
        rounded_rect(ctx, -5, 5, 10, 2.2, 1)
        fill_stroke(ctx, GOLD, 0.7)
        rounded_rect(ctx, -1.2, 7, 2.4, 6, 1)
        fill_stroke(ctx, WOOD, 0.7)
        ctx.restore()
    ctx.restore()


def icon_options(ctx, w, h):
    """A gear: the way to the options panel."""
    medallion(ctx, w, h)
    cx, cy = w / 2, h / 2
    pts = []
    for i in range(32):
        a = math.radians(i * 11.25 + 5.625)
        r = 12.5 if (i // 2) % 2 == 0 else 9.5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts)
    fill_stroke(ctx, lit(ctx, cx - 12, cy - 12, cx + 12, cy + 12, PARCHMENT, 0.3, 0.3), 0.9)
    ctx.arc(cx, cy, 4.2, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb((0x4A, 0x1C, 0x16)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(0.9)
    ctx.stroke()


# The battle's mute and map buttons are drawn at 0.8 with their centres 14 points from the screen's
# edges, so their pictures are 35 points wide: the medallion drawn for 44 points and scaled down.
CORNER_ICON = 35


def corner_icon(draw):
    def scaled(ctx, w, h):
        ctx.scale(w / 44, h / 44)
        draw(ctx, 44, 44)
    return scaled


def speaker(ctx, w, h, crossed):
    medallion(ctx, w, h)
    polygon(ctx, [(12, 18), (17, 18), (23, 12), (23, 32), (17, 26), (12, 26)])
    fill_stroke(ctx, lit(ctx, 12, 12, 23, 32, PARCHMENT, 0.3, 0.3), 0.9)
    if crossed:
        for a, b in (((26, 17), (33, 27)), ((33, 17), (26, 27))):
            ctx.move_to(*a)
            ctx.line_to(*b)
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(3.4)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*rgb((0xE0, 0x40, 0x30)))
        ctx.set_line_width(2)
        ctx.stroke()
    else:
        for r in (5, 9):
            ctx.arc(22, 22, r, -0.8, 0.8)
            ctx.set_source_rgba(*rgb(PARCHMENT))
            ctx.set_line_width(1.6)
            ctx.stroke()


# ---- map ------------------------------------------------------------------------------------------

def map_node(ctx, w, h, colour):
    """A wax seal: red for a level still to win, green once it is won."""
    pts = []
    for i in range(16):
        r = w / 2 - 1 - (1.2 if i % 2 else 0)
        a = math.radians(i * 22.5)
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    polygon(ctx, pts)
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, colour, 0.35, 0.5), 1.0)
    ctx.arc(w / 2, h / 2, w / 2 - 5, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(darken(colour, 0.45), 0.9))
    ctx.set_line_width(1.0)
    ctx.stroke()
    star(ctx, w / 2, h / 2, 4.5, lighten(colour, 0.45))


def map_scroll(ctx, w, h, phase):
    """The map's wooden roller; the four phases turn its grain and studs a quarter step each."""
    rounded_rect(ctx, 10, 3, w - 20, h - 6, 4)
    g = vgrad(3, h - 3, [(0, (0x3A, 0x20, 0x10)), (0.25, (0x9A, 0x66, 0x38)), (0.45, (0xC8, 0x94, 0x58)),
                         (0.75, (0x6A, 0x40, 0x22)), (1, (0x2A, 0x16, 0x0A))])
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    for i in range(-1, 8):
        y = 3 + ((i + phase / 4.0) * (h - 6) / 6.0)
        ctx.move_to(10, y)
        ctx.line_to(w - 10, y)
        ctx.set_source_rgba(*rgb(WOOD_DARK, 0.35))
        ctx.set_line_width(0.7)
        ctx.stroke()
    for k in range(6):
        x = 30 + k * (w - 60) / 5.0
        yy = h / 2 + (h / 2 - 6) * math.sin(2 * math.pi * (phase / 4.0 + k * 0.37))
        if math.cos(2 * math.pi * (phase / 4.0 + k * 0.37)) > -0.2:
            ctx.arc(x, yy, 1.6, 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(GOLD))
            ctx.fill()
    ctx.restore()
    rounded_rect(ctx, 10, 3, w - 20, h - 6, 4)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    for x in (5.5, w - 5.5):
        rounded_rect(ctx, x - 5, 0.8, 10, h - 1.6, 4)
        fill_stroke(ctx, lit(ctx, x - 5, 0, x + 5, h, GOLD, 0.4, 0.5), OUTLINE)


# ---- buffs and spell pictures ---------------------------------------------------------------------

def buff_mudshield(ctx, w, h):
    polygon(ctx, [(w / 2, 1), (w - 1.5, 3.5), (w - 2, h * 0.6), (w / 2, h - 1), (2, h * 0.6), (1.5, 3.5)])
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0x7A, 0x5A, 0x34), 0.3, 0.5), 0.9)
    ctx.arc(w / 2, h * 0.42, 2.5, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb((0x4A, 0x32, 0x1A)))
    ctx.fill()


def buff_focus(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1, 0, 2 * math.pi)
    fill_stroke(ctx, lit(ctx, 0, 0, w, h, (0x2A, 0x6A, 0xC8), 0.4, 0.5), 0.9)
    ellipse(ctx, w / 2, h / 2, 5.5, 3.3)
    ctx.set_source_rgba(*rgb((0xE8, 0xF4, 0xFF)))
    ctx.fill()
    ctx.arc(w / 2, h / 2, 2, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb((0x10, 0x20, 0x50)))
    ctx.fill()


def spell_mudshield(ctx, w, h):
    """A shield of packed earth raised in front of the wizard: a heater shape rimmed in stone, a boss of
    rock at its heart, and the green of earth magic glowing along its edge."""
    def outline(inset):
        polygon(ctx, [(w / 2, h - 2 - inset), (w - 3 - inset, h * 0.55), (w - 3 - inset, 8 + inset),
                      (w / 2, 3 + inset), (3 + inset, 8 + inset), (3 + inset, h * 0.55)])
    outline(0)
    ctx.set_source_rgba(*rgb(EARTH, 0.55))
    ctx.set_line_width(6)
    ctx.stroke()
    outline(0)
    stone_fill(ctx, 0, 0, w, h, 81, STONE)
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(OUTLINE)
    ctx.stroke()
    outline(5)
    ctx.set_source(lit(ctx, 0, 0, w, h, (0x7A, 0x56, 0x30), 0.3, 0.55))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    grain(ctx, w, h, 83, 0.5, 3.0)
    ctx.restore()
    ctx.set_source_rgba(*rgb(INK, 0.8))
    ctx.set_line_width(0.9)
    ctx.stroke()
    ellipse(ctx, w / 2, h * 0.42, 10, 11)
    fill_stroke(ctx, lit(ctx, w / 2 - 10, h * 0.42 - 11, w / 2 + 10, h * 0.42 + 11, STONE_LIGHT, 0.4, 0.45), 1.0)
    polygon(ctx, [(w / 2, h * 0.42 - 6), (w / 2 + 5, h * 0.42), (w / 2, h * 0.42 + 6), (w / 2 - 5, h * 0.42)])
    fill_stroke(ctx, lit(ctx, w / 2 - 5, h * 0.42 - 6, w / 2 + 5, h * 0.42 + 6, EARTH, 0.5, 0.3), 0.7)


def cracks(ctx, w, h, n):
    """Cracks in the ground after an earth spell, seen from low above."""
    import random
    rnd = random.Random(900 + n)
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, 0.1, 0.05, 0.02, 0.55)
    g.add_color_stop_rgba(1, 0.1, 0.05, 0.02, 0.0)
    ctx.set_source(g)
    ctx.fill()
    for k in range(6 + n):
        a = rnd.uniform(0, 2 * math.pi)
        x, y = w / 2, h / 2
        ctx.move_to(x, y)
        length = rnd.uniform(0.5, 1.0)
        for s in range(6):
            a += rnd.uniform(-0.5, 0.5)
            x += math.cos(a) * w * 0.08 * length
            y += math.sin(a) * h * 0.16 * length
            ctx.line_to(x, y)
        ctx.set_source_rgba(*rgb((0x14, 0x08, 0x04)))
        ctx.set_line_width(2.0 - k * 0.1)
        ctx.stroke()


def frames():
    f = {}
    f["ui/column_left"] = (*COLUMN_SIZE, lambda c, w, h: column(c, w, h, False))
    f["ui/column_right"] = (*COLUMN_SIZE, lambda c, w, h: column(c, w, h, True))
    f["ui/bar_top"] = (320, 70, bar_top)
    f["ui/bar_bottom"] = (320, 40, bar_bottom)
    f["ui/nav_bar"] = (108, 40, nav_bar)
    f["ui/orb_bg"] = (30, 30, orb_bg)
    f["ui/orb_red"] = (24, 24, orb_red)
    f["ui/level_counter"] = (32, 32, level_counter)
    f["ui/healthbar"] = (60, 12, healthbar)
    f["ui/healthpercent"] = (1, 8, healthpercent)
    f["ui/attack_counter_black"] = (16, 16, lambda c, w, h: attack_counter(c, w, h, False))
    f["ui/attack_counter_red"] = (16, 16, lambda c, w, h: attack_counter(c, w, h, True))
    f["ui/arrow"] = (8, 10, arrow)
    f["ui/redring"] = (60, 20, redring)
    f["ui/bannerlevelup"] = (260, 70, bannerlevelup)
    f["ui/flag_levelup"] = (90, 120, flag_levelup)
    f["ui/flag_death_left"] = (90, 120, lambda c, w, h: flag_death(c, w, h, False))
    f["ui/flag_death_right"] = (90, 120, lambda c, w, h: flag_death(c, w, h, True))
    f["ui/buttonback"] = (40, 40, lambda c, w, h: buttonback(c, w, h, False))
    f["ui/buttonback_alpha"] = (30, 30, lambda c, w, h: buttonback(c, w, h, True))
    f["ui/button_up"] = (150, 40, lambda c, w, h: button(c, w, h, False))
    f["ui/button_down"] = (150, 40, lambda c, w, h: button(c, w, h, True))
    # Less tall than wide, so that a row of tiles leaves room for the names hung under the row above
    # on the tablet, and the bottom row's names clear the navigation bar.
    f["ui/spellbox"] = (60, 54, spellbox)
    f["ui/circle"] = (60, 60, circle)
    f["ui/socket"] = (30, 44, socket)
    f["ui/socket_glow"] = (52, 68, socket_glow)
    f["ui/orb_plug"] = (32, 34, orb_plug)
    f["ui/bar_flourish"] = (180, 22, bar_flourish)
    f["ui/nav_current"] = (60, 60, nav_current)
    f["ui/fingerpoint"] = (40, 50, fingerpoint)
    f["popup/popup9"] = (32, 32, popup9)
    f["popup/banner9"] = (90, 40, banner9)
    f["main/logo"] = (300, 130, logo)
    f["icons/map"] = (CORNER_ICON, CORNER_ICON, corner_icon(icon_map))
    f["icons/spellbook"] = (44, 44, icon_spellbook)
    f["icons/arena"] = (*ARENA_ICON, icon_arena)
    f["icons/speaker"] = (CORNER_ICON, CORNER_ICON, corner_icon(lambda c, w, h: speaker(c, w, h, False)))
    f["icons/speakercross"] = (CORNER_ICON, CORNER_ICON, corner_icon(lambda c, w, h: speaker(c, w, h, True)))
    f["icons/options"] = (44, 44, icon_options)
    f["map/node_red"] = (24, 24, lambda c, w, h: map_node(c, w, h, (0xB0, 0x22, 0x1C)))
    f["map/node_green"] = (24, 24, lambda c, w, h: map_node(c, w, h, (0x3A, 0x8A, 0x3A)))
    for i in range(1, 5):
        f[f"map/scroll{i}"] = (270, 30, lambda c, w, h, i=i: map_scroll(c, w, h, i - 1))
    f["buffs/mudshield"] = (16, 16, buff_mudshield)
    f["buffs/focus"] = (16, 16, buff_focus)
    f["spells/mudshield"] = (66, 96, spell_mudshield)
    for i in range(1, 4):
        f[f"spells/cracks/cracks{i:02d}"] = (90, 30, lambda c, w, h, i=i: cracks(c, w, h, i))
    return f
