#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the committed .clang-tidy over the program's sources,
# in parallel, with a build's compile_commands.json; fails on any finding.
# Usage: scripts/check-tidy.sh <build dir>   (the build must have run)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/check-tidy.sh <build dir>}
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "clang-tidy is not installed: skipping the tidy check (scripts/setup.sh test installs it)."
  exit 0
fi
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }

jobs=${TIDY_JOBS:-6}
mapfile -t files < <(git ls-files 'scene/*.cpp' 'flow/*.cpp' 'deal/*.cpp' 'pen/*.cpp' 'lesson/*.cpp' 'view/*.cpp' \
                                  'ui/*.cpp' 'app/*.cpp')
if printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null; then
  echo "clang-tidy: no findings in ${#files[@]} files."
else
  echo "clang-tidy found something (above); fix it or, with a reason, tune .clang-tidy." >&2
  exit 1
fi
