// SPDX-License-Identifier: MIT
// Writes the README's benchmark table from the `name = value` lines of one
// run of the benchmarks (scripts/bench.sh), between the README's
// `<!-- figures:begin -->` and `<!-- figures:end -->` lines, and lists on
// stderr every figure a row needs that the run did not give.
//   node scripts/bench_table.js <figures file> <README.md>
// The figures file holds the closing blocks' lines; a `load_average.1min`
// line comes once per block and gives the range in the table's heading.
'use strict';
const fs = require('fs');

const [figuresFile, readmeFile] = process.argv.slice(2);
const BEGIN = '<!-- figures:begin -->';
const END = '<!-- figures:end -->';

const figures = new Map();
const loads = [];
for (const line of fs.readFileSync(figuresFile, 'utf8').split('\n')) {
  const m = line.match(/^([A-Za-z0-9_.]+) = (\S+)$/);
  if (!m) continue;
  if (m[1] === 'load_average.1min') loads.push(Number(m[2]));
  else figures.set(m[1], Number(m[2]));
}
const missing = new Set();
// The figure `name`, or NaN (noted as missing) when the run lacks it.
function f(name) {
  if (!figures.has(name)) missing.add(name);
  return figures.has(name) ? figures.get(name) : NaN;
}
// `value` with `digits` decimals, or "—".
function n(value, digits) { return Number.isFinite(value) ? value.toFixed(digits) : '—'; }
const MB_PER_MIB = 1.048576;

// A row: what it measures, this run's value, the floor measured beside it
// ('' for none), the goal, whether the goal is met (true, false or null for
// a goal no number can judge), and the program.
function row(figure, value, floor, goal, met, program) {
  const judged = met === null || met === undefined ? '' : met === BELOW_FLOOR ?
    'no: the goal is below this machine\'s floor' : met ? 'yes' : 'no';
  return `| ${figure} | ${value} | ${floor} | ${goal} | ${judged} | \`${program}\` |`;
}
// A goal that the floor measured beside it does not meet either.
const BELOW_FLOOR = 'below floor';
// met for `value` at most `limit`, unless the floor itself is above it.
function atMostAbove(value, limit, floor) {
  return Number.isFinite(floor) && floor > limit && !(value <= limit) ? BELOW_FLOOR : atMost(value, limit);
}
// met for `value` at most `limit`; null when the run lacks it.
function atMost(value, limit) { return Number.isFinite(value) ? value <= limit : null; }
function allOf(...mets) { return mets.includes(null) ? null : mets.every((x) => x); }

const WEB_LARGE = [['3840x2160', '3840 × 2160'], ['1920x1080x2', '1920 × 1080 DPR 2']];
const SMALL = '1024x687';

