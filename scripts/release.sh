#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes what teachers download, in dist/:
#   ichiji-VERSION.html      the lesson as one file (a USB stick, a school's server)
#   ichiji-VERSION-web/      the served edition: a folder for any web server,
#                            installable as an app that works offline
#   ichiji-VERSION-web.zip   the same folder as one download
#   ichiji_VERSION-1_ARCH.deb  the desktop program for Debian and its kin
#   SHA256SUMS               checked with: cd dist && sha256sum -c SHA256SUMS
# VERSION is the project's one version (CMakeLists.txt, agreeing with NEWS).
# The package names its maintainer, who must be given:
#   ICHIJI_PACKAGER="Name <mail@example.org>" scripts/release.sh
# ICHIJI_HOMEPAGE adds the package's home page; JOBS limits the build's jobs;
# DIST names another folder for the downloads.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${ICHIJI_PACKAGER:-}" ]; then
  echo "release.sh: set ICHIJI_PACKAGER to the package's maintainer, as \"Name <mail@example.org>\"" >&2
  exit 2
fi
version=$(sed -n 's/^project(ichiji VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 6 ] && jobs=6

scripts/setup.sh run package web
# The last commit's time, so that the same commit gives the same package.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH

echo "== the browser edition"
JOBS=$jobs scripts/web.sh

echo "== the Debian package"
build=build-release
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DICHIJI_BENCH=OFF \
  -DICHIJI_WERROR=ON -DICHIJI_PACKAGER="$ICHIJI_PACKAGER" -DICHIJI_HOMEPAGE="${ICHIJI_HOMEPAGE:-}" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)

echo "== ${DIST:-dist}/"
dist=${DIST:-dist}
rm -rf "$dist"
mkdir -p "$dist"
cp build-web/ichiji.html "$dist/ichiji-$version.html"
cp -r build-web/ichiji-web "$dist/ichiji-$version-web"
cp "$build"/ichiji_*.deb "$dist/"
# The zip holds the folder itself, its files in a fixed order and time.
(cd "$dist" && find "ichiji-$version-web" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} + &&
  find "ichiji-$version-web" -type f | LC_ALL=C sort | zip -q -X -D "ichiji-$version-web.zip" -@)
(cd "$dist" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)
(cd "$dist" && sha256sum -c --quiet SHA256SUMS)
ls -l "$dist"
echo "release $version: $(wc -l <"$dist/SHA256SUMS") files in $dist/, checked against $dist/SHA256SUMS"
