# Shared steps of the journeys: an X server of our own, the program in a
# fresh working folder, the pointer, the keyboard and screenshots.
#
# Steps wait for what they need (a window shown, a pixel changed, a file
# written, the program ended), each up to $JOURNEY_TIMEOUT seconds, instead of
# sleeping fixed times: a slow machine gets the time it needs and a fast one
# waits for nothing. The X server hands the program its input in order, so
# pointer and key steps need no pause between them; the one pause kept is the
# double-click time between two presses that must stay single clicks.
set -euo pipefail

: "${ZELVANE:?path of the program}"
: "${PIXEL:?path of the pixel tool}"
JOURNEY=$(basename "$0" .sh)
OUT=${JOURNEY_OUT:-/tmp/journeys}/$JOURNEY
TIMEOUT=${JOURNEY_TIMEOUT:-20}
rm -rf "$OUT"
mkdir -p "$OUT"
WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""
# Nothing of ours may reach another display, not even a failure screenshot
# taken before our own server runs.
unset DISPLAY

# Ends a process we started and waits until it has gone: a server still
# shutting down must not linger past its journey. SIGKILL after the time-out.
stop() {
  local pid=$1 i
  kill "$pid" 2>/dev/null || true
  for ((i = 0; i < TIMEOUT * 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  ! kill -0 "$pid" 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  [ -z "$APP_PID" ] || stop "$APP_PID"
  [ -z "$XVFB_PID" ] || stop "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($JOURNEY): $*" >&2
  if [ -s "$OUT/app.log" ]; then
    echo "--- the program's output:" >&2
    cat "$OUT/app.log" >&2
    echo "---" >&2
  fi
  import -window root "$OUT/failure.png" 2>/dev/null || true
  echo "screenshots in $OUT" >&2
  exit 1
}

pass() { echo "PASS ($JOURNEY)"; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs the command every 50 ms until it succeeds; false once the time-out has
# passed. A program that has ended while the command still fails never makes
# it succeed: that fails at once.
wait_for() {
  local deadline=$(($(now_ms) + TIMEOUT * 1000))
  until "$@"; do
    app_ended && ended_while "$*"
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# An X server of our own, on a display number of its own: with -displayfd
# the server takes the first number whose socket no other server holds (its
# socket in the abstract namespace can be bound by one server only, ours or
# anyone else's) and writes the number to the pipe once it accepts clients.
# -noreset: by default a server resets when its last client leaves, closing
# every connection not yet set up; an xdotool call ending just as the
# program connected left it with "could not connect to display".
start_x() {
  local fifo="$WORK/display" n=""
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$OUT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t "$TIMEOUT" n <"$fifo" || true
  if [ -z "$n" ] || ! DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
    cat "$OUT/xvfb.log" >&2
    fail "Xvfb did not start"
  fi
  export DISPLAY=":$n"
}

# ------------------------------------------------------------ the program

# Starts the program in the working folder $WORK/game without waiting.
launch() {
  mkdir -p "$WORK/game"
  (cd "$WORK/game" && exec "$ZELVANE" >>"$OUT/app.log" 2>&1) &
  APP_PID=$!
}

app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }
app_ended() { [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; }

# Fails for a program that ended while a step still waited on it, with its
# exit status and output.
ended_while() {
  local status=0
  wait "$APP_PID" 2>/dev/null || status=$?
  APP_PID=""
  fail "the program ended with status $status while waiting on: $1"
}

# How many times the program's main thread has gone to sleep (nothing once
# it has ended). Left alone, the program sleeps in its event loop until the
# next tick of its 50 ms timer, so each sleep after the first is a tick it
# has handled.
sleeps() {
  awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$APP_PID/task/$APP_PID/status" 2>/dev/null || true
}
slept() {
  local n
  n=$(sleeps)
  [ -n "$n" ] && [ "$n" -ge "$1" ]
}

# Waits until the program, left alone, has handled this many more timer
# ticks: proof that time passed in the program, for a check that nothing
# changed.
wait_ticks() {
  local start
  start=$(sleeps)
  wait_for slept $((${start:-0} + $1 + 1)) || fail "the program did not tick $1 times"
}

# The id of the visible window with exactly this title, if there is one.
window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
window_visible() { [ -n "$(window_id "$1")" ]; }
window_gone() { ! window_visible "$1"; }

# Waits for a window with the given title (a regular expression) and puts its
# id in WIN. Runs in this shell, not in $(...), so that a program that ended
# is reported with its status.
wait_window() {
  wait_for window_visible "$1" || return 1
  WIN=$(window_id "$1")
}

# A message box takes keys once it has the input focus.
box_ready() {
  local w
  w=$(window_id "$1")
  [ -n "$w" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ]
}
wait_box() {
  wait_for box_ready "$1" || fail "no message box \"$1\""
}
wait_box_gone() {
  wait_for window_gone "$1" || fail "the message box \"$1\" stayed"
}

# Takes the window's place on the screen once it is shown (no window manager:
# no frame, the client area's top-left is the window's).
find_window() {
  wait_window 'Zelvane ver1\.1\.4' || fail "no window"
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  OX=$X
  OY=$Y
  # The whole window is painted at once; the die's white face shows it.
  expect_colour "$OUT/first-frame.png" 612 20 255,255,255 "the first frame"
}

# Starts the program and waits for its window, painted.
start_app() {
  launch
  find_window
}

# Waits for the program to end and puts its exit status in STATUS. Runs in
# this shell, not in $(...): only the shell that started the program can
# collect its status.
wait_end() {
  wait_for app_ended || fail "the program did not end"
  STATUS=0
  wait "$APP_PID" || STATUS=$?
  APP_PID=""
}

# ------------------------------------------------------------ pointer and keys

# Pointer actions at client-area pixels.
move() {
  # --sync waits for the pointer to arrive, so never ask it to stay put.
  local x=$((OX + $1)) y=$((OY + $2))
  eval "$(xdotool getmouselocation --shell)"
  if [ "$X" != "$x" ] || [ "$Y" != "$y" ]; then
    xdotool mousemove --sync "$x" "$y"
  fi
}

# Two presses within the double-click time make a double click; every press
# but a double click's second waits that long after the one before.
LAST_PRESS=0
apart() {
  local left=$((LAST_PRESS + 500 - $(now_ms)))
  [ "$left" -le 0 ] || sleep "$(printf '0.%03d' "$left")"
  LAST_PRESS=$(now_ms)
}
press() { apart; xdotool mousedown "${1:-1}"; }
release() { xdotool mouseup "${1:-1}"; }
click_at() { move "$1" "$2"; apart; xdotool click "${3:-1}"; }
dblclick_at() { move "$1" "$2"; apart; xdotool click --repeat 2 --delay 80 "${3:-1}"; }
key() { xdotool key "$@"; }

# ------------------------------------------------------------ screenshots

shot() { import -window root "$1"; }

# Colour at client-area pixel (x, y) of a screenshot.
colour_at() { "$PIXEL" "$1" $((OX + $2)) $((OY + $3)); }

shows_colour() {
  shot "$1"
  [ "$(colour_at "$1" "$2" "$3")" = "$4" ]
}

# Waits until the screen shows the colour at client pixel (x, y); the last
# screenshot stays in the file.
expect_colour() {
  local file=$1 x=$2 y=$3 want=$4 what=$5
  wait_for shows_colour "$file" "$x" "$y" "$want" ||
    fail "$what: colour at ($x, $y) is $(colour_at "$file" "$x" "$y"), expected $want"
}

# Checks a screenshot already taken: what shows there now, or what must not.
# Sound only after a step that proves the program has caught up (caught_up,
# or a colour that only the latest step could have brought).
check_colour() {
  local file=$1 x=$2 y=$3 want=$4 what=$5 got
  got=$(colour_at "$file" "$x" "$y")
  [ "$got" = "$want" ] || fail "$what: colour at ($x, $y) is $got, expected $want"
}

# What must not show in a screenshot already taken.
expect_not_colour() {
  local file=$1 x=$2 y=$3 unwanted=$4 what=$5 got
  got=$(colour_at "$file" "$x" "$y")
  [ "$got" != "$unwanted" ] || fail "$what: colour at ($x, $y) is $got"
}

# Proves the program has handled every step sent so far: a click on the die
# comes after them, so the die turns grey only once they are done. Waits for
# the roll to settle and puts the pointer back. A press on the die neither
# picks up nor drops a counter, and over it nothing moves.
caught_up() {
  eval "$(xdotool getmouselocation --shell)"
  local x=$((X - OX)) y=$((Y - OY))
  click_at 640 48
  expect_colour "$OUT/die.png" 612 20 192,192,192 "the die rolling"
  expect_colour "$OUT/die.png" 612 20 255,255,192 "the die settled"
  move "$x" "$y"
}
