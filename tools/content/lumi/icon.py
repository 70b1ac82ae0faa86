"""The game's icon: a gold gem in its candle glow on the backdrop's dark red, as a scalable SVG and as
PNGs at every size the desktop's icon theme, the window and the web page ask for. Each size is drawn
from the vector picture at that size, so small icons stay sharp instead of being shrunk from a big one."""
import os

import cairo

from .canvas import rounded_rect
from .gems import GEM_W, GEM_H, draw_gem
from .pack import write_png
from .palette import rgb, BACKDROP, COLUMN, GEMGOLD, INK, lighten

SIZE = 64.0  # the picture's own units; every output scales it
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 192, 256, 512)


def draw_icon(ctx):
    # the tile: column red lit from the upper left, with the one outline colour as its rim
    rounded_rect(ctx, 2, 2, SIZE - 4, SIZE - 4, 12)
    g = cairo.RadialGradient(20, 16, 2, 26, 24, 52)
    g.add_color_stop_rgba(0, *rgb(lighten(COLUMN, 0.25)))
    g.add_color_stop_rgba(1, *rgb(BACKDROP))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # the glow a chained gem has on the board
    halo = cairo.RadialGradient(SIZE / 2, SIZE / 2, 0, SIZE / 2, SIZE / 2, 27)
    halo.add_color_stop_rgba(0, *rgb(lighten(GEMGOLD, 0.5), 0.9))
    halo.add_color_stop_rgba(0.6, *rgb((0xE8, 0xA5, 0x3E), 0.45))
    halo.add_color_stop_rgba(1, *rgb((0xE8, 0xA5, 0x3E), 0.0))
    ctx.set_source(halo)
    ctx.arc(SIZE / 2, SIZE / 2, 27, 0, 6.283185307179586)
    ctx.fill()
    # the gold gem, the wildcard that stands for any colour in a chain
    scale = 46.0 / GEM_W
    ctx.save()
    ctx.translate((SIZE - GEM_W * scale) / 2, (SIZE - GEM_H * scale) / 2)
    ctx.scale(scale, scale)
    draw_gem(ctx, "gold")
    ctx.restore()


def _prepare(ctx, pixels):
    ctx.scale(pixels / SIZE, pixels / SIZE)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)


def write_svg(path):
    surface = cairo.SVGSurface(path, SIZE, SIZE)
    surface.restrict_to_version(cairo.SVG_VERSION_1_1)
    ctx = cairo.Context(surface)
    _prepare(ctx, SIZE)
    draw_icon(ctx)
    surface.finish()


def write_pngs(out_dir):
    from PIL import Image
    for px in PNG_SIZES:
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, px, px)
        ctx = cairo.Context(surface)
        _prepare(ctx, px)
        draw_icon(ctx)
        surface.flush()
        img = Image.frombuffer("RGBA", (px, px), bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)
        write_png(img, os.path.join(out_dir, f"lumivex-{px}.png"))


def build(root):
    out_dir = os.path.join(root, "dist", "icons")
    os.makedirs(out_dir, exist_ok=True)
    write_svg(os.path.join(out_dir, "lumivex.svg"))
    write_pngs(out_dir)
