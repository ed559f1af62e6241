#!/usr/bin/env bash
# The real window shows the drawn pictures pixel for pixel: the map unscaled
# at the client area's top-left, cut off at the window's bottom edge, and the
# two charts at their places with the Turn counter over the turn record.
. "$(dirname "$0")/lib.sh"
start_x
start_app
# The pink counters on the map (map pixels), left out of the comparison.
on_map=(224 296 89 137)
map_diff() {
  "$PICTURE_DIFF" "$OUT/$1" "$OX" "$OY" "$PICTURES/map.bmp" 589 "$2" "${on_map[@]}"
}
shows_map() { shot "$OUT/$1" && map_diff "$@" >/dev/null; }
wait_for shows_map window.png 734 || { map_diff window.png 734; fail "the map differs"; }
# Below the client area nothing of the window shows.
expect_colour "$OUT/window.png" 300 733 192,192,192 "the map's last visible row"

# The turn record with the combat results table at 600,96; counter 19 lies at
# its pixel (328, 13).
"$PICTURE_DIFF" "$OUT/window.png" $((OX + 600)) $((OY + 96)) "$PICTURES/turnrecord.bmp" 398 244 \
  328 13 41 42 || fail "the turn record differs"
expect_colour "$OUT/window.png" $((928 + 37)) $((109 + 37)) 224,224,224 "the Turn counter above Picture1"
"$PICTURE_DIFF" "$OUT/window.png" $((OX + 600)) $((OY + 360)) "$PICTURES/terrain.bmp" 217 163 ||
  fail "the terrain effects chart differs"

# A taller window shows the rest of the map and the button face below it.
face=$(colour_at "$OUT/window.png" 1005 725) # the button face, right of the controls
xdotool windowsize --sync "$WIN" 1016 820
wait_for shows_map taller.png 794 ||
  { map_diff taller.png 794; fail "the whole map differs in a taller window"; }
expect_colour "$OUT/taller.png" 300 800 "$face" "below the map"
pass
