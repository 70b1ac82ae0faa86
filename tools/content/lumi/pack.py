"""Packs named pictures into one atlas page and writes the atlas text (4.x region form).

Every picture of a density goes on one page, so that a screen's sprites, skeletons and effects share a
texture and batch into few draw calls; the page may grow to 4096 x 4096 (what WebGL 1 and GL ES 2
devices commonly allow) and is cut to the height it uses. Pictures are trimmed to their visible
pixels, placed by a skyline bottom-left packer in a fixed order (tallest first, then by name) so that
the same input always gives the same page, and their edge pixels are copied one pixel outward so
linear filtering never pulls in a neighbour or transparent gap. The page also holds a small patch of
opaque white, the region named WHITE, which colour layers draw with so they batch with sprites. The
pictures kept in full colour and the patch travel in a second, small file laid over the page.
"""
import os
import subprocess

import numpy as np
from PIL import Image

EXTRUDE = 1
GAP = 1
MAX_PAGE = 4096
WHITE = "white"
WHITE_SIZE = 4


def trim_box(img):
    alpha = np.asarray(img)[:, :, 3]
    ys, xs = np.nonzero(alpha > 0)
    if len(xs) == 0:
        return (0, 0, 1, 1)
    return (int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1)


class Skyline:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.segments = [(0, 0, width)]  # x, y, width

    def _fit(self, i, w, h):
        x = self.segments[i][0]
        if x + w > self.width:
            return None
        y, left, j = 0, w, i
        while left > 0:
            if j >= len(self.segments):
                return None
            y = max(y, self.segments[j][1])
            left -= self.segments[j][2]
            j += 1
        return None if y + h > self.height else y

    def insert(self, w, h):
        best = None
        for i in range(len(self.segments)):
            y = self._fit(i, w, h)
            if y is not None and (best is None or (y + h, self.segments[i][0]) < (best[1] + h, best[0])):
                best = (self.segments[i][0], y, i)
        if best is None:
            return None
        x, y, i = best
        self.segments.insert(i, (x, y + h, w))
        j = i + 1
        while j < len(self.segments):
            sx, sy, sw = self.segments[j]
            prev_end = self.segments[j - 1][0] + self.segments[j - 1][2]
            if sx >= prev_end:
                break
            cut = prev_end - sx
            if sw <= cut:
                self.segments.pop(j)
            else:
                self.segments[j] = (sx + cut, sy, sw - cut)
                break
        merged = [self.segments[0]]
        for s in self.segments[1:]:
            if s[1] == merged[-1][1]:
                merged[-1] = (merged[-1][0], merged[-1][1], merged[-1][2] + s[2])
            else:
                merged.append(s)
        self.segments = merged
        return x, y


def _extrude(img):
    arr = np.asarray(img)
    return Image.fromarray(np.pad(arr, ((EXTRUDE, EXTRUDE), (EXTRUDE, EXTRUDE), (0, 0)), mode="edge"), "RGBA")


def _try_pack(items, pw, ph):
    """items: list of (name, trimmed image). Returns [(name, x, y)], or None when they need a bigger page."""
    placed, page = [], Skyline(pw, ph)
    for name, img in items:
        pos = page.insert(img.size[0] + 2 * EXTRUDE + GAP, img.size[1] + 2 * EXTRUDE + GAP)
        if pos is None:
            return None
        placed.append((name, pos[0] + EXTRUDE, pos[1] + EXTRUDE))
    return placed


