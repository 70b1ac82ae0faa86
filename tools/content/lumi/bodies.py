"""Body-part painters shared by the skeletons: limbs, torsos, heads, weapons and trappings.

Each painter draws into a part's own box (points, y down) in the one outline weight, lit from the
upper left. `f` is the facing: -1 for a figure looking left (the monsters), +1 for looking right.
"""
import math

import cairo

from .canvas import polygon, rounded_rect, ellipse, fill_stroke, lit, glow, vgrad, hgrad, grain, OUTLINE
from .palette import rgb, lighten, darken, mix, INK, GOLD, GOLD_DARK, WOOD, WOOD_DARK, STONE, PARCHMENT


def shade(ctx, w, h, colour, hi=0.3, lo=0.5):
    return lit(ctx, 0, 0, w, h, colour, hi, lo)


def taper(ctx, x, y0, y1, r0, r1):
    """A tapered capsule from (x, y0) of radius r0 down to (x, y1) of radius r1."""
    ctx.new_sub_path()
    ctx.arc(x, y0, r0, math.pi, 0)
    ctx.line_to(x + r1, y1)
    ctx.arc(x, y1, r1, 0, math.pi)
    ctx.close_path()


def limb(colour, r0, r1, foot=None, hand=None, cuff=None, claws=0):
    """An arm or a leg hanging from its joint at the top of the box; optional foot or hand colour."""
    def draw(ctx, w, h, f):
        x = w / 2
        taper(ctx, x, r0 + 0.8, h - r1 - 1.5, r0, r1)
        fill_stroke(ctx, shade(ctx, w, h, colour))
        if cuff:
            yc = h - r1 * 2.6 - 1.5
            rounded_rect(ctx, x - r1 - 0.9, yc - 1.3, 2 * r1 + 1.8, 2.6, 1.2)
            fill_stroke(ctx, shade(ctx, w, h, cuff), 0.8)
        if foot:
            ellipse(ctx, x + f * r1 * 0.7, h - r1 - 0.5, r1 * 1.7, r1 * 0.95)
            fill_stroke(ctx, shade(ctx, w, h, foot))
        if hand:
            ctx.arc(x, h - r1 - 1.5, r1 * 1.25, 0, 2 * math.pi)
            fill_stroke(ctx, shade(ctx, w, h, hand))
        for k in range(claws):
            cx = x + f * r1 * 0.6 + (k - 1) * r1 * 0.6
            polygon(ctx, [(cx - 0.8, h - 2), (cx + 0.8, h - 2), (cx + f * 1.2, h)])
            fill_stroke(ctx, (0xE8, 0xE0, 0xC8), 0.5)
    return draw


def torso(colour, belt=None, trim=None, width_top=1.0, width_bottom=1.0, robe=False, plates=None, belly=None):
    def draw(ctx, w, h, f):
        m = max(width_top, width_bottom, 1.0)
        t, b = (w * 0.5 - 2) * width_top / m, (w * 0.5 - 2) * width_bottom / m
        mid = (w * 0.5 - 1.2)
        cx = w / 2
        ctx.move_to(cx - t, 4)
        ctx.curve_to(cx - mid, h * 0.3, cx - mid, h * 0.65, cx - b, h - 1.2)
        ctx.curve_to(cx - b * 0.3, h - 0.4, cx + b * 0.3, h - 0.4, cx + b, h - 1.2)
        ctx.curve_to(cx + mid, h * 0.65, cx + mid, h * 0.3, cx + t, 4)
        ctx.curve_to(cx + t * 0.5, 1.0, cx - t * 0.5, 1.0, cx - t, 4)
        ctx.close_path()
        fill_stroke(ctx, shade(ctx, w, h, colour))
        if belly:
            ellipse(ctx, cx + f * w * 0.08, h * 0.58, w * 0.3, h * 0.28)
            ctx.set_source_rgba(*rgb(belly, 0.9))
            ctx.fill()
        if robe:
            ctx.move_to(cx, 4)
            ctx.line_to(cx, h - 2)
            ctx.set_source_rgba(*rgb(trim or darken(colour, 0.5)))
            ctx.set_line_width(2.2)
            ctx.stroke()
            for k in range(3):
                x = cx + (k - 1) * w * 0.22
                ctx.move_to(x, h * 0.55)
                ctx.line_to(x + (k - 1) * 2, h - 2)
                ctx.set_source_rgba(*rgb(darken(colour, 0.4), 0.6))
                ctx.set_line_width(0.8)
                ctx.stroke()
        if plates:
            for k in range(3):
                rounded_rect(ctx, cx - w * 0.3, 4 + k * h * 0.22, w * 0.6, h * 0.18, 2)
                fill_stroke(ctx, shade(ctx, w, h, plates), 0.8)
        if belt:
            ctx.rectangle(cx - b + 0.5, h * 0.72, 2 * b - 1, h * 0.1)
            fill_stroke(ctx, belt, 0.8)
            rounded_rect(ctx, cx - 2.2, h * 0.71, 4.4, h * 0.12, 1)
            fill_stroke(ctx, GOLD, 0.6)
        if trim and not robe:
            ctx.move_to(cx - t + 2, 4)
            ctx.curve_to(cx - t * 0.3, h * 0.2, cx + t * 0.3, h * 0.2, cx + t - 2, 4)
            ctx.set_source_rgba(*rgb(trim))
            ctx.set_line_width(1.5)
            ctx.stroke()
    return draw


