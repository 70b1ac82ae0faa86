"""Separate pictures: the battle backgrounds and the parchment map; and the smoke band, drawn here but
packed into the atlas so that it batches with the interface around it.

Backgrounds share one pixel size (the battle's cover scale is computed once, for the graveyard) and
keep the horizon low and the edges quiet, since tall screens cut them.
"""
import json
import math
import os
import random

import cairo
import numpy as np

from .canvas import Canvas, polygon, ellipse, glow, vgrad, grain, text, rounded_rect, noise_array, fill_stroke
from .pack import write_png
from . import sky as S
from .palette import rgb, mix, lighten, darken, INK, PARCHMENT, PARCHMENT_DARK, CANDLE, BLOOD, GOLD, GOLD_DARK

BG_W, BG_H = 960, 460
BG_HD = 2  # pixels of the hd copy a pixel of the base picture
GROUND = 380  # where figures stand, in picture pixels from the top


def celestial(ctx, x, y, r, colour, halo):
    glow(ctx, x, y, r * halo, colour, 0.45)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    g = cairo.RadialGradient(x - r * 0.3, y - r * 0.3, 0, x, y, r)
    g.add_color_stop_rgba(0, *rgb(lighten(colour, 0.7)))
    g.add_color_stop_rgba(1, *rgb(colour))
    ctx.set_source(g)
    ctx.fill()


