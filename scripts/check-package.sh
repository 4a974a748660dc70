#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package. Usage: scripts/check-package.sh [--lint]
#   --lint  builds the .deb twice in fresh folders, under umask 0022 and
#           0002, and requires identical bytes, makes sure cpack refuses to
#           run without a maintainer, runs lintian, appstreamcli and
#           desktop-file-validate, and checks the hardening, the stripped
#           binary, Depends, the Japanese help and man page and the
#           metainfo's screenshots and release notes (scripts/test.sh runs this)
#   (none)  all that, then installs the package into a fresh Debian 12 root
#           made with debootstrap (this downloads Debian packages), checks
#           the installed help and, with man-db installed there, both man
#           pages, starts the program under Xvfb, compares its screenshot
#           with the same program's on this machine and with boxes in place
#           of Japanese, quits it, and purges the package.
# DEBIAN_MIRROR overrides the mirror taken from this machine's apt sources;
# KEEP_ROOT=1 keeps the Debian root afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
case "${1:-}" in
  --lint) mode=lint ;;
  "") ;;
  *) echo "usage: scripts/check-package.sh [--lint]" >&2; exit 2 ;;
esac

if [ "$mode" = full ] && [ "$(id -u)" -ne 0 ]; then
  echo "check-package: the full check needs root (debootstrap, chroot, mount); --lint does not" >&2
  exit 2
fi
scripts/setup.sh run package
if [ "$mode" = full ]; then scripts/setup.sh test chroot; fi

