"""Frame animations and projectiles, drawn from particles, glows and flames.

Every sequence is a function of its progress t (0 at the first frame, 1 at the last), seeded so the
same frame always gets the same sparks. Projectiles are drawn flying rightward; the game mirrors them.
"""
import math
import random
import sys
import os

import cairo

from .canvas import polygon, ellipse, glow, OUTLINE, fill_stroke, lit
from .palette import rgb, lighten, darken, mix, INK, POISON, DRAIN, HEAL, CANDLE, STONE, STONE_DARK

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def _names():
    """Frame counts come from the game's own list, Classes/shell/FrameNames.h, so the two never disagree."""
    import re
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    src = open(os.path.join(root, "Classes", "shell", "FrameNames.h")).read()
    anims = {m[0]: (m[1], int(m[2])) for m in re.findall(r'kAnimFrames_\w+ = \{"([^"]+)", "([^"]+)", (\d+)\}', src)}
    body = src[src.index("kProjectileFrames[] = {"):]
    body = body[:body.index("};")]
    projectiles = {m[0]: (int(m[1]), int(m[2]), int(m[3]))
                   for m in re.findall(r'\{"(\w+)", (\d+), (\d+), (\d+)\}', body)}
    return anims, projectiles


def spark(ctx, x, y, r, colour, a=1.0):
    glow(ctx, x, y, r * 2.2, colour, a * 0.6)
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.25
        ang = math.radians(45 * i)
        pts.append((x + rr * math.cos(ang), y + rr * math.sin(ang)))
    polygon(ctx, pts)
    ctx.set_source_rgba(*rgb(lighten(colour, 0.7), a))
    ctx.fill()


def flame(ctx, x, y, w, h, colour, a=1.0, lean=0.0):
    """A flame tongue with its base at (x, y) rising h."""
    ctx.move_to(x - w / 2, y)
    ctx.curve_to(x - w / 2, y - h * 0.5, x + lean - w * 0.1, y - h * 0.7, x + lean, y - h)
    ctx.curve_to(x + lean + w * 0.1, y - h * 0.7, x + w / 2, y - h * 0.5, x + w / 2, y)
    ctx.arc(x, y, w / 2, 0, math.pi)
    ctx.close_path()
    g = cairo.LinearGradient(0, y + w / 2, 0, y - h)
    g.add_color_stop_rgba(0, *rgb(lighten(colour, 0.8), a))
    g.add_color_stop_rgba(0.4, *rgb(colour, a))
    g.add_color_stop_rgba(1, *rgb(darken(colour, 0.3), 0))
    ctx.set_source(g)
    ctx.fill()


def ring(ctx, x, y, r, colour, a, width):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(colour, a))
    ctx.set_line_width(width)
    ctx.stroke()


def burst(ctx, cx, cy, t, colour, seed, radius, count=14, sparks=True):
    """An impact: a flash that fades, a ring that widens and particles thrown outward."""
    rnd = random.Random(seed)
    fade = (1 - t) ** 1.3
    glow(ctx, cx, cy, radius * (0.35 + 0.5 * t), colour, fade)
    ring(ctx, cx, cy, radius * (0.2 + 0.75 * t), lighten(colour, 0.4), fade * 0.8, 1.0 + 2.5 * (1 - t))
    for k in range(count):
        ang = rnd.uniform(0, 2 * math.pi)
        speed = rnd.uniform(0.4, 1.0)
        d = radius * speed * (0.15 + 0.85 * math.sqrt(t))
        x, y = cx + d * math.cos(ang), cy + d * math.sin(ang) + 6 * t * t
        if sparks:
            spark(ctx, x, y, 1.6 + 1.6 * rnd.random() * (1 - t), colour, fade)
        else:
            ctx.arc(x, y, 1.5 + 2.5 * rnd.random() * (1 - 0.5 * t), 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(colour, fade))
            ctx.fill()


