#!/usr/bin/env bash
# Keys typed while the program is busy, or while a box it opens by itself
# falls due, reach the entry line: the real program under Xvfb and openbox,
# typed with xdotool, on a place database of 300,000 towns. A contact typed
# as soon as the window shows (the indexes are still being built), one
# typed with Ctrl+R between its words, one typed while "Reindexovat Databázi
# LOKÁTORŮ" runs; then, started again with the weekly update reminder due, a
# contact typed across the moment it falls due: the question comes only once
# the line is empty and the keyboard rests. Each contact is stored with its
# locator and distance, as the log file shows.
#
#   xvfb_held_keys.sh [path/to/vektrano] [folder for screenshots]
#
# Exit status 0 when everything holds, 77 when a tool is missing.
set -u
. "$(dirname "$0")/../support/xvfb.sh"

PROGRAM=${1:-$BUILT/vektrano}
SHOTS=${2:-}
own_display 1280x1024 "$PROGRAM" "$SHOTS"
need xdotool openbox import awk
need_program

work_folder vektrano-held-keys
OUTPUT_LINES=40
window_manager

program_folder
real_message_boxes
mkdir -p "$HOME_DIR/UlozisteDat"
LOG=$HOME_DIR/UlozisteDat/held.qvl
printf 'JO70GQ;por.;cas;RV;Volacka;RP;Lokator;km;pozn;Held;Praha;JO70GQ;;;;;;;;;;;;\r\n' >"$LOG"
# 300,000 places in no order; Kozákov last.
awk 'BEGIN {
  for (n = 0; n < 300000; n++) {
    h = (n * 7919) % 1000003
    printf "JO%d%d%c%c;Obec %d (OKRES)\r\n", h % 10, int(h / 10) % 10, 65 + int(h / 100) % 24, 65 + int(h / 2400) % 24, n
  }
  printf "JO70PO;Koz\xe1kov\r\n"
}' >"$HOME_DIR/vektrano.zr4"

# stored NAME LOCATOR WHAT [TENTHS]: the log holds the contact of NAME with
# LOCATOR and a distance of more than 0 km.
stored() {
  for _ in $(seq 1 "${4:-100}"); do
    grep -aiq ";[^;]*$1[^;]*;[^;]*;$2;[1-9][0-9]*;" "$LOG" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$3: the contact of $1 with $2 was not stored"
}
# others: the program's visible windows but the main window.
others() { windows_named '.*'; }

# Typed at once: the index folder is missing, so the indexes are being built
# with the entry line hidden.
start_vektrano "$LOG"
activate "$WID"
typed "59 57 ok1a jo70po adam"
keys Return
shot 1-start-typed
stored Adam JO70PO "typed while the start built the indexes" 1200
echo "ok: start-up"

typed "59 57 ok1x jo70po"
keys ctrl+r
shot 2-ctrl-r
typed " karel"
keys Return
stored "Ok1x Karel" JO70PO "Ctrl+R between the words"
echo "ok: Ctrl+R"

# Pomocné funkce / INDEXOVÁNÍ DATABÁZÍ / Reindexovat Databázi LOKÁTORŮ, a
# contact typed at once.
keys alt+p
keys Down Down Down Down Down Down Down Down Down Right Down
xdotool key --clearmodifiers Return
xdotool type --delay 60 "59 57 ok1b jo70po bara"
shot 3-reindex-busy
xdotool key Return
stored Bara JO70PO "typed during the re-index" 1200
echo "ok: re-index"

# Closed by Alt+S, K typed during a second re-index: the menu letter opens
# its menu once the work ends, and K ends the program. Then the reminder's
# last run put 8 days back, started again.
keys alt+p
keys Down Down Down Down Down Down Down Down Down Right Down
xdotool key --clearmodifiers Return
xdotool key --clearmodifiers alt+s
xdotool key k
program_ends "Alt+S, K typed during the re-index did not end the program" 300
REG=$XDG_CONFIG_HOME/NOVR/registry
grep -aq '^S datumupdate=' "$REG" || fail "no datumupdate in the settings"
sed -i "s/^S datumupdate=.*\r\?$/S datumupdate=$(date -d '-8 days' +%-d.%-m.%Y)\r/" "$REG"
start_vektrano "$LOG"
activate "$WID"
# A key every 0.4 s for 9 s: the question falls due 5 s after the start.
xdotool type --delay 400 "59 57 ok1c jo70po cyril" &
TYPING=$!
while kill -0 "$TYPING" 2>/dev/null; do
  [ -n "$(others)" ] && { shot 4-box-amid-typing; fail "a box opened amid the typing"; }
  sleep 0.2
done
xdotool key Return
stored Cyril JO70PO "typed while the reminder fell due"
box=$(window_named '.*') || fail "the reminder never came"
shot 5-reminder
xdotool key --clearmodifiers Escape  # No
sleep 1
xdotool key --clearmodifiers Return  # "Za týden ..."
window_gone '.*' || fail "the reminder's boxes did not go"
echo "ok: reminder"

echo "every key reached the entry line"
exit 0
