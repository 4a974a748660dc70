#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes what teachers download, in dist/, from a tree with no uncommitted
# changes (every build folder made afresh):
#   ichiji-VERSION.html      the lesson as one file (a USB stick, a school's server)
#   ichiji-VERSION-web/      the served edition: a folder for any web server,
#                            installable as an app that works offline
#   ichiji-VERSION-web.zip   the same folder as one download
#   ichiji_VERSION_ARCH.deb  the desktop program for Debian and its kin
#   SHA256SUMS               checked with: cd dist && sha256sum -c SHA256SUMS
# VERSION is the project's one version (CMakeLists.txt, agreeing with NEWS).
# The package names its maintainer, who must be given:
#   ICHIJI_PACKAGER="Name <mail@example.org>" scripts/release.sh
# ICHIJI_HOMEPAGE adds the package's home page and ICHIJI_SCREENSHOT_BASE the
# software centre's screenshots (see README.md); JOBS limits the build's jobs;
# DIST names another folder for the downloads. Time stamps are
# SOURCE_DATE_EPOCH's when it is set, else the last commit's, else the
# version's date in NEWS. ICHIJI_UNCOMMITTED=ok makes a trial release from a
# tree with changes (scripts/test.sh checks the script so).
set -euo pipefail
cd "$(dirname "$0")/.."

# Changes not committed would go into downloads no commit describes; build
# folders and other ignored files are no changes.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  changes=$(git status --porcelain)
  if [ -n "$changes" ] && [ "${ICHIJI_UNCOMMITTED:-}" != ok ]; then
    echo "release.sh: the tree has uncommitted changes; commit or remove them first:" >&2
    echo "$changes" | head -n 20 >&2
    exit 2
  fi
fi
if [ -z "${ICHIJI_PACKAGER:-}" ]; then
  echo "release.sh: set ICHIJI_PACKAGER to the package's maintainer, as \"Name <mail@example.org>\"" >&2
  exit 2
fi
version=$(sed -n 's/^project(ichiji VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 6 ] && jobs=6

# Runs a step quietly; when it fails, its own output (the compiler's error)
# is shown and the release stops.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    rm -f "$log"
    echo "release.sh: failed: $*" >&2
    exit 1
  fi
  rm -f "$log"
}

scripts/setup.sh run package web
# One time for every stamp, so that the same commit gives the same files.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || true)
fi
if [ -z "$SOURCE_DATE_EPOCH" ]; then
  released=$(sed -n "s/^ichiji $version (\([0-9-]*\))\$/\1/p" NEWS)
  SOURCE_DATE_EPOCH=$(date -u -d "${released:?release.sh: no date for $version in NEWS}" +%s)
fi
export SOURCE_DATE_EPOCH

echo "== the browser edition"
web="build-release-web"
rm -rf "$web"
JOBS=$jobs ICHIJI_WEB_BUILD=$web quietly scripts/web.sh

echo "== the Debian package"
build="build-release"
rm -rf "$build"
quietly cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DICHIJI_BENCH=OFF \
  -DICHIJI_WERROR=ON -DICHIJI_PACKAGER="$ICHIJI_PACKAGER" -DICHIJI_HOMEPAGE="${ICHIJI_HOMEPAGE:-}" \
  -DICHIJI_SCREENSHOT_BASE="${ICHIJI_SCREENSHOT_BASE:-}"
quietly cmake --build "$build" -j "$jobs"
(cd "$build" && quietly cpack -G DEB)

echo "== ${DIST:-dist}/"
dist=${DIST:-dist}
rm -rf "$dist"
mkdir -p "$dist"
cp "$web/ichiji.html" "$dist/ichiji-$version.html"
cp -r "$web/ichiji-web" "$dist/ichiji-$version-web"
cp "$build"/ichiji_*.deb "$dist/"
# The zip holds the folder itself, its files in a fixed order and time.
(cd "$dist" && find "ichiji-$version-web" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} + &&
  find "ichiji-$version-web" -type f | LC_ALL=C sort | zip -q -X -D "ichiji-$version-web.zip" -@)
(cd "$dist" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)
(cd "$dist" && sha256sum -c --quiet SHA256SUMS)
ls -l "$dist"
echo "release $version: $(wc -l <"$dist/SHA256SUMS") files in $dist/, checked against $dist/SHA256SUMS"
