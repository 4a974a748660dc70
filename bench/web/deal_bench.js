// SPDX-License-Identifier: MIT
// Figures of the browser edition in headless Chromium, printed, never
// judged: page open to the first painted title screen, the file's size, and
// for whole deals their wall time against the sum of the frame delays they
// asked for, how late frames ended, the renderer's busy seconds per wall
// second as the page reports it, and the CPU seconds per wall second that
// the renderer and GPU processes used, read from /proc.
//
// The deals at "1" run at each window size; beside them, in the same
// browser, the floor: a minimal page with a canvas of the picture area's
// size, the page's own wait (precise_wait.js) between frames and one box
// of a sweet's size moving, drawn into the canvas or moved as its own
// layer; a plain 10 ms timer loop; and how late the first frame after a
// click ends in a bare page (Chromium holds timers after a click until its
// next frame). The run ends with `name = value` lines, one per figure, for
// scripts.
//
// Every wait of the core is noted: a new deadline starts a new pause, whose
// delay is the deadline minus the counter when it began; a wait without a
// deadline (for Next) splits a deal into stretches, whose wall times add up.
//
//   node deal_bench.js <ichiji.html> [speeds, default 1,10]
// SIZES=1024x687,3840x2160,1920x1080x2 chooses the window sizes (WxH or
// WxHxDPR); speeds other than "1" run at the first size only.
'use strict';
const fs = require('fs');
const os = require('os');
const zlib = require('zlib');
const { openPage } = require('../../tests/web/browser');
const { measured, loadAverage } = require('./proc_cpu');
const { WAIT_JS, centreOf, deal, enabled, parseSize, record, runFloor, setSpeed, sizeName, sizesInPage } =
  require('./lesson_runs');
const { printFigureBlock } = require('./figures');

const [htmlFile, speedList = '1,10'] = process.argv.slice(2);
const SIZES = (process.env.SIZES || '1024x687,3840x2160,1920x1080x2').split(',');
const GOALS = {
  ratio: { 1: 1.02, 10: 1.005 }, busy: { 1: 0.15, 10: 0.05 }, firstPaintMs: 300,
  gpu: { large: 0.15 }, renderer: { large: 0.25, small: 0.10 }, lateMs: { large: 5 },
};
const FLOOR_SECONDS = 4;
const figures = [];  // [name, value] for the closing block

function note(name, value, digits) { figures.push([name, value.toFixed(digits)]); }

// --- the lesson ---
function printDeal(label, r, speed) {
  const ratioGoal = GOALS.ratio[speed] ? ` (goal ${GOALS.ratio[speed]})` : '';
  const busyGoal = GOALS.busy[speed] ? ` (goal ${GOALS.busy[speed]})` : '';
  console.log(`${label}: ${r.pauses} pauses, ${r.askedS.toFixed(2)} s asked, ` +
    `wall/ideal ${r.ratio.toFixed(4)}${ratioGoal}, page busy ${r.busy.toFixed(3)} s/s${busyGoal}, ` +
    `late median ${r.lateMedian.toFixed(2)} ms, 99% ${r.late99.toFixed(2)} ms, worst ${r.lateWorst.toFixed(1)} ms; ` +
    `renderer ${r.renderer.toFixed(3)} s/s, GPU ${r.gpu.toFixed(3)} s/s; load ${r.load}`);
}

// --- the floor: a minimal page in the same browser ---
async function floor(browser, size, shape) {
  const page = await browser.newPage({ viewport: { width: size.w, height: size.h },
    deviceScaleFactor: size.dpr });
  const out = {};
  try {
    for (const mode of ['timer', 'wait', 'canvas', 'layer']) {
      out[mode] = await measured(() => runFloor(page, Object.assign({ mode, seconds: FLOOR_SECONDS }, shape)));
    }
  } finally {
    await page.close();
  }
  return out;
}