def eye(ctx, x, y, r, colour=(0xFF, 0xE0, 0x60), pupil=True):
    ellipse(ctx, x, y, r, r * 0.8)
    fill_stroke(ctx, colour, 0.6)
    if pupil:
        ctx.arc(x, y, r * 0.45, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(INK))
        ctx.fill()


def goblin_head(skin, eye_colour=(0xFF, 0xD0, 0x40)):
    def draw(ctx, w, h, f):
        cx, cy = w / 2, h * 0.55
        # long ears swept back
        ex = cx - f * w * 0.2
        ctx.move_to(ex, cy - h * 0.16)
        ctx.curve_to(cx - f * w * 0.35, cy - h * 0.3, cx - f * w * 0.45, cy - h * 0.35, cx - f * w * 0.5, cy - h * 0.42)
        ctx.curve_to(cx - f * w * 0.42, cy - h * 0.1, cx - f * w * 0.32, cy + h * 0.05, ex, cy + h * 0.08)
        ctx.close_path()
        fill_stroke(ctx, shade(ctx, w, h, skin))
        ctx.move_to(ex - f * 1.5, cy - h * 0.08)
        ctx.curve_to(cx - f * w * 0.32, cy - h * 0.18, cx - f * w * 0.4, cy - h * 0.26, cx - f * w * 0.45, cy - h * 0.32)
        ctx.set_source_rgba(*rgb(darken(skin, 0.35)))
        ctx.set_line_width(1.0)
        ctx.stroke()
        ellipse(ctx, cx, cy, w * 0.3, h * 0.33)
        fill_stroke(ctx, shade(ctx, w, h, skin))
        # big hooked nose toward the front
        polygon(ctx, [(cx + f * w * 0.2, cy - h * 0.05), (cx + f * w * 0.42, cy + h * 0.1), (cx + f * w * 0.2, cy + h * 0.14)])
        fill_stroke(ctx, shade(ctx, w, h, lighten(skin, 0.05)), 1.0)
        eye(ctx, cx + f * w * 0.12, cy - h * 0.07, w * 0.07, eye_colour)
        eye(ctx, cx - f * w * 0.02, cy - h * 0.08, w * 0.06, eye_colour)
        ctx.move_to(cx + f * w * 0.02, cy - h * 0.17)
        ctx.line_to(cx + f * w * 0.2, cy - h * 0.12)
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(1.0)
        ctx.stroke()
        # a toothy grin
        ctx.move_to(cx + f * w * 0.22, cy + h * 0.18)
        ctx.curve_to(cx + f * w * 0.1, cy + h * 0.26, cx - f * w * 0.04, cy + h * 0.24, cx - f * w * 0.08, cy + h * 0.18)
        ctx.set_line_width(0.9)
        ctx.stroke()
        for k in range(2):
            x = cx + f * (w * 0.14 - k * w * 0.1)
            polygon(ctx, [(x - 1, cy + h * 0.21), (x + 1, cy + h * 0.21), (x, cy + h * 0.28)])
            fill_stroke(ctx, (0xF0, 0xE8, 0xD0), 0.5)
    return draw


