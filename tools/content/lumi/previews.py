"""Preview sheets under docs/previews: every atlas page at 1x, a strip of each skeleton's animations
(posed by our own poser from the same parts the atlas holds) and the gem board in colour and grey."""
import math
import os
import random

import cairo
import numpy as np
from PIL import Image

from . import atlas as atlas_mod, skeletons, gems
from .canvas import Canvas, text, rounded_rect, halve
from .pack import write_png
from .palette import rgb, BACKDROP, COLUMN, PARCHMENT

LABEL = (0xE8, 0xD3, 0xA4)


def _surface(img):
    arr = np.asarray(img.convert("RGBA")).astype(np.uint16)
    pm = arr.copy()
    pm[:, :, :3] = arr[:, :, :3] * arr[:, :, 3:4] // 255
    bgra = np.ascontiguousarray(pm[:, :, [2, 1, 0, 3]].astype(np.uint8))
    h, w = bgra.shape[:2]
    surf = cairo.ImageSurface.create_for_data(memoryview(bgra), cairo.FORMAT_ARGB32, w, h, w * 4)
    return surf, bgra


def atlas_sheets(res, out):
    atli = os.path.join(res, "atli")
    for stem in ("spritesheet-base", "spritesheet-hd"):
        lines = [l.strip() for l in open(os.path.join(atli, stem + ".atlas"))]
        pages = [l for l in lines if l.endswith(".png")]
        overlays = [l.split(":", 1)[1].split(",") for l in lines if l.startswith("overlay:")]
        for page, overlay in zip(pages, overlays):
            img = Image.open(os.path.join(atli, page)).convert("RGBA")
            # the full-colour pictures laid over the page, as the game does
            img.paste(Image.open(os.path.join(atli, overlay[0].strip())).convert("RGBA"),
                      (int(overlay[1]), int(overlay[2])))
            if stem.endswith("hd"):
                img = halve(img)
            sheet = Image.new("RGBA", img.size, BACKDROP + (255,))
            # a faint checker shows what is transparent
            a = np.asarray(sheet).copy()
            yy, xx = np.mgrid[0:img.size[1], 0:img.size[0]]
            a[((xx // 16 + yy // 16) % 2 == 0)] = (0x30, 0x16, 0x14, 255)
            sheet = Image.fromarray(a, "RGBA")
            sheet.alpha_composite(img)
            write_png(sheet.convert("RGB"), os.path.join(out, "atlas-" + page), quantize=True)


def pose_image(rig, images, anim, t, skin, scale, w, h, ox, oy):
    """Draws one pose into a w x h canvas; (ox, oy) is where the skeleton origin lands (y down)."""
    c = Canvas(w, h, 1)
    ctx = c.ctx
    keep = []
    for part, corners, alpha in rig.quads(anim, t, skin):
        img = images[part.region]
        surf, buf = _surface(img)
        keep.append(buf)
        (x0, y0), (x1, y1), _, (x3, y3) = corners  # bottom-left, bottom-right, top-right, top-left
        iw, ih = img.size
        # map image pixels (0,0) top-left .. (iw, ih) onto the quad, flipping y for the screen
        tl = (ox + x3 * scale, oy - y3 * scale)
        tr_x = (ox + (x1 + (x3 - x0)) * scale, oy - (y1 + (y3 - y0)) * scale)
        bl = (ox + x0 * scale, oy - y0 * scale)
        m = cairo.Matrix((tr_x[0] - tl[0]) / iw, (tr_x[1] - tl[1]) / iw, (bl[0] - tl[0]) / ih, (bl[1] - tl[1]) / ih,
                         tl[0], tl[1])
        ctx.save()
        ctx.transform(m)
        ctx.set_source_surface(surf, 0, 0)
        ctx.paint_with_alpha(alpha)
        ctx.restore()
    return c.image()


def skeleton_strips(out, images):
    for name, rig in skeletons.rigs().items():
        bx, by, bw, bh = rig.bounds()
        scale = 200.0 / max(bh, bw * 0.8)
        # monsters fall backward (to the right) when they die: leave them room there
        falls = "die" in rig.animations
        cell_w = int((bw * 1.25 + (bh * 0.9 if falls else bw * 0.35)) * scale) + 30
        cell_h = int(bh * scale * 1.25) + 34
        ox = int(15 + bw * 0.25 * scale - bx * scale) if falls else int(cell_w / 2 - (bx + bw / 2) * scale)
        oy = cell_h - 34
        skins = sorted(k for k in rig.skins if k != "default") or ["default"]
        rows = [(a, 5) for a in sorted(rig.animations)]
        sheet = Canvas(cell_w * 6, cell_h * (len(rows) + 1), 1)
        ctx = sheet.ctx
        ctx.set_source_rgba(*rgb(BACKDROP))
        ctx.paint()
        row_imgs = []
        # first row: the setup pose in every skin
        row_imgs.append(("skins", [(s, pose_image(rig, images, None, 0, s, scale, cell_w, cell_h, ox, oy)) for s in
                                   (["default"] + [s for s in skins if s != "default"])[:6]]))
        for anim, n in rows:
            d = rig.animations[anim][0]
            skin = skins[0] if rig.name != "wizard" else ("crowned" if anim == "mystic" else "default")
            row_imgs.append((anim, [(f"{t * d:.2f}s", pose_image(rig, images, anim, t * d, skin, scale, cell_w, cell_h, ox, oy))
                                    for t in [i / (n - 1) for i in range(n)]]))
        base = sheet.image()
        for r, (label, cells) in enumerate(row_imgs):
            for i, (cap, img) in enumerate(cells):
                base.alpha_composite(img, (cell_w * (i + 1), cell_h * r))
        c2 = Canvas(base.size[0], base.size[1], 1)
        c2.ctx.set_source_surface(_surface(base)[0], 0, 0)
        ctx2 = c2.ctx
        surf, keep = _surface(base)
        ctx2.set_source_surface(surf, 0, 0)
        ctx2.paint()
        for r, (label, cells) in enumerate(row_imgs):
            text(ctx2, label, 8, cell_h * r + cell_h / 2, 16, LABEL, anchor=0)
            for i, (cap, _) in enumerate(cells):
                text(ctx2, cap, cell_w * (i + 1.5), cell_h * (r + 1) - 3, 11, LABEL, bold=False)
            ctx2.move_to(0, cell_h * (r + 1) - 0.5)
            ctx2.line_to(base.size[0], cell_h * (r + 1) - 0.5)
            ctx2.set_source_rgba(*rgb(LABEL, 0.2))
            ctx2.set_line_width(1)
            ctx2.stroke()
        write_png(c2.image().convert("RGB"), os.path.join(out, f"skeleton-{name}.png"), quantize=True)


def gem_board(out, images):
    """The 5 x 5 board as the battle lays it out on a 640 x 1136 screen: 248 x 310 points above the
    bottom bar, cells of 49.6 x 62, each gem at its cell's centre, unscaled (it is narrower than 90 % of
    the cell), between the two columns."""
    W, H = 640, 1136
    c = Canvas(320, 568, 2)
    ctx = c.ctx
    ctx.set_source_rgba(*rgb(BACKDROP))
    ctx.paint()
    T = 420
    # the scenery above the frame, scaled to cover it as the screen frame does
    bg = Image.open(os.path.join(out, "..", "..", "resources", "large", "bg_graveyard1.png")).convert("RGBA")
    cover = max(320.0 / bg.size[0], (568 - T + 5) / bg.size[1])
    surf, buf = _surface(bg)
    ctx.save()
    ctx.translate(160 - bg.size[0] * cover / 2, 568 - T - bg.size[1] * cover)
    ctx.scale(cover, cover)
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()
    ctx.restore()
    ctx.rectangle(0, 568 - T, 320, T)
    ctx.set_source_rgba(*rgb(COLUMN))
    ctx.fill()
    rnd = random.Random(5)
    kinds = ["fire", "earth", "water", "air", "gold"]
    board = [[kinds[(c_ + 2 * r) % 5] if rnd.random() < 0.5 else rnd.choice(kinds) for r in range(5)] for c_ in range(5)]
    keep = []

    def put(name, x, y, anchor=(0.5, 0.5)):
        img = images[name]
        surf, buf = _surface(img)
        keep.append(buf)
        ctx.save()
        ctx.translate(x - img.size[0] / 2 * anchor[0] * 2 / 2, y - img.size[1] / 2 * anchor[1] * 2 / 2)
        ctx.scale(0.5, 0.5)
        ctx.set_source_surface(surf, 0, 0)
        ctx.paint()
        ctx.restore()

    bw, bh, K, B = 248, 310, 36, 40
    cw, ch = bw / 5, bh / 5
    for col in range(5):
        for row in range(5):
            x = K + (col + 0.5) * cw
            y = 568 - (B + (row + 0.5) * ch)
            put("gems/" + board[col][row], x, y)
    put("ui/bar_top", 160, 568 - T + 35)
    put("ui/bar_bottom", 160, 568 - 20)
    put("ui/column_left", 18, 568 - T / 2)
    put("ui/column_right", 302, 568 - T / 2)
    img = c.image().convert("RGB")
    write_png(img, os.path.join(out, "gem-board.png"), quantize=True)
    write_png(img.convert("L").convert("RGB"), os.path.join(out, "gem-board-grey.png"), quantize=True)


def build(root, res):
    out = os.path.join(root, "docs", "previews")
    os.makedirs(out, exist_ok=True)
    for f in os.listdir(out):
        if f.endswith(".png"):
            os.remove(os.path.join(out, f))
    atlas_sheets(res, out)
    frames = atlas_mod.all_frames()
    frames.update(skeletons.frames())
    hd, _ = atlas_mod.render({k: v for k, v in frames.items() if k.startswith(("gems/", "ui/")) or "/" in k and k.split("/")[0] in skeletons.BUILDERS})
    skeleton_strips(out, hd)
    gem_board(out, hd)