// The first frame after a click, in a bare page measured as the deals are:
// a button that a short glide of the box disables, the driver polling
// until it is enabled again and clicking at once, the glide's first frame
// waiting 10 ms with the page's wait. Chromium holds a page's timers after
// such a click until it has shown its next frame, so this first frame ends
// late in any page; its worst and median over CLICKS clicks, after one that
// warms the page up.
const CLICKS = 12;
function afterClickPage(shape) {
  const { canvas, css } = shape;
  return `<!doctype html><html><body style="margin:0;background:#008000;overflow:hidden">
<canvas width="${canvas[0]}" height="${canvas[1]}" style="position:absolute;left:${css[0]}px;top:${css[1]}px;` +
    `width:${css[2]}px;height:${css[3]}px"></canvas>
<button data-name="Next" style="position:absolute;left:10px;top:10px;width:120px;height:40px">Next</button>
<script>${WAIT_JS}</script><script>
(function () {
  var pic = document.querySelector('canvas'), button = document.querySelector('button');
  var ctx = pic.getContext('2d', { alpha: false, desynchronized: true });
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, pic.width, pic.height);
  window.firstLate = [];
  button.addEventListener('click', function () {
    button.disabled = true;
    var k = 0, due = Math.floor(performance.now()) + 10;
    var frame = function () {
      if (k === 0) window.firstLate.push(performance.now() - due);
      ctx.fillStyle = k % 2 ? '#fff' : '#c04040';
      ctx.fillRect(100 + 40 * k, 100, 40, 40);
      if (++k === 11) { button.disabled = false; return; }
      due = Math.floor(performance.now()) + 10;
      ICHIJI_PRECISE_WAIT.at(due, frame);
    };
    ICHIJI_PRECISE_WAIT.at(due, frame);
  });
})();
</script></body></html>`;
}
async function afterClickFloor(browser, size, shape) {
  const page = await browser.newPage({ viewport: { width: size.w, height: size.h },
    deviceScaleFactor: size.dpr });
  try {
    await page.setContent(afterClickPage(shape));
    for (let i = 0; i <= CLICKS; ++i) {
      await page.mouse.click(70, 30);
      await enabled(page, 'Next');
    }
    const late = (await page.evaluate(() => window.firstLate)).slice(1).sort((a, b) => a - b);
    return { median: late[late.length >> 1], worst: late[late.length - 1] };
  } finally {
    await page.close();
  }
}

async function atSize(size, speeds, first) {
  const name = sizeName(size);
  const { browser, page } = await openPage(htmlFile, { width: size.w, height: size.h },
    { deviceScaleFactor: size.dpr });
  const raw = page.engine.raw;  // Playwright's own page: the DevTools protocol and new pages
  let shape;
  const deals = {};
  const slower = {};  // the deals at other speeds than "1", by speed
  try {
    if (first) {
      const firstPaint = await page.evaluate(() => Module.front.stats.firstPaint);
      console.log(`page open to first painted title screen: ${firstPaint.toFixed(0)} ms (goal ${GOALS.firstPaintMs})`);
      note('web.first_paint_ms', firstPaint, 0);
    }
    const cdp = await raw.context().newCDPSession(raw);
    await cdp.send('Performance.enable');
    await page.evaluate(record);
    const start = await centreOf(page, 'Command1');
    await page.mouse.click(...start);
    shape = await page.evaluate(sizesInPage);
    console.log(`${name}: picture canvas ${shape.canvas.join('x')} device pixels, a sweet ` +
      `${shape.sweet.map((v) => v.toFixed(0)).join('x')}`);
    for (const speed of speeds) {
      await setSpeed(page, speed);
      for (const which of ['three', 'five']) {
        await page.mouse.click(...start);
        const r = await deal(page, cdp, which);
        printDeal(`${name} speed "${speed}" ${which}-each`, r, speed);
        if (speed === '1') deals[which] = r;
        else (slower[speed] = slower[speed] || []).push(r);
      }
    }
    if (first) await inputDelay(page, start);
  } finally {
    await raw.close();
  }
  let floors;
  let afterClick;
  try {
    floors = await floor(raw.context().browser(), size, shape);
    afterClick = await afterClickFloor(raw.context().browser(), size, shape);
  } finally {
    await browser.close();
  }
  for (const mode of Object.keys(floors)) {
    const f = floors[mode];
    console.log(`${name} floor, ${FLOOR_DESCRIPTION[mode]}: renderer ${f.renderer.toFixed(3)} s/s, ` +
      `GPU ${f.gpu.toFixed(3)} s/s (${f.wall.toFixed(1)} s, load ${f.load})`);
  }
  console.log(`${name} floor, the first frame after a click in a bare page (Chromium holds timers ` +
    `until its next frame after a click): median ${afterClick.median.toFixed(1)} ms, worst ` +
    `${afterClick.worst.toFixed(1)} ms late (${CLICKS} clicks)`);
  note(`web.floor.after_click.worst_late_ms.${name}`, afterClick.worst, 1);
  for (const [speed, runs] of Object.entries(slower)) {
    note(`web.ratio.${name}.speed_${speed}`, Math.max(...runs.map((r) => r.ratio)), 4);
    note(`web.page_busy_s_per_s.${name}.speed_${speed}`,
      runs.reduce((s, r) => s + r.busy * r.wall, 0) / runs.reduce((s, r) => s + r.wall, 0), 3);
  }
  if (!deals.three) return;
  // Both deals at "1" together: CPU over their summed wall time, the worse
  // ratio, the latest frame.
  const both = [deals.three, deals.five];
  const wall = both.reduce((s, r) => s + r.wall, 0);
  const per = (key) => both.reduce((s, r) => s + r[key] * r.wall, 0) / wall;
  const large = size.w * size.dpr >= 3840;
  const goal = (kind) => {
    const g = GOALS[kind][large ? 'large' : 'small'];
    return g === undefined ? '' : ` (goal ${g})`;
  };
  console.log(`${name}, both deals at "1": renderer ${per('renderer').toFixed(3)} s/s${goal('renderer')} ` +
    `[floor: box in canvas ${floors.canvas.renderer.toFixed(3)}, moved layer ${floors.layer.renderer.toFixed(3)}, ` +
    `wait alone ${floors.wait.renderer.toFixed(3)}, 10 ms timer ${floors.timer.renderer.toFixed(3)}], ` +
    `GPU ${per('gpu').toFixed(3)} s/s${goal('gpu')} [floor: box in canvas ${floors.canvas.gpu.toFixed(3)}, ` +
    `moved layer ${floors.layer.gpu.toFixed(3)}], ` +
    `wall/ideal ${Math.max(deals.three.ratio, deals.five.ratio).toFixed(4)} (goal 1.02), ` +
    `worst frame ${Math.max(deals.three.lateWorst, deals.five.lateWorst).toFixed(1)} ms late${goal('lateMs')} ` +
    `[floor: the first frame after a click in a bare page ${afterClick.worst.toFixed(1)}]`);
  note(`web.gpu_s_per_s.${name}`, per('gpu'), 3);
  note(`web.renderer_s_per_s.${name}`, per('renderer'), 3);
  // Against the floor that moves its box the way the page moved the sweet.
  const way = deals.three.floated || deals.five.floated ? 'layer' : 'canvas';
  console.log(`${name}: renderer over the floor that moves its box as the page did (${way}): ` +
    `${(per('renderer') / floors[way].renderer).toFixed(2)} (goal 1.2)`);
  note(`web.renderer_over_floor.${name}`, per('renderer') / floors[way].renderer, 2);
  note(`web.renderer_floor_is_layer.${name}`, way === 'layer' ? 1 : 0, 0);
  note(`web.ratio.${name}`, Math.max(deals.three.ratio, deals.five.ratio), 4);
  note(`web.worst_late_ms.${name}`, Math.max(deals.three.lateWorst, deals.five.lateWorst), 1);
  note(`web.page_busy_s_per_s.${name}`, per('busy'), 3);
  for (const mode of Object.keys(floors)) {
    note(`web.floor.${mode}.renderer_s_per_s.${name}`, floors[mode].renderer, 3);
    note(`web.floor.${mode}.gpu_s_per_s.${name}`, floors[mode].gpu, 3);
  }
}
const FLOOR_DESCRIPTION = {
  timer: 'a plain 10 ms timer loop',
  wait: 'the page\'s wait alone every 10 ms',
  canvas: 'the wait and a box redrawn in a canvas of the same size',
  layer: 'the wait and a box moved as its own layer',
};