# ---- projectile styles ----------------------------------------------------------------------------

def orb(ctx, cx, cy, r, colour, k, wobble=0.08):
    glow(ctx, cx, cy, r * 2.4, colour, 0.7)
    rr = r * (1 + wobble * math.sin(k * 2.1))
    ctx.arc(cx, cy, rr, 0, 2 * math.pi)
    g = cairo.RadialGradient(cx - rr * 0.3, cy - rr * 0.35, 0, cx, cy, rr)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.4, *rgb(lighten(colour, 0.4)))
    g.add_color_stop_rgba(1, *rgb(darken(colour, 0.2), 0.9))
    ctx.set_source(g)
    ctx.fill()


def trail(ctx, cx, cy, r, length, colour, k, seed):
    rnd = random.Random(seed * 31 + k)
    for i in range(7):
        f = i / 7.0
        x = cx - length * f - rnd.uniform(0, 3)
        y = cy + rnd.uniform(-r, r) * 0.5 * f
        glow(ctx, x, y, r * (1.3 - f), colour, 0.7 * (1 - f))


def rock(ctx, cx, cy, r, k, hot=False, bright=False):
    rnd = random.Random(77 + (1 if hot else 0))
    pts = []
    for i in range(9):
        ang = math.radians(i * 40 + k * 25)
        rr = r * rnd.uniform(0.78, 1.05)
        pts.append((cx + rr * math.cos(ang), cy + rr * math.sin(ang)))
    polygon(ctx, pts)
    base = (0x8A, 0x4A, 0x2A) if hot else (0xB0, 0x86, 0x50) if bright else (0x8A, 0x6E, 0x50)
    fill_stroke(ctx, lit(ctx, cx - r, cy - r, cx + r, cy + r, base, 0.45 if bright else 0.35, 0.5), OUTLINE * 0.8)
    if bright:
        # green veins of the earth gem's colour, so the stone reads as a spell and not a pebble
        for i in range(3):
            ang = math.radians(i * 120 + 40 + k * 25)
            ctx.move_to(cx + r * 0.15 * math.cos(ang), cy + r * 0.15 * math.sin(ang))
            ctx.line_to(cx + r * 0.75 * math.cos(ang + 0.3), cy + r * 0.75 * math.sin(ang + 0.3))
        ctx.set_source_rgba(*rgb((0xB8, 0xF0, 0x60)))
        ctx.set_line_width(1.3)
        ctx.stroke()
    if hot:
        for i in range(3):
            ang = math.radians(i * 120 + k * 25)
            ctx.move_to(cx, cy)
            ctx.line_to(cx + r * 0.7 * math.cos(ang), cy + r * 0.7 * math.sin(ang))
        ctx.set_source_rgba(*rgb((0xFF, 0xA0, 0x30)))
        ctx.set_line_width(1.2)
        ctx.stroke()


def swirl_ball(ctx, cx, cy, r, colour, k):
    glow(ctx, cx, cy, r * 2, colour, 0.5)
    for j in range(3):
        ctx.new_path()
        for i in range(40):
            f = i / 39.0
            ang = f * 3.5 + j * 2.09 + k * 0.9
            rr = r * (0.2 + 0.9 * f)
            ctx.line_to(cx + rr * math.cos(ang), cy + rr * math.sin(ang) * 0.8)
        ctx.set_source_rgba(*rgb(lighten(colour, 0.5), 0.9))
        ctx.set_line_width(1.6)
        ctx.stroke()


