#!/usr/bin/env bash
# The game beside the bare program (bench/bare_cubes.cpp: the measuring scene's 300 blocks with one light and
# nothing else), all in one virtual X server at 1920 x 1080 on Mesa's software renderer, printed as Markdown
# tables ready to paste into a note:
#   - frames: for LP_NUM_THREADS 1, 2, 4 and unset (the rasteriser's default), the bare program, the measuring
#     scene at the full look (--bench-scene --quality 0) and two levels played by the autoplayer through the
#     player picker (--autoplay 2) with adaptive quality and at the full look; the median over the runs of each
#     run's median frame, and its ratio to the bare program at the same thread count;
#   - the first frame on screen, with Mesa's shader cache warm and cold (MESA_SHADER_CACHE_DISABLE=true), of the
#     first scene, of a level (--play-as) and of the bare program;
#   - peak memory (the kernel's high-water mark of resident memory, the figure --stats prints) of glxgears at
#     1920 x 1080, of the bare program, the measuring scene and the autoplayer, each against glxgears.
# Every game run has a data folder of its own (XDG_DATA_HOME), so no run finds a player made by another.
#
#   bench/compare.sh [--build DIR] [--runs N] [--frames N] [--threads LIST] [--lock FILE] [--quick]
#     --build DIR   the build folder with starblocks and bare_cubes (default: build/ beside bench/)
#     --runs N      runs of each measurement (default 5)
#     --frames N    frames of each bare program and measuring-scene run (default 200)
#     --threads LIST  the rasteriser thread counts, "default" for its own choice (default "1 2 4 default")
#     --lock FILE   hold this lock file (flock) during each run, so measurements of others sharing the machine
#                   never run at the same time as one of these
#     --quick       one run of a few frames each: shows that everything runs, measures nothing worth keeping
# Progress goes to standard error, the tables to standard output.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
args=("$@")
build="$here/build"
runs=5
frames=200
lock=""
quick=0
threads="1 2 4 default"
usage() { sed -n '/^#   bench\/compare.sh/,/^# Progress/p' "$0" | sed 's/^# \{0,1\}//' >&2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --runs) runs="${2:?--runs needs a number}"; shift 2 ;;
    --frames) frames="${2:?--frames needs a number}"; shift 2 ;;
    --threads) threads="${2:?--threads needs a list}"; shift 2 ;;
    --lock) lock="${2:?--lock needs a file}"; shift 2 ;;
    --quick) quick=1; shift ;;
    --help | -h) usage; exit 0 ;;
    *) echo "compare: unknown option '$1'" >&2; usage; exit 2 ;;
  esac