// Input during a slow deal ("50": half a second a frame) reaches its
// handler as soon as it is queued, not at the next frame.
async function inputDelay(page, start) {
  await setSpeed(page, '50');
  await page.mouse.click(...start);
  await page.mouse.click(...await centreOf(page, 'Command3'));
  await page.waitForTimeout(500);
  await page.evaluate(() => { Module.front.stats.eventWaits = []; });
  for (let i = 0; i < 40; ++i) {
    await page.mouse.move(400 + i * 5, 600);
    await page.waitForTimeout(37);
  }
  const waits = (await page.evaluate(() => Module.front.stats.eventWaits)).sort((a, b) => a - b);
  console.log(`input queued to its handler during a deal at "50": median ${waits[waits.length >> 1].toFixed(1)} ms, ` +
    `worst ${waits[waits.length - 1].toFixed(1)} ms (${waits.length} events)`);
  note('web.input_ms.worst', waits[waits.length - 1], 1);
}

async function main() {
  const raw = fs.readFileSync(htmlFile);
  const gzipped = zlib.gzipSync(raw, { level: 9 }).length;
  console.log(`file: ${raw.length} bytes, ${gzipped} gzipped (goal 150 KB)`);
  note('web.file_kb', raw.length / 1000, 1);
  note('web.file_kb.gzipped', gzipped / 1000, 1);
  console.log(`machine: ${os.cpus().length} cores, load average ${loadAverage()}; CPU from /proc of this ` +
    'run\'s Chromium processes. This Chromium\'s GPU process renders in software (SwiftShader), so its ' +
    'GPU figures are CPU seconds here.');
  const speeds = speedList.split(',');
  for (let i = 0; i < SIZES.length; ++i) {
    await atSize(parseSize(SIZES[i]), i === 0 ? speeds : speeds.filter((s) => s === '1'), i === 0);
  }
  console.log('');
  console.log('# GPU figures are CPU seconds: this Chromium\'s GPU process renders in software (SwiftShader).');
  printFigureBlock(figures);
}

main().catch((e) => {
  console.log(`deal_bench: ${e.stack || e}`);
  process.exit(1);
});
