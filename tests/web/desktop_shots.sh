#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the same short lesson as parity.js in the desktop program on an X
# server and saves the window's client area at each state, for comparison
# with the browser. Usage (under xvfb-run): desktop_shots.sh <program> <folder>
set -euo pipefail

program=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/../e2e/find_window.sh"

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
click_control() { click_at $(( ($1 + $3 / 2) / 15 )) $(( ($2 + $4 / 2) / 15 )); }
shot() {
  import -window root -crop "1024x687+$X+$Y" +repage "$out/$1.png"
}

shot title
click_control 5520 120 1335 495              # Start
click_at 903 31
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "0.1"
click_control 8640 360 855 255               # number line of the three-each deal
click_control 7320 120 1215 495              # three-each
sleep 5
click_control 9480 200 495 420               # Next
sleep 4
click_control 5520 120 1335 495              # Re-deal
click_control 10320 120 1215 495             # five-each
sleep 10
click_control 12480 200 735 420              # Correspondence
sleep 0.5
xdotool mousemove $((X + 1000)) $((Y + 680))
sleep 0.3
shot lesson