def shard(ctx, cx, cy, r, colour, k):
    glow(ctx, cx, cy, r * 2, colour, 0.5)
    polygon(ctx, [(cx + r * 1.6, cy), (cx + r * 0.2, cy - r * 0.6), (cx - r * 1.2, cy - r * 0.2),
                  (cx - r * 1.2, cy + r * 0.2), (cx + r * 0.2, cy + r * 0.6)])
    g = cairo.LinearGradient(cx - r, cy - r, cx + r, cy + r)
    g.add_color_stop_rgba(0, *rgb(lighten(colour, 0.8)))
    g.add_color_stop_rgba(1, *rgb(darken(colour, 0.2)))
    fill_stroke(ctx, g, 0.8, darken(colour, 0.6))
    ctx.move_to(cx + r * 1.5, cy)
    ctx.line_to(cx - r * 1.1, cy)
    ctx.set_source_rgba(1, 1, 1, 0.6 + 0.3 * math.sin(k * 2))
    ctx.set_line_width(0.6)
    ctx.stroke()


def dart(ctx, cx, cy, r, colour, k):
    ctx.move_to(cx - r * 2, cy)
    ctx.line_to(cx + r * 0.8, cy)
    ctx.set_source_rgba(*rgb((0x5A, 0x3A, 0x22)))
    ctx.set_line_width(1.3)
    ctx.stroke()
    polygon(ctx, [(cx + r * 1.8, cy), (cx + r * 0.6, cy - r * 0.45), (cx + r * 0.6, cy + r * 0.45)])
    fill_stroke(ctx, (0xC8, 0xCC, 0xD4), 0.6)
    for s in (-1, 1):
        polygon(ctx, [(cx - r * 2, cy), (cx - r * 1.4, cy), (cx - r * 2.2, cy + s * r * 0.6)])
        fill_stroke(ctx, colour, 0.5)
    glow(ctx, cx + r * 1.4, cy, r * 0.9, colour, 0.6 + 0.2 * math.sin(k * 2))


def anvil(ctx, cx, cy, r, k):
    iron = (0x5A, 0x5E, 0x66)
    polygon(ctx, [(cx - r * 1.5, cy - r * 0.7), (cx + r * 1.1, cy - r * 0.7), (cx + r * 1.6, cy - r * 0.45),
                  (cx + r * 0.5, cy - r * 0.25), (cx + r * 0.4, cy + r * 0.25), (cx + r * 0.9, cy + r * 0.7),
                  (cx - r * 0.9, cy + r * 0.7), (cx - r * 0.4, cy + r * 0.25), (cx - r * 0.5, cy - r * 0.25),
                  (cx - r * 1.5, cy - r * 0.45)])
    fill_stroke(ctx, lit(ctx, cx - r * 1.5, cy - r, cx + r * 1.5, cy + r, iron, 0.45, 0.5), OUTLINE * 0.8)
    # speed lines above it as it falls
    for i in range(3):
        x = cx - r + i * r
        ctx.move_to(x, cy - r * 1.0)
        ctx.line_to(x, cy - r * (1.6 + 0.3 * ((k + i) % 2)))
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.set_line_width(0.8)
    ctx.stroke()


# (style, colour, travel radius)
# Radii in points: a missile reads at phone size when it is about a gem's third across.
PROJECTILES = {
    "fireball": ("fire", (0xF0, 0x6A, 0x1E), 9),
    "windball": ("swirl", (0xB8, 0xEE, 0xF0), 10),
    "earthball": ("rock", (0xE0, 0xA8, 0x50), 10),
    "waterball": ("orb", (0x3A, 0x8A, 0xE8), 9),
    "meteor": ("meteor", (0xF0, 0x6A, 0x1E), 12),
    "drainlife": ("orb", DRAIN, 8),
    "dart": ("dart", POISON, 5),
    "anvil": ("anvil", (0xC8, 0xC8, 0xD0), 11),
    "icebolt": ("shard", (0x9A, 0xDA, 0xF0), 8),
}


