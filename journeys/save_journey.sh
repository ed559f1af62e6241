#!/usr/bin/env bash
# A game saved with the SAVE button and at closing, then loaded at the next
# start with Enter: every counter back in place and in its stacking order.
. "$(dirname "$0")/lib.sh"
start_x
start_app
pink=255,192,255
grey=224,224,224
save=$WORK/game/ZLV_SAVE_V111.dat

# Counter 16 (pink, 272,296) onto the map at 101,81, then counter 9 (grey,
# 792,600) at 121,101, partly over it. Left alone, 16 would lie above 9.
click_at 292 316
move 120 100
click_at 120 100
click_at 812 620
move 140 120
click_at 140 120

# SAVE asks first; Enter answers Yes.
click_at 728 48
wait_box "DATA SAVE"
key Return
wait_box_gone "DATA SAVE"
# The file is complete once it has its name: it is written beside it and
# renamed.
wait_for test -f "$save" || fail "no save file after Yes"
[ "$(stat -c %s "$save")" = 305 ] || fail "save file is $(stat -c %s "$save") bytes"
cp "$save" "$OUT/first.dat"
stacking=$(tail -c 58 "$save" | head -c 56)
[ "${stacking:0:6}" = "09/16/" ] || fail "stacking line: $stacking"

# Counter 1 (600,552) to 381,581; then close: Escape cancels.
click_at 620 572
move 400 600
click_at 400 600
click_at 960 48
wait_box "DATA SAVE"
key Escape
wait_box_gone "DATA SAVE"
app_running || fail "Cancel closed the window"
window_visible 'Zelvane ver1\.1\.4' || fail "Cancel closed the window"
cmp -s "$save" "$OUT/first.dat" || fail "Cancel saved"

# Close again and answer Yes: saved, then the program ends.
click_at 960 48
wait_box "DATA SAVE"
key Return
wait_end
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
cmp -s "$save" "$OUT/first.dat" && fail "Yes at closing did not save"

# Next start in the same folder: the question comes before the window; Enter
# loads.
launch
wait_box "DATA LOAD"
window_visible 'Zelvane ver1\.1\.4' && fail "the window showed before the load"
key Return
find_window
expect_colour "$OUT/loaded.png" 137 84 $pink "counter 16 at its saved place"
expect_colour "$OUT/loaded.png" 158 138 $grey "counter 9 at its saved place"
expect_colour "$OUT/loaded.png" 131 111 $grey "counter 9 above counter 16"
expect_colour "$OUT/loaded.png" 418 618 $grey "counter 1 at its saved place"
expect_not_colour "$OUT/loaded.png" 637 589 $grey "counter 1's start place"
pass