work=$PWD/build-package
packager="Package Check <package-check@example.org>"
homepage="https://example.org/ichiji"
screenshots="https://example.org/ichiji/raw/docs"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
fail() { echo "check-package: FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

# A fresh release configuration in $1; the remaining arguments go to cmake.
configure() {
  local dir=$1; shift
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DICHIJI_BENCH=OFF \
    -DICHIJI_WERROR=ON "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; fail "configure $dir"; }
}

mkdir -p "$work"
step "building the package twice, under umask 0022 and 0002"
for copy in a:0022 b:0002; do
  (
    umask "${copy#*:}"
    dir=$work/${copy%:*}
    configure "$dir" -DICHIJI_PACKAGER="$packager" -DICHIJI_HOMEPAGE="$homepage" \
      -DICHIJI_SCREENSHOT_BASE="$screenshots"
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { tail -n 40 "$dir.build.log"; fail "build $dir"; }
    (cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log"; fail "cpack in $dir"; }
  )
done
deb=$(ls "$work"/a/ichiji_*.deb)
name=$(basename "$deb")
cmp "$deb" "$work/b/$name" || fail "the builds under umask 0022 and 0002 gave different packages"
echo "identical: $name ($(stat -c %s "$deb") bytes, sha256 $(sha256sum "$deb" | cut -c1-16)…)"

step "cpack without a maintainer"
configure "$work/unnamed"
if (cd "$work/unnamed" && cpack -G DEB >cpack.log 2>&1); then fail "cpack made a package without ICHIJI_PACKAGER"; fi
grep -q ICHIJI_PACKAGER "$work/unnamed/cpack.log" || fail "cpack's refusal does not name ICHIJI_PACKAGER"
ls "$work"/unnamed/*.deb >/dev/null 2>&1 && fail "a package was left behind"
# Configured with no homepage and no screenshot base, the metainfo names neither and is still valid.
bare_metainfo=$(ls "$work"/unnamed/packaging/*.metainfo.xml)
grep -qE '<screenshots>|<url type="homepage">' "$bare_metainfo" && fail "the metainfo names a homepage or screenshots nobody set"
appstreamcli validate --no-net "$bare_metainfo" >/dev/null || fail "appstreamcli on the metainfo without homepage and screenshots"
rm -rf "$work/unnamed"

step "lintian"
lintian --fail-on error,warning --info "$deb" || fail "lintian"

step "contents"
tree=$work/contents
rm -rf "$tree" && dpkg-deb -x "$deb" "$tree"
metainfo=$(ls "$tree"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli"
desktop-file-validate "$tree/usr/share/applications/ichiji.desktop" || fail "desktop-file-validate"
bin=$tree/usr/bin/ichiji
file "$bin" | grep -q ", stripped" || fail "the binary is not stripped"
readelf -d "$bin" | grep -q BIND_NOW || fail "the binary is not linked with -z now"
nm -D "$bin" | grep -q '_chk@' || fail "no fortified function in the binary"
for f in usr/share/man/man1/ichiji.1.gz usr/share/man/ja/man1/ichiji.1.gz usr/share/doc/ichiji/changelog.gz usr/share/doc/ichiji/copyright \
  usr/share/applications/ichiji.desktop usr/share/icons/hicolor/scalable/apps/ichiji.svg \
  usr/share/icons/hicolor/{16x16,32x32,48x48,128x128,256x256}/apps/ichiji.png; do
  [ -s "$tree/$f" ] || fail "missing /$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/ //g')
dups=$(echo "$names" | sort | uniq -d)
[ -z "$dups" ] || fail "Depends names these twice: $dups"
for p in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libc6; do
  echo "$names" | grep -qx "$p" || fail "Depends lacks $p: $depends"
done
echo "Depends: $depends"
"$bin" --version | head -n 1
LANG=ja_JP.UTF-8 "$bin" -h | head -n 1 | grep -q '^使い方: ichiji' || fail "ichiji -h under ja_JP.UTF-8 is not Japanese"
zcat "$tree/usr/share/man/ja/man1/ichiji.1.gz" | grep -q '^\.SH 名前' || fail "the Japanese man page is not Japanese"
grep -q "<image>$screenshots/lesson.png</image>" "$metainfo" || fail "the metainfo lacks the screenshots under $screenshots"
grep -q '<li xml:lang="ja">' "$metainfo" || fail "the metainfo's release notes lack Japanese"

if [ "$mode" = lint ]; then
  echo "Package checks passed (lintian, appstream, reproducible build)."
  exit 0
fi

# ---- the full check: a fresh Debian 12 root -------------------------------
root=$work/debian12
# The first Debian mirror of this machine's apt sources (one-line or deb822 form).
apt_mirror() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -E '^(URIs:|deb )' | grep -v security |
    awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^https?:\/\//) { print $i; exit } }' || true
}
mirror=${DEBIAN_MIRROR:-$(apt_mirror)}
[ -n "$mirror" ] || fail "no Debian mirror in the apt sources; set DEBIAN_MIRROR"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  mountpoint -q "$root/proc" 2>/dev/null && umount "$root/proc"
  [ "${KEEP_ROOT:-0}" = 1 ] || rm -rf "$root"
}
trap cleanup EXIT
seconds() { echo $(( $(date +%s) - $1 )); }

step "debootstrap"
rm -rf "$root"
t0=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; fail "debootstrap"; }
echo "a minimal Debian 12 root in $(seconds "$t0") s, $(du -smx "$root" | cut -f1) MB"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

step "installing $name"
cp "$deb" "$root/tmp/"
t0=$(date +%s)
before=$(du -smx "$root" | cut -f1)
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "/tmp/$name" \
  >"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log"; fail "apt-get install"; }
echo "installed with its dependencies in $(seconds "$t0") s, $(( $(du -smx "$root" | cut -f1) - before )) MB more"
in_root dpkg -L ichiji >"$work/files.txt"
in_root env LANG=ja_JP.UTF-8 ichiji --help | head -n 1 | grep -q '^使い方: ichiji' ||
  fail "the installed ichiji --help under ja_JP.UTF-8 is not Japanese"
in_root ichiji -h >/dev/null || fail "the installed ichiji -h did not exit with 0"

step "the man pages (man-db installed in the root for this)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends man-db \
  >"$work/man-db.log" 2>&1 || { tail -n 20 "$work/man-db.log"; fail "apt-get install man-db"; }
in_root env MANWIDTH=80 man -L ja ichiji >"$work/man-ja.txt" 2>&1 || { cat "$work/man-ja.txt"; fail "man -L ja ichiji"; }
grep -q '^名前' "$work/man-ja.txt" || { cat "$work/man-ja.txt"; fail "man -L ja ichiji did not show the Japanese page"; }
in_root env MANWIDTH=80 man ichiji >"$work/man-en.txt" 2>&1 || { cat "$work/man-en.txt"; fail "man ichiji"; }
grep -q '^NAME' "$work/man-en.txt" || fail "man ichiji did not show the English page"
echo "man -L ja ichiji: $(grep -A1 '^名前' "$work/man-ja.txt" | tail -n 1 | sed 's/^ *//')"

step "starting it under Xvfb"
display=""
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

# Starts a program (in the root or not) with stderr to $1.err, waits for its
# window (by its caption: one program at a time runs on this display) and
# leaves $pid, $win and the start-up time in $start_ms.
launch() {
  local tag=$1; shift
  local t
  t=$(date +%s%N)
  "$@" 2>"$work/$tag.err" &
  pid=$!
  win=""
  for _ in $(seq 1 1000); do
    win=$(xdotool search --onlyvisible --name "by Quillbrook" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/$tag.err"; fail "$tag: the program ended before its window appeared"; }
    sleep 0.01
  done
  [ -n "$win" ] || fail "$tag: no window within 10 s"
  start_ms=$(( ($(date +%s%N) - t) / 1000000 ))
  sleep 1
  import -window "$win" "$work/$tag.png"
}
# Clicks the quit button (at 14 707, 367 twips, 15 twips to a pixel) and
# returns the program's exit status.
quit_by_button() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 14707 / 15)) $((Y + 367 / 15)) click 1
  local status=0
  for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fail "the quit button did not end the program"; fi
  wait "$pid" || status=$?
  return $status
}
differing() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

