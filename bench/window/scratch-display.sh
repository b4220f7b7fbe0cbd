# Sourced by the window benchmarks:   . scratch-display.sh DISPLAY SCREEN
# A scratch folder in $work and, when DISPLAY is not set, a virtual X server of its own on the
# display and screen given. At exit the editor in $editor (when set), the script's other
# background jobs, that X server and the scratch folder go.
work=$(mktemp -d)
cleanup() {
  [ -n "${editor:-}" ] && kill "$editor" 2>/dev/null || true
  # shellcheck disable=SC2046
  kill $(jobs -p) 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=$1
  Xvfb "$DISPLAY" -screen 0 "$2" >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