def crown(ctx, w, h, f):
    polygon(ctx, [(1, h - 1), (1, h * 0.35), (w * 0.25, h * 0.6), (w * 0.5, 1), (w * 0.75, h * 0.6), (w - 1, h * 0.35),
                  (w - 1, h - 1)])
    fill_stroke(ctx, shade(ctx, w, h, GOLD, 0.5, 0.45))
    for x, c in ((w * 0.3, (0xC0, 0x20, 0x30)), (w * 0.5, (0x30, 0x60, 0xD0)), (w * 0.7, (0xC0, 0x20, 0x30))):
        ctx.arc(x, h * 0.78, min(w, h) * 0.08, 0, 2 * math.pi)
        fill_stroke(ctx, c, 0.5)


def sword(ctx, w, h, f):
    """Held at the top of the box, the blade running down and forward."""
    ctx.save()
    ctx.translate(w / 2, 3)
    ctx.rotate(math.radians(-f * 30))
    L = h - 6
    polygon(ctx, [(-1.6, 4), (1.6, 4), (1.4, L - 3), (0, L), (-1.4, L - 3)])
    fill_stroke(ctx, hgrad(-1.6, 1.6, [(0, (0xF4, 0xF4, 0xF8)), (1, (0x80, 0x86, 0x92))]), 0.9)
    rounded_rect(ctx, -4.5, 3, 9, 2.2, 1)
    fill_stroke(ctx, GOLD_DARK, 0.7)
    rounded_rect(ctx, -1.3, -2.5, 2.6, 6, 1)
    fill_stroke(ctx, WOOD, 0.7)
    ctx.restore()


def axe(ctx, w, h, f):
    ctx.save()
    ctx.translate(w / 2, 3)
    ctx.rotate(math.radians(-f * 30))
    L = h - 5
    rounded_rect(ctx, -1.3, -2, 2.6, L, 1)
    fill_stroke(ctx, vgrad(0, L, [(0, lighten(WOOD, 0.2)), (1, WOOD_DARK)]), 0.8)
    ctx.move_to(0, L - 12)
    ctx.curve_to(f * 9, L - 14, f * 10, L - 4, f * 9, L)
    ctx.curve_to(f * 5, L - 2, f * 2, L - 3, 0, L - 4)
    ctx.close_path()
    fill_stroke(ctx, lit(ctx, -10, L - 14, 10, L, (0xB8, 0xBC, 0xC4), 0.4, 0.4), 0.9)
    ctx.restore()


def halberd(ctx, w, h, f):
    """A pole held upright and leaning forward; the hand grips it a third of the way up."""
    cx = w / 2
    ctx.save()
    ctx.translate(cx, h * 0.66)
    ctx.rotate(math.radians(f * 20))
    top, bottom = -h * 0.62, h * 0.3
    rounded_rect(ctx, -1.2, top + 6, 2.4, bottom - top - 6, 1)
    fill_stroke(ctx, hgrad(-1.2, 1.2, [(0, lighten(WOOD, 0.25)), (1, WOOD_DARK)]), 0.8)
    polygon(ctx, [(0, top - 6), (1.6, top + 4), (-1.6, top + 4)])
    fill_stroke(ctx, (0xC8, 0xCC, 0xD4), 0.7)
    ctx.move_to(0, top + 4)
    ctx.curve_to(f * 10, top + 2, f * 11, top + 12, f * 9, top + 16)
    ctx.line_to(0, top + 13)
    ctx.close_path()
    fill_stroke(ctx, lit(ctx, -11, top, 11, top + 16, (0xB8, 0xBC, 0xC4), 0.4, 0.4), 0.8)
    polygon(ctx, [(0, top + 6), (-f * 5, top + 8), (0, top + 10)])
    fill_stroke(ctx, (0x9A, 0x9E, 0xA8), 0.6)
    ctx.restore()


def bomb(ctx, w, h, f):
    cx, cy = w / 2, h * 0.55
    ctx.arc(cx, cy, w * 0.36, 0, 2 * math.pi)
    fill_stroke(ctx, lit(ctx, cx - w * 0.36, cy - w * 0.36, cx + w * 0.36, cy + w * 0.36, (0x3A, 0x36, 0x3A), 0.4, 0.4))
    rounded_rect(ctx, cx - 2, cy - w * 0.46, 4, 3, 1)
    fill_stroke(ctx, (0x6A, 0x66, 0x6A), 0.6)
    ctx.move_to(cx, cy - w * 0.46)
    ctx.curve_to(cx + 2, cy - w * 0.6, cx - 1, cy - w * 0.7, cx + 2, h * 0.06 + 2)
    ctx.set_source_rgba(*rgb((0xC8, 0xB0, 0x80)))
    ctx.set_line_width(0.9)
    ctx.stroke()
    glow(ctx, cx + 2, h * 0.06 + 2, 3, (0xFF, 0xC0, 0x40), 1.0)