def draw_body(ctx, style, colour, cx, cy, r, k, seed):
    if style == "fire":
        trail(ctx, cx, cy, r, r * 3, colour, k, seed)
        for i in range(3):
            flame(ctx, cx - r * 0.3, cy, r * 1.6, r * (2.6 + 0.4 * ((k + i) % 3)), colour, 0.8, 0)
        orb(ctx, cx, cy, r * 0.8, (0xFF, 0xB0, 0x40), k)
    elif style == "meteor":
        trail(ctx, cx, cy, r * 1.2, r * 3.2, colour, k, seed)
        rock(ctx, cx, cy, r, k, hot=True)
    elif style == "orb":
        trail(ctx, cx, cy, r, r * 2.5, colour, k, seed)
        orb(ctx, cx, cy, r, colour, k)
    elif style == "swirl":
        swirl_ball(ctx, cx, cy, r, colour, k)
    elif style == "rock":
        # a boulder charged with earth magic: an amber glow and a trail of grit behind it
        trail(ctx, cx, cy, r * 0.9, r * 2.6, colour, k, seed)
        glow(ctx, cx, cy, r * 1.9, colour, 0.75)
        rock(ctx, cx, cy, r, k, bright=True)
    elif style == "shard":
        trail(ctx, cx, cy, r * 0.8, r * 2.5, colour, k, seed)
        shard(ctx, cx, cy, r, colour, k)
    elif style == "dart":
        dart(ctx, cx, cy, r, colour, k)
    elif style == "anvil":
        anvil(ctx, cx, cy, r, k)


def projectile_frames(folder, counts):
    style, colour, r = PROJECTILES[folder]
    shoot, travel, hit = counts
    seed = sum(map(ord, folder))
    out = {}
    tw = int(r * 6.5)
    th = int(r * 3.6)

    def travel_fn(k):
        def draw(ctx, w, h):
            draw_body(ctx, style, colour, w - r * 1.9, h / 2, r, k, seed)
        return draw

    def shoot_fn(t):
        def draw(ctx, w, h):
            cx, cy = w / 2, h / 2
            rnd = random.Random(seed + 1)
            for i in range(10):
                ang = rnd.uniform(0, 2 * math.pi)
                d = r * 2.2 * (1 - t) + r * 0.4
                spark(ctx, cx + d * math.cos(ang), cy + d * math.sin(ang), 1.5, colour, 0.4 + 0.6 * t)
            if style in ("rock",):
                ctx.save()
                ctx.translate(cx, cy)
                ctx.scale(0.3 + 0.7 * t, 0.3 + 0.7 * t)
                rock(ctx, 0, 0, r, int(t * 5))
                ctx.restore()
                glow(ctx, cx, cy + r, r * 2, (0xA8, 0x86, 0x5A), 0.5 * (1 - t))
            else:
                glow(ctx, cx, cy, r * (0.6 + 1.6 * t), colour, 0.5 + 0.5 * t)
                orb(ctx, cx, cy, r * (0.25 + 0.55 * t), colour, int(t * 10))
        return draw

    def hit_fn(t):
        def draw(ctx, w, h):
            cx, cy = w / 2, h / 2
            if style in ("rock", "anvil", "meteor"):
                glow(ctx, cx, cy, r * 3.0 * (0.5 + 0.5 * t), colour, 0.7 * (1 - t))
                burst(ctx, cx, cy, t, (0xE0, 0xC4, 0x90), seed + 2, r * 3.2, 12, sparks=style == "rock")
                if style != "rock":
                    burst(ctx, cx, cy, t, (0xFF, 0x9A, 0x30), seed + 3, r * 2.6, 10)
                else:
                    rnd = random.Random(seed + 4)
                    for i in range(6):
                        ang = rnd.uniform(math.pi, 2 * math.pi)
                        d = r * 2.5 * t
                        ctx.save()
                        ctx.translate(cx + d * math.cos(ang), cy + d * math.sin(ang) + 10 * t * t)
                        ctx.scale(0.35, 0.35)
                        rock(ctx, 0, 0, r, i)
                        ctx.restore()
            else:
                burst(ctx, cx, cy, t, colour, seed + 2, r * 3.4, 14, sparks=style != "orb")
                if style == "orb":
                    burst(ctx, cx, cy, min(1, t * 1.3), lighten(colour, 0.4), seed + 5, r * 2.4, 8, True)
        return draw

    for i in range(1, shoot + 1):
        t = (i - 1) / max(1, shoot - 1)
        out[f"spells/{folder}/shoot/shoot{i:02d}"] = (int(r * 5.5), int(r * 5.5), shoot_fn(t))
    for i in range(1, travel + 1):
        out[f"spells/{folder}/travel/travel{i:02d}"] = (tw, th, travel_fn(i))
    for i in range(1, hit + 1):
        t = (i - 1) / max(1, hit - 1)
        out[f"spells/{folder}/hit/hit{i:02d}"] = (int(r * 7.5), int(r * 7.5), hit_fn(t))
    return out


