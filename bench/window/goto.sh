#!/usr/bin/env bash
# Whole-program `--goto` figure, under Xvfb: an editor runs on a 2,000-line TeX file, and
# `zuvevaraderi --goto FILE:LINE` is started again and again; each time from starting it to the
# running editor's caret on the line (the editor's ZUVEVARADERI_GOTO_REPORT line). Median and
# slowest of 20 runs.
#   bench/window/goto.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: goto.sh BUILD_DIR}
program=$build/TeXLive/bin/zuvevaraderi
runs=20
. "$(dirname "$0")/scratch-display.sh" :96 1920x1080x24
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$work/run"

awk 'BEGIN { for (i = 1; i <= 2000; i++) print "\\section{장 " i "} English and 한국어 line " i "." }' \
  > "$work/doc.tex"

ZUVEVARADERI_GOTO_REPORT=1 "$program" "$work/doc.tex" 2>"$work/report" >/dev/null &
editor=$!
for _ in $(seq 100); do
  [ -n "$(ls -A "$work/run/zuvevaraderi" 2>/dev/null)" ] && break
  sleep 0.1
done

# One request: prints the milliseconds from starting --goto to the caret on the line.
goto_once() {
  local line=$1 before seen
  seen=$(grep -c '^goto ' "$work/report" || true)
  before=$(date +%s%N)
  "$program" --goto "$work/doc.tex:$line"
  while [ "$(grep -c '^goto ' "$work/report" || true)" -le "$seen" ]; do sleep 0.001; done
  grep '^goto ' "$work/report" | tail -1 | awk -v t0="$before" -v line="$line" '
    $2 != line { print "caret on line " $2 ", not " line > "/dev/stderr"; exit 1 }
    { printf "%.1f\n", ($3 - t0) / 1e6 }'
}

goto_once 10 >/dev/null  # warm the file cache
for i in $(seq "$runs"); do goto_once $(( i % 2 ? 1900 : 50 )); done | sort -n >"$work/runs"
printf '== --goto to a running editor (%d runs): median %s ms, slowest %s ms\n' "$runs" \
  "$(awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' "$work/runs")" "$(tail -1 "$work/runs")"
