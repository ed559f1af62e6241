# Shared steps of the journeys: an X server of our own, the program in a
# fresh working folder, the pointer, the keyboard and screenshots.
set -euo pipefail

: "${ZELVANE:?path of the program}"
: "${PIXEL:?path of the pixel tool}"
JOURNEY=$(basename "$0" .sh)
OUT=${JOURNEY_OUT:-/tmp/journeys}/$JOURNEY
rm -rf "$OUT"
mkdir -p "$OUT"
WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($JOURNEY): $*" >&2
  shot "$OUT/failure.png" 2>/dev/null || true
  echo "screenshots in $OUT" >&2
  exit 1
}

start_x() {
  local fifo="$WORK/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n
  read -r -t 20 n <"$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$n"
}

# Starts the program in the working folder $WORK/game and waits for its window.
start_app() {
  mkdir -p "$WORK/game"
  (cd "$WORK/game" && exec "$ZELVANE" >"$OUT/app.log" 2>&1) &
  APP_PID=$!
  WIN=$(xdotool search --sync --onlyvisible --name '^Zelvane ver1\.1\.4$' | head -n 1) ||
    fail "no window"
  # The client area's top-left on the screen (no window manager: no frame).
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  OX=$X
  OY=$Y
  sleep 0.3
}

# Starts the program and waits for a message box instead of the window.
start_app_expect_box() {
  mkdir -p "$WORK/game"
  (cd "$WORK/game" && exec "$ZELVANE" >"$OUT/app.log" 2>&1) &
  APP_PID=$!
}

# The program's exit status once it has ended, failing after a time-out.
wait_end() {
  local i
  for i in $(seq 1 100); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      local status=0
      wait "$APP_PID" || status=$?
      APP_PID=""
      echo "$status"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# Pointer actions at client-area pixels.
move() {
  # --sync waits for the pointer to arrive, so never ask it to stay put.
  local x=$((OX + $1)) y=$((OY + $2))
  eval "$(xdotool getmouselocation --shell)"
  if [ "$X" != "$x" ] || [ "$Y" != "$y" ]; then
    xdotool mousemove --sync "$x" "$y"
  fi
  sleep 0.05
}
press() { xdotool mousedown "${1:-1}"; sleep 0.1; }
release() { xdotool mouseup "${1:-1}"; sleep 0.1; }
click_at() { move "$1" "$2"; xdotool click "${3:-1}"; sleep 0.2; }
dblclick_at() { move "$1" "$2"; xdotool click --repeat 2 --delay 80 "${3:-1}"; sleep 0.3; }
key() { xdotool key "$@"; sleep 0.3; }

# Waits for a window with the given title; echoes its id.
wait_window() {
  local title=$1 i w
  for i in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

window_visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

shot() { sleep 0.3; import -window root "$1"; }

# Colour at client-area pixel (x, y) of a screenshot.
colour_at() { "$PIXEL" "$1" $((OX + $2)) $((OY + $3)); }

expect_colour() {
  local file=$1 x=$2 y=$3 want=$4 what=$5 got
  got=$(colour_at "$file" "$x" "$y")
  [ "$got" = "$want" ] || fail "$what: colour at ($x, $y) is $got, expected $want"
}

pass() { echo "PASS ($JOURNEY)"; }

expect_not_colour() {
  local file=$1 x=$2 y=$3 unwanted=$4 what=$5 got
  got=$(colour_at "$file" "$x" "$y")
  [ "$got" != "$unwanted" ] || fail "$what: colour at ($x, $y) is $got"
}