# ---- frame animations -----------------------------------------------------------------------------

ICE = (0x9A, 0xDA, 0xF0)


def ice_cluster(ctx, cx, base, grow, alpha=1.0, spread=0.0, seed=5):
    rnd = random.Random(seed)
    crystals = [(-14, 34, -14), (-5, 50, -4), (6, 44, 8), (15, 30, 18), (0, 28, 0), (-20, 22, -28), (20, 20, 30)]
    for i, (dx, h, ang) in enumerate(crystals):
        hh = h * grow
        if hh < 1:
            continue
        ctx.save()
        off = spread * (1 + i * 0.3)
        ctx.translate(cx + dx + math.copysign(off * 18, dx if dx else (1 if i % 2 else -1)),
                      base - off * (10 + rnd.uniform(0, 20)) + off * off * 30)
        ctx.rotate(math.radians(ang + spread * rnd.uniform(-90, 90)))
        w = 5 + h * 0.12
        polygon(ctx, [(-w, 0), (-w, -hh * 0.8), (0, -hh), (w, -hh * 0.8), (w, 0)])
        g = cairo.LinearGradient(-w, 0, w, 0)
        g.add_color_stop_rgba(0, *rgb(lighten(ICE, 0.7), 0.85 * alpha))
        g.add_color_stop_rgba(0.5, *rgb(ICE, 0.7 * alpha))
        g.add_color_stop_rgba(1, *rgb(darken(ICE, 0.35), 0.8 * alpha))
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(darken(ICE, 0.6), alpha))
        ctx.set_line_width(0.8)
        ctx.stroke()
        ctx.move_to(0, -hh)
        ctx.line_to(0, 0)
        ctx.set_source_rgba(1, 1, 1, 0.5 * alpha)
        ctx.stroke()
        ctx.restore()


def ice_grow(t):
    def draw(ctx, w, h):
        glow(ctx, w / 2, h - 12, 30, ICE, 0.4 * t)
        ice_cluster(ctx, w / 2, h - 4, 0.2 + 0.8 * t)
    return draw


def ice_shatter(t):
    def draw(ctx, w, h):
        ice_cluster(ctx, w / 2, h - 4 - 0, 1.0, 1 - t * 0.9, t)
        burst(ctx, w / 2, h * 0.55, t, ICE, 9, 30, 10)
    return draw


def stars(t, front):
    def draw(ctx, w, h):
        for i in range(3):
            ang = 2 * math.pi * (i / 3.0 + t / 4.0 * 3.0 / 3.0)
            x = w / 2 + (w / 2 - 6) * math.cos(ang)
            y = h / 2 + (h / 2 - 5) * math.sin(ang)
            in_front = math.sin(ang) > 0
            if in_front == front:
                s = 4.2 if front else 3.2
                pts = []
                for k in range(10):
                    rr = s if k % 2 == 0 else s * 0.45
                    a = math.radians(-90 + 36 * k)
                    pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
                polygon(ctx, pts)
                fill_stroke(ctx, (0xFF, 0xE0, 0x60) if front else (0xC8, 0xA8, 0x40), 0.6)
    return draw


