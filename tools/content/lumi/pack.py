"""Packs named pictures into atlas pages and writes the atlas text (4.x region form).

Pictures are trimmed to their visible pixels, placed by a skyline bottom-left packer in a fixed order
(tallest first, then by name) so that the same input always gives the same pages, and their edge
pixels are copied one pixel outward so linear filtering never pulls in a neighbour or transparent gap.
"""
import os
import subprocess

import numpy as np
from PIL import Image

EXTRUDE = 1
GAP = 1
MAX_PAGE = 2048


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
    """items: list of (name, trimmed image). Returns [(page, name, x, y)] or None if they need more pages."""
    placed, pages = [], [Skyline(pw, ph)]
    for name, img in items:
        w, h = img.size[0] + 2 * EXTRUDE + GAP, img.size[1] + 2 * EXTRUDE + GAP
        pos = pages[-1].insert(w, h)
        if pos is None:
            pages.append(Skyline(pw, ph))
            pos = pages[-1].insert(w, h)
            if pos is None:
                raise ValueError(f"{name} ({img.size}) does not fit a {pw}x{ph} page")
        placed.append((len(pages) - 1, name, pos[0] + EXTRUDE, pos[1] + EXTRUDE))
    return placed, len(pages)


def _layout(entries):
    """Places trimmed entries on as few pages as the sizes allow; returns (page images, placements)."""
    order = sorted(entries, key=lambda e: (-e[1].size[1], -e[1].size[0], e[0]))
    items = [(e[0], e[1]) for e in order]
    for pw, ph in ((128, 128), (256, 256), (512, 512), (1024, 512), (1024, 1024), (2048, 1024), (2048, 2048)):
        try:
            placed, count = _try_pack(items, pw, ph)
        except ValueError:
            if (pw, ph) == (MAX_PAGE, MAX_PAGE):
                raise
            continue
        if count == 1 or (pw, ph) == (MAX_PAGE, MAX_PAGE):
            break
    info = {e[0]: e for e in entries}
    pages = [Image.new("RGBA", (pw, ph), (0, 0, 0, 0)) for _ in range(count)]
    for page, name, x, y in placed:
        pages[page].paste(_extrude(info[name][1]), (x - EXTRUDE, y - EXTRUDE))
    if count > 1:
        # the last page only as tall as it needs to be
        used = max(y + info[n][1].size[1] + EXTRUDE for p, n, x, y in placed if p == count - 1)
        pages[-1] = pages[-1].crop((0, 0, pw, min(ph, 1 << max(6, (used - 1).bit_length()))))
    return pages, placed


def pack(pictures, keep_whole, exact, stem, out_dir):
    """pictures: dict name -> RGBA image at this density. keep_whole(name) -> True for pictures that
    must keep their full rectangle (nine-slice panels, stretched strips); exact(name) -> True for
    pictures that go on a page kept in full colour, because stretching would magnify the dither of a
    reduced palette. Writes stem.atlas and its pages to out_dir; returns the page file names."""
    groups = ([], [])
    for name in sorted(pictures):
        img = pictures[name]
        box = (0, 0) + img.size if keep_whole(name) else trim_box(img)
        groups[1 if exact(name) else 0].append((name, img.crop(box), box, img.size))
    info = {e[0]: e for g in groups for e in g}
    pages = []  # (image, placements, reduce colours)
    for g, reduce in ((groups[0], True), (groups[1], False)):
        if g:
            images, placed = _layout(g)
            for i, im in enumerate(images):
                pages.append((im, [(n, x, y) for p, n, x, y in placed if p == i], reduce))
    page_names = [f"{stem}.png" if i == 0 else f"{stem}{i + 1}.png" for i in range(len(pages))]
    lines = []
    for i, (pname, (pi, placed, _)) in enumerate(zip(page_names, pages)):
        if i:
            lines.append("")
        lines += [pname, f"size: {pi.size[0]}, {pi.size[1]}", "format: RGBA8888", "filter: Linear, Linear",
                  "repeat: none", "pma: false"]
        for name, x, y in sorted(placed):
            _, img, box, orig = info[name]
            w, h = img.size
            lines += [name, f"bounds: {x}, {y}, {w}, {h}"]
            if (w, h) != orig:
                lines.append(f"offsets: {box[0]}, {orig[1] - box[3]}, {orig[0]}, {orig[1]}")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, stem + ".atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")
    for pname, (pi, _, reduce) in zip(page_names, pages):
        write_png(pi, os.path.join(out_dir, pname), quantize=reduce)
    return page_names


def write_png(img, path, quantize=False, colours=256):
    """Writes a PNG with no metadata; optionally reduced with pngquant, always recompressed by optipng."""
    img.save(path, optimize=False, compress_level=9)
    if quantize:
        subprocess.run(["pngquant", "--force", "--strip", "--speed", "1",
                        "--output", path, str(colours), path], check=False)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", path], check=True)
