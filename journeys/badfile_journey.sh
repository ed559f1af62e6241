#!/usr/bin/env bash
# A save file that fails its tests: the message after Yes, then the program
# ends with a failure status, without the closing question and without ever
# showing its window. The file stays as it was.
. "$(dirname "$0")/lib.sh"
start_x
mkdir -p "$WORK/game"
printf 'ZLV010 00000999\r\n9000 /8280 /\r\n19/18\r\n' >"$WORK/game/ZLV_SAVE_V111.dat"
cp "$WORK/game/ZLV_SAVE_V111.dat" "$OUT/bad.dat"

start_app_expect_box
wait_window "DATA LOAD" >/dev/null || fail "no load question"
key Return
wait_window "データロード" >/dev/null || fail "no invalid-file message"
window_visible "Zelvane ver1.1.4" && fail "the window showed"
shot "$OUT/message.png"
key Return
status=$(wait_end)
[ "$status" != 0 ] || fail "exit status 0 after a failed load"
window_visible "DATA SAVE" && fail "the closing question appeared"
cmp -s "$WORK/game/ZLV_SAVE_V111.dat" "$OUT/bad.dat" || fail "the bad file changed"
pass