def fountain(t, n):
    def draw(ctx, w, h):
        glow(ctx, w / 2, h - 10, 18, (0x4A, 0x9A, 0xF0), 0.5)
        rnd = random.Random(13)
        for k in range(14):
            phase = (rnd.random() + t) % 1.0
            x = w / 2 + rnd.uniform(-10, 10) * (0.4 + phase)
            y = h - 6 - phase * (h - 12)
            spark(ctx, x, y, 1.2 + 1.5 * (1 - phase), (0x6A, 0xB8, 0xFF), math.sin(math.pi * phase))
    return draw


# The heal and the eruption are placed high over the wizard's head (the figure stands 47 points to the
# left of their centre, from 38 to 154 points below it); on a 9:16 phone the scenery ends 11 points
# below that centre, so both are drawn in the lower left of their frames, around and over the figure.
FIGURE_DX, FIGURE_TOP, FIGURE_FEET = -47, 38, 154


def cast_heal(t):
    def draw(ctx, w, h):
        fade = math.sin(math.pi * min(1.0, t * 1.05))
        cx = w / 2 + FIGURE_DX
        top, feet = h / 2 + FIGURE_TOP, h / 2 + FIGURE_FEET
        mid = (top + feet) / 2
        ctx.save()
        ctx.translate(cx, mid)
        ctx.scale(1.0, 2.0)
        glow(ctx, 0, 0, 40, HEAL, 0.45 * fade)
        ctx.restore()
        # rings of light rise from the feet past the hat
        for j in range(4):
            y = feet - ((t * 1.2 + j / 4.0) % 1.0) * (feet - top + 12)
            ellipse(ctx, cx, y, 30, 8)
            ctx.set_source_rgba(*rgb(HEAL, 0.35 * fade))
            ctx.set_line_width(5)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgb(lighten(HEAL, 0.5), 0.9 * fade))
            ctx.set_line_width(1.8)
            ctx.stroke()
        rnd = random.Random(17)
        for k in range(22):
            phase = (rnd.random() + t * 0.9) % 1.0
            x = cx + rnd.uniform(-30, 30)
            y = feet - phase * (feet - top + 10)
            spark(ctx, x, y, 2.6, lighten(HEAL, 0.3), fade * math.sin(math.pi * phase))
    return draw


def cast_fire(t):
    # volcanic's eruption: lava bursting from the raised palm, fountains arcing out to either side
    def draw(ctx, w, h):
        fade = math.sin(math.pi * min(1.0, t * 1.05))
        cx, base = w / 2 + FIGURE_DX + 22, h / 2 + 78
        glow(ctx, cx, base - 8, 46, (0xF0, 0x6A, 0x1E), 0.75 * fade)
        glow(ctx, cx, base - 4, 20, (0xFF, 0xE0, 0x90), 0.8 * fade)
        rnd = random.Random(19)
        for k in range(9):
            x = cx + rnd.uniform(-26, 26)
            hh = (22 + rnd.uniform(0, 34)) * fade * (0.8 + 0.2 * math.sin(t * 20 + k))
            flame(ctx, x, base, 11 + rnd.uniform(0, 7), hh, (0xF0, 0x6A, 0x1E), 0.95, rnd.uniform(-6, 6))
        for k in range(14):
            side = -1 if k % 2 else 1
            phase = (rnd.random() + t) % 1.0
            x = cx + side * phase * rnd.uniform(25, 45)
            y = base - 48 * phase * (1.2 - phase) - 4
            spark(ctx, x, y, 2.4, (0xFF, 0xC0, 0x50), fade * (1 - phase * 0.6))
    return draw


