"""Sky painters for the battle backgrounds: banded gradients, stars, cloud banks lit from one side,
far mountain ranges, town and castle skylines, birds.

Tall phones show a background's whole height but only its middle columns, tablets its whole width but
not its top quarter: the skies put their brightest structure in the middle band and keep the top rows
worth seeing too. Shapes are curves filled with flat tones rather than gradients or noise: a reduced
palette then needs little dithering, which keeps the pictures small.
"""
import math
import random

import cairo

from .canvas import polygon, vgrad
from .palette import rgb, mix, lighten, darken


def banded(ctx, w, h, stops, steps=24):
    """A sky in flat steps of colour, top to bottom over (0, 0)-(w, h), following the gradient stops: a
    storybook sky whose bands need no dithering in a reduced palette."""
    def at(t):
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                return mix(c0, c1, (t - t0) / max(1e-6, t1 - t0))
        return stops[-1][1]
    for i in range(steps):
        y0 = h * i / steps
        ctx.rectangle(0, y0, w, h / steps + 1)
        ctx.set_source_rgba(*rgb(at((i + 0.5) / steps)))
        ctx.fill()


def halo(ctx, x, y, r, colour, alpha, rings=4):
    """A glow in flat rings, brightest at the centre."""
    for i in range(rings):
        ctx.arc(x, y, r * (rings - i) / rings, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(colour, alpha / rings))
        ctx.fill()


def stars(ctx, seed, n, box, colour=(0xFF, 0xF4, 0xDC), fade_to=None, bright=0.08):
    """Scattered stars in box (x0, y0, x1, y1), thinning toward its lower edge; a few bright ones twinkle."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    fade_to = y1 if fade_to is None else fade_to
    for _ in range(n):
        x = rnd.uniform(x0, x1)
        y = y0 + (y1 - y0) * rnd.random() ** 1.6
        a = max(0.0, 1 - (y - y0) / max(1.0, fade_to - y0)) * rnd.uniform(0.45, 1.0)
        if a <= 0.05:
            continue
        r = rnd.uniform(0.6, 1.5)
        if rnd.random() < bright:
            ctx.set_source_rgba(*rgb(colour, a))
            ctx.set_line_width(0.9)
            for dx, dy in ((r * 4, 0), (0, r * 4)):
                ctx.move_to(x - dx, y - dy)
                ctx.line_to(x + dx, y + dy)
            ctx.stroke()
            r *= 1.3
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(colour, a))
        ctx.fill()


def cloud(ctx, cx, cy, w, h, body, lit_edge, shadow, seed, light_dx=-0.4, alpha=1.0):
    """A flat-bottomed cloud bank of rounded puffs in three flat tones: a shadowed base, the body, and
    rims lit from the light's side."""
    rnd = random.Random(seed)
    puffs = []
    n = max(3, int(w / (h * 1.4)))
    for row, (lift, size) in enumerate(((0.5, 1.15), (0.05, 0.6))):
        for i in range(n + row):
            t = (i + 0.5) / (n + row)
            px = cx - w / 2 + t * w + rnd.uniform(-0.2, 0.2) * w / n
            # heaped toward the middle, ragged along the top
            pr = h * size * (0.3 + 0.8 * math.sin(math.pi * t) ** 1.5) * rnd.uniform(0.6, 1.15)
            puffs.append((px, cy - h * lift - pr * 0.2, pr))

    def puff_path(dx=0.0, dy=0.0, k=1.0):
        ctx.new_path()
        for px, py, pr in puffs:
            ctx.new_sub_path()
            ctx.arc(px + dx * pr, py + dy * pr, pr * k, 0, 2 * math.pi)

    ctx.save()
    ctx.push_group()
    puff_path()
    ctx.set_source_rgba(*rgb(lit_edge))
    ctx.fill()
    puff_path(-light_dx * 0.25, 0.22, 0.95)
    ctx.set_source_rgba(*rgb(body))
    ctx.fill()
    puff_path(-light_dx * 0.35, 0.6, 0.8)
    ctx.set_source_rgba(*rgb(shadow))
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(cx - w, cy, w * 2, h * 3)
    ctx.fill()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def streak(ctx, x0, x1, y, thick, colour, alpha=0.6, seed=0):
    """A long thin stratus line, tapered at both ends."""
    rnd = random.Random(seed)
    ctx.move_to(x0, y)
    ctx.curve_to(x0 + (x1 - x0) * 0.3, y - thick * rnd.uniform(0.8, 1.2), x0 + (x1 - x0) * 0.7,
                 y - thick * rnd.uniform(0.8, 1.2), x1, y)
    ctx.curve_to(x0 + (x1 - x0) * 0.7, y + thick * 0.4, x0 + (x1 - x0) * 0.3, y + thick * 0.4, x0, y)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.fill()


