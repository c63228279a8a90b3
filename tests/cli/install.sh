#!/usr/bin/env bash
# The game installed into a prefix, as a family's desktop would have it: the program, all of its data, a menu
# entry and software-centre metadata that the desktop's own checkers accept, icons at every size; and the
# prefix still works when moved somewhere else, started the way the menu starts it.
set -u
src="$2"
build="$3"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bad() { echo "$*"; fail=1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }

[ -x "$prefix/bin/starblocks" ] || bad "no program in bin/"

# Every file of the build's data folder arrives as a plain file with the same bytes (links followed).
data="$prefix/share/starblocks"
(cd "$build/data" && find -L . -type f | sort) >"$tmp/want"
(cd "$data" && find . -type f | sort) >"$tmp/got"
[ -s "$tmp/want" ] || bad "the build's data folder is empty"
diff "$tmp/want" "$tmp/got" >"$tmp/diff" || { bad "installed data differs from the build's:"; head -20 "$tmp/diff"; }
grep -q '^./levels/0_level0/level1.dat$' "$tmp/got" || bad "the first level is not installed"
[ -z "$(find "$data" -type l)" ] || bad "links left in the installed data: $(find "$data" -type l | head -3)"
while read -r f; do
  cmp -s "$build/data/$f" "$data/$f" || { bad "installed $f differs from the build's"; break; }
done <"$tmp/want"

# One menu entry, valid; its icon at every size the tool draws, each picture really that size.
mapfile -t entries < <(find "$prefix/share/applications" -name '*.desktop')
[ ${#entries[@]} -eq 1 ] || bad "expected one menu entry, found ${#entries[@]}"
entry="${entries[0]:-}"
id="$(basename "$entry" .desktop)"
desktop-file-validate "$entry" >"$tmp/dfv" 2>&1 || { bad "desktop-file-validate:"; cat "$tmp/dfv"; }
if grep -q 'error:' "$tmp/dfv"; then bad "desktop-file-validate:"; cat "$tmp/dfv"; fi
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ "$icon" = "$id" ] || bad "the menu entry's icon '$icon' is not named as the entry '$id'"
for px in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${px}x${px}/apps/$icon.png"
  if [ ! -f "$png" ]; then bad "no ${px}px icon"; continue; fi
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || bad "the ${px}px icon is not a PNG"
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
  h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
  [ "$w" = "$px" ] && [ "$h" = "$px" ] || bad "the ${px}px icon is ${w}x${h}"
done

# The metadata: valid, pointing at the menu entry, with a rating for children and the game's own screenshots.
meta="$prefix/share/metainfo/$id.metainfo.xml"
if [ -f "$meta" ]; then
  appstreamcli validate --no-net "$meta" >"$tmp/asv" 2>&1 || { bad "appstreamcli validate:"; cat "$tmp/asv"; }
  grep -q "<id>$id</id>" "$meta" || bad "the metadata's id is not '$id'"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || bad "the metadata does not launch $id.desktop"
  grep -q '<content_rating type="oars-1.1">' "$meta" || bad "the metadata has no content rating"
  grep -q '<description>' "$meta" || bad "the metadata has no description"
  shots=$(grep -c '<image ' "$meta")
  [ "$shots" -ge 1 ] || bad "the metadata has no screenshots"
  while read -r w h name; do
    shot="$src/packaging/screenshots/$name"
    if [ ! -f "$shot" ]; then bad "the screenshot $name that the metadata names is not in packaging/screenshots"; continue; fi
    read -r a1 a2 a3 a4 b1 b2 b3 b4 < <(od -An -tu1 -j16 -N8 "$shot")
    [ $(((a1 << 24) | (a2 << 16) | (a3 << 8) | a4)) = "$w" ] && [ $(((b1 << 24) | (b2 << 16) | (b3 << 8) | b4)) = "$h" ] ||
      bad "the screenshot $name is not ${w}x${h} as the metadata says"
  done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\1 \2 \3|p' "$meta")
else
  bad "no metadata at share/metainfo/$id.metainfo.xml"
fi

# Moved: the prefix copied elsewhere and the first one gone. Started as the menu starts it (the entry's command
# found on the path), with a clean environment, the game reads its levels from the new place, never from the
# build, and keeps its players where the desktop expects them.
moved="$tmp/elsewhere/games"
mkdir -p "$tmp/elsewhere"
cp -a "$prefix" "$moved"
rm -rf "$prefix"
exec_line="$(sed -n 's/^Exec=//p' "$moved/share/applications/$id.desktop")"
read -r -a command <<<"${exec_line//%[fFuU]/}"
[ "${command[0]:-}" = starblocks ] || bad "the menu entry starts '${command[0]:-}', not the installed program"
run() {  # run <name> <environment...>: the menu's command with the game's test arguments, from the moved prefix
  local name="$1"
  shift
  env -i PATH="$moved/bin:/usr/bin:/bin" "$@" "${command[@]}" --headless --verbose --play-as A --frames 60 \
    >"$tmp/$name.out" 2>"$tmp/$name.err"
}
#    case    environment                                           where player A must be kept
cases=(
  "home     HOME=$tmp/home                                        $tmp/home/.local/share/starblocks/A"
  "xdg      HOME=$tmp/home2 XDG_DATA_HOME=$tmp/xdg                $tmp/xdg/starblocks/A"
  "relative HOME=$tmp/home3 XDG_DATA_HOME=relative/place          $tmp/home3/.local/share/starblocks/A"
)
for c in "${cases[@]}"; do
  read -r name rest <<<"$c"
  read -r -a words <<<"$rest"
  player="${words[-1]}"
  unset 'words[-1]'
  (cd "$tmp" && run "$name" "${words[@]}")
  status=$?
  [ "$status" -eq 0 ] || { bad "$name: exit status $status"; cat "$tmp/$name.err"; }
  grep -qF "file: $moved/share/starblocks/levels/" "$tmp/$name.err" || { bad "$name: levels not read from the moved prefix:"; cat "$tmp/$name.err"; }
  ! grep -qF "$build" "$tmp/$name.err" || bad "$name: the build folder was used: $(grep -F "$build" "$tmp/$name.err" | head -2)"
  [ -d "$player" ] || bad "$name: player A is not kept in $player"
done
[ ! -e "$tmp/relative" ] || bad "a relative XDG_DATA_HOME was used as a place"

# A damaged install says what is missing in its own place rather than borrowing the build's levels.
rm -rf "$moved/share/starblocks/levels"
run damaged HOME="$tmp/home"
grep -qF "$moved/share/starblocks/levels/" "$tmp/damaged.err" || { bad "damaged: the missing levels are not named"; cat "$tmp/damaged.err"; }
! grep -qF "$build" "$tmp/damaged.err" || bad "damaged: fell back to the build folder"
exit $fail