function browserRows() {
  const rows = [];
  const gz = f('web.file_kb.gzipped');
  rows.push(row('`ichiji.html`, raw / gzipped', `${n(f('web.file_kb'), 0)} / ${n(gz, 0)} KB`, '',
    '≤ 150 KB gzipped', atMost(gz, 150), 'deal_bench.js'));
  const paint = f('web.first_paint_ms');
  rows.push(row('page open to the first painted title screen', `${n(paint, 0)} ms`, '', '≤ 300 ms',
    atMost(paint, 300), 'deal_bench.js'));
  for (const [size, label] of WEB_LARGE) {
    const floor = (kind) => `box moved as a layer ${n(f(`web.floor.layer.${kind}_s_per_s.${size}`), 3)}, ` +
      `drawn in a canvas ${n(f(`web.floor.canvas.${kind}_s_per_s.${size}`), 3)}`;
    const gpu = f(`web.gpu_s_per_s.${size}`);
    rows.push(row(`deal at "1", ${label}: GPU process CPU s per wall s (software renderer)`, n(gpu, 3),
      floor('gpu'), '≤ 0.15', atMost(gpu, 0.15), 'deal_bench.js'));
    const renderer = f(`web.renderer_s_per_s.${size}`);
    rows.push(row(`deal at "1", ${label}: renderer CPU s per wall s`, n(renderer, 3), floor('renderer'),
      '≤ 0.25', atMost(renderer, 0.25), 'deal_bench.js'));
    const ratio = f(`web.ratio.${size}`);
    rows.push(row(`deal at "1", ${label}: wall time / sum of frame delays`, n(ratio, 4), '', '≤ 1.02',
      atMost(ratio, 1.02), 'deal_bench.js'));
    const late = f(`web.worst_late_ms.${size}`);
    rows.push(row(`deal at "1", ${label}: worst frame end after its deadline`, `${n(late, 1)} ms`,
      `the page's wait in a bare page: ${n(f('web.wait.page.worst_late_ms'), 1)} ms (\`wait_bench.js\`); ` +
      `the first frame after a click in a bare page: ${n(f(`web.floor.after_click.worst_late_ms.${size}`), 1)} ms`,
      '≤ 5 ms',
      atMostAbove(late, 5, f(`web.floor.after_click.worst_late_ms.${size}`)), 'deal_bench.js'));
  }
  const renderer = f(`web.renderer_s_per_s.${SMALL}`);
  rows.push(row('deal at "1", 1024 × 687: renderer CPU s per wall s', n(renderer, 3),
    `the page's wait alone ${n(f(`web.floor.wait.renderer_s_per_s.${SMALL}`), 3)}, a plain 10 ms timer ` +
    `${n(f(`web.floor.timer.renderer_s_per_s.${SMALL}`), 3)}, box moved as a layer ` +
    `${n(f(`web.floor.layer.renderer_s_per_s.${SMALL}`), 3)}`, '≤ 0.10', atMost(renderer, 0.10), 'deal_bench.js'));
  const ratio = f(`web.ratio.${SMALL}`);
  const ratio10 = f(`web.ratio.${SMALL}.speed_10`);
  rows.push(row('deal at "1" / "10", 1024 × 687: wall time / sum of frame delays',
    `${n(ratio, 4)} / ${n(ratio10, 4)}`, '', '≤ 1.02 / ≤ 1.005',
    allOf(atMost(ratio, 1.02), atMost(ratio10, 1.005)), 'deal_bench.js'));
  const busy = f(`web.page_busy_s_per_s.${SMALL}`);
  const busy10 = f(`web.page_busy_s_per_s.${SMALL}.speed_10`);
  rows.push(row('deal at "1" / "10", 1024 × 687: the page\'s busy seconds per wall second',
    `${n(busy, 3)} / ${n(busy10, 3)}`, '', '≤ 0.15 / ≤ 0.05',
    allOf(atMost(busy, 0.15), atMost(busy10, 0.05)), 'deal_bench.js'));
  for (const [size, label] of [[SMALL, '1024 × 687']].concat(WEB_LARGE)) {
    const over = f(`web.renderer_over_floor.${size}`);
    const way = f(`web.renderer_floor_is_layer.${size}`) === 1 ? 'moved as a layer' : 'drawn in a canvas';
    rows.push(row(`deal at "1", ${label}: renderer CPU over the bare page's that moves a sweet's box the same way`,
      `${n(over, 2)} ×`, `box ${way}`, '≤ 1.2 ×', atMost(over, 1.2), 'deal_bench.js'));
  }
  const input = f('web.input_ms.worst');
  rows.push(row('input queued to its handler during a deal at "50" (500 ms frames), worst', `${n(input, 1)} ms`,
    '', 'at once, not at the next frame', atMost(input, 500), 'deal_bench.js'));
  return rows;
}

