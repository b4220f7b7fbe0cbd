#!/usr/bin/env bash
# Whole-program responsiveness, as a user meets it, under X (Xvfb when DISPLAY is not set):
#
# big documents   generated TeX sources (ASCII and Korean, 20 MB / 400,000 lines and 200 MB /
#                 4,000,000 lines): from starting the program to the text painted ("shown"); how
#                 long after that the process's CPU time (/proc) still grows ("idle"), and how much
#                 it used meanwhile; the peak resident memory; then, right after the text is shown,
#                 Ctrl+End, Ctrl+Home and a keystroke, and in a fresh start a Find Next that lands
#                 on the last line, each from the key's arrival to the text painted and the event
#                 loop idle (the program's ZUVEVARADERI_INPUT_REPORT lines).
# builds          F5 and F6 on a small Korean document with the machine's xelatex: the editor's
#                 own CPU time (/proc, children excluded) from the key to the build's end; for F5
#                 the delay from xelatex's end (a wrapper records it) to the viewer being started
#                 (a stand-in viewer records it); and keys typed while F5's xelatex runs, from the
#                 window system's timestamp to the text painted.
#
# Each figure is given as median and range over RUNS runs, with the load average at the start.
#   bench/window/responsiveness.sh BUILD_DIR [RUNS] [PART...]    PART: ascii20 korean20
#                                                                  ascii200 korean200 build
set -euo pipefail
build=$(realpath "${1:?usage: responsiveness.sh BUILD_DIR [RUNS] [PART...]}")
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(ascii20 korean20 ascii200 korean200 build)
. "$(dirname "$0")/scratch-display.sh" :95 1280x900x24
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run XDG_STATE_HOME=$work/state
mkdir -p -m 700 "$work/run"
ticks_per_second=$(getconf CLK_TCK)

# --- helpers -------------------------------------------------------------------------------------