def _layout(entries):
    """Places trimmed entries on the smallest page that holds them all; returns (width, height, placements).
    The height is cut to what the pictures use (a multiple of four), which GL ES 2 allows for a page
    that clamps and has no mipmaps."""
    order = sorted(entries, key=lambda e: (-e[1].size[1], -e[1].size[0], e[0]))
    items = [(e[0], e[1]) for e in order]
    for pw, ph in ((128, 128), (256, 256), (512, 512), (1024, 512), (1024, 1024), (2048, 1024), (2048, 2048),
                   (2048, MAX_PAGE), (MAX_PAGE, MAX_PAGE)):
        placed = _try_pack(items, pw, ph)
        if placed is not None:
            break
    else:
        raise ValueError(f"the pictures do not fit one {MAX_PAGE}x{MAX_PAGE} page")
    info = {e[0]: e for e in entries}
    used = max(y + info[n][1].size[1] + EXTRUDE for n, x, y in placed)
    return pw, min(ph, (used + 3) // 4 * 4), placed


def pack(pictures, keep_whole, exact, stem, out_dir):
    """pictures: dict name -> RGBA image at this density. keep_whole(name) -> True for pictures that
    must keep their full rectangle (nine-slice panels, stretched strips); exact(name) -> True for
    pictures kept in full colour, because stretching would magnify the dither of a reduced palette.
    The page is written in two files: stem.png, reduced to a palette by pngquant, and stem-full.png, a
    block of the full-colour pictures (and the white patch) that the game lays over it at the place
    the page's `overlay` line names, so the one texture holds both. Writes stem.atlas too; returns the
    file names."""
    reduced, full = [], []
    for name in sorted(pictures):
        img = pictures[name]
        box = (0, 0) + img.size if keep_whole(name) else trim_box(img)
        (full if exact(name) else reduced).append((name, img.crop(box), box, img.size))
    white = Image.new("RGBA", (WHITE_SIZE, WHITE_SIZE), (255, 255, 255, 255))
    full.append((WHITE, white, (0, 0, WHITE_SIZE, WHITE_SIZE), white.size))
    bw, bh, in_block = _layout(full)
    block = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    info = {e[0]: e for e in reduced + full}
    for name, x, y in in_block:
        block.paste(_extrude(info[name][1]), (x - EXTRUDE, y - EXTRUDE))
    block_entry = ("", block, (0, 0) + block.size, block.size)  # no picture has an empty name
    pw, ph, placed = _layout(reduced + [block_entry])
    bx, by = next((x, y) for name, x, y in placed if name == "")
    page = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
    for name, x, y in placed:
        if name:
            page.paste(_extrude(info[name][1]), (x - EXTRUDE, y - EXTRUDE))
    regions = [p for p in placed if p[0]] + [(name, bx + x, by + y) for name, x, y in in_block]
    page_name, overlay_name = f"{stem}.png", f"{stem}-full.png"
    lines = [page_name, f"size: {pw}, {ph}", "format: RGBA8888", "filter: Linear, Linear", "repeat: none",
             "pma: false", f"overlay: {overlay_name}, {bx}, {by}"]
    for name, x, y in sorted(regions):
        _, img, box, orig = info[name]
        w, h = img.size
        lines += [name, f"bounds: {x}, {y}, {w}, {h}"]
        if (w, h) != orig:
            lines.append(f"offsets: {box[0]}, {orig[1] - box[3]}, {orig[0]}, {orig[1]}")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, stem + ".atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")
    write_png(page, os.path.join(out_dir, page_name), quantize=True)
    write_png(block, os.path.join(out_dir, overlay_name))
    return [page_name, overlay_name]


# How strongly pngquant dithers a reduced picture. Full dithering hides the palette's steps under noise
# that does not compress (the hd page was 1.17 MB with it); half of it keeps soft glows free of bands
# at a tenth less size and no larger pixel error (measured against the unreduced page).
DITHER = 0.5


def write_png(img, path, quantize=False, colours=256):
    """Writes a PNG with no metadata; optionally reduced with pngquant, always recompressed by optipng."""
    img.save(path, optimize=False, compress_level=9)
    if quantize:
        subprocess.run(["pngquant", "--force", "--strip", "--speed", "1", f"--floyd={DITHER}",
                        "--output", path, str(colours), path], check=False)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", path], check=True)