def scepter(ctx, w, h, f):
    cx = w / 2
    rounded_rect(ctx, cx - 1.2, 8, 2.4, h - 10, 1)
    fill_stroke(ctx, hgrad(cx - 1.2, cx + 1.2, [(0, lighten(GOLD, 0.3)), (1, GOLD_DARK)]), 0.7)
    ctx.arc(cx, 5, 4, 0, 2 * math.pi)
    fill_stroke(ctx, lit(ctx, cx - 4, 1, cx + 4, 9, (0xC0, 0x20, 0x30), 0.5, 0.4), 0.8)


def staff(kind):
    """A tall staff held upright; the hand grips it near the middle. The head names the school."""
    def draw(ctx, w, h, f):
        cx = w / 2
        wood = {"staff_bone": (0xD8, 0xCC, 0xB0), "staff_fire": (0x6A, 0x22, 0x18),
                "staff_water": (0x3A, 0x4A, 0x6A), "staff_wizard": WOOD, "staff_feather": WOOD}[kind]
        ctx.move_to(cx, 12)
        ctx.curve_to(cx + 1.5, h * 0.4, cx - 1.5, h * 0.7, cx, h - 1.5)
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(3.4)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*rgb(wood))
        ctx.set_line_width(2.0)
        ctx.stroke()
        if kind == "staff_bone":
            ctx.arc(cx, 7.5, 5.5, math.pi * 0.85, math.pi * 2.15)
            ctx.line_to(cx + 3.5, 14)
            ctx.line_to(cx - 3.5, 14)
            ctx.close_path()
            fill_stroke(ctx, shade(ctx, w, 14, (0xE8, 0xDE, 0xC8)), 0.8)
            for dx in (-2.1, 2.1):
                ellipse(ctx, cx + dx, 8.5, 1.5, 1.7)
                ctx.set_source_rgba(*rgb((0x6A, 0xFF, 0x90)))
                ctx.fill()
        elif kind == "staff_fire":
            glow(ctx, cx, 7, 8, (0xFF, 0x70, 0x20), 0.7)
            polygon(ctx, [(cx, 1), (cx + 4, 7), (cx, 13), (cx - 4, 7)])
            fill_stroke(ctx, lit(ctx, cx - 4, 1, cx + 4, 13, (0xF0, 0x40, 0x18), 0.6, 0.3), 0.8)
        elif kind == "staff_water":
            glow(ctx, cx, 7, 8, (0x60, 0xB0, 0xFF), 0.7)
            polygon(ctx, [(cx, 0.8), (cx + 3.5, 5), (cx + 2.5, 12), (cx - 2.5, 12), (cx - 3.5, 5)])
            fill_stroke(ctx, lit(ctx, cx - 4, 1, cx + 4, 13, (0x6A, 0xC8, 0xFF), 0.6, 0.3), 0.8)
        elif kind == "staff_wizard":
            ctx.move_to(cx, 13)
            ctx.curve_to(cx - f * 7, 10, cx - f * 7, 1.5, cx, 1.5)
            ctx.curve_to(cx + f * 5, 1.5, cx + f * 5, 7, cx + f * 1, 7)
            ctx.set_source_rgba(*rgb(INK))
            ctx.set_line_width(3.4)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgb(wood))
            ctx.set_line_width(2.0)
            ctx.stroke()
            glow(ctx, cx + f * 1, 7, 6, (0x9A, 0xD0, 0xFF), 0.9)
            ctx.arc(cx + f * 1, 7, 2.2, 0, 2 * math.pi)
            fill_stroke(ctx, (0xD8, 0xF0, 0xFF), 0.6)
        else:
            for k, col in enumerate(((0xC0, 0x30, 0x20), (0x30, 0x80, 0x60), (0xE0, 0xB0, 0x40))):
                ctx.save()
                ctx.translate(cx, 12 + k * 2)
                ctx.rotate(math.radians(-f * (25 + k * 25)))
                ellipse(ctx, 0, 6, 1.8, 6)
                fill_stroke(ctx, col, 0.6)
                ctx.restore()
            ctx.arc(cx, 10, 3, 0, 2 * math.pi)
            fill_stroke(ctx, (0xE8, 0xDE, 0xC8), 0.7)
    return draw


