#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every benchmark once, on the desktop (Release build in build-bench:
# offscreen and under Xvfb) and in the browser (scripts/web.sh --bench),
# keeps each program's output in build-bench/figures/, collects the closing
# `name = value` blocks, and writes the benchmark table from them into
# build-bench/figures/table.md. Never part of the tests: benchmarks print
# figures, they do not gate anything (ctest -L bench-smoke only runs each once).
#   scripts/bench.sh                  build, run all, write the table
#   scripts/bench.sh --update-readme  the same, and README.md's table too
#                                     (between its figures:begin and figures:end comments)
#   JOBS=6 LESSONS=100 ...            build jobs; lessons of the soak
# Takes about eight minutes; run it on a machine doing nothing else if you can.
set -euo pipefail
cd "$(dirname "$0")/.."

update_readme=0
case "${1:-}" in
  "") ;;
  --update-readme) update_readme=1 ;;
  *) echo "bench.sh: unknown option '$1' (only --update-readme)" >&2; exit 2 ;;
esac
jobs=${JOBS:-6}
scripts/setup.sh run test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$jobs"
out=build-bench/figures
rm -rf "$out"
mkdir -p "$out"
bin=build-bench/bench
unset QT_QPA_PLATFORM

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
# run NAME COMMAND...: runs it, its output shown and kept in $out/NAME.txt; a
# failure is reported at the end, the other benchmarks still run.
run() {
  local name=$1
  shift
  echo "=== $name: $*"
  "$@" 2>&1 | tee "$out/$name.txt" || { echo "=== $name FAILED"; status=1; }
}
run startup env QT_QPA_PLATFORM=offscreen "$bin/startup_bench"
# Offscreen, then on the X server xvfb-run starts.
run deal xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$bin/deal_bench"
# Offscreen, then on an Xvfb of 3840 x 2160 that it starts itself.
run frame env -u DISPLAY "$bin/frame_bench"
# The window at 3840 x 2160 on an X server of that size: CPU against a bare
# widget moving a sweet-sized box, resident memory.
run deal_4k xvfb-run -a -s "-screen 0 3840x2160x24 -nolisten tcp" "$bin/deal_bench" --speeds 1 --size 3840x2160
run pen "$bin/pen_bench"
run soak "$bin/soak_bench" --lessons "${LESSONS:-100}"
# The largest pile a teacher's problem makes: 400 sweets.
run deal_t400 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$bin/deal_bench" --speeds 1 --problem 8,40,9,5
run soak_t400 "$bin/soak_bench" --lessons "${LESSONS_T400:-20}" --problem 8,40,9,5
run web env JOBS="$jobs" SPEEDS=1,10 scripts/web.sh --bench

# Every closing block's lines: those after a `figures:` line up to the next
# empty one.
for name in startup deal frame deal_4k pen soak deal_t400 soak_t400 web; do
  awk '/^figures:$/ { on = 1; next } /^$/ { on = 0 } on' "$out/$name.txt"
done >"$out/figures.txt"

printf '%s\n' '<!-- figures:begin -->' '<!-- figures:end -->' >"$out/table.md"
node scripts/bench_table.js "$out/figures.txt" "$out/table.md" || status=$?
[ "$update_readme" = 1 ] && { node scripts/bench_table.js "$out/figures.txt" README.md || status=$?; }
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "required figures:"
for name in web.gpu_s_per_s.3840x2160 web.renderer_s_per_s.3840x2160 web.ratio.3840x2160 \
  web.renderer_s_per_s.1024x687 desktop.x.cpu_over_floor desktop.rss_mib.10000_strokes \
  desktop.undo_ms.10000_strokes web.ink.undo_ms.1920x1080 web.throttle6.ink.undo_ms.1920x1080 \
  web.throttle6.wall_over_floor.1920x1080 web.throttle6.title_ms web.throttle6.start_ms \
  desktop.x.repaint_ms.3840x2160 desktop.x.cpu_over_floor.3840x2160 \
  desktop.ink_snapshot_mib.3840x2160; do
  grep -m1 "^$name = " "$out/figures.txt" || { echo "$name: MISSING"; status=1; }
done
echo "the table: $out/table.md, from $out/figures.txt"
[ "$update_readme" = 1 ] && echo "README.md's table written from the same figures"
exit "$status"
