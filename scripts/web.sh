#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing and builds the browser edition, one self-contained
# page: build-web/ichiji.html, and the served edition: build-web/ichiji-web/.
#   scripts/web.sh            build it and print its size
#   scripts/web.sh --serve    build it, then serve the served edition on
#                             http://127.0.0.1:8080/ (PORT=...)
#   scripts/web.sh --test     build it with the logic tests for wasm, run those
#                             in node, lint and type-check the JavaScript (check-js.sh),
#                             play a lesson, the teacher's own problem and
#                             every row of the table of keys in Chromium,
#                             Firefox and WebKit, check the page, the local
#                             server and the served edition (two releases in
#                             turn in Chromium and Firefox),
#                             touch, pen, the moving layer and the placements
#                             at device pixel ratio 2 in Chromium,
#                             the ink's undo and redo in each engine,
#                             and compare screenshots with the desktop's (build-test)
#   scripts/web.sh --bench    build it, then print its figures in headless Chromium,
#                             also with its processor throttled 4x and 6x
# ICHIJI_WEB_BUILD names another folder than build-web for a plain build.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
web=${ICHIJI_WEB_BUILD:-build-web}
if [ "$web" != build-web ] && [ "$mode" != build ]; then
  echo "web.sh: ICHIJI_WEB_BUILD is for a plain build only" >&2; exit 2
fi
scripts/setup.sh web

# Debian's emscripten finds its JavaScript parser here under any node.
export NODE_PATH=/usr/share/nodejs
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
testing=OFF
[ "$mode" = "--test" ] && testing=ON
cmake -S . -B "$web" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DICHIJI_WERROR=ON -DBUILD_TESTING=$testing >/dev/null
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "$testing" = ON ]; then
  cmake --build "$web" -j "$jobs"
else
  cmake --build "$web" -j "$jobs" --target ichiji_web
fi
page=$web/ichiji.html
echo "$page: $(stat -c %s "$page") bytes, $(gzip -9c "$page" | wc -c) gzipped"

case "$mode" in
  build) ;;
  --serve)
    exec node web/serve.js build-web/ichiji-web "${PORT:-8080}" ;;
  --bench)
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
    node bench/web/wait_bench.js
    node bench/web/deal_bench.js "$page" "${SPEEDS:-1,10}"
    node bench/web/ink_bench.js "$page"
    node bench/web/throttle_bench.js "$page" build-web/ichiji-web ;;
  --test)
    # The browser benchmarks' smoke runs in ctest need the tests' packages.
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
    ctest --test-dir build-web --output-on-failure -j "$jobs" --timeout 600
    # The page's JavaScript as the C++ is held: lint and types, no finding.
    scripts/check-js.sh build-web
    # The local server keeps to its folder, answers folders and a taken port.
    node tests/web/serve_test.js
    # The lesson and the controls in each engine, one result line per engine.
    failed=0
    for engine in chromium firefox webkit; do
      if ICHIJI_ENGINE=$engine node tests/web/lesson_test.js "$page" "build-web/shots/$engine" &&
         ICHIJI_ENGINE=$engine node tests/web/controls_test.js "$page" &&
         ICHIJI_ENGINE=$engine node tests/web/keys_test.js "$page" &&
         ICHIJI_ENGINE=$engine node tests/web/problem_test.js "$page" "build-web/shots/problem-$engine"; then
        echo "engine $engine: passed"
      else
        echo "engine $engine: FAILED"; failed=1
      fi
    done
    [ "$failed" = 0 ]
    node tests/web/page_test.js "$page" build-web/ichiji-web build-web/shots/page
    # Two releases served in turn, and a cleared cache, where a worker is
    # kept; the words with WebAssembly turned off by a setting.
    for engine in chromium firefox; do
      ICHIJI_ENGINE=$engine node tests/web/served_test.js "$page" build-web/ichiji-web build-web/web/icons
      ICHIJI_ENGINE=$engine node tests/web/notice_test.js "$page"
    done
    # The loading line while a slow server still sends the page, in WebKit.
    node tests/web/loading_test.js "$page"
    ICHIJI_ENGINE=chromium node tests/web/input_test.js "$page" build-web/shots/input
    ICHIJI_ENGINE=chromium node tests/web/layer_test.js "$page"
    ICHIJI_ENGINE=chromium node tests/web/device_pixels_test.js "$page"
    # The ink's undo and redo against a full redraw, in each engine.
    for engine in chromium firefox webkit; do ICHIJI_ENGINE=$engine node tests/web/ink_test.js "$page"; done
    # Parity with the desktop, when its build and an X server are at hand.
    desktop=build-test/app/ichiji
    if [ -x "$desktop" ] && command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
      xvfb-run -a -s "-screen 0 1280x1024x24" tests/web/desktop_shots.sh "$desktop" build-web/parity/desktop \
        2>/dev/null
      node tests/web/parity.js "$page" build-web/parity/desktop build-web/parity/browser build-web/tests/layout.json
    else
      echo "parity: skipped (needs $desktop, xvfb-run and xdotool)"
    fi ;;
  *)
    echo "web.sh: unknown option '$mode'" >&2; exit 2 ;;
esac