done
read -ra threadCounts <<<"$threads"
[ ${#threadCounts[@]} -gt 0 ] || { echo "compare: --threads needs at least one thread count" >&2; exit 2; }
for t in "${threadCounts[@]}"; do
  [[ "$t" =~ ^([1-9][0-9]{0,2}|default)$ ]] || { echo "compare: --threads takes numbers and 'default', got '$t'" >&2; exit 2; }
done
for n in "$runs" "$frames"; do
  [[ "$n" =~ ^[1-9][0-9]{0,4}$ ]] || { echo "compare: --runs and --frames take a whole number from 1, got '$n'" >&2; exit 2; }
done

# Everything in one virtual X server at the measuring size: start it around this script once.
if [ -z "${SB_COMPARE_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || { echo "compare: needs xvfb-run (Debian's xvfb package)" >&2; exit 77; }
  export SB_COMPARE_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "${args[@]}"
fi

game="$build/starblocks"
bare="$build/bare_cubes"
for p in "$game" "$bare"; do
  [ -x "$p" ] || { echo "compare: $p is missing: build it first (cmake --build $build)" >&2; exit 2; }
done

size=1920x1080
playFrames=""           # the autoplayer plays its two levels to the end ...
gearsSeconds=4          # glxgears runs this long before its memory is read
firstFrames=5           # frames of each first-frame run
runTimeout=300          # one run that hangs must not hold the whole comparison
if [ "$quick" = 1 ]; then
  runs=1
  frames=10
  playFrames=30         # ... except in the quick form, which stops after a few frames
  gearsSeconds=1
  firstFrames=2
  runTimeout=60
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
if [ -n "$lock" ]; then exec 9>"$lock"; fi
lockBegin() { if [ -n "$lock" ]; then flock 9; fi; }
lockEnd() { if [ -n "$lock" ]; then flock -u 9; fi; }
say() { echo "compare: $*" >&2; }

# Runs one measurement: THREADS (a number, or "default" for the rasteriser's own choice), then the command, with
# a fresh data folder. Its standard output lands in $tmp/out, its standard error in $tmp/err; the exit status
# in $status.
status=0
runOnce() {
  local threads=$1
  shift
  local data
  data="$(mktemp -d "$tmp/data.XXXXXX")"
  local -a envs=(XDG_DATA_HOME="$data")
  [ "$threads" = default ] || envs+=(LP_NUM_THREADS="$threads")
  lockBegin
  status=0
  env -u LP_NUM_THREADS "${envs[@]}" timeout "$runTimeout" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
  lockEnd
  rm -rf "$data"
  if [ "$status" -ne 0 ]; then say "exit status $status from: $* ($(tail -1 "$tmp/err"))"; fi
}

# A figure NAME=value from the statistics line, or nothing.
statField() { sed -n "s/^stats: .*\\b$1=\\([0-9.]*\\).*/\\1/p" "$tmp/out" | tail -1; }
# The first frame's milliseconds after start from the log, or nothing.
firstFrame() { sed -n 's/^Window: first frame on screen \([0-9]*\) ms after start.*/\1/p' "$tmp/err" | head -1; }
# The quality step the run ended at: the last change the log names (0, the full look, when none).
finalStep() { local s; s="$(sed -n 's/^Quality: step \([0-9]\).*/\1/p' "$tmp/err" | tail -1)"; echo "${s:-0}"; }

# The median of the numbers given (the mean of the middle two for an even count) in the printf format FMT, or
# "n/a" for none; the lowest and the highest of them.
median() {
  local fmt=$1
  shift
  if [ $# -eq 0 ]; then echo n/a; return; fi
  printf '%s\n' "$@" | sort -g | awk -v f="$fmt" '{v[NR] = $1} END {
    if (NR % 2) printf f, v[(NR + 1) / 2]; else printf f, (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
range() {
  if [ $# -eq 0 ]; then echo n/a; return; fi
  printf '%s\n' "$@" | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f–%.2f", lo, hi}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else printf "n/a" }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%+.1f", a - b; else printf "n/a" }'; }
# Frames a second at that median frame: what the machine could draw without the pacing to 60.
perSecond() { awk -v m="$1" 'BEGIN { if (m + 0 > 0) printf "%.0f", 1000 / m; else printf "n/a" }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

programs=(bare bench play play0)
declare -A label=(
  [bare]="bare program"
  [bench]="measuring scene, quality 0"
  [play]="autoplay 2, adaptive quality"
  [play0]="autoplay 2, quality 0"
)
programCommand() {
  case "$1" in
    bare) cmd=("$bare" --frames "$frames" --size "$size") ;;
    bench) cmd=("$game" --bench-scene --quality 0 --size "$size" --frames "$frames" --stats) ;;
    play) cmd=("$game" --autoplay 2 --size "$size" --stats ${playFrames:+--frames "$playFrames"}) ;;
    play0) cmd=("$game" --autoplay 2 --quality 0 --size "$size" --stats ${playFrames:+--frames "$playFrames"}) ;;
  esac
}

loadStart="$(load)"
startedAt="$(date -u '+%Y-%m-%d %H:%M UTC')"

# Frames. The programs take turns within each run, so a change in the machine's speed meets them all alike.
declare -A medians peaks steps fails
for t in "${threadCounts[@]}"; do
  for ((r = 1; r <= runs; ++r)); do
    for p in "${programs[@]}"; do
      say "threads $t, run $r of $runs: ${label[$p]}"
      programCommand "$p"
      runOnce "$t" "${cmd[@]}"
      m="$(statField frame_ms_median)"
      if [ "$status" -ne 0 ] || [ -z "$m" ]; then
        fails[$t/$p]=$((${fails[$t/$p]:-0} + 1))
        continue
      fi
      medians[$t/$p]+="$m "
      peaks[$t/$p]+="$(statField peak_rss_mb) "
      steps[$t/$p]+="$(finalStep) "
    done
  done
done

# First frames, with the rasteriser's default threads. A warm run comes first, unmeasured, so the warm figures
# find Mesa's shader cache filled.
firstKinds=(scene level bare)
declare -A firstLabel=([scene]="first scene" [level]="a level (--play-as)" [bare]="bare program")
firstCommand() {
  case "$1" in
    scene) cmd=("$game" --size "$size" --frames "$firstFrames" --verbose) ;;
    level) cmd=("$game" --play-as Bench --size "$size" --frames "$firstFrames" --verbose) ;;
    bare) cmd=("$bare" --size "$size" --frames "$firstFrames") ;;
  esac
}
declare -A first
for k in "${firstKinds[@]}"; do
  firstCommand "$k"
  [ "$quick" = 1 ] || runOnce default "${cmd[@]}"
  for ((r = 1; r <= runs; ++r)); do
    for cache in warm cold; do
      say "first frame, run $r of $runs: ${firstLabel[$k]}, shader cache $cache"
      if [ "$cache" = cold ]; then
        runOnce default env MESA_SHADER_CACHE_DISABLE=true "${cmd[@]}"
      else
        runOnce default "${cmd[@]}"
      fi
      f="$(firstFrame)"
      [ -n "$f" ] && first[$k/$cache]+="$f "
    done
  done
done

# glxgears' peak at the same size, read from the kernel just before it is stopped (the same figure as the
# statistics line's peak_rss_mb).
gears=()
if command -v glxgears >/dev/null 2>&1; then
  for ((r = 1; r <= runs; ++r)); do
    say "glxgears, run $r of $runs"
    lockBegin
    env -u LP_NUM_THREADS glxgears -geometry "$size" >/dev/null 2>&1 </dev/null &
    pid=$!
    sleep "$gearsSeconds"
    kb="$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    lockEnd
    [ -n "$kb" ] && gears+=("$(awk -v k="$kb" 'BEGIN {printf "%.1f", k / 1024}')")
  done
else
  say "glxgears is not installed (Debian's mesa-utils): no memory baseline"
fi

loadEnd="$(load)"

# The tables.
renderer="$(glxinfo -B 2>/dev/null | sed -n 's/^OpenGL renderer string: //p' || true)"
[ -n "$renderer" ] || renderer="Mesa's software renderer"
echo "### Side by side at $size, $startedAt"
echo
revision="$(TZ=UTC git -C "$here" log -1 --format='%h of %cd' --date=format-local:'%Y-%m-%d %H:%M UTC' 2>/dev/null || true)"
if [ -n "$revision" ] && ! git -C "$here" diff --quiet HEAD -- 2>/dev/null; then revision+=" with changes not committed"; fi
echo "One virtual X server at $size; $renderer; $(nproc) processors; $runs run(s) of each${revision:+; source at $revision}."
echo "Load average at the start: $loadStart; at the end: $loadEnd."
echo
echo "| threads | program | frame ms (median of runs) | runs' medians | × bare | frames a second it could draw | peak MB | final quality step |"
echo "|---|---|---|---|---|---|---|---|"
for t in "${threadCounts[@]}"; do
  # shellcheck disable=SC2086
  bareMedian="$(median %.2f ${medians[$t/bare]:-})"
  for p in "${programs[@]}"; do
    # shellcheck disable=SC2086
    m="$(median %.2f ${medians[$t/$p]:-})"
    # shellcheck disable=SC2086
    spread="$(range ${medians[$t/$p]:-})"
    failed="${fails[$t/$p]:-0}"
    [ "$failed" -eq 0 ] || spread+=" ($failed failed)"
    if [ "$p" = bare ]; then x="1.00"; else x="$(ratio "$m" "$bareMedian")"; fi
    case "$p" in
      play) st="${steps[$t/$p]:-}"; st="${st% }"; st="${st:-n/a}" ;;
      bare) st="—" ;;
      *) st="0 (fixed)" ;;
    esac
    # shellcheck disable=SC2086
    echo "| $t | ${label[$p]} | $m | $spread | $x | $(perSecond "$m") | $(median %.1f ${peaks[$t/$p]:-}) | $st |"
  done