// The browser with its processor slowed by the DevTools protocol
// (throttle_bench.js), against a bare page at the same rate.
const THROTTLE_SIZES = [['1366x768', '1366 × 768'], ['1920x1080', '1920 × 1080']];
const OVER_FLOOR_GOAL = { 4: 1.05, 6: 1.10 };
function throttledRows() {
  const rows = [];
  const start = (rate, kind, source) => f(`web.throttle${rate}.${kind}_ms${source}`);
  for (const [rate, titleGoal, startGoal] of [[1, 150, null], [6, 1000, 1200]]) {
    const bare = `a bare page's first paint: ${n(f(`web.throttle${rate}.floor.first_paint_ms`), 0)} ms`;
    for (const [source, label] of [['', 'the one file'], ['.served', 'the served folder']]) {
      const title = start(rate, 'title', source);
      const ready = start(rate, 'start', source);
      rows.push(row(`${rate}× CPU, ${label}, 1920 × 1080: navigation to the title shown / to スタート answering at once`,
        `${n(title, 0)} / ${n(ready, 0)} ms`, bare, startGoal ? `≤ ${titleGoal} / ≤ ${startGoal} ms` : `≤ ${titleGoal} ms`,
        startGoal ? allOf(atMost(title, titleGoal), atMost(ready, startGoal)) : atMost(title, titleGoal),
        'throttle_bench.js'));
    }
  }
  for (const rate of [4, 6]) {
    for (const [size, label] of THROTTLE_SIZES) {
      // The default speed at the larger size only (a minute a rate).
      for (const [speed, frameMs] of size === '1920x1080' ? [['', 10], ['.speed_10', 100]] : [['', 10]]) {
        const key = `web.throttle${rate}`;
        const ratio = f(`${key}.ratio.${size}${speed}`);
        const floor = f(`${key}.floor.ratio.${size}${speed}`);
        const over = f(`${key}.wall_over_floor.${size}${speed}`);
        const late = f(`${key}.worst_late_ms.${size}${speed}`);
        const floorLate = f(`${key}.floor.worst_late_ms.${size}${speed}`);
        const deal = speed ? 'three-each at "10" (the default)' : 'both deals at "1"';
        rows.push(row(`${rate}× CPU, ${label}, ${deal}: wall time / sum of frame delays; worst frame end after its deadline`,
          `${n(ratio, 3)} (${n(over, 2)} × the floor's); ${n(late, 1)} ms`,
          `a bare page moving a sweet's box in a canvas with the page's wait: ${n(floor, 3)}; ${n(floorLate, 1)} ms`,
          `≤ ${OVER_FLOOR_GOAL[rate]} × the floor's; ≤ the floor's + ${frameMs} ms`,
          allOf(atMost(over, OVER_FLOOR_GOAL[rate]), atMost(late, floorLate + frameMs)), 'throttle_bench.js'));
      }
    }
  }
  return rows;
}

// "offscreen value / X value" of a desktop figure named `desktop.<platform>.<rest>`.
function both(rest, digits, unit = '') {
  return `${n(f(`desktop.offscreen.${rest}`), digits)} / ${n(f(`desktop.x.${rest}`), digits)}${unit}`;
}
function bothAtMost(rest, limit) {
  return allOf(atMost(f(`desktop.offscreen.${rest}`), limit), atMost(f(`desktop.x.${rest}`), limit));
}

