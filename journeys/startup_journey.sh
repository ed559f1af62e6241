#!/usr/bin/env bash
# Start in an empty folder: the window with every counter at its start place,
# the Turn counter above the turn record, and the close button ends it.
. "$(dirname "$0")/lib.sh"
start_x
start_app

# Each counter's colour just inside its bottom-right corner (no label there).
grey=224,224,224
pink=255,192,255
while read -r n x y colour; do
  expect_colour "$OUT/start.png" $((x + 37)) $((y + 37)) "$colour" "counter $n"
done <<LIST
1 600 552 $grey
4 744 552 $grey
5 600 600 $grey
10 840 600 $grey
11 224 392 $pink
16 272 296 $pink
17 792 552 $grey
18 840 552 $grey
19 928 109 $grey
LIST
# The die button: a flat white face.
expect_colour "$OUT/start.png" 612 20 255,255,255 "die face"

click_at 960 48
wait_box "DATA SAVE"
key n # No: close without saving
wait_end
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ ! -e "$WORK/game/ZLV_SAVE_V111.dat" ] || fail "a save file appeared"
pass
