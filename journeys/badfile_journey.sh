#!/usr/bin/env bash
# A save file that fails its tests: the message after Yes, then the program
# ends with a failure status, without the closing question and without ever
# showing its window. The file stays as it was.
. "$(dirname "$0")/lib.sh"
start_x
mkdir -p "$WORK/game"
printf 'ZLV010 00000999\r\n9000 /8280 /\r\n19/18\r\n' >"$WORK/game/ZLV_SAVE_V111.dat"
cp "$WORK/game/ZLV_SAVE_V111.dat" "$OUT/bad.dat"

launch
wait_box "DATA LOAD"
key Return
wait_box "データロード"
window_visible 'Zelvane ver1\.1\.4' && fail "the window showed"
shot "$OUT/message.png"
key Return
wait_end
[ "$STATUS" != 0 ] || fail "exit status 0 after a failed load"
window_visible "DATA SAVE" && fail "the closing question appeared"
cmp -s "$WORK/game/ZLV_SAVE_V111.dat" "$OUT/bad.dat" || fail "the bad file changed"
pass
