#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program on an X server with xdotool, as a teacher would,
# and reads the screen back with ImageMagick.
# Usage: end_to_end.sh <program> <send_close> <screenshot folder> <layout.sh>
# (layout.sh: the layout catalogue as shell variables, made by the build)
set -euo pipefail

program=$1
send_close=$2
shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/find_window.sh"
# shellcheck source=/dev/null
source "$4"
caption="１次方程式の利用   by Quillbrook"

# The picture area's interior starts inside its border; design pixels.
border=${ICHIJI_GAMEN_BORDER:-$gamen_border_px}
gx=$((box_gamen[0] / twips_per_pixel + border))
gy=$((box_gamen[1] / twips_per_pixel + border))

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
form_px() { echo $(( ($1) / twips_per_pixel )) $(( ($2) / twips_per_pixel )); }
gamen_px() { echo $(( gx + ($1) / twips_per_pixel )) $(( gy + ($2) / twips_per_pixel )); }
# An object's left, top, width and height in twips: box Command1, box Shape1_3.
box() { local v="box_$1[@]"; echo "${!v}"; }

click_at() {
  # No --sync: it never returns when the pointer is already there.
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.05
  xdotool click 1
  sleep 0.15
}
# Clicks the centre of a control: left, top, width, height in twips.
click_control() { click_at $(( ($1 + $3 / 2) / twips_per_pixel )) $(( ($2 + $4 / 2) / twips_per_pixel )); }
# Clicks the speed box's edit field, left of its arrow.
click_speed_edit() {
  click_at $(( box_Combo1[0] / twips_per_pixel + 7 )) $(( (box_Combo1[1] + box_Combo1[3] / 2) / twips_per_pixel ))
}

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
  read -r l t w h < <(form_px_box "${box_Combo1[@]}")
  convert "$current" -crop "${w}x${h}+$((wx + l))+$((wy + t))" +repage rgb:- | md5sum
}
# A box in twips of the window as pixels: left, top, width, height.
form_px_box() {
  echo $(( $1 / twips_per_pixel )) $(( $2 / twips_per_pixel )) $(( $3 / twips_per_pixel )) $(( $4 / twips_per_pixel ))
}
# Centre of a dish or marker: its box in picture-area twips (box Shape1_3).
circle_centre() { gamen_px $(( $1 + $3 / 2 )) $(( $2 + $4 / 2 )); }
# Middle of a line segment in picture-area pixels: line_middle Line3_6.
line_middle() {
  local v="line_$1[@]"
  local -a p=(${!v})
  gamen_px $(( (p[0] + p[2]) / 2 )) $(( (p[1] + p[3]) / 2 ))
}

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
read -r lx ly < <(form_px "${box_Label1[0]}" "${box_Label1[1]}")
expect_pixel $((lx + 2)) $((ly + 2)) 00FFFF "the title label's cyan"

# --- 2. Start, a fast speed, the number line, the three-each deal ---
click_control $(box Command1)                # Start
click_speed_edit
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "0.1"
click_control $(box Check1)                  # number line of the three-each deal
click_control $(box Command3)                # three-each
# Next is enabled once the dealt sweets are in; press it until leftovers show.
read -r mx my < <(circle_centre $(box "Shape2_${three_each_leftovers[1]}"))
deadline=$((SECONDS + 60))
while :; do
  click_control $(box Command6)              # Next (ignored while disabled)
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
for i in $(seq "${three_each_dishes[@]}"); do
  read -r x y < <(circle_centre $(box "Shape1_$i"))
  expect_pixel "$x" "$y" FF0000 "dish $i after the three-each deal"
done
for k in $(seq "${three_each_leftovers[@]}"); do
  read -r x y < <(circle_centre $(box "Shape2_$k"))
  expect_pixel "$x" "$y" FF0000 "leftover marker $k"
done

# --- 3. Re-deal keeps the ticked result; the five-each deal ---
click_control $(box Command1)                # Re-deal
click_control $(box Command4)                # five-each
last_dish=${five_each_dishes[1]}
read -r x y < <(circle_centre $(box "Shape1_$last_dish"))
wait_for_pixel "$x" "$y" FF0000 "dish $last_dish filling" 60
sleep 1
shot five-each
for i in $(seq "${five_each_dishes[@]}"); do
  read -r x y < <(circle_centre $(box "Shape1_$i"))
  expect_pixel "$x" "$y" FF0000 "dish $i after the five-each deal"
done
for i in $(seq $((last_dish + 1)) "$last_Shape1"); do
  read -r x y < <(circle_centre $(box "Shape1_$i"))
  expect_pixel "$x" "$y" FFFFFF "empty dish $i"
done

# --- 4. Correspondence shows the arrows (the middle of arrow 2's shaft) ---
read -r x y < <(line_middle Line3_6)
click_control $(box Command7)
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
click_control $(box Command1)                # Re-deal
click_speed_edit
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "10"
click_control $(box Command3)                # three-each, at 100 ms a frame
# A digit typed during the deal leaves the speed box as it is.
shot speed-before
speed_before=$(speed_box_crop)
xdotool type --delay 30 "5"
sleep 0.3
shot speed-after
[ "$(speed_box_crop)" = "$speed_before" ] || fail "a digit typed after ３個ずつ changed the speed box (see $current)"
sleep 1
expect_prompt_exit "Quit during a deal" click_control $(box Command2)

# --- 7. Closing the window in the middle of a deal does the same ---
start_program
click_control $(box Command1)
click_control $(box Command3)
sleep 1
expect_prompt_exit "closing the window during a deal" "$send_close" "$win"

# --- 8. A slip of "99999" in the speed box during a deal, corrected to "1" ---
# The frame that waits ends on the corrected delay, so the deal finishes
# within seconds instead of holding the lesson for minutes.
picture_crop() {
  read -r l t w h < <(form_px_box "${box_gamen[@]}")
  convert "$current" -crop "${w}x${h}+$((wx + l))+$((wy + t))" +repage rgb:- | md5sum
}
start_program
click_control $(box Command1)                # Start
click_control $(box Command4)                # five-each, at the first 100 ms a frame
sleep 1
click_speed_edit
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
last_dish=${five_each_dishes[1]}
read -r x y < <(circle_centre $(box "Shape1_$last_dish"))
wait_for_pixel "$x" "$y" FF0000 "the five-each deal ending within seconds after the correction" 20
expect_prompt_exit "Quit after the corrected slip" click_control $(box Command2)

# --- 9. Tab from a typed speed goes on along the tab order ---
# "7" then Down leaves the box with no entry of its own; a typed "10" then
# names one, which the box takes as the focus leaves. Tab goes on to the
# palette, 初期画面, 配り直し and 終了, and Space there ends the lesson.
start_program
click_control $(box Command1)                # Start
click_speed_edit
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "7"
xdotool key Down
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "10"
for _ in 1 2 3 4; do
  xdotool key Tab
  sleep 0.1
done
expect_prompt_exit "Space on 終了, four Tabs after a typed speed" xdotool key space

echo "end-to-end: all steps passed"
