#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a clone of the checkout (with its release.sh as it is now), release.sh without a maintainer
# gets as far as asking for one when the tree is clean (build folders,
# dist/ and node_modules/ present), and stops before that, naming the
# changes, when a tracked file is changed or an untracked file is added,
# unless ICHIJI_UNCOMMITTED=ok.
# Usage: refuses_changes.sh <source folder> <scratch folder>
set -u
source=$1 scratch=$2
git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
tree=$scratch/tree
git clone -q "$source" "$tree" || exit 1
# The script under test is the checkout's own, committed in the clone.
cp "$source/scripts/release.sh" "$tree/scripts/release.sh" || exit 1
git -C "$tree" -c user.name=test -c user.email=test@example.org -c commit.gpgsign=false \
  commit -q --allow-empty -am "release.sh as checked out" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs release.sh in the clone with no maintainer; status in $rc, its
# messages in $scratch/err.
release() { (cd "$tree" && env -u ICHIJI_PACKAGER -u ICHIJI_UNCOMMITTED "$@" scripts/release.sh >/dev/null 2>"$scratch/err"); rc=$?; }
asks_for_packager() {
  [ $rc -eq 2 ] && grep -q ICHIJI_PACKAGER "$scratch/err" && ! grep -q uncommitted "$scratch/err"
}
refuses_changes() { [ $rc -eq 2 ] && grep -q "uncommitted changes" "$scratch/err" && grep -q "$1" "$scratch/err"; }

mkdir -p "$tree/build-test/app" "$tree/build-web" "$tree/dist" "$tree/tests/web/node_modules/x"
touch "$tree/build-test/app/ichiji" "$tree/dist/SHA256SUMS" "$tree/tests/web/node_modules/x/index.js"
release
asks_for_packager || fail "a clean tree with build folders: status $rc: $(cat "$scratch/err")"

echo "// changed" >>"$tree/app/main.cpp"
release
refuses_changes app/main.cpp || fail "a changed file: status $rc: $(cat "$scratch/err")"
release ICHIJI_UNCOMMITTED=ok
asks_for_packager || fail "a changed file with ICHIJI_UNCOMMITTED=ok: status $rc: $(cat "$scratch/err")"
git -C "$tree" checkout -q -- app/main.cpp

touch "$tree/app/extra.cpp"
release
refuses_changes app/extra.cpp || fail "an untracked file: status $rc: $(cat "$scratch/err")"

if [ $failures -eq 0 ]; then echo "release refusals: all checks passed"; else exit 1; fi