def lightning(variant, t):
    def draw(ctx, w, h):
        rnd = random.Random(100 + variant)
        pts = [(w / 2 + rnd.uniform(-8, 8), 0)]
        steps = 12
        for i in range(1, steps + 1):
            pts.append((w / 2 + rnd.uniform(-12, 12) * (1 - i / steps * 0.7), h * i / steps - 6 * (i == steps)))
        # the bolt reaches down over the first frames, flashes, then flickers out
        reach = min(1.0, t * 4.0)
        alpha = 1.0 if t < 0.45 else max(0.0, 1 - (t - 0.45) / 0.55) * (0.6 + 0.4 * (int(t * 10) % 2))
        n = max(2, int(len(pts) * reach))
        glow(ctx, pts[n - 1][0], pts[n - 1][1], 26, (0x9A, 0xB8, 0xFF), 0.6 * alpha)
        for width, colour, a in ((7, (0x6A, 0x8A, 0xFF), 0.35), (3, (0xC8, 0xD8, 0xFF), 0.9), (1.2, (255, 255, 255), 1)):
            ctx.move_to(*pts[0])
            for p in pts[1:n]:
                ctx.line_to(*p)
            ctx.set_source_rgba(*rgb(colour, a * alpha))
            ctx.set_line_width(width)
            ctx.stroke()
        for b in range(2):
            i = 3 + b * 4
            if i < n:
                x, y = pts[i]
                ctx.move_to(x, y)
                for k in range(3):
                    x += rnd.uniform(4, 9) * (1 if b else -1)
                    y += rnd.uniform(5, 10)
                    ctx.line_to(x, y)
                ctx.set_source_rgba(*rgb((0xC8, 0xD8, 0xFF), 0.7 * alpha))
                ctx.set_line_width(1.2)
                ctx.stroke()
        if t > 0.25:
            burst(ctx, pts[-1][0], h - 8, min(1, (t - 0.25) / 0.75), (0xA8, 0xC8, 0xFF), 110 + variant, 22, 8)
    return draw


def death(t):
    def draw(ctx, w, h):
        rnd = random.Random(23)
        fade = 1 - t
        for k in range(16):
            ang = rnd.uniform(0, 2 * math.pi)
            d = 4 + t * rnd.uniform(10, 26)
            x = w / 2 + d * math.cos(ang)
            y = h * 0.6 + d * math.sin(ang) * 0.8 - t * 20
            glow(ctx, x, y, 8 + 8 * t, (0x5A, 0x2A, 0x7A), 0.7 * fade)
        for k in range(10):
            phase = (rnd.random() * 0.5 + t) % 1.0
            spark(ctx, w / 2 + rnd.uniform(-18, 18), h * 0.8 - phase * h * 0.7, 1.6, DRAIN, fade)
    return draw


ANIM_DRAW = {
    "icecrystal/grow": (60, 66, ice_grow),
    "icecrystal/shatter": (80, 80, ice_shatter),
    "stars/top": (50, 18, lambda t: stars(t, True)),
    "stars/bottom": (50, 18, lambda t: stars(t, False)),
    "fountain": (34, 54, None),
    "castheal": (170, 340, cast_heal),
    "castfire": (150, 180, cast_fire),
    "lightning/1": (56, 150, lambda t: lightning(1, t)),
    "lightning/2": (56, 150, lambda t: lightning(2, t)),
    "lightning/3": (56, 150, lambda t: lightning(3, t)),
    "death": (60, 80, death),
}


def frames():
    anims, projectiles = _names()
    out = {}
    for folder, (prefix, count) in anims.items():
        w, h, make = ANIM_DRAW[folder]
        for i in range(1, count + 1):
            # looping sequences stop one step short of their start, so frame 1 follows the last smoothly
            loop = folder in ("fountain", "stars/top", "stars/bottom")
            t = (i - 1) / (count if loop else max(1, count - 1))
            draw = fountain(t, count) if folder == "fountain" else make(t)
            out[f"spells/{folder}/{prefix}{i:02d}"] = (w, h, draw)
    for folder, counts in projectiles.items():
        out.update(projectile_frames(folder, counts))
    return out