def ridge(ctx, base_y, amp, seed, colour, roughness=0.012, top_colour=None):
    """A far hill line: filled down to the bottom of the picture."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 6.28) for _ in range(4)]
    ctx.move_to(0, BG_H)
    for x in range(0, BG_W + 8, 8):
        y = base_y - amp * (0.5 * math.sin(x * roughness + phases[0]) + 0.3 * math.sin(x * roughness * 2.3 + phases[1])
                            + 0.2 * math.sin(x * roughness * 5.1 + phases[2]))
        ctx.line_to(x, y)
    ctx.line_to(BG_W, BG_H)
    ctx.close_path()
    ctx.set_source(vgrad(base_y - amp, BG_H, [(0, top_colour or colour), (1, darken(colour, 0.3))]))
    ctx.fill()


def fog(ctx, y, height, colour, alpha, seed):
    pw, ph = BG_W, int(height)
    n = noise_array(pw, ph, seed, 40, 3)
    fade = np.sin(np.linspace(0, math.pi, ph))[:, None]
    a = np.clip((n - 0.35) * 1.8, 0, 1) * fade * alpha
    arr = np.zeros((ph, pw, 4), np.uint8)
    for i, c in enumerate(colour[::-1]):
        arr[:, :, i] = (c * a).astype(np.uint8)
    arr[:, :, 3] = (255 * a).astype(np.uint8)
    surf = cairo.ImageSurface.create_for_data(memoryview(arr), cairo.FORMAT_ARGB32, pw, ph, pw * 4)
    ctx.set_source_surface(surf, 0, y)
    ctx.paint()
    surf.finish()


def ground(ctx, colour, seed, y=GROUND - 24):
    ctx.move_to(0, y + 10)
    for x in range(0, BG_W + 20, 20):
        ctx.line_to(x, y + 6 * math.sin(x * 0.013 + seed) + 3 * math.sin(x * 0.05 + seed * 2))
    ctx.line_to(BG_W, BG_H)
    ctx.line_to(0, BG_H)
    ctx.close_path()
    ctx.set_source(vgrad(y - 10, BG_H, [(0, lighten(colour, 0.15)), (0.4, colour), (1, darken(colour, 0.55))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    grain(ctx, BG_W, BG_H, seed, 0.3, 9.0, density=1)
    ctx.restore()
    ctx.new_path()


def tree(ctx, x, y, height, seed, colour, bare=True):
    rnd = random.Random(seed)

    def branch(px, py, length, angle, width, depth):
        ex = px + length * math.cos(angle)
        ey = py - length * math.sin(angle)
        ctx.move_to(px, py)
        ctx.line_to(ex, ey)
        ctx.set_line_width(width)
        ctx.stroke()
        if depth == 0:
            if not bare:
                for k in range(5):
                    ctx.arc(ex + rnd.uniform(-1, 1) * length * 0.5, ey + rnd.uniform(-1, 0.6) * length * 0.5,
                            length * rnd.uniform(0.3, 0.55), 0, 2 * math.pi)
                    ctx.fill()
            return
        for _ in range(2 if depth > 2 else 3):
            branch(ex, ey, length * rnd.uniform(0.6, 0.78), angle + rnd.uniform(-0.7, 0.7), width * 0.62, depth - 1)

    ctx.set_source_rgba(*rgb(colour))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    branch(x, y, height * 0.35, math.pi / 2 + rnd.uniform(-0.1, 0.1), height * 0.07, 5)


def pine(ctx, x, y, h, colour):
    pts = [(x, y - h)]
    for i in range(1, 6):
        t = i / 5.0
        pts += [(x + h * 0.2 * t + 3, y - h + h * t * 0.92), (x + h * 0.08 * t, y - h + h * t * 0.92 - 4)]
    pts.append((x + 3, y))
    pts.append((x - 3, y))
    for i in range(5, 0, -1):
        t = i / 5.0
        pts += [(x - h * 0.08 * t, y - h + h * t * 0.92 - 4), (x - h * 0.2 * t - 3, y - h + h * t * 0.92)]
    polygon(ctx, pts)
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill()


def tombstone(ctx, x, y, w, h, colour, kind):
    if kind == 0:
        ctx.move_to(x - w / 2, y)
        ctx.line_to(x - w / 2, y - h + w / 2)
        ctx.arc(x, y - h + w / 2, w / 2, math.pi, 0)
        ctx.line_to(x + w / 2, y)
        ctx.close_path()
    elif kind == 1:
        t = w * 0.28
        polygon(ctx, [(x - t / 2, y), (x - t / 2, y - h * 0.62), (x - w / 2, y - h * 0.62), (x - w / 2, y - h * 0.8),
                      (x - t / 2, y - h * 0.8), (x - t / 2, y - h), (x + t / 2, y - h), (x + t / 2, y - h * 0.8),
                      (x + w / 2, y - h * 0.8), (x + w / 2, y - h * 0.62), (x + t / 2, y - h * 0.62), (x + t / 2, y)])
    else:
        rounded_rect(ctx, x - w / 2, y - h, w, h, 3)
    ctx.set_source(vgrad(y - h, y, [(0, lighten(colour, 0.25)), (1, darken(colour, 0.4))]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK, 0.8))
    ctx.set_line_width(2)
    ctx.stroke()


def torch(ctx, x, y, scale=1.0):
    glow(ctx, x, y - 26 * scale, 70 * scale, CANDLE, 0.35)
    ctx.rectangle(x - 3 * scale, y - 22 * scale, 6 * scale, 30 * scale)
    ctx.set_source_rgba(*rgb((0x2A, 0x18, 0x10)))
    ctx.fill()
    ctx.move_to(x, y - 48 * scale)
    ctx.curve_to(x + 10 * scale, y - 34 * scale, x + 8 * scale, y - 24 * scale, x, y - 22 * scale)
    ctx.curve_to(x - 8 * scale, y - 24 * scale, x - 10 * scale, y - 34 * scale, x, y - 48 * scale)
    ctx.set_source_rgba(*rgb((0xFF, 0xB0, 0x40)))
    ctx.fill()
    ellipse(ctx, x, y - 29 * scale, 3.5 * scale, 6 * scale)
    ctx.set_source_rgba(*rgb((0xFF, 0xF0, 0xC0)))
    ctx.fill()


def arch_wall(ctx, y_top, y_bottom, arch_w, colour, seed, light=None):
    ctx.rectangle(0, y_top, BG_W, y_bottom - y_top)
    ctx.set_source(vgrad(y_top, y_bottom, [(0, lighten(colour, 0.1)), (1, darken(colour, 0.35))]))
    ctx.fill()
    n = int(BG_W / arch_w) + 2
    for i in range(n):
        x = i * arch_w - arch_w * 0.3
        ow = arch_w * 0.6
        oy = y_top + (y_bottom - y_top) * 0.3
        ctx.move_to(x, y_bottom)
        ctx.line_to(x, oy + ow / 2)
        ctx.arc(x + ow / 2, oy + ow / 2, ow / 2, math.pi, 0)
        ctx.line_to(x + ow, y_bottom)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(light or darken(colour, 0.7)))
        ctx.fill()
    ctx.save()
    ctx.rectangle(0, y_top, BG_W, y_bottom - y_top)
    ctx.clip()
    grain(ctx, BG_W, BG_H, seed, 0.25, 8.0, density=1)
    ctx.restore()


def vignette(ctx, strength=0.55):
    g = cairo.RadialGradient(BG_W / 2, BG_H * 0.55, BG_H * 0.3, BG_W / 2, BG_H * 0.55, BG_W * 0.62)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0.05, 0.01, 0.01, strength)
    ctx.set_source(g)
    ctx.paint()


def bg_graveyard1(ctx):
    S.banded(ctx, BG_W, GROUND, [(0, (0x14, 0x0C, 0x20)), (0.35, (0x2E, 0x1C, 0x36)), (0.7, (0x5A, 0x34, 0x44)),
                                 (1, (0x8A, 0x5A, 0x4A))])
    S.stars(ctx, 11, 140, (0, 0, BG_W, 230), fade_to=260)
    S.moon(ctx, 330, 150, 34, (0xE8, 0xDA, 0xB8), (0xC8, 0xB0, 0xC8))
    for k, (x, y, w, h) in enumerate(((260, 150, 260, 16), (610, 70, 300, 22), (790, 180, 240, 18))):
        S.cloud(ctx, x, y, w, h, (0x5A, 0x44, 0x5E), (0xB8, 0xA4, 0xB8), (0x3A, 0x28, 0x40), 12 + k, light_dx=-0.5,
                alpha=0.85)
    S.streak(ctx, 180, 520, 124, 5, (0x8A, 0x74, 0x90), 0.6, 13)
    S.birds(ctx, 14, 6, (420, 60, 620, 130), (0x14, 0x0A, 0x12), 5)
    S.mountains(ctx, BG_W, 262, 70, 15, (0x2A, 0x1E, 0x34), (0x3E, 0x2E, 0x46), peaks=7)
    S.skyline(ctx, 120, 330, 262, 16, (0x24, 0x18, 0x2A), lights=(0xE8, 0xA5, 0x3E), tall=70)
    ridge(ctx, 300, 40, 1, (0x2E, 0x1E, 0x2A))
    # a ruined chapel on the far hill
    ctx.set_source_rgba(*rgb((0x22, 0x14, 0x1E)))
    polygon(ctx, [(600, 290), (600, 200), (640, 160), (680, 200), (680, 290)])
    ctx.fill()
    polygon(ctx, [(680, 290), (680, 230), (760, 230), (760, 290)])
    ctx.fill()
    polygon(ctx, [(632, 160), (632, 110), (648, 110), (648, 160)])
    ctx.fill()
    ctx.rectangle(636, 95, 8, 24)
    ctx.rectangle(630, 102, 20, 5)
    ctx.fill()
    ctx.rectangle(634, 210, 12, 22)
    ctx.set_source_rgba(*rgb((0xE8, 0xA5, 0x3E), 0.9))
    ctx.fill()
    ridge(ctx, 335, 22, 2, (0x2A, 0x1A, 0x20))
    fog(ctx, 270, 90, (0xB0, 0x90, 0xA0), 0.5, 3)
    tree(ctx, 90, 360, 260, 4, (0x14, 0x0A, 0x0E))
    tree(ctx, 880, 360, 230, 5, (0x14, 0x0A, 0x0E))
    ground(ctx, (0x3A, 0x2A, 0x22), 6)
    for i, (x, kind) in enumerate(((170, 0), (260, 1), (340, 2), (450, 0), (540, 1), (720, 0), (800, 2))):
        tombstone(ctx, x, 352 + (i % 3) * 4, 26 + (i % 2) * 6, 44 + (i % 3) * 8, (0x6A, 0x5E, 0x58), kind)
    fog(ctx, 330, 90, (0xC0, 0xA8, 0xB0), 0.45, 7)
    vignette(ctx)


def bg_forest(ctx):
    S.banded(ctx, BG_W, GROUND, [(0, (0x2A, 0x2C, 0x48)), (0.3, (0x5A, 0x4A, 0x5A)), (0.6, (0xB0, 0x7A, 0x5A)),
                                 (1, (0xF0, 0xB8, 0x68))])
    S.stars(ctx, 21, 30, (0, 0, BG_W, 70), fade_to=90)
    S.halo(ctx, 560, 250, 200, (0xFF, 0xD8, 0x90), 0.5, 5)
    celestial(ctx, 560, 250, 40, (0xFF, 0xD0, 0x80), 3)
    for k, (x, y, w, h) in enumerate(((300, 90, 320, 26), (700, 60, 340, 30), (520, 160, 260, 20))):
        S.cloud(ctx, x, y, w, h, (0x9A, 0x6A, 0x6A), (0xFF, 0xD4, 0x98), (0x6A, 0x4A, 0x5A), 28 + k, light_dx=0.4 if x < 560 else -0.4,
                alpha=0.9)
    S.birds(ctx, 29, 8, (360, 120, 520, 200), (0x3A, 0x2A, 0x2A), 5)
    for layer, (y, col) in enumerate(((300, (0x4A, 0x40, 0x3A)), (320, (0x32, 0x2C, 0x26)), (345, (0x1E, 0x1A, 0x14)))):
        rnd = random.Random(20 + layer)
        for k in range(40):
            x = rnd.uniform(-20, BG_W + 20)
            pine(ctx, x, y + rnd.uniform(0, 20), rnd.uniform(100, 180) - layer * 10 + layer * 30, col)
        if layer == 0:
            fog(ctx, 240, 110, (0xE8, 0xC0, 0x90), 0.5, 21)
    ground(ctx, (0x3A, 0x32, 0x1C), 22)
    # a worn path winding toward the light
    ctx.move_to(380, 460)
    ctx.curve_to(440, 420, 520, 380, 560, 352)
    ctx.line_to(590, 352)
    ctx.curve_to(600, 380, 640, 420, 700, 460)
    ctx.close_path()
    ctx.set_source(vgrad(352, 460, [(0, (0x8A, 0x6A, 0x40)), (1, (0x4A, 0x36, 0x20))]))
    ctx.fill()
    for x in (40, 920):
        pine(ctx, x, 420, 330, (0x10, 0x0C, 0x08))
    rnd = random.Random(26)
    for k in range(24):
        x, y = rnd.uniform(120, 840), rnd.uniform(220, 360)
        glow(ctx, x, y, 5, (0xFF, 0xE0, 0x70), rnd.uniform(0.5, 0.9))
    fog(ctx, 340, 80, (0xD0, 0xB8, 0x90), 0.35, 25)
    vignette(ctx)


def bg_lab1(ctx):
    # a wizard's study: stone wall, shelves of jars, a tall window, candles
    ctx.rectangle(0, 0, BG_W, BG_H)
    ctx.set_source(vgrad(0, BG_H, [(0, (0x2A, 0x1A, 0x16)), (1, (0x4A, 0x30, 0x24))]))
    ctx.fill()
    for row in range(12):
        for col in range(14):
            x = col * 74 - (37 if row % 2 else 0)
            y = row * 34
            rounded_rect(ctx, x + 2, y + 2, 70, 30, 4)
            shade = 0.85 + 0.15 * math.sin(row * 3.1 + col * 1.7)
            ctx.set_source_rgba(*rgb(mix((0x3A, 0x28, 0x20), (0x5A, 0x42, 0x34), shade - 0.7)))
            ctx.fill()
    grain(ctx, BG_W, BG_H, 31, 0.4, 5.0, density=1)
    # the ceiling's beams, and lanterns hung from them on chains
    for y, hgt in ((0, 26), (40, 14)):
        ctx.rectangle(0, y, BG_W, hgt)
        ctx.set_source(vgrad(y, y + hgt, [(0, (0x5A, 0x36, 0x20)), (1, (0x2A, 0x16, 0x0C))]))
        ctx.fill()
    for x in range(40, BG_W, 120):
        ctx.rectangle(x, 0, 18, 60)
        ctx.set_source(vgrad(0, 60, [(0, (0x4A, 0x2C, 0x1A)), (1, (0x22, 0x12, 0x0A))]))
        ctx.fill()
    for x, drop in ((360, 40), (60, 30), (900, 30)):
        ctx.move_to(x, 54)
        ctx.line_to(x, 54 + drop)
        ctx.set_source_rgba(*rgb((0x1A, 0x10, 0x0A)))
        ctx.set_line_width(1.5)
        ctx.stroke()
        y = 54 + drop
        S.halo(ctx, x, y + 10, 46, CANDLE, 0.4, 4)
        polygon(ctx, [(x - 8, y), (x + 8, y), (x + 10, y + 20), (x - 10, y + 20)])
        ctx.set_source_rgba(*rgb((0xFF, 0xD0, 0x70)))
        ctx.fill_preserve()
        ctx.set_source_rgba(*rgb(INK))
        ctx.set_line_width(2)
        ctx.stroke()
    # a star chart pinned between the shelves
    ctx.arc(615, 120, 34, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(PARCHMENT_DARK))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2)
    ctx.stroke()
    for r in (26, 16):
        ctx.arc(615, 120, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb((0x6A, 0x44, 0x22), 0.8))
        ctx.set_line_width(1)
        ctx.stroke()
    rnd = random.Random(34)
    for k in range(12):
        a, r = rnd.uniform(0, 6.28), rnd.uniform(4, 30)
        ctx.arc(615 + math.cos(a) * r, 120 + math.sin(a) * r, 1.6, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb((0x3A, 0x22, 0x10)))
        ctx.fill()
    # window with moonlight
    ctx.move_to(430, 330)
    ctx.line_to(430, 120)
    ctx.arc(480, 120, 50, math.pi, 0)
    ctx.line_to(530, 330)
    ctx.close_path()
    ctx.set_source(vgrad(70, 330, [(0, (0x1A, 0x22, 0x48)), (1, (0x50, 0x4A, 0x72))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    S.stars(ctx, 35, 40, (430, 70, 530, 300), fade_to=330)
    S.moon(ctx, 505, 130, 14, (0xE8, 0xE8, 0xF0), (0x9A, 0x9A, 0xC8), craters=False)
    ctx.restore()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(8)
    ctx.stroke()
    ctx.move_to(480, 70)
    ctx.line_to(480, 330)
    ctx.move_to(430, 200)
    ctx.line_to(530, 200)
    ctx.set_line_width(5)
    ctx.stroke()
    # shelves left and right
    rnd = random.Random(32)
    for sx in (120, 700):
        for sy in (150, 250):
            ctx.rectangle(sx, sy, 170, 10)
            ctx.set_source(vgrad(sy, sy + 10, [(0, (0x7A, 0x4A, 0x2A)), (1, (0x3A, 0x20, 0x10))]))
            ctx.fill()
            x = sx + 8
            while x < sx + 160:
                w = rnd.uniform(14, 26)
                h = rnd.uniform(24, 50)
                col = rnd.choice([(0x3A, 0x7A, 0x5A), (0x8A, 0x2A, 0x3A), (0x3A, 0x4A, 0x8A), (0x9A, 0x7A, 0x2A)])
                if rnd.random() < 0.5:
                    ctx.rectangle(x, sy - h, w, h)
                    ctx.set_source(vgrad(sy - h, sy, [(0, lighten(col, 0.2)), (1, darken(col, 0.4))]))
                    ctx.fill()
                else:
                    ellipse(ctx, x + w / 2, sy - w / 2, w / 2, w / 2)
                    ctx.rectangle(x + w * 0.35, sy - w - 8, w * 0.3, 10)
                    ctx.set_source_rgba(*rgb(col, 0.85))
                    ctx.fill()
                    glow(ctx, x + w * 0.4, sy - w * 0.6, w * 0.3, (255, 255, 255), 0.3)
                x += w + 4
    for x in (300, 660):
        torch(ctx, x, 330, 1.0)
    ground(ctx, (0x4A, 0x36, 0x28), 33, GROUND - 20)
    ctx.rectangle(0, GROUND - 16, BG_W, 3)
    ctx.set_source_rgba(*rgb(INK, 0.5))
    ctx.fill()
    vignette(ctx, 0.65)


ARENA_RIM = 185  # the far stand's top edge: low enough that the tablet, which cuts the top rows, sees sky


def bg_arena(ctx):
    # dusk over the games: a banded sunset, cloud banks lit from the sun behind the far stand, the town
    # beyond the walls, pennants on the rim
    rim = ARENA_RIM
    S.banded(ctx, BG_W, GROUND, [(0, (0x2A, 0x12, 0x22)), (0.3, (0x5A, 0x22, 0x2E)), (0.55, (0xA8, 0x4A, 0x32)),
                                 (0.75, (0xE0, 0x8A, 0x48)), (1, (0xF0, 0xB8, 0x6A))])
    S.stars(ctx, 40, 40, (0, 0, BG_W, 90), fade_to=110)
    S.halo(ctx, 480, rim + 50, 300, (0xFF, 0xC8, 0x80), 0.4, 5)
    S.rays(ctx, 480, rim + 50, 40, 360, 9, (0xFF, 0xD8, 0x90), 0.12, 45)
    for k, (x, y, w, h) in enumerate(((170, 70, 300, 34), (620, 56, 360, 40), (400, 122, 260, 26), (820, 140, 220, 24),
                                      (90, 160, 200, 22))):
        S.cloud(ctx, x, y, w, h, (0xB8, 0x5E, 0x52), (0xFF, 0xCC, 0x8C), (0x86, 0x3C, 0x46), 46 + k,
                light_dx=0.3 if x < 480 else -0.3, alpha=0.92)
    for k, y in enumerate((rim - 22, rim - 14)):
        S.streak(ctx, 220 + k * 90, 620 + k * 120, y, 4, (0xFF, 0xC8, 0x88), 0.5, 47 + k)
    S.birds(ctx, 48, 7, (560, 84, 760, 130), (0x3A, 0x16, 0x1E))
    S.skyline(ctx, -10, BG_W + 10, rim + 6, 49, (0x5A, 0x2E, 0x2E), lights=(0xFF, 0xC0, 0x60), tall=55)
    arch_wall(ctx, rim, 340, 110, (0x6A, 0x4E, 0x3A), 41)
    # the rim of the far stand: a cornice and poles with pennants streaming in the evening wind
    ctx.rectangle(0, rim - 6, BG_W, 10)
    ctx.set_source(vgrad(rim - 6, rim + 4, [(0, (0x9A, 0x76, 0x58)), (1, (0x4A, 0x34, 0x28))]))
    ctx.fill()
    top = rim - 54
    for i, x in enumerate((90, 330, 630, 870)):
        ctx.rectangle(x - 1.5, top, 3, 50)
        ctx.set_source_rgba(*rgb((0x2A, 0x18, 0x10)))
        ctx.fill()
        colour = (0xC8, 0x2A, 0x20) if i % 2 == 0 else (0xE8, 0xB8, 0x4A)
        ctx.move_to(x + 1.5, top + 2)
        ctx.curve_to(x + 14, top, x + 22, top + 8, x + 34, top + 4)
        ctx.line_to(x + 26, top + 10)
        ctx.line_to(x + 34, top + 17)
        ctx.curve_to(x + 22, top + 20, x + 14, top + 14, x + 1.5, top + 18)
        ctx.close_path()
        ctx.set_source(vgrad(top, top + 20, [(0, lighten(colour, 0.2)), (1, darken(colour, 0.35))]))
        ctx.fill()
    arch_wall(ctx, 240, 360, 90, (0x5A, 0x40, 0x30), 42)
    for x in (200, 480, 760):
        ctx.rectangle(x - 14, rim + 8, 28, 76)
        ctx.set_source(vgrad(rim + 8, rim + 84, [(0, (0xA8, 0x24, 0x1C)), (1, (0x5A, 0x0E, 0x0C))]))
        ctx.fill()
        polygon(ctx, [(x - 14, rim + 84), (x, rim + 72), (x + 14, rim + 84)])
        ctx.set_source_rgba(*rgb((0x5A, 0x40, 0x30)))
        ctx.fill()
        ctx.arc(x, rim + 34, 7, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(GOLD, 0.85))
        ctx.fill()
    for x in (270, 420, 560, 700):
        torch(ctx, x, 300, 0.9)
    ground(ctx, (0x9A, 0x74, 0x4A), 43)
    fog(ctx, 340, 70, (0xE0, 0xB0, 0x80), 0.3, 44)
    vignette(ctx)


def bg_castle(ctx):
    S.banded(ctx, BG_W, GROUND, [(0, (0x0C, 0x0E, 0x22)), (0.4, (0x1E, 0x1E, 0x3A)), (0.75, (0x3A, 0x2E, 0x4A)),
                                 (1, (0x6A, 0x4A, 0x4A))])
    S.stars(ctx, 54, 220, (0, 0, BG_W, 260), fade_to=300, bright=0.1)
    S.moon(ctx, 610, 150, 28, (0xE4, 0xE4, 0xEE), (0x9A, 0x9A, 0xC8))
    for k, (x, y, w, h) in enumerate(((700, 130, 280, 16), (260, 80, 300, 20), (420, 200, 220, 14))):
        S.cloud(ctx, x, y, w, h, (0x3E, 0x3C, 0x5E), (0xA8, 0xA8, 0xC8), (0x28, 0x26, 0x44), 55 + k, light_dx=0.5 if x < 610 else -0.5,
                alpha=0.85)
    S.streak(ctx, 80, 420, 150, 4, (0x5A, 0x58, 0x80), 0.6, 56)
    S.birds(ctx, 57, 7, (320, 40, 560, 110), (0x0A, 0x0A, 0x16), 5)
    S.mountains(ctx, BG_W, 270, 90, 58, (0x1E, 0x1A, 0x30), (0x34, 0x30, 0x4C), snow=(0x9A, 0x9A, 0xB8), peaks=6)
    ridge(ctx, 320, 30, 51, (0x24, 0x1C, 0x28))
    col = (0x2C, 0x22, 0x2A)
    ctx.set_source_rgba(*rgb(col))
    ctx.rectangle(250, 180, 460, 160)
    ctx.fill()
    for x, w, h in ((230, 70, 230), (420, 110, 290), (660, 70, 230)):
        ctx.rectangle(x, 340 - h, w, h)
        ctx.fill()
        polygon(ctx, [(x - 8, 340 - h), (x + w / 2, 340 - h - 60), (x + w + 8, 340 - h)])
        ctx.fill()
    for k in range(20):
        ctx.rectangle(250 + k * 24, 168, 14, 14)
        ctx.fill()
    ctx.set_source_rgba(*rgb((0xF0, 0xB0, 0x50)))
    for x, y in ((255, 200), (450, 130), (490, 180), (680, 210), (330, 260), (600, 250)):
        ctx.rectangle(x, y, 8, 14)
        ctx.fill()
    fog(ctx, 290, 80, (0x8A, 0x7A, 0x9A), 0.4, 52)
    ground(ctx, (0x4A, 0x40, 0x3A), 53)
    # torches stand between the wizard and the monsters, clear of both
    for x in (330, 500):
        torch(ctx, x, 372, 1.0)
    vignette(ctx)


def bg_cave(ctx):
    ctx.rectangle(0, 0, BG_W, BG_H)
    ctx.set_source(vgrad(0, BG_H, [(0, (0x10, 0x0A, 0x10)), (0.5, (0x2A, 0x1E, 0x26)), (1, (0x18, 0x10, 0x12))]))
    ctx.fill()
    glow(ctx, 480, 260, 320, (0x4A, 0x6A, 0x8A), 0.35)
    rnd = random.Random(68)
    for k in range(34):
        x = rnd.uniform(0, BG_W)
        w = rnd.uniform(12, 34)
        h = rnd.uniform(50, 170)
        polygon(ctx, [(x - w / 2, 0), (x + w / 2, 0), (x + rnd.uniform(-3, 3), h)])
        ctx.set_source_rgba(*rgb((0x2A, 0x22, 0x2E)))
        ctx.fill()
    for k in range(9):
        x, y = rnd.uniform(140, 820), rnd.uniform(10, 70)
        colour = (0x6A, 0xD8, 0xE0) if k % 2 else (0xB8, 0x6A, 0xE0)
        S.halo(ctx, x, y, 30, colour, 0.35, 3)
        for j in range(3):
            a = math.pi / 2 + (j - 1) * 0.4
            ln = 16 - abs(j - 1) * 5
            polygon(ctx, [(x - 3 + j * 3, y), (x + math.cos(a) * ln, y + math.sin(a) * ln), (x + 3 + j * 3, y)])
            ctx.set_source_rgba(*rgb(lighten(colour, 0.3)))
            ctx.fill()
    rnd = random.Random(61)
    ctx.set_source_rgba(*rgb((0x0C, 0x08, 0x0C)))
    for k in range(26):
        x = rnd.uniform(0, BG_W)
        w = rnd.uniform(18, 50)
        h = rnd.uniform(40, 140)
        polygon(ctx, [(x - w / 2, 0), (x + w / 2, 0), (x + rnd.uniform(-4, 4), h)])
        ctx.fill()
    # the far mouth of the cave, pale with daylight
    ctx.move_to(380, 330)
    ctx.curve_to(390, 220, 440, 180, 480, 180)
    ctx.curve_to(520, 180, 570, 220, 580, 330)
    ctx.close_path()
    ctx.set_source(vgrad(180, 330, [(0, (0x2A, 0x34, 0x50)), (0.6, (0x44, 0x50, 0x66)), (1, (0x6A, 0x6A, 0x70))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    S.stars(ctx, 66, 40, (380, 180, 580, 300), fade_to=320)
    S.moon(ctx, 520, 222, 12, (0xE0, 0xE4, 0xF0), (0x8A, 0x9A, 0xC0), craters=False)
    S.mountains(ctx, BG_W, 300, 30, 67, (0x2A, 0x2C, 0x3A), (0x3A, 0x3E, 0x50), peaks=12)
    ctx.restore()
    ctx.new_path()
    glow(ctx, 480, 240, 120, (0x6A, 0x7A, 0x90), 0.25)
    ridge(ctx, 320, 30, 62, (0x22, 0x18, 0x1E))
    # rock walls closing in at both sides
    for side in (0, 1):
        ctx.move_to(0 if side == 0 else BG_W, 0)
        for k in range(0, 12):
            y = k * 40
            x = 90 + 40 * math.sin(k * 1.7 + side * 2) + (k * 4)
            ctx.line_to(x if side == 0 else BG_W - x, y)
        ctx.line_to(0 if side == 0 else BG_W, BG_H)
        ctx.close_path()
        ctx.set_source(vgrad(0, BG_H, [(0, (0x14, 0x0E, 0x12)), (1, (0x2A, 0x20, 0x22))]))
        ctx.fill()
    for x, h in ((300, 60), (660, 80), (740, 40)):
        polygon(ctx, [(x - 14, 372), (x - 3, 372 - h), (x + 3, 372 - h), (x + 14, 372)])
        ctx.set_source(vgrad(372 - h, 372, [(0, (0x4A, 0x3E, 0x44)), (1, (0x24, 0x1A, 0x1E))]))
        ctx.fill()
    for x, y, s, colour in ((150, 350, 1.0, (0x6A, 0xD8, 0xE0)), (820, 345, 1.2, (0xB8, 0x6A, 0xE0)),
                            (700, 300, 0.6, (0x6A, 0xD8, 0xE0)), (280, 300, 0.5, (0xB8, 0x6A, 0xE0))):
        glow(ctx, x, y - 20 * s, 90 * s, colour, 0.4)
        for k in range(4):
            a = -math.pi / 2 + (k - 1.5) * 0.35
            ln = (50 - abs(k - 1.5) * 12) * s
            polygon(ctx, [(x - 6 * s + k * 4 * s, y), (x + math.cos(a) * ln, y + math.sin(a) * ln),
                          (x + 6 * s + k * 4 * s, y)])
            ctx.set_source(vgrad(y - ln, y, [(0, lighten(colour, 0.6)), (1, darken(colour, 0.3))]))
            ctx.fill()
    ground(ctx, (0x3A, 0x2E, 0x30), 63)
    fog(ctx, 330, 70, (0x6A, 0x8A, 0xA0), 0.3, 64)
    vignette(ctx, 0.7)


def bg_swamp(ctx):
    S.banded(ctx, BG_W, GROUND, [(0, (0x10, 0x1A, 0x1A)), (0.35, (0x22, 0x34, 0x2C)), (0.7, (0x44, 0x58, 0x3C)),
                                 (1, (0x7A, 0x8A, 0x5A))])
    S.stars(ctx, 79, 90, (0, 0, BG_W, 170), colour=(0xE0, 0xF0, 0xC8), fade_to=200)
    S.moon(ctx, 580, 155, 30, (0xD8, 0xE0, 0xB0), (0x9A, 0xB8, 0x8A))
    for k, (x, y, w, h) in enumerate(((380, 90, 300, 20), (760, 170, 260, 18), (220, 190, 220, 16))):
        S.cloud(ctx, x, y, w, h, (0x4A, 0x5E, 0x4A), (0xA8, 0xC0, 0x98), (0x2E, 0x3E, 0x34), 80 + k, light_dx=0.5 if x < 580 else -0.5,
                alpha=0.8)
    S.streak(ctx, 440, 820, 150, 4, (0x8A, 0xA0, 0x7A), 0.5, 84)
    S.birds(ctx, 85, 5, (640, 60, 820, 120), (0x0E, 0x16, 0x12), 6)
    S.mountains(ctx, BG_W, 280, 50, 86, (0x26, 0x34, 0x2C), (0x36, 0x46, 0x38), peaks=8)
    ridge(ctx, 300, 25, 71, (0x2A, 0x34, 0x26))
    fog(ctx, 250, 100, (0xA0, 0xC0, 0x90), 0.5, 72)
    for x, h, s in ((120, 300, 73), (380, 200, 74), (700, 240, 75), (880, 280, 76)):
        tree(ctx, x, 360, h, s, (0x14, 0x1A, 0x12))
    # still dark water with reflections in front
    ctx.rectangle(0, 330, BG_W, 60)
    ctx.set_source(vgrad(330, 390, [(0, (0x4A, 0x5A, 0x3A)), (1, (0x1A, 0x24, 0x1A))]))
    ctx.fill()
    for k in range(14):
        ctx.move_to(40 + k * 66, 342 + (k % 3) * 12)
        ctx.line_to(80 + k * 66, 342 + (k % 3) * 12)
        ctx.set_source_rgba(*rgb((0xC0, 0xD0, 0xA0), 0.3))
        ctx.set_line_width(2)
        ctx.stroke()
    ground(ctx, (0x34, 0x36, 0x20), 77, GROUND - 8)
    rnd = random.Random(87)
    for k in range(14):
        S.halo(ctx, rnd.uniform(150, 810), rnd.uniform(200, 330), rnd.uniform(5, 9), (0xC8, 0xFF, 0xB0), 0.7, 3)
    fog(ctx, 320, 90, (0xB0, 0xD0, 0xA0), 0.4, 78)
    vignette(ctx)


def bg_volcano(ctx):
    S.banded(ctx, BG_W, GROUND, [(0, (0x14, 0x06, 0x08)), (0.35, (0x3A, 0x10, 0x10)), (0.7, (0x7A, 0x26, 0x14)),
                                 (1, (0xC0, 0x4A, 0x1A))])
    S.halo(ctx, 475, 115, 260, (0xFF, 0x6A, 0x20), 0.35, 5)
    for k, (x, y, w, h) in enumerate(((250, 70, 340, 30), (720, 60, 360, 32), (470, 30, 300, 28))):
        S.cloud(ctx, x, y, w, h, (0x4A, 0x22, 0x1E), (0xE0, 0x6A, 0x30), (0x2A, 0x12, 0x12), 88 + k, light_dx=0.0,
                alpha=0.92)
    S.mountains(ctx, BG_W, 300, 90, 89, (0x2A, 0x10, 0x0E), (0x4A, 0x1A, 0x12), peaks=5)
    polygon(ctx, [(260, 330), (430, 120), (520, 120), (700, 330)])
    ctx.set_source(vgrad(120, 330, [(0, (0x3A, 0x18, 0x14)), (1, (0x1A, 0x0A, 0x08))]))
    ctx.fill()
    glow(ctx, 475, 115, 110, (0xFF, 0x70, 0x20), 0.6)
    for k, (x0, x1) in enumerate(((470, 420), (480, 540))):
        ctx.move_to(x0, 125)
        ctx.curve_to(x0 + 10, 200, x1 - 20, 240, x1, 330)
        ctx.set_source_rgba(*rgb((0xFF, 0x8A, 0x20), 0.9))
        ctx.set_line_width(5 - k)
        ctx.stroke()
    rnd = random.Random(81)
    for k in range(30):
        x, y = rnd.uniform(380, 580), rnd.uniform(30, 120)
        ctx.arc(x, y, rnd.uniform(8, 26), 0, 2 * math.pi)
        ctx.set_source_rgba(0.15, 0.08, 0.07, 0.5)
        ctx.fill()
    ridge(ctx, 340, 26, 82, (0x2A, 0x10, 0x0C))
    ground(ctx, (0x3A, 0x22, 0x1C), 83)
    for k in range(5):
        x = 120 + k * 180
        ctx.move_to(x, 400)
        ctx.curve_to(x + 30, 420, x + 60, 430, x + 90, 460)
        ctx.set_source_rgba(*rgb((0xFF, 0x6A, 0x10), 0.8))
        ctx.set_line_width(3)
        ctx.stroke()
    fog(ctx, 320, 80, (0xE0, 0x70, 0x40), 0.3, 84)
    rnd = random.Random(90)
    for k in range(40):
        x, y = rnd.uniform(300, 660), rnd.uniform(10, 240)
        ctx.arc(x, y, rnd.uniform(0.8, 2.0), 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb((0xFF, 0xB0, 0x50), rnd.uniform(0.5, 0.9)))
        ctx.fill()
    vignette(ctx)


BACKGROUNDS = {
    "bg_graveyard1.png": bg_graveyard1,
    "bg_forest.png": bg_forest,
    "bg_lab1.png": bg_lab1,
    "bg_arena.png": bg_arena,
    "bg_castle.png": bg_castle,
    "bg_cave.png": bg_cave,
    "bg_swamp.png": bg_swamp,
    "bg_volcano.png": bg_volcano,
}


def background_names(res):
    names = {"bg_graveyard1.png", "bg_lab1.png", "bg_arena.png"}
    with open(os.path.join(res, "data", "levels.json")) as f:
        for level in json.load(f).values():
            names.add("bg_" + level["bg"] + ".png")
    return sorted(names)


def smokey(ctx, w, h):
    """A soft band of drifting smoke, clear at every edge."""
    pw, ph = int(w), int(h)
    n = noise_array(pw, ph, 91, 30, 4)
    ys = np.linspace(0, 1, ph)[:, None]
    xs = np.linspace(0, 1, pw)[None, :]
    # The band hangs over the top of the monster list: its smoke gathers along the seam with the scenery
    # and thins out before the list's first row, so that row's health bar keeps its red.
    band = np.exp(-((ys - 0.1) / 0.15) ** 2) * np.minimum(1, np.minimum(xs, 1 - xs) * 12) * (1 - ys) ** 1.5
    a = np.clip((n - 0.25) * 1.6, 0, 1) * band * 0.75
    arr = np.zeros((ph, pw, 4), np.uint8)
    col = (0xC8, 0xB8, 0xB0)
    for i, c in enumerate(col[::-1]):
        arr[:, :, i] = (c * a).astype(np.uint8)
    arr[:, :, 3] = (255 * a).astype(np.uint8)
    surf = cairo.ImageSurface.create_for_data(memoryview(arr), cairo.FORMAT_ARGB32, pw, ph, pw * 4)
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()
    surf.finish()


def frames():
    """The atlas frames drawn here: the smoke band, 320 x 60 points, its noise at one cell a hd pixel."""
    def smoke(ctx, w, h):
        ctx.scale(0.5, 0.5)
        smokey(ctx, w * 2, h * 2)
    return {"ui/smoke": (320, 60, smoke)}


MAP_W, MAP_H = 602, 3000


def map_picture(ctx, levels):
    w, h = MAP_W, MAP_H
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, [(0, (0xE4, 0xCC, 0x98)), (0.5, PARCHMENT), (1, (0xDA, 0xC0, 0x8A))]))
    ctx.fill()
    grain(ctx, w, h, 101, 0.35, 10.0, density=1)
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgba(0, *rgb(PARCHMENT_DARK, 0.7))
    g.add_color_stop_rgba(0.12, *rgb(PARCHMENT_DARK, 0.0))
    g.add_color_stop_rgba(0.88, *rgb(PARCHMENT_DARK, 0.0))
    g.add_color_stop_rgba(1, *rgb(PARCHMENT_DARK, 0.7))
    ctx.set_source(g)
    ctx.paint()
    ink = (0x4A, 0x2E, 0x1A)
    rnd = random.Random(102)
    pts = [(lv["x"], h - lv["y"]) for lv in levels.values()]
    path = sorted(pts, key=lambda p: -p[1])

    def near_path(x, y, d):
        return any((x - px) ** 2 + (y - py) ** 2 < d * d for px, py in pts)

    # scenery drawn in ink: hills, pine woods, mountains, a river, a lake
    ctx.move_to(0, h * 0.55)
    for k in range(0, 60):
        ctx.line_to(w * (0.5 + 0.4 * math.sin(k * 0.3)), h * 0.55 - k * 25)
    ctx.set_source_rgba(*rgb((0x5A, 0x7A, 0x9A), 0.5))
    ctx.set_line_width(10)
    ctx.stroke()
    for k in range(260):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(60, h - 40)
        if near_path(x, y, 60):
            continue
        zone = y / h
        ctx.set_source_rgba(*rgb(ink, 0.75))
        ctx.set_line_width(1.6)
        if zone > 0.7:  # forest at the start
            pine(ctx, x, y, 26, mix(ink, (0x3A, 0x5A, 0x2A), 0.5))
        elif zone > 0.45:  # rolling hills, here and there a grave
            ctx.move_to(x - 20, y)
            ctx.curve_to(x - 12, y - 16, x + 8, y - 18, x + 20, y)
            ctx.close_path()
            ctx.set_source_rgba(*rgb(mix(PARCHMENT, (0x8A, 0x9A, 0x5A), 0.35)))
            ctx.fill_preserve()
            ctx.set_source_rgba(*rgb(ink, 0.75))
            ctx.stroke()
            ctx.move_to(x - 6, y - 10)
            ctx.curve_to(x - 2, y - 13, x + 4, y - 13, x + 9, y - 8)
            ctx.set_line_width(0.8)
            ctx.stroke()
            if k % 5 == 0:
                ctx.rectangle(x + 14, y - 22, 2, 12)
                ctx.rectangle(x + 11, y - 19, 8, 2)
                ctx.fill()
        elif zone > 0.2:  # mountains
            polygon(ctx, [(x - 22, y), (x, y - 34), (x + 22, y)])
            ctx.set_source_rgba(*rgb(mix(PARCHMENT, PARCHMENT_DARK, 0.5)))
            ctx.fill_preserve()
            ctx.set_source_rgba(*rgb(ink, 0.75))
            ctx.stroke()
            ctx.move_to(x, y - 34)
            ctx.line_to(x + 6, y)
            ctx.stroke()
        else:  # the volcano heights
            polygon(ctx, [(x - 20, y), (x - 5, y - 26), (x + 5, y - 26), (x + 20, y)])
            ctx.set_source_rgba(*rgb((0x6A, 0x3A, 0x2A), 0.6))
            ctx.fill_preserve()
            ctx.set_source_rgba(*rgb(ink, 0.75))
            ctx.stroke()
    # the road from level to level, dashed in red-brown ink, nodes on it
    order = list(levels.items())
    by_name = {k: (v["x"], h - v["y"]) for k, v in order}
    ctx.set_line_width(5)
    for name, lv in order:
        dep = lv.get("depends", "")
        if dep in by_name:
            (x0, y0), (x1, y1) = by_name[dep], by_name[name]
            ctx.move_to(x0, y0)
            mx, my = (x0 + x1) / 2 + (y1 - y0) * 0.15, (y0 + y1) / 2 - (x1 - x0) * 0.15
            ctx.curve_to(mx, my, mx, my, x1, y1)
            ctx.set_source_rgba(*rgb((0x3A, 0x1E, 0x10), 0.35))
            ctx.set_line_width(9)
            ctx.stroke_preserve()
            ctx.set_source_rgba(*rgb((0x8A, 0x2A, 0x1A)))
            ctx.set_line_width(4)
            ctx.set_dash([12, 8])
            ctx.stroke()
            ctx.set_dash([])
    for x, y in pts:
        ctx.arc(x, y, 26, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb(PARCHMENT_DARK, 0.55))
        ctx.fill()
    # compass rose near the start
    cx, cy = 110, h - 140
    for k in range(8):
        a = math.radians(k * 45 - 90)
        r = 44 if k % 2 == 0 else 24
        polygon(ctx, [(cx, cy), (cx + math.cos(a - 0.3) * 10, cy + math.sin(a - 0.3) * 10),
                      (cx + math.cos(a) * r, cy + math.sin(a) * r), (cx + math.cos(a + 0.3) * 10, cy + math.sin(a + 0.3) * 10)])
        ctx.set_source_rgba(*rgb(BLOOD if k == 0 else ink, 0.8))
        ctx.fill()
    ctx.arc(cx, cy, 32, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(ink, 0.6))
    ctx.set_line_width(1.5)
    ctx.stroke()


def draw_large(path, w, h, draw, colours=256, density=1):
    """Paints one separate picture at density pixels a picture pixel, unless a hand-made one waits
    in tools/content/art/large/."""
    from .atlas import ART
    from PIL import Image
    art = os.path.join(ART, "large", os.path.basename(path))
    if os.path.exists(art):
        img = Image.open(art).convert("RGBA")
    else:
        c = Canvas(w, h, density)
        draw(c.ctx)
        img = c.image()
    write_png(img, path, quantize=True, colours=colours)


def hd_name(name):
    """The hd screens' copy of a background: "bg_arena.png" -> "bg_arena-hd.png"."""
    return name[:-len(".png")] + "-hd.png"


def build(res):
    out = os.path.join(res, "large")
    os.makedirs(out, exist_ok=True)
    for name in background_names(res):
        if name not in BACKGROUNDS:
            raise SystemExit(f"large.py: no painting for background {name} named by data/levels.json")
        draw_large(os.path.join(out, name), BG_W, BG_H, BACKGROUNDS[name])
        # The game draws the hd copy at the base picture's size, so figures and slots stay put and a
        # tablet no longer stretches 960 pixels across 1536.
        draw_large(os.path.join(out, hd_name(name)), BG_W, BG_H, BACKGROUNDS[name], density=BG_HD)
    with open(os.path.join(res, "data", "levels.json")) as f:
        levels = json.load(f)
    draw_large(os.path.join(out, "map.png"), MAP_W, MAP_H, lambda c: map_picture(c, levels))
