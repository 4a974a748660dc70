#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's screenshots: runs the program on a virtual X screen and
# plays a short lesson. Usage: docs/make-screenshots.sh <path to ichiji>
# (run it under xvfb-run -s "-screen 0 1920x1080x24").
set -euo pipefail
program=$1
out=$(cd "$(dirname "$0")" && pwd)

"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
source "$out/../tests/e2e/find_window.sh"
win=$(find_window) || { echo "no window" >&2; exit 1; }
xdotool windowmove "$win" 0 0
sleep 0.5

# Design-size pixel of a point given in twips of the window.
at() { xdotool mousemove $(($1 / 15)) $(($2 / 15)); sleep 0.05; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.2; }
# A stroke through points of the picture area (twips of its interior).
stroke() {
  local first=1
  while [ $# -ge 2 ]; do
    xdotool mousemove $(( (240 + $1) / 15 + 2 )) $(( (840 + $2) / 15 + 2 ))
    sleep 0.03
    if [ $first -eq 1 ]; then xdotool mousedown 1; first=0; fi
    shift 2
  done
  xdotool mouseup 1
}

import -window root -crop 1024x687+0+0 "$out/title.png"

click 6187 367                 # Start
click 13545 470                # the speed box
xdotool key ctrl+a
xdotool type --delay 30 "0.2"
click 8700 487                 # three-each number line
click 11700 487                # five-each number line
click 7927 367                 # three-each
for _ in $(seq 1 40); do click 9727 410; sleep 0.3; done   # Next, as soon as it is asked for
sleep 2
click 6187 367                 # Re-deal, keeping the result
click 10927 367                # five-each
sleep 9
click 12847 410                # Correspondence
# The teacher writes on the scene: circles the leftovers, underlines a line.
click $((240 + 30 + 10680 + 120)) $((840 + 30 + 120 + 127))   # thick red
stroke 7300 2150 9600 1950 12300 2050 12500 2450 12300 2750 9600 2800 7350 2700 7200 2400 7300 2150
click $((240 + 30 + 11880 + 120)) $((840 + 30 + 120 + 127))   # thick blue
stroke 600 8700 3000 8720 6000 8700 9000 8720 12357 8700
sleep 0.5
import -window root -crop 1024x687+0+0 "$out/lesson.png"

xdotool windowsize "$win" 1920 1080
sleep 1
import -window root -crop 1920x1080+0+0 "$out/fullscreen.png"
kill $pid
wait $pid 2>/dev/null || true

# The teacher's own problem: the form with 4, 23, 6, 3 and its answer, then
# that lesson after both deals.
"$program" &
pid=$!
win=$(find_window) || { echo "no window" >&2; exit 1; }
xdotool windowmove "$win" 0 0
sleep 0.5
click 8287 367                 # 問題を変える
click 4320 1920                # a + 1
for _ in 1 2 3; do click 9480 1920; done    # r + 3
click 4320 2880                # b + 1
for _ in 1 2 3 4 5; do click 7800 2880; done  # s - 5
click 2640 5160                # 答えを見る
at 15000 10200
sleep 0.3
import -window root -crop 1024x687+0+0 "$out/problem-form.png"
click 6187 367                 # Start
click 13545 470                # the speed box
xdotool key ctrl+a
xdotool type --delay 30 "0.2"
click 8700 487                 # first number line
click 11700 487                # second number line
click 7927 367                 # ４個ずつ
for _ in $(seq 1 40); do click 9727 410; sleep 0.3; done   # Next, as soon as it is asked for
sleep 2
click 6187 367                 # Re-deal, keeping the result
click 10927 367                # ６個ずつ
sleep 12
click 12847 410                # Correspondence
at 15000 10200
sleep 0.5
import -window root -crop 1024x687+0+0 "$out/problem-lesson.png"