function dealRows() {
  const rows = [];
  rows.push(row('deal at "1", wall time / sum of its frame delays, offscreen / Xvfb', both('ratio', 4), '',
    '≤ 1.005', bothAtMost('ratio', 1.005), 'deal_bench'));
  rows.push(row('deal at "10", the same', both('ratio.speed_10', 4), '', '≤ 1.005',
    bothAtMost('ratio.speed_10', 1.005), 'deal_bench'));
  rows.push(row('frame end after its deadline at "1", mean, offscreen / Xvfb', both('mean_late_ms', 3, ' ms'),
    `a bare timerfd wake-up: ${both('kernel_late_ms.mean', 3, ' ms')}`, '≤ 0.1 ms',
    bothAtMost('mean_late_ms', 0.1), 'deal_bench'));
  rows.push(row('frame end after its deadline at "1", worst, offscreen / Xvfb', both('worst_late_ms', 2, ' ms'),
    `a bare timerfd wake-up: ${both('kernel_late_ms.worst', 2, ' ms')}`, '≤ 1 ms, idle machine',
    atMostAbove(Math.max(f('desktop.offscreen.worst_late_ms'), f('desktop.x.worst_late_ms')), 1,
      Math.max(f('desktop.offscreen.kernel_late_ms.worst'), f('desktop.x.kernel_late_ms.worst'))), 'deal_bench'));
  const over = f('desktop.x.cpu_over_floor');
  rows.push(row('CPU s per wall s, deal at "1", Xvfb, program + X server',
    `${n(f('desktop.x.program_s_per_s'), 4)} + ${n(f('desktop.x.server_s_per_s'), 4)} = ` +
    `${n(f('desktop.x.cpu_s_per_s'), 4)}: ${n(over, 2)} × the floor`,
    `a bare widget moving a box every 10 ms: ${n(f('desktop.x.floor_s_per_s'), 4)}`,
    '≤ 1.2 × the floor', atMost(over, 1.2), 'deal_bench'));
  const over4k = f('desktop.x.cpu_over_floor.3840x2160');
  rows.push(row('CPU s per wall s, deal at "1", Xvfb, program + X server, window 3840 × 2160',
    `${n(f('desktop.x.program_s_per_s.3840x2160'), 4)} + ${n(f('desktop.x.server_s_per_s.3840x2160'), 4)} = ` +
    `${n(f('desktop.x.cpu_s_per_s.3840x2160'), 4)}: ${n(over4k, 2)} × the floor`,
    `a bare widget moving a box of a sweet's size at that scale every 10 ms: ${n(f('desktop.x.floor_s_per_s.3840x2160'), 4)}`,
    '≤ 1.2 × the floor', atMost(over4k, 1.2), 'deal_bench'));
  const rss4k = f('desktop.x.rss_mib.3840x2160');
  rows.push(row('resident memory after the deals, window 3840 × 2160, Xvfb', `${n(rss4k, 1)} MiB`,
    `of it rasters of the window's size (backing store, the layer of what does not move, the ink): ` +
    `${n(f('desktop.x.raster_mib.3840x2160'), 1)} MiB`, 'reported', null, 'deal_bench'));
  rows.push(row('event passes per frame, deal at "1", offscreen / Xvfb', both('passes_per_frame', 2), '',
    'one where the deal needs no more', null, 'deal_bench'));
  rows.push(row('CPU s per wall s, deal at "1", offscreen', n(f('desktop.offscreen.cpu_s_per_s'), 4),
    `bare widget: ${n(f('desktop.offscreen.floor_s_per_s'), 4)}`, 'for scale', null, 'deal_bench'));
  const cpu10 = f('desktop.offscreen.cpu_s_per_s.speed_10');
  const program10 = f('desktop.x.program_s_per_s.speed_10');
  rows.push(row('CPU s per wall s, deal at "10", offscreen / Xvfb (program; with the X server)',
    `${n(cpu10, 4)} / ${n(program10, 4)}; ${n(f('desktop.x.cpu_s_per_s.speed_10'), 4)}`, '', '≤ 0.02',
    allOf(atMost(cpu10, 0.02), atMost(program10, 0.02)), 'deal_bench'));
  return rows;
}

