#!/usr/bin/env python3
"""Makes the folder to upload: the built page, script, wasm and content package, the icons and a web
manifest, each but the page named by its content's hash (so a host may cache them for ever and a new
build never meets a stale copy), and beside each compressible file its gzip -9 and, where Debian's
brotli is given, its brotli form, for a server that sends precompressed files as they are.

The atlases travel beside the content package, not in it: a device draws the art of one density only,
so the page fetches the one atlas the game will open, with the pages it names.

    bundle.py SITE_DIR ART_DIR ICON_DIR OUT_DIR [BROTLI]
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The page names these files; everything else it loads comes through them.
SITE_FILES = ["lumivex.js", "lumivex.wasm", "lumivex.data"]
ICONS = {"icon-32.png": "lumivex-32.png", "icon-192.png": "lumivex-192.png", "icon-512.png": "lumivex-512.png",
         "icon.svg": "lumivex.svg"}
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".atlas")
# Where the game looks for the atlases and their pages.
ART_FOLDER = "atli"
MANIFEST = {
    "name": "Lumivex",
    "short_name": "Lumivex",
    "description": "A puzzle role-playing game: chain gems to cast spells at waves of monsters.",
    "start_url": ".",
    "display": "fullscreen",
    "orientation": "portrait",
    "background_color": "#000000",
    "theme_color": "#240E0D",
}


def hashed(name, data):
    """The file's name in the bundle, which is flat: "atli/x.png" becomes "x.<hash>.png"."""
    stem, ext = os.path.splitext(os.path.basename(name))
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}"


def atlas_files(path):
    """The files one atlas needs: its text and each page and overlay it names (a page's name is the
    line that opens its block: the first line and any after a blank one)."""
    names, opens_block = [os.path.basename(path)], True
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            line = line.strip()
            if opens_block and line:
                names.append(line)
            elif line.startswith("overlay:"):
                names.append(line[len("overlay:"):].split(",")[0].strip())
            opens_block = not line
    return names


def place_art(art, place):
    """Places every file of the staged atlas folder; returns each atlas's path in the game's resources
    with the paths of the files it needs."""
    atlases = {}
    for name in sorted(n for n in os.listdir(art) if n.endswith(".atlas")):
        atlases[f"{ART_FOLDER}/{name}"] = [f"{ART_FOLDER}/{n}" for n in atlas_files(os.path.join(art, name))]
    named = {n for files in atlases.values() for n in files}
    for name in sorted(os.listdir(art)):
        if f"{ART_FOLDER}/{name}" not in named:
            sys.exit(f"bundle.py: {art}/{name} belongs to no atlas, so no page would fetch it")
    for name in sorted(named):
        path = os.path.join(art, os.path.basename(name))
        if not os.path.isfile(path):
            sys.exit(f"bundle.py: {path}, named by an atlas, is missing")
        with open(path, "rb") as f:
            place(name, f.read())
    return atlases


def precompress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    if brotli:
        subprocess.run([brotli, "--force", "--best", "--no-copy-stat", "--output=" + path + ".br", path], check=True)
        # brotli writes its output readable by its owner only; a host's server must read it too.
        os.chmod(path + ".br", 0o644)


def main(argv):
    if len(argv) not in (4, 5):
        sys.exit(__doc__)
    site, art, icons, out = argv[:4]
    brotli = argv[4] if len(argv) == 5 and argv[4] else None
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    names = {}

    def place(name, data):
        names[name] = hashed(name, data)
        with open(os.path.join(out, names[name]), "wb") as f:
            f.write(data)

    for name in SITE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            place(name, f.read())
    atlases = place_art(art, place)
    for name, source in ICONS.items():
        with open(os.path.join(icons, source), "rb") as f:
            place(name, f.read())
    manifest = dict(MANIFEST, icons=[
        {"src": names["icon-192.png"], "sizes": "192x192", "type": "image/png"},
        {"src": names["icon-512.png"], "sizes": "512x512", "type": "image/png"},
        {"src": names["icon.svg"], "sizes": "any", "type": "image/svg+xml"},
    ])
    place("manifest.webmanifest", (json.dumps(manifest, indent=2) + "\n").encode())

    # The page keeps its own name (it is what the address opens) and learns the others: its links
    # by rewriting, the script's own requests for the wasm and the content through lumivexFiles, and
    # the atlases it may fetch through lumivexArt.
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    for variable, value in (("lumivexFiles", names), ("lumivexArt", atlases)):
        placeholder = f"var {variable} = {{}};"
        if placeholder not in page:
            sys.exit(f"bundle.py: {site}/index.html lacks '{placeholder}'")
        page = page.replace(placeholder, f"var {variable} = " + json.dumps(value, sort_keys=True) + ";")
    page = re.sub(r'href="([^"]+)"', lambda m: f'href="{names.get(m.group(1), m.group(1))}"', page)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    for name in sorted(os.listdir(out)):
        if name.endswith(COMPRESSIBLE):
            precompress(os.path.join(out, name), brotli)


if __name__ == "__main__":
    main(sys.argv[1:])
