#!/usr/bin/env bash
# The Debian package that cpack makes from the build: named as apt expects, depending on the libraries the game
# loads (the GL driver included), holding the program, its data, the menu entry, the metadata and the icons as
# root-owned plain files; and its files, unpacked anywhere, run the game. (Installing it on the machine is left
# to a person: a test does not change the system it runs on.)
set -u
build="$3"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bad() { echo "$*"; fail=1; }

# Made in a folder of its own, so the build folder is left as it was.
(cd "$build" && cpack -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake") >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
mapfile -t debs < <(find "$tmp/pkg" -maxdepth 1 -name 'starblocks_*.deb')
[ ${#debs[@]} -eq 1 ] || { bad "expected one starblocks_*.deb, found ${#debs[@]}"; cat "$tmp/cpack.log"; exit 1; }
deb="${debs[0]}"
[[ "$(basename "$deb")" =~ ^starblocks_[0-9]+\.[0-9]+\.[0-9]+_[a-z0-9]+\.deb$ ]] || bad "unexpected file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = starblocks ] || bad "Package: $(field Package)"
[ "$(field Section)" = games ] || bad "Section: $(field Section)"
[ -n "$(field Installed-Size)" ] || bad "no Installed-Size"
depends="$(field Depends)"
names=" $(sed -E 's/ \([^)]*\)//g; s/,//g' <<<"$depends") "
for lib in libsdl2-2.0-0 libepoxy0 libopenal1 libfreetype6 libgl1 libgl1-mesa-dri libstdc++6; do
  [[ "$names" == *" $lib "* ]] || bad "Depends lacks $lib: $depends"
done
# Every library the program links, with the version it needs, as dpkg-shlibdeps finds them now: a library or a
# newer function taken into use shows here until the package's list names it.
mkdir -p "$tmp/shlibs/debian" && : >"$tmp/shlibs/debian/control"
linked="$(cd "$tmp/shlibs" && dpkg-shlibdeps -O "$build/starblocks" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"
[ -n "$linked" ] || bad "dpkg-shlibdeps found nothing for the program"
IFS=',' read -r -a needed <<<"$linked"
for n in "${needed[@]}"; do
  n="${n# }"
  [[ ", $depends," == *", $n,"* ]] || bad "Depends lacks '$n' (dpkg-shlibdeps: $linked)"
done

dpkg-deb -c "$deb" >"$tmp/contents"
id="$(sed -n 's|.* \./usr/share/applications/\(.*\)\.desktop$|\1|p' "$tmp/contents")"
[ -n "$id" ] || bad "no menu entry in the package"
want=(
  ./usr/bin/starblocks
  ./usr/share/starblocks/levels/0_level0/level1.dat
  "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml"
)
[ -f "$build/data/fonts/Andika-Regular.ttf" ] && want+=(./usr/share/starblocks/fonts/Andika-Regular.ttf)
for px in 16 22 24 32 48 64 128 256 512; do want+=("./usr/share/icons/hicolor/${px}x${px}/apps/$id.png"); done
for f in "${want[@]}"; do
  grep -qE "^-[-rwx]{9} root/root .* $(sed 's/[.]/\\./g' <<<"$f")$" "$tmp/contents" || bad "the package lacks $f"
done
levels_built=$(find -L "$build/data/levels" -type f | wc -l)
levels_packed=$(grep -c ' \./usr/share/starblocks/levels/.*[^/]$' "$tmp/contents")
[ "$levels_built" = "$levels_packed" ] || bad "$levels_packed level files packed, $levels_built built"
! grep -q '^l' "$tmp/contents" || bad "links in the package: $(grep '^l' "$tmp/contents" | head -2)"
! grep -vq ' root/root ' "$tmp/contents" || bad "files not owned by root: $(grep -v ' root/root ' "$tmp/contents" | head -2)"

# Unpacked into a folder, as the system would lay it out under /, the game runs and reads its own levels.
dpkg-deb -x "$deb" "$tmp/root"
[ "$(head -c 4 "$tmp/root/usr/bin/starblocks" | od -An -c | tr -d ' ')" = '177ELF' ] || bad "usr/bin/starblocks is not a program"
env -i PATH=/usr/bin:/bin HOME="$tmp/home" "$tmp/root/usr/bin/starblocks" --headless --verbose --play-as A --frames 60 \
  >"$tmp/run.out" 2>"$tmp/run.err" || { bad "the packaged game did not run"; cat "$tmp/run.err"; }
grep -qF "file: $tmp/root/usr/share/starblocks/levels/" "$tmp/run.err" || { bad "the packaged game did not read its own levels"; cat "$tmp/run.err"; }
exit $fail
