#!/usr/bin/env bash
# Whole-program start-up figures, under Xvfb: from starting the program to its text first painted
# ("shown") and to the event loop first having nothing left to do ("idle"), with the peak resident
# memory at idle; medians of five runs, for an empty start and for a 20 MB, 400,000-line TeX file.
#   bench/window/startup.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: startup.sh BUILD_DIR}
program=$build/TeXLive/bin/zuvevaraderi
runs=5
. "$(dirname "$0")/scratch-display.sh" :97 1920x1080x24
export XDG_CONFIG_HOME=$work/config

# 400,000 lines of Korean and English TeX, about 20 MB.
awk 'BEGIN {
  for (i = 1; i <= 400000; i++) {
    if (i % 50 == 1) print "\\section{장 " i "} % 절 제목";
    else if (i % 7 == 0) print "수식 $a_{" i "} = \\frac{x}{y}$ (괄호) [대괄호]";
    else print "English \\emph{words} and 한국어 line " i ".";
  }
}' > "$work/big.tex"

# One start: prints "shown_ms idle_ms peak_kib".
start_once() {
  local before after
  before=$(date +%s%N)
  ZUVEVARADERI_STARTUP_REPORT=1 "$program" "$@" 2>"$work/report" >/dev/null
  awk -v t0="$before" '
    $1 == "shown" { shown = ($2 - t0) / 1e6 }
    $1 == "idle"  { idle = ($2 - t0) / 1e6; peak = $3 }
    END { printf "%.1f %.1f %d\n", shown, idle, peak }' "$work/report"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local label=$1
  shift
  start_once "$@" >/dev/null  # warm the file cache
  for _ in $(seq "$runs"); do start_once "$@"; done >"$work/runs"
  printf '%-32s shown %8.1f ms   idle %8.1f ms   peak %6.0f MiB\n' "$label" \
    "$(cut -d' ' -f1 "$work/runs" | median)" "$(cut -d' ' -f2 "$work/runs" | median)" \
    "$(cut -d' ' -f3 "$work/runs" | median | awk '{ print $1 / 1024 }')"
}

echo "== start-up ($(du -h "$work/big.tex" | cut -f1) test file, medians of $runs)"
measure "empty window" 
measure "20 MB, 400,000-line TeX file" "$work/big.tex"