now_ns() { date +%s%N; }
load_average() { cut -d' ' -f1 /proc/loadavg; }
# The process's own CPU time in milliseconds (user and system, children excluded).
cpu_ms() { awk -v hz="$ticks_per_second" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / hz }' "/proc/$1/stat"; }
peak_mib() { awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# Waits until `file` holds at least `count` lines matching `pattern`; false after `seconds`.
wait_lines() {
  local file=$1 pattern=$2 count=$3 seconds=$4 waited=0
  until [ "$(cat "$file" 2>/dev/null | grep -c "$pattern" || true)" -ge "$count" ]; do
    sleep 0.01
    waited=$((waited + 1))
    [ "$waited" -lt $((seconds * 100)) ] || return 1
  done
}

# Waits until the process's CPU time has not grown for `quiet` milliseconds; prints the
# realtime clock (ns) when it last grew.
wait_idle() {
  local pid=$1 quiet=$2 last last_change cpu
  last=$(cpu_ms "$pid")
  last_change=$(now_ns)
  while [ $((($(now_ns) - last_change) / 1000000)) -lt "$quiet" ]; do
    sleep 0.02
    cpu=$(cpu_ms "$pid")
    if [ "$cpu" != "$last" ]; then
      last=$cpu
      last_change=$(now_ns)
    fi
  done
  echo "$last_change"
}

# Qt's key codes of the keys timed.
key_end=16777233 key_home=16777232 key_return=16777220 key_x=88

# Presses keys in the focused window and prints the milliseconds from the arrival of the next key
# with Qt key code `code` to the text painted.
key_latency() {
  local report=$1 code=$2 seen
  shift 2
  seen=$(grep -c "^key $code " "$report" || true)
  xdotool key "$@"
  wait_lines "$report" "^key $code " $((seen + 1)) 60 || { echo "timeout"; return; }
  grep "^key $code " "$report" | tail -1 | awk '{ printf "%.1f\n", ($5 - $4) / 1e6 }'
}

median_range() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

start_editor() {  # program document report [environment...]
  local program=$1 document=$2 report=$3
  shift 3
  env ZUVEVARADERI_STARTUP_REPORT=shown ZUVEVARADERI_INPUT_REPORT=1 "$@" \
    "$program" "$document" 2>"$report" >/dev/null &
  editor=$!
}

focus_editor() {
  local window
  window=$(xdotool search --sync --pid "$editor" --name 'ZuveVaraderi' | head -1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

stop_editor() {
  kill "$editor" 2>/dev/null || true
  wait "$editor" 2>/dev/null || true
  editor=
}

# --- big documents -------------------------------------------------------------------------------

generate() {  # kind lines file
  awk -v kind="$1" -v lines="$2" 'BEGIN {
    for (i = 1; i < lines; i++) {
      if (kind == "korean") {
        if (i % 50 == 1) print "\\section{장 " i "} % 절 제목";
        else if (i % 7 == 0) print "수식 $a_{" i "} = \\frac{x}{y}$ (괄호) [대괄호]";
        else print "한국어 문장과 \\emph{강조} 그리고 줄 " i ".";
      } else {
        if (i % 50 == 1) print "\\section{Part " i "} % heading";
        else if (i % 7 == 0) print "Formula $a_{" i "} = \\frac{x}{y}$ (round) [square] text.";
        else print "English \\emph{words} in a sentence and line " i ".";
      }
    }
    print "ZZQQ the last line";
  }' >"$3"
}

big_document() {  # kind lines label
  local kind=$1 lines=$2 label=$3
  local document=$work/$label.tex program=$build/TeXLive/bin/zuvevaraderi
  generate "$kind" "$lines" "$document"
  echo "== $label: $(du -m "$document" | cut -f1) MB, $lines lines"
  : >"$work/$label.figures"
  cat "$document" >/dev/null  # in the file cache, as for the runs after the first
  for run in $(seq "$runs"); do
    local report=$work/$label.$run.report
    local load t0 shown idle_at cpu_shown cpu_idle peak
    load=$(load_average)
    # The program alone, left to settle.
    t0=$(now_ns)
    start_editor "$program" "$document" "$report"
    wait_lines "$report" '^shown' 1 120
    shown=$(awk '/^shown/ { print $2 }' "$report")
    cpu_shown=$(cpu_ms "$editor")
    idle_at=$(wait_idle "$editor" 1000)
    cpu_idle=$(cpu_ms "$editor")
    peak=$(peak_mib "$editor")
    stop_editor
    # Again, with keys at once after the text is shown; and once more for a Find Next at once.
    start_editor "$program" "$document" "$report"
    wait_lines "$report" '^shown' 1 120
    focus_editor
    local end home find typed
    end=$(key_latency "$report" $key_end ctrl+End)
    home=$(key_latency "$report" $key_home ctrl+Home)
    key_latency "$report" $key_end ctrl+End >/dev/null
    typed=$(key_latency "$report" $key_x x)
    stop_editor
    start_editor "$program" "$document" "$report"
    wait_lines "$report" '^shown' 1 120
    focus_editor
    xdotool key ctrl+f
    sleep 0.5
    xdotool type ZZQQ
    find=$(key_latency "$report" $key_return Return)
    stop_editor
    printf '%s %s %s %s %s %s %s %s %s %s\n' "$load" \
      $(((shown - t0) / 1000000)) $(((idle_at - shown) / 1000000)) \
      "$(awk -v a="$cpu_idle" -v b="$cpu_shown" 'BEGIN { printf "%.0f", a - b }')" \
      "$peak" "$end" "$home" "$find" "$typed" "$run" >>"$work/$label.figures"
    echo "   run $run (load $load): shown $(((shown - t0) / 1000000)) ms, CPU idle" \
      "$(((idle_at - shown) / 1000000)) ms after, peak $peak MiB; Ctrl+End $end ms," \
      "Ctrl+Home $home ms, Find Next $find ms, keystroke $typed ms"
  done
  local f=$work/$label.figures
  echo "   medians (ranges): load $(cut -d' ' -f1 "$f" | median_range);" \
    "shown $(cut -d' ' -f2 "$f" | median_range) ms; idle $(cut -d' ' -f3 "$f" | median_range) ms" \
    "after shown, using $(cut -d' ' -f4 "$f" | median_range) ms CPU;" \
    "peak $(cut -d' ' -f5 "$f" | median_range) MiB; Ctrl+End $(cut -d' ' -f6 "$f" | median_range) ms;" \
    "Ctrl+Home $(cut -d' ' -f7 "$f" | median_range) ms; Find Next $(cut -d' ' -f8 "$f" | median_range) ms;" \
    "keystroke $(cut -d' ' -f9 "$f" | median_range) ms"
}

# --- builds --------------------------------------------------------------------------------------

builds() {
  local copy=$work/TeXLive bench=$work/build
  echo "== builds: F5 and F6 on a small Korean document with $(command -v xelatex)"
  mkdir -p "$bench/wrap" "$bench/viewer" "$bench/doc"
  cp -r "$build/TeXLive" "$copy"
  sed -i "s|^userDefinedPDFViewer=.*|userDefinedPDFViewer=$bench/viewer/zathura|" \
    "$copy/bin/plugins/config/Zadirede.ini"
  # Both clocks are read without starting another program: bash's own clock after xelatex, and a
  # small compiled viewer (a script would add the start of its interpreter to the delay).
  printf '#!/bin/bash\n%s "$@"\nstatus=$?\necho "${EPOCHREALTIME/./}000" >>%s\nexit $status\n' \
    "$(command -v xelatex)" "$bench/xelatex-end" >"$bench/wrap/xelatex"
  printf '%s\n' '#include <stdio.h>' '#include <time.h>' 'int main(void) {' \
    '  struct timespec t;' '  clock_gettime(CLOCK_REALTIME, &t);' \
    "  FILE* log = fopen(\"$bench/viewer-start\", \"a\");" \
    '  fprintf(log, "%lld%09ld\n", (long long)t.tv_sec, t.tv_nsec);' '  return fclose(log);' '}' |
    cc -O2 -x c -o "$bench/viewer/zathura" -
  chmod +x "$bench/wrap/xelatex"
  printf '%s\n' '\documentclass{article}' '\usepackage{kotex}' '\begin{document}' \
    '한국어와 English 문장입니다. $x^2$' '\end{document}' >"$bench/doc/doc.tex"
  : >"$bench/figures"
  for run in $(seq "$runs"); do
    local report=$bench/report.$run
    local load f5_cpu f6_cpu delay before
    rm -f "$bench/xelatex-end" "$bench/viewer-start"
    load=$(load_average)
    start_editor "$copy/bin/zuvevaraderi" "$bench/doc/doc.tex" "$report" \
      PATH="$bench/wrap:$PATH" ZUVEVARADERI_TRACE="$bench/trace.$run"
    wait_lines "$report" '^shown' 1 60
    focus_editor
    wait_idle "$editor" 500 >/dev/null
    before=$(cpu_ms "$editor")
    xdotool key F5
    wait_lines "$bench/viewer-start" . 1 120
    wait_idle "$editor" 300 >/dev/null
    f5_cpu=$(awk -v a="$(cpu_ms "$editor")" -v b="$before" 'BEGIN { printf "%.0f", a - b }')
    delay=$(awk -v e="$(tail -1 "$bench/xelatex-end")" -v v="$(tail -1 "$bench/viewer-start")" \
      'BEGIN { printf "%.1f", (v - e) / 1e6 }')
    before=$(cpu_ms "$editor")
    xdotool key F6
    wait_lines "$bench/xelatex-end" . 2 120
    wait_idle "$editor" 300 >/dev/null
    f6_cpu=$(awk -v a="$(cpu_ms "$editor")" -v b="$before" 'BEGIN { printf "%.0f", a - b }')
    # Keys typed while F5's xelatex runs: from the window system's time to the text painted. The
    # two clocks differ by a constant, taken from the quickest key.
    local keys_before typing
    keys_before=$(grep -c '^key ' "$report" || true)
    xdotool key F5
    sleep 0.3
    xdotool type --delay 37 'typing during the build, one key after another'
    wait_lines "$bench/viewer-start" . 2 120
    typing=$(grep '^key ' "$report" | tail -n +$((keys_before + 2)) | awk '
      { lag = $4 / 1e6 - $3; paint = ($5 - $4) / 1e6; n++; l[n] = lag; p[n] = paint
        if (n == 1 || lag < low) low = lag }
      END { for (i = 1; i <= n; i++) { t = l[i] - low + p[i]; if (t > worst) worst = t; s = s " " t }
            printf "%.1f", worst }')
    stop_editor
    grep -q 'xelatex' "$bench/trace.$run" || echo "   (no xelatex line in the trace file)"
    echo "$load $f5_cpu $f6_cpu $delay $typing" >>"$bench/figures"
    echo "   run $run (load $load): editor CPU F5 $f5_cpu ms, F6 $f6_cpu ms;" \
      "xelatex's end to the viewer $delay ms; slowest key typed during F5 $typing ms"
  done
  local f=$bench/figures
  echo "   medians (ranges): load $(cut -d' ' -f1 "$f" | median_range); editor CPU F5" \
    "$(cut -d' ' -f2 "$f" | median_range) ms, F6 $(cut -d' ' -f3 "$f" | median_range) ms;" \
    "xelatex's end to the viewer $(cut -d' ' -f4 "$f" | median_range) ms; slowest key" \
    "typed during F5 $(cut -d' ' -f5 "$f" | median_range) ms"
}

for part in "${parts[@]}"; do
  case $part in
    ascii20) big_document ascii 400000 ascii20 ;;
    korean20) big_document korean 400000 korean20 ;;
    ascii200) big_document ascii 4000000 ascii200 ;;
    korean200) big_document korean 4000000 korean200 ;;
    build) builds ;;
    *) echo "unknown part: $part" >&2; exit 2 ;;
  esac
done