done
echo
echo "| first frame on screen, ms after start | shader cache warm | shader cache cold |"
echo "|---|---|---|"
for k in "${firstKinds[@]}"; do
  # shellcheck disable=SC2086
  echo "| ${firstLabel[$k]} | $(median %.0f ${first[$k/warm]:-}) | $(median %.0f ${first[$k/cold]:-}) |"
done
echo
# shellcheck disable=SC2086
gearsMb="$(median %.1f ${gears[@]+"${gears[@]}"})"
# The programs' memory from their runs at the rasteriser's default threads (glxgears runs with them), or from the
# last thread count measured when the default was left out.
memThreads="${threadCounts[-1]}"
for t in "${threadCounts[@]}"; do [ "$t" != default ] || memThreads=default; done
if [ "$memThreads" = default ]; then memWhat="rasteriser's default threads"; else memWhat="$memThreads thread(s), glxgears default"; fi
echo "| peak memory, $memWhat | MB (median of runs) | above glxgears |"
echo "|---|---|---|"
echo "| glxgears -geometry $size, ${gearsSeconds} s | $gearsMb | — |"
for p in "${programs[@]}"; do
  # shellcheck disable=SC2086
  mb="$(median %.1f ${peaks[$memThreads/$p]:-})"
  echo "| ${label[$p]} | $mb | $(minus "$mb" "$gearsMb") |"
done
