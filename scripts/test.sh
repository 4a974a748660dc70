#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test twice: once in a
# normal build with warnings as errors, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then checks the Debian package and the browser
# edition, and makes a release. `--quick` skips the sanitizer build, the
# package check and the release.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
[ "${1:-}" = "--quick" ] && quick=1

scripts/setup.sh run test

jobs=$(nproc 2>/dev/null || echo 2)

run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DICHIJI_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

run_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$quick" -eq 0 ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DICHIJI_SANITIZE=ON -DICHIJI_BENCH=OFF
fi

# Habits the tree keeps: formatted as .clang-format says (no clang-tidy
# finding is checked last, once the browser build has its compile database).
scripts/check-style.sh

# The Debian package: two builds byte-identical, lintian and appstream clean.
if [ "$quick" -eq 0 ]; then
  scripts/check-package.sh --lint
fi

# The browser edition: the logic tests as wasm in node, a lesson in Chromium,
# Firefox and WebKit, the page and the served edition.
scripts/web.sh --test
scripts/check-tidy.sh build-test build-web

# A release's downloads, checked against their SHA256SUMS (kept apart from dist/).
if [ "$quick" -eq 0 ]; then
  # A working tree with changes makes a trial release; a clean clone a real one.
  uncommitted=
  [ -n "$(git status --porcelain 2>/dev/null)" ] && uncommitted=ok
  ICHIJI_UNCOMMITTED=$uncommitted ICHIJI_PACKAGER="Release Check <release-check@example.org>" \
    DIST=build-release/dist scripts/release.sh
fi
echo "All tests passed."