const WEB_INK = [['1920x1080', '1920 × 1080'], ['3840x2160', '3840 × 2160'], ['1920x1080x2', '1920 × 1080 DPR 2']];
function webInkRows() {
  const rows = [];
  for (const [prefix, label, limit] of [['web', '', 16], ['web.throttle6', ', CPU slowed 6×', 50]]) {
    for (const [size, sizeLabel] of WEB_INK) {
      const worst = Math.max(f(`${prefix}.ink.undo_worst_ms.${size}`), f(`${prefix}.ink.redo_worst_ms.${size}`));
      const keyFrame = f(`${prefix}.floor.key_frame_ms.${size}`);
      const below = keyFrame > limit ? ' — the goal lies below this floor' : '';
      rows.push(row(`undo / redo of one stroke with 10 000 strokes, key to painted frame, ${sizeLabel}${label}`,
        `${n(f(`${prefix}.ink.undo_ms.${size}`), 1)} / ${n(f(`${prefix}.ink.redo_ms.${size}`), 1)} ms ` +
        `(worst ${n(f(`${prefix}.ink.undo_worst_ms.${size}`), 1)} / ${n(f(`${prefix}.ink.redo_worst_ms.${size}`), 1)})`,
        `bare page writing one snapshot of the ink's size: ${n(f(`${prefix}.floor.restore_ms.${size}`), 1)} ms; ` +
        `bare page doing nothing but the frame: ${n(keyFrame, 1)} ms${below}`,
        `≤ ${limit} ms`, atMost(worst, limit), 'ink_bench.js'));
    }
  }
  const snapshots = WEB_INK.map(([size]) => [f(`web.ink_snapshot_mib.${size}`), f(`web.ink_budget_mib.${size}`)]);
  rows.push(row(`memory of the page's ink snapshots at 10 000 strokes, ${WEB_INK.map(([, l]) => l).join('; ')}`,
    snapshots.map(([v, b]) => `${n(v, 1)} of ${n(b, 1)}`).join('; ') + ' MiB',
    `the core's whole memory: ${WEB_INK.map(([size]) => n(f(`web.wasm_heap_mib.${size}`), 0)).join('; ')} MiB`,
    'within the budget: 6 MiB per 1920 × 1080 device pixels, at least 6 MiB',
    allOf(...snapshots.map(([v, b]) => atMost(v, b))), 'ink_bench.js'));
  return rows;
}

function frameRows() {
  const rows = [];
  const frames = [['frame', '1024x687', 'one animation frame (move a sweet, repaint what changed), 1024 × 687', 1, '< 1 ms'],
    ['frame', '3840x2160', 'one animation frame, 3840 × 2160', 2, '< 2 ms'],
    ['repaint', '1024x687', 'full repaint of the picture area, 1024 × 687', 1.5, '≤ 1.5 ms'],
    ['repaint', '3840x2160', 'full repaint, 3840 × 2160', 5, '≤ 5 ms'],
    ['repaint_gliding', '1024x687', 'full repaint while a sweet glides, 1024 × 687', 1.5, '≤ 1.5 ms'],
    ['repaint_gliding', '3840x2160', 'full repaint while a sweet glides, 3840 × 2160', 5, '≤ 5 ms']];
  for (const [kind, size, label, limit, goal] of frames) {
    const floor = kind === 'frame' ? `a bare widget's frame: ${both(`bare_frame_ms.${size}`, 3, ' ms')}` : '';
    rows.push(row(`${label}, offscreen / Xvfb`, both(`${kind}_ms.${size}`, 3, ' ms'), floor, goal,
      bothAtMost(`${kind}_ms.${size}`, limit), 'frame_bench'));
  }
  return rows;
}

