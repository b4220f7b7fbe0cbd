#!/usr/bin/env bash
# Typing lost when the editor is killed, under Xvfb: xdotool types numbered words into the
# program at a steady pace and notes when each was sent; at a random moment the program is
# killed with SIGKILL. The recovery copy it left holds the words up to some word K (whole); the
# typing lost is the time from sending word K+1 to the kill. Runs on a short TeX file and on a
# 20 MB, 400,000-line one; prints the median and the largest loss.
#   bench/window/recovery.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: recovery.sh BUILD_DIR [RUNS]}
runs=${2:-10}
program=$(realpath "$build/TeXLive/bin/zuvevaraderi")
. "$(dirname "$0")/scratch-display.sh" :97 1280x900x24
mkdir -p "$work/runtime" "$work/config" "$work/state"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export QT_QPA_PLATFORM=xcb
copies=$work/state/zuvevaraderi/recovery

printf '\\documentclass{article}\n\\begin{document}\nText.\n\\end{document}\n' >"$work/short.tex"
awk 'BEGIN {
  for (i = 1; i <= 400000; i++) {
    if (i % 50 == 1) print "\\section{장 " i "} % 절 제목";
    else if (i % 7 == 0) print "수식 $a_{" i "} = \\frac{x}{y}$ (괄호) [대괄호]";
    else print "English \\emph{words} and 한국어 line " i ".";
  }
}' >"$work/big.tex"

now_ns() { date +%s%N; }

# One run on a file: prints the seconds of typing lost.
lose_once() {
  local file=$1 pid window typer kill_at last sent
  rm -rf "$copies"
  "$program" "$file" >"$work/program.log" 2>&1 &
  pid=$!
  until window=$(xdotool search --onlyvisible --pid "$pid" --name '^ZuveVaraderi for Brisola$' 2>/dev/null | head -n1) && [ -n "$window" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the editor ended before its window showed:" >&2
      cat "$work/program.log" >&2
      exit 1
    fi
    sleep 0.2
  done
  # The focus, a click into the text, then a new line at its end: typing starts once the copy of
  # that line shows that the editor takes keys.
  xdotool windowfocus --sync "$window" mousemove --window "$window" 200 200 click 1 key ctrl+End Return
  until ls "$copies"/*.copy >/dev/null 2>&1; do sleep 0.1; done
  : >"$work/sent"
  ( for i in $(seq 1 100000); do
      echo "$i $(now_ns)" >>"$work/sent"
      xdotool type --delay 30 "w$i "
    done ) &
  typer=$!
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 4 + rand() * 4 }')"
  kill_at=$(now_ns)
  kill -9 "$pid"
  kill "$typer"
  wait "$pid" "$typer" 2>/dev/null || true
  # The last whole word: a copy may end inside the word being typed.
  last=$({ cat "$copies"/*.copy 2>/dev/null || true; } | { grep -ao 'w[0-9][0-9]* ' || true; } | tail -n1 | tr -d 'w ')
  sent=$(awk -v k="${last:-0}" '$1 == k + 1 { print $2 }' "$work/sent")
  # No word after K sent: nothing was lost.
  awk -v a="${sent:-0}" -v b="$kill_at" 'BEGIN { printf "%.2f\n", a == 0 ? 0 : (b - a) / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for file in short big; do
  for _ in $(seq "$runs"); do lose_once "$work/$file.tex"; done >"$work/lost"
  printf '%-6s typing lost after SIGKILL: median %s s, largest %s s (%d runs: %s)\n' "$file" \
    "$(median <"$work/lost")" "$(sort -n "$work/lost" | tail -n1)" "$runs" "$(paste -sd' ' "$work/lost")"
done
