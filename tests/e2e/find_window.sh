# SPDX-License-Identifier: MIT
# Sourced by the scripts that drive the program on an X server.
# find_window: waits up to 10 s for the program's window and prints its id.
find_window() {
  local win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "by Quillbrook" 2>/dev/null | head -n 1 || true)
    if [ -n "$win" ]; then
      echo "$win"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
