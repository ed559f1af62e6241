#!/usr/bin/env bash
# Carrying counters with the real X server: pick up with the right button,
# carry over the map, a chart, the memo box and another counter, drop with a
# press on a counter, carry during the implicit grab of a held button, and
# double-click a free counter.
. "$(dirname "$0")/lib.sh"
start_x
start_app
grey=224,224,224
pink=255,192,255

# Expects a counter's top-left pixel (x, y) by two of its inside corners.
expect_counter_at() {
  local file=$1 x=$2 y=$3 colour=$4 what=$5
  expect_colour "$file" $((x + 37)) $((y + 37)) "$colour" "$what, bottom right"
  expect_colour "$file" $((x + 37)) $((y + 2)) "$colour" "$what, top right"
}

# Counter 11 (pink, 224,392) picked up 20 px inside its corner with the right
# button: the grab point lies 19 px inside its frame.
click_at 244 412 3
move 100 100 # over the map
expect_counter_at "$OUT/over-map.png" 81 81 $pink "counter 11 over the map"

move 700 200 # over the turn record
expect_counter_at "$OUT/over-chart.png" 681 181 $pink "counter 11 over Picture1"

move 900 400 # over the memo box: its edge and allowance cancel out
expect_counter_at "$OUT/over-memo.png" 881 381 $pink "counter 11 over the memo box"

move 812 620 # over counter 9: it lands on 9 and lies above it
expect_counter_at "$OUT/over-counter.png" 792 600 $pink "counter 11 over counter 9"

move 830 650 # now over itself: it follows step by step
expect_counter_at "$OUT/followed.png" 811 631 $pink "counter 11 following itself"

click_at 830 650 # a press on the held counter drops it
move 400 120
caught_up
shot "$OUT/dropped.png"
expect_counter_at "$OUT/dropped.png" 811 631 $pink "counter 11 dropped"
expect_not_colour "$OUT/dropped.png" 420 140 $pink "nothing carried to the pointer"

# Moves over a button move nothing; the next move over the map does.
click_at 668 572 # counter 2 at 648,552
move 640 40      # over the die button
caught_up
expect_counter_at "$OUT/over-button.png" 648 552 $grey "counter 2 while the pointer is over a button"
move 300 300
expect_counter_at "$OUT/after-button.png" 281 281 $grey "counter 2 back under the pointer"
click_at 300 300 # drop

# Held button down on counter 5: the implicit grab keeps reporting moves to it,
# so it follows over the save button; letting go does not drop it.
move 620 620
press 1
release 1 # picked up
press 1
release 1 # dropped: the release changes nothing
press 1   # picked up, button still down
move 720 60
move 730 70
expect_counter_at "$OUT/grab.png" 711 51 $grey "counter 5 carried over the save button"
release 1
move 500 500
expect_counter_at "$OUT/grab-released.png" 481 481 $grey "counter 5 still held after the release"
click_at 500 500 # drop

# A double click on a free counter: raised, not held afterwards.
dblclick_at 620 572 # counter 1 at 600,552
move 350 650
caught_up
shot "$OUT/double-click.png"
expect_counter_at "$OUT/double-click.png" 600 552 $grey "counter 1 after a double click"
expect_not_colour "$OUT/double-click.png" 370 670 $grey "nothing carried to the pointer"

# A press just beside counter 1 and a quick one on it: the second press picks
# it up, though the X server counts the two as a double click.
move 598 570
apart
xdotool click 1 mousemove $((OX + 602)) $((OY + 570)) click 1
move 300 650
expect_counter_at "$OUT/quick-second-press.png" 299 633 $grey "counter 1 picked up by a quick second press"
click_at 300 650 # drop

# A click at (x, y), then the pointer a pixel (dx, dy) at a time for the
# given number of steps.
click_and_walk() {
  local x=$1 y=$2 dx=$3 dy=$4 steps=$5 i
  click_at "$x" "$y"
  for i in $(seq 1 "$steps"); do
    move $((x + i * dx)) $((y + i * dy))
  done
}

# A press on a counter's frame line picks nothing up: counter 4's top line
# (744,552), then up a pixel at a time onto Picture2 and a click there; and
# counter 3's left line (696,552), then left onto the map and a click.
frame_press() {
  local x=$1 y=$2 dx=$3 dy=$4 steps=$5
  click_and_walk "$@"
  click_at $((x + steps * dx)) $((y + steps * dy))
  move 450 700
  caught_up
}
frame_press 764 552 0 -1 30
shot "$OUT/frame-top.png"
expect_counter_at "$OUT/frame-top.png" 744 552 $grey "counter 4 after a press on its frame"
expect_not_colour "$OUT/frame-top.png" 470 720 $grey "nothing carried to the pointer"
frame_press 696 575 -1 0 6
shot "$OUT/frame-left.png"
expect_counter_at "$OUT/frame-left.png" 696 552 $grey "counter 3 after a press on its frame"
expect_not_colour "$OUT/frame-left.png" 470 720 $grey "nothing carried to the pointer"

# Grabbed on its first inner row or column and carried up or left over the
# map, a counter lands with its frame line under the pointer; a click there
# puts it down, and so does a double click. Each check: where the pointer
# rested, what put the counter down, where the counter must lie, and what.
put_down() {
  local x=$1 y=$2 how=$3 ux=$4 uy=$5 what=$6 file="$OUT/$7.png"
  $how "$x" "$y"
  move 120 650
  caught_up
  shot "$file"
  expect_counter_at "$file" "$ux" "$uy" $pink "$what"
  expect_not_colour "$file" 140 670 $pink "nothing carried to the pointer"
}
click_and_walk 244 297 0 -2 50 # counter 15 at 224,296, its first inner row
put_down 244 197 click_at 225 197 "counter 15 put down by a click on its top line" inner-row
click_and_walk 225 364 -3 0 30 # counter 13 at 224,344, its first inner column
put_down 135 364 click_at 135 345 "counter 13 put down by a click on its left line" inner-column
click_and_walk 273 412 -3 0 10 # counter 12 at 272,392, its first inner column
put_down 243 412 dblclick_at 243 393 "counter 12 put down by a double click on its left line" \
  inner-column-double
pass