// "undo / redo ms (worst undo / redo)" of the undo and redo figures `<kind>_ms.<rest>`.
function undoRedo(rest) {
  return `${n(f(`desktop.undo_ms.${rest}`), 2)} / ${n(f(`desktop.redo_ms.${rest}`), 2)} ms ` +
    `(worst ${n(f(`desktop.undo_worst_ms.${rest}`), 2)} / ${n(f(`desktop.redo_worst_ms.${rest}`), 2)})`;
}
function inkRows() {
  const rows = [];
  const worstOf = (...names) => Math.max(...names.map((x) => f(x)));
  for (const [rest, label] of [['10000_strokes', '1024 × 687'], ['10000_strokes.3840x2160', '3840 × 2160']]) {
    rows.push(row(`undo / redo of one stroke with 10 000 strokes on screen, ${label}`, undoRedo(rest), '', '≤ 16 ms',
      atMost(worstOf(`desktop.undo_worst_ms.${rest}`, `desktop.redo_worst_ms.${rest}`), 16), 'pen_bench'));
  }
  const kinds = ['undo_wipe', 'undo_big_circle'];
  const sizes = ['10000_strokes', '10000_strokes.3840x2160'];
  const worstNames = kinds.flatMap((k) => sizes.map((s) => `desktop.${k}_worst_ms.${s}`));
  rows.push(row('undo of a wipe / of a big circle, 10 000 strokes, 1024 × 687; 3840 × 2160',
    sizes.map((s) => kinds.map((k) => n(f(`desktop.${k}_ms.${s}`), 2)).join(' / ')).join('; ') + ' ms', '',
    '≤ 16 ms', atMost(worstOf(...worstNames), 16), 'pen_bench'));
  const stacked = f('desktop.undo_worst_ms.383_stacked_strokes');
  rows.push(row('undo below the first snapshot, 383 strokes all over the undone one',
    `${n(f('desktop.undo_ms.383_stacked_strokes'), 1)} ms (worst ${n(stacked, 1)})`, '', '≤ 16 ms',
    atMost(stacked, 16), 'pen_bench'));
  const rss = f('desktop.rss_mib.10000_strokes');
  rows.push(row('resident memory with 10 000 strokes, window 1024 × 687',
    `${n(rss, 1)} MiB (${n(rss * MB_PER_MIB, 1)} MB)`, `without ink: ${n(f('desktop.rss_mib.no_ink'), 1)} MiB`,
    '≤ 60 MB', atMost(rss * MB_PER_MIB, 60), 'pen_bench'));
  const snapshots4k = f('desktop.ink_snapshot_mib.3840x2160');
  const budget4k = f('desktop.ink_budget_mib.3840x2160');
  rows.push(row('memory of the ink snapshots at 10 000 strokes, window 3840 × 2160', `${n(snapshots4k, 1)} MiB`, '',
    `≤ the budget for that window, ${n(budget4k, 1)} MiB (it grows with the window's area)`,
    atMost(snapshots4k, budget4k), 'pen_bench'));
  const snapshots = f('desktop.snapshot_mib.10000_strokes');
  rows.push(row('memory of the ink snapshots at 10 000 strokes', `${n(snapshots, 1)} MiB`, '', '≤ 6 MiB',
    atMost(snapshots, 6), 'pen_bench'));
  const large = f('desktop.ink_snapshot_mib.3840x2160');
  const budget = f('desktop.ink_budget_mib.3840x2160');
  rows.push(row('memory of the ink snapshots at 10 000 strokes, 3840 × 2160', `${n(large, 1)} MiB`, '',
    `within the budget, 6 MiB per 1920 × 1080 device pixels: ${n(budget, 1)} MiB`, atMost(large, budget),
    'pen_bench'));
  for (const [kind, label] of [['pen_move_us', 'one pen move'], ['ink_frame_us', 'one animation frame']]) {
    const empty = f(`desktop.${kind}.0_strokes`);
    const full = f(`desktop.${kind}.10000_strokes`);
    rows.push(row(`${label}, empty sheet / 10 000 strokes`, `${n(empty, 1)} / ${n(full, 1)} µs`, '',
      '≤ 10 % apart', atMost(Math.abs(full - empty) / Math.min(full, empty), 0.10), 'pen_bench'));
  }
  rows.push(row('redraw of 10 000 strokes on a change of the window\'s size',
    `${n(f('desktop.ink_redraw_ms.10000_strokes'), 0)} ms`, '', '—', null, 'pen_bench'));
  return rows;
}

