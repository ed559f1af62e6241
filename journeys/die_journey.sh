#!/usr/bin/env bash
# The die button under a real X server: grey while it rolls, then a face on
# pale yellow that stays.
. "$(dirname "$0")/lib.sh"
start_x
start_app

# The middle of the die face, where its caption stands, pixel by pixel.
caption_area() {
  local file=$1 points=() x y
  for y in $(seq 30 66); do
    for x in $(seq 624 656); do
      points+=($((OX + x)) $((OY + y)))
    done
  done
  "$PIXEL" "$file" "${points[@]}"
}
# How many of those pixels are dark: the caption's strokes.
caption_pixels() { caption_area "$1" | awk -F, '$1 < 100 && $2 < 100 && $3 < 100' | wc -l; }

expect_colour "$OUT/before.png" 612 20 255,255,255 "die face before the first roll"
# Left alone, the die does not roll: its timer ticks all the while. More
# ticks than a whole roll takes.
wait_ticks 12
shot "$OUT/idle.png"
check_colour "$OUT/idle.png" 612 20 255,255,255 "die face while idle"

click_at 640 48
expect_colour "$OUT/rolling.png" 612 20 192,192,192 "die face while rolling"
[ "$(caption_pixels "$OUT/rolling.png")" -gt 0 ] || fail "no face while rolling"

expect_colour "$OUT/settled.png" 612 20 255,255,192 "die face once settled"
[ "$(caption_pixels "$OUT/settled.png")" -gt 0 ] || fail "no final face"
# Once settled, the face stays over many ticks.
wait_ticks 12
shot "$OUT/later.png"
cmp -s <(caption_area "$OUT/settled.png") <(caption_area "$OUT/later.png") ||
  fail "the settled face changed"
expect_colour "$OUT/later.png" 612 20 255,255,192 "die face stays pale yellow"
pass
