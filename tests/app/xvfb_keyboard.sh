#!/usr/bin/env bash
# The keyboard alone, under a real X server with a window manager (openbox),
# typed with xdotool: an Alt chord after the settings menu changed its
# caption types nothing into the line (Alt+N opens the menu, Esc closes it);
# the log grid is corrected with Shift+Tab, the arrows, F2, the text, Enter
# and Esc; Tab leads out of a list window's grid; Alt+S then K ends the
# program every time (no other menu shares S).
#
#   xvfb_keyboard.sh [path/to/vektrano] [shots folder]   exit 0 ok, 77 a tool missing
set -u
. "$(dirname "$0")/../support/xvfb.sh"

PROGRAM=${1:-$BUILT/vektrano}
SHOTS=${2:-}
own_display 1024x768 "$PROGRAM" "$SHOTS"
need xdotool openbox
need_program

work_folder vektrano-keyboard
window_manager
program_folder
printf 'JO70PO;Koz\xe1kov\r\nJO70GQ;Praha\r\n' >"$HOME_DIR/vektrano.zr4"
printf 'JO70PO;OK1ABC Petr;1.1.2000\r\n' >"$HOME_DIR/vektrano.pvk"
LOG=$HOME_DIR/denik.qvl
printf 'JO70GQ;po\xf8.;\xe8as;RV;Vola\xe8ka;RP;Lok\xe1tor;km;pozn;Test;Kopec;JO70GQ;;;;;;;;;;;\r\n' >"$LOG"

start_vektrano "$LOG"
activate "$WID"
sleep 1

stored() {  # stored PATTERN: the log on disk has a line matching it
  for _ in $(seq 1 50); do
    grep -qa "$1" "$LOG" && return 0
    sleep 0.1
  done
  return 1
}

# The first contact: the automatic switching renames the settings menu.
typed "59 57 ok1abc jo70po petr"
keys Return
stored ';Ok1abc Petr;' || fail "the first contact was not stored"
sleep 1

# Alt+N opens the settings menu, Esc twice gives the line back unchanged.
typed "59 57 ok1x jo70po"
xdotool key alt+n
sleep 0.6
shot alt-n-menu
keys Escape Escape
typed " karel"
keys Return
stored ';Ok1x Karel;57;JO70PO;54;' || fail "Alt+N changed the contact: $(tail -1 "$LOG")"

# An Alt chord no menu has types nothing either.
typed "59 57 ok1y jo70po"
xdotool key alt+k
sleep 0.4
typed " jana"
keys Return
stored ';Ok1y Jana;57;JO70PO;54;' || fail "Alt+K typed into the line: $(tail -1 "$LOG")"

# The grid from the keyboard: into it with Shift+Tab, the second contact,
# its call sign edited, Enter, Esc back to the line.
xdotool key shift+Tab
sleep 0.4
keys ctrl+End Up Home Right Right Right
shot grid-row
keys F2
keys Home shift+End
typed "ok2new"
keys Return Escape
shot grid-edited
stored ';2;[^;]*;59;Ok2new;57;JO70PO;54;' || fail "the cell edited from the keys is not in the log"
typed "59 57 ok1z jo70po eva"
keys Return
stored ';Ok1z Eva;' || fail "the line took no keys after the grid"

# The call-sign list through the menus' letters, the focus in its grid:
# Shift+Tab leaves the grid for the call-sign search box, where the typed
# text goes; Tab from the grid reaches its buttons (the pictures show it).
xdotool key alt+e
sleep 0.5
keys Down Return
LIST=$(window_named 'seznamu vola') || fail "no call-sign list window"
activate "$LIST"
sleep 0.5
shot list-open
keys shift+Tab
typed "ok1"
shot list-shift-tab
keys Tab Tab
shot list-tab
xdotool key alt+F4
sleep 0.5
window_gone 'seznamu vola' || keys Right Return
window_gone 'seznamu vola' || fail "the call-sign list did not close"
activate "$WID"

# Alt+S then K ends the program, also after the file menu was opened and
# closed once (no other menu shares S).
xdotool key alt+s
sleep 0.4
keys Escape Escape
xdotool key alt+s
sleep 0.4
keys k
program_ends "Alt+S, K did not end the program" 100

echo "Alt chords typed nothing; the grid was corrected from the keys; Alt+S, K ended the program"
exit 0