def mountains(ctx, w, base_y, peak_h, seed, colour, top_colour=None, snow=None, peaks=6, bottom=None):
    """A far range of jagged peaks between x 0 and w, filled down to bottom; optional snow caps."""
    rnd = random.Random(seed)
    bottom = base_y + 200 if bottom is None else bottom
    pts = [(0, bottom), (0, base_y)]
    tops = []
    step = w / peaks
    for i in range(peaks + 1):
        px = i * step + rnd.uniform(-0.25, 0.25) * step
        ph = peak_h * rnd.uniform(0.55, 1.0)
        vx = px + step * rnd.uniform(0.4, 0.6)
        vy = base_y - ph * rnd.uniform(0.15, 0.4)
        pts += [(px - step * 0.12, base_y - ph * 0.7), (px, base_y - ph), (px + step * 0.15, base_y - ph * 0.8), (vx, vy)]
        tops.append((px, base_y - ph, ph))
    pts += [(w, base_y), (w, bottom)]
    polygon(ctx, pts)
    ctx.set_source(vgrad(base_y - peak_h, base_y, [(0, top_colour or colour), (1, colour)]))
    ctx.fill()
    if snow:
        for px, py, ph in tops:
            s = ph * 0.22
            polygon(ctx, [(px, py), (px + s * 0.7, py + s), (px + s * 0.25, py + s * 0.75), (px - s * 0.1, py + s * 1.05),
                          (px - s * 0.45, py + s * 0.8), (px - s * 0.65, py + s * 0.95)])
            ctx.set_source_rgba(*rgb(snow, 0.85))
            ctx.fill()


def skyline(ctx, x0, x1, base_y, seed, colour, lights=None, tall=60):
    """A distant walled town: roofs, towers with spires, a few lit windows."""
    rnd = random.Random(seed)
    ctx.set_source_rgba(*rgb(colour))
    x = x0
    windows = []
    while x < x1:
        bw = rnd.uniform(14, 30)
        bh = rnd.uniform(0.25, 0.55) * tall
        ctx.rectangle(x, base_y - bh, bw, bh + 2)
        ctx.fill()
        if rnd.random() < 0.55:
            polygon(ctx, [(x - 2, base_y - bh), (x + bw / 2, base_y - bh - bw * 0.6), (x + bw + 2, base_y - bh)])
            ctx.fill()
        if rnd.random() < 0.22:
            tw = rnd.uniform(8, 12)
            th = rnd.uniform(0.7, 1.0) * tall
            tx = x + bw / 2 - tw / 2
            ctx.rectangle(tx, base_y - th, tw, th)
            ctx.fill()
            polygon(ctx, [(tx - 2, base_y - th), (tx + tw / 2, base_y - th - tw * 1.6), (tx + tw + 2, base_y - th)])
            ctx.fill()
            windows.append((tx + tw / 2 - 1.5, base_y - th * 0.7))
        if rnd.random() < 0.5:
            windows.append((x + rnd.uniform(0.2, 0.7) * bw, base_y - bh * rnd.uniform(0.3, 0.7)))
        x += bw + rnd.uniform(-4, 3)
    if lights:
        for wx, wy in windows:
            ctx.rectangle(wx, wy, 3, 4)
            ctx.set_source_rgba(*rgb(lights, 0.9))
            ctx.fill()
            ctx.set_source_rgba(*rgb(colour))


def birds(ctx, seed, n, box, colour, size=6):
    """A loose flight of birds (or bats, drawn the same at this distance)."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    ctx.set_source_rgba(*rgb(colour))
    ctx.set_line_width(1.4)
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        s = size * rnd.uniform(0.6, 1.2)
        lift = rnd.uniform(0.2, 0.6)
        ctx.move_to(x - s, y - s * lift)
        ctx.curve_to(x - s * 0.5, y - s * 0.5, x - s * 0.2, y - s * 0.2, x, y)
        ctx.curve_to(x + s * 0.2, y - s * 0.2, x + s * 0.5, y - s * 0.5, x + s, y - s * lift)
        ctx.stroke()


def moon(ctx, x, y, r, colour, halo_colour, craters=True):
    """A full moon with a lit face, darker maria and a ringed halo."""
    halo(ctx, x, y, r * 3.2, halo_colour, 0.3)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill()
    ctx.arc(x - r * 0.12, y - r * 0.12, r * 0.86, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(lighten(colour, 0.45)))
    ctx.fill()
    if craters:
        for dx, dy, cr in ((-0.3, -0.2, 0.28), (0.25, 0.1, 0.2), (-0.05, 0.4, 0.16), (0.35, -0.35, 0.12)):
            ctx.arc(x + dx * r, y + dy * r, cr * r, 0, 2 * math.pi)
            ctx.set_source_rgba(*rgb(darken(colour, 0.18), 0.45))
            ctx.fill()


def rays(ctx, x, y, r0, r1, n, colour, alpha, seed, spread=0.06):
    """Faint flat rays fanning upward from (x, y)."""
    rnd = random.Random(seed)
    for i in range(n):
        a = -math.pi + (i + rnd.uniform(0.2, 0.8)) * math.pi / n
        s = spread * rnd.uniform(0.6, 1.4)
        polygon(ctx, [(x + math.cos(a - s) * r0, y + math.sin(a - s) * r0), (x + math.cos(a - s * 2) * r1, y + math.sin(a - s * 2) * r1),
                      (x + math.cos(a + s * 2) * r1, y + math.sin(a + s * 2) * r1), (x + math.cos(a + s) * r0, y + math.sin(a + s) * r0)])
        ctx.set_source_rgba(*rgb(colour, alpha))
        ctx.fill()