launch root in_root env DISPLAY="$display" ichiji
root_start_ms=$start_ms
quit_by_button || fail "Quit ended the installed program with status $?"
grep -q fonts-ipafont-gothic "$work/root.err" && fail "the installed program found no Japanese font: $(cat "$work/root.err")"
echo "window shown ${root_start_ms} ms after launch; Quit ended it with status 0"

# The same binary with this machine's libraries and fonts, and once more in
# the root with no font at all, where every caption turns into boxes.
launch here "$tree/usr/bin/ichiji"
quit_by_button || fail "Quit ended the program here with status $?"
printf '<?xml version="1.0"?>\n<fontconfig><dir>/nonexistent</dir><cachedir>/tmp/fc</cachedir></fontconfig>\n' \
  >"$root/tmp/nofonts.conf"
launch boxes in_root env DISPLAY="$display" FONTCONFIG_FILE=/tmp/nofonts.conf ichiji
quit_by_button || true
grep -q fonts-ipafont-gothic "$work/boxes.err" || fail "without fonts the program did not name the font package"
pixels=$(identify -format '%[fx:w*h]' "$work/root.png")
same=$(differing "$work/root.png" "$work/here.png")
boxes=$(differing "$work/root.png" "$work/boxes.png")
echo "pixels differing from this machine's rendering: $same of $pixels; from the boxes: $boxes"
[ "$boxes" -ge 500 ] || fail "the comparison cannot tell Japanese from boxes ($boxes pixels)"
[ "$same" -le $((boxes / 10)) ] || fail "the installed program renders differently ($same pixels)"

step "purging"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q ichiji >"$work/purge.log" 2>&1 ||
  { tail -n 20 "$work/purge.log"; fail "apt-get purge"; }
left=""
while read -r f; do
  [ -f "$root$f" ] || [ -L "$root$f" ] && left="$left $f"
done <"$work/files.txt"
[ -z "$left" ] || fail "purge left files:$left"
in_root dpkg -s ichiji >/dev/null 2>&1 && fail "dpkg still knows ichiji"
echo "purged: none of its $(wc -l <"$work/files.txt") paths left"
echo "Full package check passed."
