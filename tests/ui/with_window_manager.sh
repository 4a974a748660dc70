#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on the X display of $DISPLAY under a window manager that
# frames its windows (openbox), started before it and ended after it.
# Usage: with_window_manager.sh <command> [argument ...]
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
status=0
"$@" || status=$?
kill "$wm" 2>/dev/null || true
exit "$status"
