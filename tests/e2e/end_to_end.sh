#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program on an X server with xdotool, as a teacher would,
# and reads the screen back with ImageMagick.
# Usage: end_to_end.sh <program> <send_close> <screenshot folder>
set -euo pipefail

program=$1
send_close=$2
shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/find_window.sh"
caption="１次方程式の利用   by Quillbrook"

# The picture area's interior starts inside its border; design pixels.
border=${ICHIJI_GAMEN_BORDER:-2}
gx=$((240 / 15 + border))
gy=$((840 / 15 + border))

fail() {
  echo "FAIL: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

start_program() {
  "$program" &
  pid=$!
  win=$(find_window) || fail "the window never appeared"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X
  wy=$Y
}

# Client-area pixel coordinates of a point given in twips of the window or
# of the picture area's interior.
form_px() { echo $(( ($1) / 15 )) $(( ($2) / 15 )); }
gamen_px() { echo $(( gx + ($1) / 15 )) $(( gy + ($2) / 15 )); }

click_at() {
  # No --sync: it never returns when the pointer is already there.
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.05
  xdotool click 1
  sleep 0.15
}
# Clicks the centre of a control: left, top, width, height in twips.
click_control() { click_at $(( ($1 + $3 / 2) / 15 )) $(( ($2 + $4 / 2) / 15 )); }

shot() {
  import -window root "$shots/$1.png"
  current="$shots/$1.png"
}
# Colour of a client-area pixel of the last screenshot, as RRGGBB.
pixel() { convert "$current" -format "%[hex:u.p{$((wx + $1)),$((wy + $2))}]" info: | tail -c 6; }
expect_pixel() {
  local got
  got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: pixel ($1, $2) is #$got, expected #$3 (see $current)"
}
# A checksum of the speed box's pixels in the last screenshot.
speed_box_crop() {
  convert "$current" -crop "41x20+$((wx + 896))+$((wy + 21))" +repage rgb:- | md5sum
}
# Centre of a dish or marker (left, top in picture-area twips).
circle_centre() { gamen_px $(( $1 + 187 )) $(( $2 + 187 )); }

dish_left() {
  local lefts=(600 840 1080 1560 1800 2040 4560 4800 5040 5520 5760 6000 6480 6720 6960
               600 840 1080 1320 1560 2100 2340 2580 2820 3060
               10320 10560 10800 11040 11280 11760 12000 12360 12600 12840 13320 13560 13800 14040 14280)
  echo "${lefts[$1]}"
}
dish_top() { if [ "$1" -lt 15 ]; then echo 2280; else echo 7200; fi; }

wait_for_pixel() {  # x y colour what timeout-seconds
  local deadline=$((SECONDS + $5))
  while [ $SECONDS -lt $deadline ]; do
    shot waiting
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.3
  done
  fail "$4 never happened"
}

# Runs the command (the rest of the arguments) and expects the program to end
# within a second with status 0.
expect_prompt_exit() {
  local what=$1; shift
  local since status=0 elapsed_ms
  since=$(date +%s%N)
  "$@"
  wait "$pid" || status=$?
  elapsed_ms=$(( ($(date +%s%N) - since) / 1000000 ))
  [ "$status" -eq 0 ] || fail "$what ended the program with status $status"
  [ "$elapsed_ms" -lt 1000 ] || fail "$what took $elapsed_ms ms to end the program"
  pid=""
}

# --- 1. The title screen ---
start_program
[ "$(xdotool getwindowname "$win")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$win")'"
shot title
expect_pixel 2 2 008000 "the form's dark green"
expect_pixel 18 10 00FFFF "the title label's cyan"

# --- 2. Start, a fast speed, the number line, the three-each deal ---
click_control 5520 120 1335 495              # Start
click_at 903 31                              # the speed box's edit, left of its arrow
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "0.1"
click_control 8640 360 855 255               # number line of the three-each deal
click_control 7320 120 1215 495              # three-each
# Next is enabled once the dealt sweets are in; press it until leftovers show.
read -r mx my < <(circle_centre $((7440 + 240 * 19)) 2280)
deadline=$((SECONDS + 60))
while :; do
  click_control 9480 200 495 420             # Next (ignored while disabled)
  shot after-next
  [ "$(pixel "$mx" "$my")" = "FF0000" ] && break
  [ $SECONDS -lt $deadline ] || fail "the leftovers never arrived"
  sleep 0.5
done
# Space right after 次 presses nothing: the program is still running.
xdotool key space
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Space after 次 ended the program"
shot three-each
for i in $(seq 0 14); do
  read -r x y < <(circle_centre "$(dish_left "$i")" "$(dish_top "$i")")
  expect_pixel "$x" "$y" FF0000 "dish $i after the three-each deal"
done
for k in $(seq 0 19); do
  read -r x y < <(circle_centre $((7440 + 240 * k)) 2280)
  expect_pixel "$x" "$y" FF0000 "leftover marker $k"
done

# --- 3. Re-deal keeps the ticked result; the five-each deal ---
click_control 5520 120 1335 495              # Re-deal
click_control 10320 120 1215 495             # five-each
read -r x y < <(circle_centre "$(dish_left 31)" 7200)
wait_for_pixel "$x" "$y" FF0000 "dish 31 filling" 60
sleep 1
shot five-each
for i in $(seq 15 31); do
  read -r x y < <(circle_centre "$(dish_left "$i")" 7200)
  expect_pixel "$x" "$y" FF0000 "dish $i after the five-each deal"
done
for i in $(seq 32 39); do
  read -r x y < <(circle_centre "$(dish_left "$i")" 7200)
  expect_pixel "$x" "$y" FFFFFF "empty dish $i"
done

# --- 4. Correspondence shows the arrows (a point on the shaft of arrow 2) ---
read -r x y < <(gamen_px 7680 6300)
click_control 12480 200 735 420
sleep 0.5
shot arrows
expect_pixel "$x" "$y" 000000 "the correspondence arrow"

# --- 5. A pen stroke in red (the start colour) ---
read -r x1 y1 < <(gamen_px 8000 9000)
xdotool mousemove --sync $((wx + x1)) $((wy + y1)) mousedown 1
for step in $(seq 1 10); do
  xdotool mousemove --sync $((wx + x1 + step * 10)) $((wy + y1))
done
xdotool mouseup 1
sleep 0.3
shot stroke
expect_pixel $((x1 + 50)) "$y1" FF0000 "the pen stroke"

# --- 6. Quit in the middle of a deal ends the process at once, status 0 ---
click_control 5520 120 1335 495              # Re-deal
click_at 903 31
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "10"
click_control 7320 120 1215 495              # three-each, at 100 ms a frame
# A digit typed during the deal leaves the speed box as it is.
shot speed-before
speed_before=$(speed_box_crop)
xdotool type --delay 30 "5"
sleep 0.3
shot speed-after
[ "$(speed_box_crop)" = "$speed_before" ] || fail "a digit typed after ３個ずつ changed the speed box (see $current)"
sleep 1
expect_prompt_exit "Quit during a deal" click_control 14280 120 855 495

# --- 7. Closing the window in the middle of a deal does the same ---
start_program
click_control 5520 120 1335 495
click_control 7320 120 1215 495
sleep 1
expect_prompt_exit "closing the window during a deal" "$send_close" "$win"

# --- 8. A slip of "99999" in the speed box during a deal, corrected to "1" ---
# The frame that waits ends on the corrected delay, so the deal finishes
# within seconds instead of holding the lesson for minutes.
picture_crop() {
  convert "$current" -crop "$((14895 / 15))x$((9255 / 15))+$((wx + 240 / 15))+$((wy + 840 / 15))" +repage rgb:- | md5sum
}
start_program
click_control 5520 120 1335 495              # Start
click_control 10320 120 1215 495             # five-each, at the first 100 ms a frame
sleep 1
click_at 903 31                              # the speed box's edit
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "99999"
sleep 1
shot slip-held
held=$(picture_crop)
sleep 1.5
shot slip-still-held
[ "$(picture_crop)" = "$held" ] || fail "the deal went on at \"99999\" (see $current)"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "1"
read -r x y < <(circle_centre "$(dish_left 31)" 7200)
wait_for_pixel "$x" "$y" FF0000 "the five-each deal ending within seconds after the correction" 20
expect_prompt_exit "Quit after the corrected slip" click_control 14280 120 855 495

echo "end-to-end: all steps passed"
