#!/usr/bin/env python3
"""Makes the folder to upload: the built page, script, wasm and content package, the icons and a web
manifest, each but the page named by its content's hash (so a host may cache them for ever and a new
build never meets a stale copy), and beside each compressible file its gzip -9 and, where Debian's
brotli is given, its brotli form, for a server that sends precompressed files as they are.

    bundle.py SITE_DIR ICON_DIR OUT_DIR [BROTLI]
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
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg")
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
    stem, ext = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}"


def precompress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    if brotli:
        subprocess.run([brotli, "--force", "--best", "--no-copy-stat", "--output=" + path + ".br", path], check=True)


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    site, icons, out = argv[:3]
    brotli = argv[3] if len(argv) == 4 and argv[3] else None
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
    # by rewriting, the script's own requests for the wasm and the content through lumivexFiles.
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    placeholder = "var lumivexFiles = {};"
    if placeholder not in page:
        sys.exit(f"bundle.py: {site}/index.html lacks '{placeholder}'")
    page = page.replace(placeholder, "var lumivexFiles = " + json.dumps(names, sort_keys=True) + ";")
    page = re.sub(r'href="([^"]+)"', lambda m: f'href="{names.get(m.group(1), m.group(1))}"', page)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    for name in sorted(os.listdir(out)):
        if name.endswith(COMPRESSIBLE):
            precompress(os.path.join(out, name), brotli)


if __name__ == "__main__":
    main(sys.argv[1:])
