#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages of the named groups, skipping those already
# present. Safe to run again. Usage: scripts/setup.sh [group ...]
#   run   what building and running the program need (the default)
#   test  the test tools on top: GoogleTest, Google Benchmark, Xvfb and friends,
#         clang-format and clang-tidy
#   package  building the Debian package with cpack and checking it
#   chroot   the full package check's fresh Debian root
#   web      the browser edition: emscripten, node and npm, and Chromium, Firefox
#            and WebKit for its tests
set -euo pipefail

run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  # the Japanese face the captions are drawn in, and Qt's own texts in Japanese
  fonts-ipafont-gothic qt6-translations-l10n
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # the end-to-end test: a real X server, a driver and screenshots
  xvfb xauth xdotool imagemagick x11-utils libx11-dev
  # the window under a dark GTK theme, and under a window manager's frame
  qt6-gtk-platformtheme openbox
  # the style and lint checks
  clang-format clang-tidy
)
web_packages=(
  emscripten nodejs npm chromium
  # the logic tests are built for wasm from GoogleTest's sources
  googletest
  # the page's icons, and the served edition's zip in a release
  librsvg2-bin zip
  # the lesson in the other two engines: Firefox, and Safari's WebKit under a
  # virtual display with its own driver, pointer and screenshots
  firefox-esr webkit2gtk-driver xvfb xauth xdotool imagemagick
)
# A package whose command is already on the PATH from elsewhere (npm comes
# with some builds of node) counts as present.
provided_by_command() {
  case "$1" in
    npm) command -v npm >/dev/null 2>&1 ;;
    *) return 1 ;;
  esac
}
# cpack's Debian generator needs dpkg-shlibdeps (dpkg-dev) and file
package_packages=(dpkg-dev file lintian appstream desktop-file-utils)
chroot_packages=(debootstrap)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(run)

packages=()
for g in "${groups[@]}"; do
  case "$g" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    chroot) packages+=("${chroot_packages[@]}") ;;
    *) echo "setup.sh: unknown group '$g'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  provided_by_command "$p" && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