function programRows() {
  const rows = [];
  const startWorst = f('desktop.startup_ms.worst');
  rows.push(row('process start to the first shown, painted window, offscreen (median / worst of 7)',
    `${n(f('desktop.startup_ms.median'), 0)} / ${n(startWorst, 0)} ms`, '', '< 300 ms', atMost(startWorst, 299.9),
    'startup_bench'));
  const rss = f('desktop.rss_mib.startup');
  const program = f('desktop.rss_mib.program');
  rows.push(row('resident memory after start-up / of the real program once settled',
    `${n(rss, 1)} / ${n(program, 1)} MiB`, '', '< 80 MB',
    allOf(atMost(rss * MB_PER_MIB, 79.99), atMost(program * MB_PER_MIB, 79.99)), 'startup_bench'));
  const growth = f('desktop.soak.rss_growth_percent');
  rows.push(row('resident memory over 100 whole lessons (after one warm-up lesson)',
    `${n(f('desktop.soak.rss_mib.start'), 1)} → ${n(f('desktop.soak.rss_mib.end'), 1)} MiB ` +
    `(${growth >= 0 ? '+' : ''}${n(growth, 2)} %)`, '', '≤ +5 %', atMost(growth, 5), 'soak_bench'));
  // The largest pile a teacher's problem makes: 8,40,9,5, 400 sweets.
  const T400 = '.problem_8_40_9_5';
  rows.push(row('deal at "1" of 400 sweets (problem 8,40,9,5), wall time / sum of its frame delays, offscreen / Xvfb',
    both(`ratio${T400}`, 4), '', '≤ 1.005', bothAtMost(`ratio${T400}`, 1.005), 'deal_bench --problem 8,40,9,5'));
  const growth400 = f(`desktop.soak.rss_growth_percent${T400}`);
  rows.push(row('resident memory over 20 whole lessons of 400 sweets (problem 8,40,9,5)',
    `${n(f(`desktop.soak.rss_mib.start${T400}`), 1)} → ${n(f(`desktop.soak.rss_mib.end${T400}`), 1)} MiB ` +
    `(${growth400 >= 0 ? '+' : ''}${n(growth400, 2)} %)`, '', '≤ +5 %', atMost(growth400, 5),
    'soak_bench --problem 8,40,9,5'));
  return rows;
}

function table() {
  const lowest = Math.min(...loads);
  const highest = Math.max(...loads);
  const load = loads.length === 0 ? '?' : lowest === highest ? n(lowest, 2) : `${n(lowest, 2)}–${n(highest, 2)}`;
  const head = '| figure | this run | floor, same run | goal | met | program |\n|---|---|---|---|---|---|';
  return [
    `Figures of one run of \`scripts/bench.sh\` (${new Date().toISOString().slice(0, 10)}), load average ` +
      `${load} (1 min, at the end of each benchmark) on ${require('os').cpus().length} shared cores.`,
    '',
    '**Browser** (headless Chromium; its GPU process renders in software here, so its GPU figures are CPU ' +
      'seconds):',
    '',
    head, ...browserRows(), ...webInkRows(),
    '',
    '**Browser on a slow processor** (headless Chromium with its CPU throttled 4× and 6× through the DevTools ' +
      'protocol, as a cheap classroom laptop; each row beside a bare page at the same rate in the same run):',
    '',
    head, ...throttledRows(),
    '',
    '**Desktop:**',
    '',
    head, ...programRows(), ...dealRows(), ...frameRows(), ...inkRows(),
  ].join('\n');
}

const readme = fs.readFileSync(readmeFile, 'utf8');
const begin = readme.indexOf(BEGIN);
const end = readme.indexOf(END);
if (begin < 0 || end < begin) {
  console.error(`${readmeFile}: no ${BEGIN} ... ${END} lines to write between`);
  process.exit(2);
}
const text = table();
fs.writeFileSync(readmeFile, `${readme.slice(0, begin + BEGIN.length)}\n${text}\n${readme.slice(end)}`);
if (missing.size > 0) {
  console.error(`figures this run did not give (shown as —): ${[...missing].sort().join(', ')}`);
  process.exitCode = 1;
}
