#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the same short lesson as parity.js in the desktop program on an X
# server and saves the window's client area at each state, for comparison
# with the browser. Usage (under xvfb-run):
#   desktop_shots.sh <program> <folder> [<layout.sh>]
# layout.sh is the layout catalogue as shell variables, made by the build
# (by default the one of the program's build: <build>/tests/layout.sh).
set -euo pipefail

program=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/../e2e/find_window.sh"
# shellcheck source=/dev/null
source "${3:-$(dirname "$program")/../tests/layout.sh}"

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
win=$(find_window) || { echo "the desktop window never appeared" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"

click_at() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.05
  xdotool click 1
  sleep 0.15
}
click_control() { click_at $(( ($1 + $3 / 2) / twips_per_pixel )) $(( ($2 + $4 / 2) / twips_per_pixel )); }
# An object's left, top, width and height in twips: box Command1.
box() { local v="box_$1[@]"; echo "${!v}"; }
shot() {
  import -window root -crop "$((client_twips[0] / twips_per_pixel))x$((client_twips[1] / twips_per_pixel))+$X+$Y" \
    +repage "$out/$1.png"
}

shot title
click_control $(box problem_opener)          # the problem form
xdotool mousemove $((X + 1000)) $((Y + 680))
sleep 0.3
shot form
click_control $(box problem_opener)          # closed again
click_control $(box Command1)                # Start
# the speed box's edit field, left of its arrow
click_at $((box_Combo1[0] / twips_per_pixel + 7)) $(((box_Combo1[1] + box_Combo1[3] / 2) / twips_per_pixel))
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "0.1"
click_control $(box Check1)                  # number line of the three-each deal
click_control $(box Command3)                # three-each
sleep 5
click_control $(box Command6)                # Next
sleep 4
click_control $(box Command1)                # Re-deal
click_control $(box Command4)                # five-each
sleep 10
click_control $(box Command7)                # Correspondence
sleep 0.5
xdotool mousemove $((X + 1000)) $((Y + 680))
sleep 0.3
shot lesson
