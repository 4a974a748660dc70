#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the committed .clang-tidy over every C++ source file
# that a build compiles (its compile_commands.json: the program, its tests
# and benchmarks), in parallel; fails on any finding. A browser build's
# files are checked as emscripten compiles them, against its sysroot.
# Usage: scripts/check-tidy.sh <build dir> ...   (each build must have run)
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -gt 0 ] || { echo "usage: scripts/check-tidy.sh <build dir> ..." >&2; exit 2; }
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "clang-tidy is not installed: skipping the tidy check (scripts/setup.sh test installs it)."
  exit 0
fi
jobs=${TIDY_JOBS:-6}

# The files of a compile database that the repository holds (not the
# sources a build generates, nor GoogleTest's), one a line.
tracked_sources() {
  grep -o '"file": "[^"]*"' "$1/compile_commands.json" | sed "s|^\"file\": \"||; s|\"\$||; s|^$PWD/||" |
    sort -u | grep -Fx -f <(git ls-files '*.cpp')
}

# What emscripten's compiler adds to each command (target, defines, sysroot),
# as clang-tidy arguments; the code generator's options (-mllvm) are left out.
emscripten_args() {
  local flags skip=0
  read -r -a flags < <(NODE_PATH=${NODE_PATH:-/usr/share/nodejs} em++ --cflags)
  for f in "${flags[@]}"; do
    if [ "$skip" -eq 1 ]; then skip=0; continue; fi
    if [ "$f" = -mllvm ]; then skip=1; continue; fi
    printf '%s\0' "--extra-arg=$f"
  done
}

failed=0
for build in "$@"; do
  [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
  mapfile -t files < <(tracked_sources "$build")
  extra=()
  if grep -q '"command": "[^ "]*em++ ' "$build/compile_commands.json"; then
    mapfile -d '' -t extra < <(emscripten_args)
  fi
  if printf '%s\0' "${files[@]}" |
       xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet "${extra[@]}" 2>/dev/null; then
    echo "clang-tidy: no findings in ${#files[@]} files of $build."
  else
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "clang-tidy found something (above); fix it or, with a reason, tune .clang-tidy." >&2
  exit 1
fi
