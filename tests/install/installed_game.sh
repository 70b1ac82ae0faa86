#!/usr/bin/env bash
# The game as a packager installs it: `cmake --install` into a fresh prefix, which is then moved, so
# the game must find its files from its own executable; the installed game is run from an unrelated
# working directory through a script that reaches the map and dumps it; the desktop entry and the
# AppStream metadata are validated. Every write of the install and of the game is traced: the install
# writes only inside the prefix (and cmake's own install_manifest.txt in the build tree), the game only
# under HOME: its progress (and the GL driver's shader cache).
#   installed_game.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir "$sandbox/cwd" "$sandbox/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every path a traced call created, changed or removed, outside ALLOWED... and /dev. strace prints
# relative paths as given: they resolve in the sandbox's working directory.
check_writes() { # LOG ALLOWED...
  python3 - "$sandbox/cwd" "$@" <<'PY' || fail "wrote outside ${*:2}"
import re, sys
cwd, log, allowed = sys.argv[1], sys.argv[2], sys.argv[3:] + ["/dev"]
call = re.compile(r'^\d+ +(\w+)\((.*)\) += ')
bad = set()
for line in open(log):
    m = call.match(line)
    if not m:
        continue
    name, args = m.groups()
    paths = re.findall(r'"((?:[^"\\]|\\.)*)"', args)
    if name.startswith("open") and not re.search(r'O_(WRONLY|RDWR|CREAT|TRUNC)', args):
        continue
    if name.startswith("symlink"):
        paths = paths[1:]  # the first is what the link points to
    for p in paths:
        p = p if p.startswith("/") else cwd + "/" + p
        if not any(p == a or p.startswith(a.rstrip("/") + "/") for a in allowed):
            bad.add(p)
for p in sorted(bad):
    print("  written:", p)
sys.exit(1 if bad else 0)
PY
}
traced() { # LOG COMMAND...
  local log=$1; shift
  if [ $tracing -eq 0 ]; then
    : >"$log"
    "$@"
    return
  fi
  strace -f -qq -o "$log" -e status=successful \
    -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,utimensat \
    "$@"
}
command -v strace >/dev/null || fail "strace is missing (tools/dev/setup test installs it)"
# A container may forbid tracing; then only the sandbox's own folders are checked, and that is said.
tracing=1
if ! strace -qq -o /dev/null true 2>"$sandbox/strace.txt"; then
  tracing=0
  echo "note: strace cannot trace here ($(head -1 "$sandbox/strace.txt")): writes are checked in the sandbox only"
fi

cd "$sandbox/cwd"
traced "$sandbox/install.log" cmake --install "$build" --prefix "$sandbox/prefix" >/dev/null
check_writes "$sandbox/install.log" "$sandbox/prefix" "$build/install_manifest.txt"
mv "$sandbox/prefix" "$sandbox/moved"
prefix=$sandbox/moved

for f in bin/lumivex share/lumivex/data/strings/en.json share/lumivex/atli/spritesheet-hd.atlas \
         share/applications/org.lumivex.Lumivex.desktop share/metainfo/org.lumivex.Lumivex.metainfo.xml \
         share/icons/hicolor/scalable/apps/lumivex.svg share/man/man6/lumivex.6.gz \
         share/doc/lumivex/README.md share/doc/lumivex/LICENSE share/doc/lumivex/copyright \
         share/lumivex/fonts/EBGaramond-OFL.txt share/lumivex/fonts/OldStandard-OFL.txt \
         share/lumivex/fonts/OldStandard-Regular.ttf share/lumivex/fonts/OldStandard-Bold.ttf; do
  [ -s "$prefix/$f" ] || fail "the install lacks $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/lumivex.png
  [ -s "$icon" ] || fail "the install lacks the ${size} px icon"
  # a PNG's width and height sit at bytes 16-23 of its header
  [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "the ${size}x${size} icon has another size"
done
# Each fixed path the game loads is the font of the same bytes as its own-named file, through the link.
for pair in eb_garamond.ttf:EBGaramond12-Regular.ttf eb_garamond_italic.ttf:EBGaramond12-Italic.ttf \
            im_fell_english_sc.ttf:EBGaramondSC12-Regular.ttf; do
  cmp -s "$prefix/share/lumivex/fonts/${pair%%:*}" "$prefix/share/lumivex/fonts/${pair##*:}" ||
    fail "fonts/${pair%%:*} is not ${pair##*:}"
done
grep -q 'version="'"$version"'"' "$prefix/share/metainfo/org.lumivex.Lumivex.metainfo.xml" ||
  fail "the AppStream release is not $version"
zcat "$prefix/share/man/man6/lumivex.6.gz" | grep -q "lumivex $version" || fail "the man page does not name $version"

desktop-file-validate "$prefix/share/applications/org.lumivex.Lumivex.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.lumivex.Lumivex.metainfo.xml" >"$sandbox/as.txt" ||
  { cat "$sandbox/as.txt"; fail "appstreamcli validate"; }

[ "$(env -u LUMIVEX_RESOURCES "$prefix/bin/lumivex" --version)" = "lumivex $version" ] || fail "--version"

printf 'settle\ndump -\nquit\n' >"$sandbox/script.txt"
# Mesa keeps its shader cache in the user's cache folder, found from the password file unless
# XDG_CACHE_HOME names one: that is the driver's write, so it goes to the sandbox's home as well.
traced "$sandbox/run.log" env -u LUMIVEX_RESOURCES -u XDG_DATA_HOME HOME="$sandbox/home" XDG_CACHE_HOME="$sandbox/home/.cache" \
  ALSOFT_DRIVERS=null "$prefix/bin/lumivex" --headless --script "$sandbox/script.txt" >"$sandbox/out.txt" 2>&1 ||
  { cat "$sandbox/out.txt"; fail "the installed game failed"; }
check_writes "$sandbox/run.log" "$sandbox/home"
grep -q '^{"screen":"map".*"level:1"' "$sandbox/out.txt" || { cat "$sandbox/out.txt"; fail "no map in the dump"; }
if grep -Ei 'not found|cannot|missing|failed' "$sandbox/out.txt"; then fail "the installed game reported a problem"; fi
[ -z "$(ls -A "$sandbox/cwd")" ] || fail "the game wrote into its working directory: $(ls -A "$sandbox/cwd")"
[ -s "$sandbox/home/.local/share/lumivex/settings.json" ] || fail "no progress saved under HOME"
others=$(cd "$sandbox/home" && find . -type f ! -path './.cache/*' ! -path './.local/share/lumivex/settings.json')
[ -z "$others" ] || fail "the game wrote under HOME besides its progress: $others"
echo "installed into a moved prefix, reached the map, metadata valid, writes confined"
