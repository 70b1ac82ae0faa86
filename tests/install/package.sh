#!/usr/bin/env bash
# The Debian package as built by CPack: its control fields name the libraries the game links, and
# its files unpacked anywhere make a game that reaches the map headless from another working
# directory. (tools/dev/try-deb installs it for real with apt.)
#   package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$sandbox/out" >"$sandbox/cpack.txt" 2>&1 ||
  { cat "$sandbox/cpack.txt"; fail "cpack"; }
deb=$(ls "$sandbox"/out/lumivex_"$version"_*.deb) || fail "no lumivex_${version}_*.deb"
fields=$(dpkg-deb --field "$deb" Package Version Section Depends)
for want in "Package: lumivex" "Version: $version" "Section: games" libsdl2-2.0-0 libopenal1 libegl1 libgles2 libegl-mesa0; do
  grep -q "$want" <<<"$fields" || fail "the package's control fields lack $want: $fields"
done
contents=$(dpkg-deb --contents "$deb")
grep -q ' ./usr/share/applications/org.lumivex.Lumivex.desktop$' <<<"$contents" || fail "no desktop entry"

dpkg-deb -x "$deb" "$sandbox/root"
mkdir "$sandbox/cwd" "$sandbox/home"
cd "$sandbox/cwd"
printf 'settle\ndump -\n' | env -u LUMIVEX_RESOURCES -u XDG_DATA_HOME HOME="$sandbox/home" \
  XDG_CACHE_HOME="$sandbox/home/.cache" ALSOFT_DRIVERS=null "$sandbox/root/usr/bin/lumivex" --headless --script - \
  >"$sandbox/run.txt" 2>&1 || { cat "$sandbox/run.txt"; fail "the packaged game failed"; }
grep -q '^{"screen":"map"' "$sandbox/run.txt" || { cat "$sandbox/run.txt"; fail "no map in the dump"; }
echo "$(basename "$deb"): $(grep Depends <<<"$fields")"
