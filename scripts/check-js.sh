#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the tree's JavaScript as check-tidy.sh checks its C++: ESLint's
# recommended rules (.eslintrc.js) over web/, tests/web/ and bench/web/, and
# TypeScript's checker (tsc --checkJs) over the page's parts as the browser
# build joins them, its generated bridge among them, and over the tests,
# benchmarks and build tools. Fails on any finding. Both tools are pinned in
# tests/web/package.json.
# Usage: scripts/check-js.sh <browser build dir>   (the build must have run)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/check-js.sh <browser build dir>}
[ -f "$build/tsconfig.page.json" ] || { echo "no $build/tsconfig.page.json: build the browser edition first" >&2; exit 2; }
bin=tests/web/node_modules/.bin
if [ ! -x "$bin/eslint" ] || [ ! -x "$bin/tsc" ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
fi
"$bin/eslint" --max-warnings 0 web tests/web bench/web .eslintrc.js
"$bin/tsc" -p "$build/tsconfig.page.json"
"$bin/tsc" -p tests/web/tsconfig.json
echo "JavaScript: no ESLint or TypeScript finding."