def spear(ctx, w, h, f):
    cx = w / 2
    ctx.save()
    ctx.translate(cx, h * 0.6)
    ctx.rotate(math.radians(f * 25))
    top, bottom = -h * 0.56, h * 0.36
    rounded_rect(ctx, -1, top + 8, 2, bottom - top - 8, 1)
    fill_stroke(ctx, hgrad(-1, 1, [(0, (0x8A, 0x9A, 0x5A)), (1, (0x3A, 0x4A, 0x2A))]), 0.7)
    for dx in (-3.5, 0, 3.5):
        polygon(ctx, [(dx, top - (4 if dx == 0 else 0)), (dx + 1.2, top + 8), (dx - 1.2, top + 8)])
        fill_stroke(ctx, (0xC8, 0xCC, 0xD4), 0.6)
    ctx.rectangle(-4.8, top + 7, 9.6, 2)
    fill_stroke(ctx, (0x9A, 0x9E, 0xA8), 0.6)
    ctx.restore()


def club(ctx, w, h, f):
    ctx.save()
    ctx.translate(w / 2, 3)
    ctx.rotate(math.radians(-f * 25))
    L = h - 5
    ctx.move_to(-2, 0)
    ctx.line_to(2, 0)
    ctx.curve_to(4, L * 0.5, 7, L * 0.8, 6, L)
    ctx.curve_to(3, L + 3, -3, L + 3, -6, L)
    ctx.curve_to(-7, L * 0.8, -4, L * 0.5, -2, 0)
    ctx.close_path()
    fill_stroke(ctx, lit(ctx, -7, 0, 7, L, (0x7A, 0x50, 0x30), 0.3, 0.5))
    for k in range(3):
        ctx.arc(-3 + k * 3, L * (0.6 + k * 0.12), 1, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(WOOD_DARK))
        ctx.fill()
    ctx.restore()


def cape(colour, lining):
    def draw(ctx, w, h, f):
        ctx.move_to(w * 0.36, 2)
        ctx.curve_to(w * 0.2, h * 0.35, w * 0.04, h * 0.7, w * 0.03 - f * 2, h - 1.5)
        ctx.curve_to(w * 0.35, h - 4, w * 0.65, h + 0.5, w * 0.97 - f * 2, h - 1.5)
        ctx.curve_to(w * 0.96, h * 0.7, w * 0.8, h * 0.35, w * 0.64, 2)
        ctx.close_path()
        fill_stroke(ctx, hgrad(0, w, [(0, darken(colour, 0.3)), (0.35, lighten(colour, 0.15)), (1, darken(colour, 0.45))]))
        for x0, x1 in ((0.42, 0.25), (0.5, 0.52), (0.58, 0.78)):
            ctx.move_to(w * x0, 6)
            ctx.curve_to(w * x0, h * 0.4, w * x1, h * 0.6, w * x1, h - 4)
            ctx.set_source_rgba(*rgb(darken(colour, 0.5), 0.7))
            ctx.set_line_width(0.9)
            ctx.stroke()
        ctx.move_to(w * 0.04 - f * 2, h - 3)
        ctx.curve_to(w * 0.35, h - 5.5, w * 0.65, h - 1, w * 0.96 - f * 2, h - 3)
        ctx.set_source_rgba(*rgb(lining))
        ctx.set_line_width(2.0)
        ctx.stroke()
        # ermine collar
        ellipse(ctx, w / 2, 4, w * 0.2, 3.5)
        fill_stroke(ctx, (0xF0, 0xEC, 0xE4), 0.8)
        for k in range(3):
            ctx.arc(w * (0.4 + k * 0.1), 4, 0.8, 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(INK))
            ctx.fill()
    return draw


def club_up(ctx, w, h, f):
    """The club held up from the fist at the bottom of the box, its knotted head high and forward."""
    ctx.save()
    ctx.translate(w, h)
    ctx.rotate(math.pi)
    club(ctx, w, h, -f)
    ctx.restore()
