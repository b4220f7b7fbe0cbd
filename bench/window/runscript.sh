#!/usr/bin/env bash
# How long `scripts/run FILE` takes to show the editor when the packages are installed and out/run
# is built and current, against starting the program itself: from the call to the text first
# painted, medians of five runs each, under Xvfb (the display in DISPLAY, else one of its own).
#   bench/window/runscript.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=5
. "$(dirname "$0")/scratch-display.sh" :96 1920x1080x24
export XDG_CONFIG_HOME=$work/config
printf '\\documentclass{article}\n\\begin{document}\nText.\n\\end{document}\n' >"$work/a.tex"

# One start through `$@`: prints the milliseconds from the call to the text first painted.
start_once() {
  local before
  before=$(date +%s%N)
  ZUVEVARADERI_STARTUP_REPORT=1 "$@" "$work/a.tex" 2>"$work/report" >/dev/null
  awk -v t0="$before" '$1 == "shown" { printf "%.0f\n", ($2 - t0) / 1e6 }' "$work/report"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local label=$1
  shift
  start_once "$@" >/dev/null  # the first call builds what is missing and warms the caches
  for _ in $(seq "$runs"); do start_once "$@"; done | median | xargs printf '%-28s %6s ms\n' "$label"
}

measure "scripts/run FILE" "$root/scripts/run"
measure "the program itself" "$root/out/run/TeXLive/bin/zuvevaraderi"
