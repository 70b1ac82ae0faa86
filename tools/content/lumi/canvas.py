"""Cairo drawing at the hd density (2 pixels a point) and conversion to straight-alpha images."""
import math

import cairo
import numpy as np
from PIL import Image

from .palette import rgb, INK, lighten, darken

HD = 2  # pixels a point in the hd atlas
OUTLINE = 1.4  # points: the one outline weight of every picture


class Canvas:
    def __init__(self, w, h, density=HD):
        self.w, self.h = w, h
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(round(w * density)), int(round(h * density)))
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(density, density)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def premultiplied(self):
        """RGBA float array, premultiplied, from the surface."""
        self.surface.flush()
        buf = np.ndarray((self.surface.get_height(), self.surface.get_width(), 4), np.uint8,
                         self.surface.get_data(), strides=(self.surface.get_stride(), 4, 1)).copy()
        return buf[:, :, [2, 1, 0, 3]].astype(np.float32)

    def image(self):
        return to_image(self.premultiplied())


def to_image(pm):
    """Premultiplied float RGBA -> straight-alpha PIL image."""
    a = pm[:, :, 3:4]
    with np.errstate(divide="ignore", invalid="ignore"):
        rgbc = np.where(a > 0, pm[:, :, :3] * 255.0 / np.maximum(a, 1e-6), 0)
    out = np.concatenate([np.clip(rgbc, 0, 255), a], axis=2)
    return Image.fromarray(np.round(out).astype(np.uint8), "RGBA")


def premultiply(img):
    arr = np.asarray(img.convert("RGBA")).astype(np.float32)
    arr[:, :, :3] *= arr[:, :, 3:4] / 255.0
    return arr


def halve(img):
    """Exact 2x2 box downsample in premultiplied space: the base picture of an hd one."""
    pm = premultiply(img)
    h, w = pm.shape[0] // 2 * 2, pm.shape[1] // 2 * 2
    pm = pm[:h, :w]
    small = (pm[0::2, 0::2] + pm[1::2, 0::2] + pm[0::2, 1::2] + pm[1::2, 1::2]) / 4.0
    return to_image(small)


# ---- paths ----------------------------------------------------------------------------------------

def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def regular(cx, cy, r, n, start=-90.0, ry=None):
    ry = r if ry is None else ry
    return [(cx + r * math.cos(math.radians(start + 360.0 * i / n)),
             cy + ry * math.sin(math.radians(start + 360.0 * i / n))) for i in range(n)]


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


# ---- paint ----------------------------------------------------------------------------------------

def lit(ctx, x0, y0, x1, y1, colour, hi=0.35, lo=0.45):
    """A radial fill lit by candlelight from the upper left of the box (x0,y0)-(x1,y1)."""
    w, h = x1 - x0, y1 - y0
    cx, cy = x0 + w * 0.32, y0 + h * 0.28
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, max(w, h) * 0.95)
    g.add_color_stop_rgba(0, *rgb(lighten(colour, hi)))
    g.add_color_stop_rgba(0.45, *rgb(colour))
    g.add_color_stop_rgba(1, *rgb(darken(colour, lo)))
    return g


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *(rgb(c) if len(c) == 3 else (rgb(c[:3], c[3]))))
    return g


def hgrad(x0, x1, stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    for t, c in stops:
        g.add_color_stop_rgba(t, *(rgb(c) if len(c) == 3 else (rgb(c[:3], c[3]))))
    return g


def fill_stroke(ctx, source, width=OUTLINE, ink=INK, alpha=1.0):
    """Fill the current path with source, then stroke it with the shared outline."""
    ctx.set_source(source) if isinstance(source, cairo.Pattern) else ctx.set_source_rgba(*rgb(source))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(ink, alpha))
    ctx.set_line_width(width)
    ctx.stroke()


def glow(ctx, cx, cy, r, colour, a=1.0, core=None):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *rgb(core or lighten(colour, 0.6), a))
    g.add_color_stop_rgba(0.35, *rgb(colour, a * 0.7))
    g.add_color_stop_rgba(1, *rgb(colour, 0))
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def text(ctx, s, x, y, size, colour, face="EB Garamond", bold=True, italic=False, anchor=0.5, outline=None):
    ctx.select_font_face(face, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    ctx.move_to(x - ext.x_advance * anchor, y)
    ctx.text_path(s)
    if outline:
        ctx.set_source_rgba(*rgb(outline[0]))
        ctx.set_line_width(outline[1])
        ctx.stroke_preserve()
    ctx.set_source(colour) if isinstance(colour, cairo.Pattern) else ctx.set_source_rgba(*rgb(colour))
    ctx.fill()


# ---- texture --------------------------------------------------------------------------------------

def noise_array(w, h, seed, grain=4.0, octaves=3):
    """Smooth value noise in 0..1, the same for the same seed."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cell = max(1.0, grain * (2 ** (octaves - 1 - o)))
        gw, gh = int(w / cell) + 2, int(h / cell) + 2
        small = Image.fromarray((rng.random((gh, gw)) * 255).astype(np.uint8), "L")
        big = np.asarray(small.resize((int(gw * cell), int(gh * cell)), Image.BICUBIC)).astype(np.float32)
        out += amp * big[:h, :w] / 255.0
        total += amp
        amp *= 0.5
    return out / total


def grain(ctx, w, h, seed, strength=0.35, grain_pt=3.0, density=HD, operator=cairo.OPERATOR_SOFT_LIGHT):
    """Paints soft-light noise over what the current clip shows: stone, wood, parchment grain."""
    pw, ph = int(w * density) + 2, int(h * density) + 2
    n = noise_array(pw, ph, seed, grain_pt * density)
    arr = np.zeros((ph, pw, 4), np.uint8)
    v = (np.clip(n, 0, 1) * 255).astype(np.uint8)
    a = int(255 * strength)
    arr[:, :, 0] = (v.astype(np.uint16) * a // 255).astype(np.uint8)
    arr[:, :, 1] = arr[:, :, 0]
    arr[:, :, 2] = arr[:, :, 0]
    arr[:, :, 3] = a
    surf = cairo.ImageSurface.create_for_data(memoryview(arr), cairo.FORMAT_ARGB32, pw, ph, pw * 4)
    pat = cairo.SurfacePattern(surf)
    m = cairo.Matrix(xx=density, yy=density)
    pat.set_matrix(m)
    ctx.save()
    ctx.set_operator(operator)
    ctx.set_source(pat)
    ctx.paint()
    ctx.restore()
    surf.finish()
