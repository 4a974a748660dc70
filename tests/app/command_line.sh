#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program's command line, without a display: --help (or -h), in
# the locale's language, and --version print and end with 0, other arguments are refused with one line and 2, no
# reachable display ends with one line and 1, and a machine without a
# Japanese font is told so on one line while the program keeps running.
# Usage: command_line.sh <ichiji> <version> <scratch folder>
set -u
program=$1 version=$2 scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch/fonts" "$scratch/cache" || exit 1
cd "$scratch" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with no display at all; status in $rc, output in out/err.
bare() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >out 2>err; rc=$?; }
lines() { wc -l <"$1" | tr -d ' '; }

# Help in the locale's language, for -h as for --help.
# An empty variable counts as unset; a Japanese locale whose codeset is not
# UTF-8 gets the English help in plain ASCII, readable in any terminal.
for locale in "LC_ALL=C:Usage" "LANG=en_US.UTF-8:Usage" "LANG=ja_JP.UTF-8:使い方" \
  "LC_MESSAGES=ja_JP.UTF-8:使い方" "LC_ALL=C LANG=ja_JP.UTF-8:Usage" \
  "LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8:使い方" "LC_ALL= LC_MESSAGES=C LANG=ja_JP.UTF-8:Usage" \
  "LANG=ja_JP.eucJP:Usage" "LC_ALL=ja_JP.SJIS:Usage" "LC_CTYPE=ja_JP.eucJP LANG=ja_JP.UTF-8:Usage"; do
  for option in --help -h; do
    # shellcheck disable=SC2086 # the locale is a list of assignments
    bare env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANG ${locale%:*} "$program" $option
    [ $rc -eq 0 ] || fail "$option with ${locale%:*}: status $rc"
    grep -q "^${locale#*:}: ichiji" out || fail "$option with ${locale%:*}: no '${locale#*:}' line: $(head -n 1 out)"
    [ -s err ] && fail "$option with ${locale%:*}: wrote to stderr: $(cat err)"
    case ${locale%:*} in
      *eucJP* | *SJIS*)
        LC_ALL=C grep -q "$(printf '[\200-\377]')" out && fail "$option with ${locale%:*}: bytes beyond ASCII" ;;
    esac
  done
done

bare "$program" --version
[ $rc -eq 0 ] || fail "--version: status $rc"
[ "$(head -n 1 out)" = "ichiji $version" ] || fail "--version: first line '$(head -n 1 out)'"

for args in "-v" "--versions" "lesson.txt" "--help extra" "-platform offscreen" "--problem 3,20,5,7" \
  "--problem=1,2,2,2" "--problem"; do
  # shellcheck disable=SC2086 # each case is a list of words
  bare "$program" $args
  [ $rc -eq 2 ] || fail "'$args': status $rc, not 2"
  [ "$(lines err)" = 1 ] || fail "'$args': stderr has $(lines err) lines"
  [ -s out ] && fail "'$args': wrote to stdout"
done

# No display named, then a display nobody serves: one line, status 1, no core.
ulimit -c unlimited 2>/dev/null
bare "$program"
[ $rc -eq 1 ] || fail "no DISPLAY: status $rc, not 1"
[ "$(lines err)" = 1 ] || fail "no DISPLAY: stderr has $(lines err) lines: $(cat err)"
bare env DISPLAY=:93517 "$program"
[ $rc -eq 1 ] || fail "unreachable display: status $rc, not 1"
[ "$(lines err)" = 1 ] || fail "unreachable display: stderr has $(lines err) lines: $(cat err)"
grep -q ':93517' err || fail "unreachable display: the line does not name it: $(cat err)"
ls core* >/dev/null 2>&1 && fail "a core file was left"

# No font at all (an empty font configuration): one line naming the package,
# and the program still runs until it is stopped.
cat >fonts.conf <<CONF
<?xml version="1.0"?>
<fontconfig><dir>$scratch/fonts</dir><cachedir>$scratch/cache</cachedir></fontconfig>
CONF
missing="fonts-ipafont-gothic"
FONTCONFIG_FILE=$scratch/fonts.conf XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen \
  timeout 5 "$program" >out 2>err
rc=$?
[ $rc -eq 124 ] || fail "no font: the program ended with $rc instead of running on"
[ "$(grep -c "$missing" err)" = 1 ] || fail "no font: expected one line naming $missing: $(cat err)"
# With the installed fonts the line stays away.
XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen timeout 3 "$program" >out 2>err
grep -q "$missing" err && fail "the installed fonts were reported missing: $(cat err)"

# A problem the lesson can draw is taken: the program runs until stopped.
XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen timeout 3 "$program" --problem 4,23,6,3 >out 2>err
rc=$?
[ $rc -eq 124 ] || fail "--problem 4,23,6,3: the program ended with $rc instead of running on: $(cat err)"

if [ $failures -eq 0 ]; then echo "command line: all checks passed"; else exit 1; fi
