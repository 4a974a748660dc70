// SPDX-License-Identifier: MIT
// The browser edition on a slow processor: headless Chromium with its CPU
// throttled by the DevTools protocol (Emulation.setCPUThrottlingRate), as a
// cheap classroom laptop runs it. Printed, never judged; ends with
// `name = value` lines.
//
// Start: navigation to the first screen shown (the frame that shows the
// title painted whole) and to the core first waiting for input (スタート
// then answers at once), from the one file and from the served folder, at
// 1x and at each rate; beside them a bare page's first paint at the same
// rate. The median of START_RUNS fresh pages each.
//
// Deals: at each rate and window size, both deals at "1", and at the last
// size the three-each deal at the default speed (a minute a rate), wall time against the delays asked for and
// how late frames ended; beside them, in the same browser at the same
// rate, the floor: a bare page with a canvas of the picture area's size
// that moves one box of a sweet's size every frame with the page's own
// wait, at the same frame delay.
//
// PROFILE=1 adds, for the deal at "1" at the last rate and size, where the
// renderer's main thread spends a frame: the DevTools CPU profile's self
// time per function, per frame.
//
//   node throttle_bench.js <ichiji.html> <served folder>
// RATES=4,6 and SIZES=1366x768,1920x1080 choose the rates and sizes;
// START_RUNS=3 the pages opened for each start figure, DEALS=three,five the
// deals at "1", and DEFAULT_SPEED_DEAL=0 leaves out the deal at the default
// speed (the smoke test runs it so, in seconds).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require(path.join(__dirname, '../../tests/web/node_modules/playwright-core'));
const { measured, loadAverage } = require('./proc_cpu');
const { printFigureBlock } = require('./figures');
const { centreOf, deal, parseSize, record, runFloor, setSpeed, sizeName, sizesInPage } = require('./lesson_runs');

const [htmlFile, servedFolder] = process.argv.slice(2);
const RATES = (process.env.RATES || '4,6').split(',').map(Number);
const SIZES = (process.env.SIZES || '1366x768,1920x1080').split(',').map(parseSize);
const START_RUNS = Number(process.env.START_RUNS || 3);
const DEALS = (process.env.DEALS || 'three,five').split(',');
const SLOW_DEAL = process.env.DEFAULT_SPEED_DEAL !== '0';
const FLOOR_SECONDS = 4;
const DEFAULT_SPEED = '10';  // the speed box's text as the lesson opens
const GOALS = { title: { 1: 150, 6: 1000 }, start: { 6: 1200 }, overFloor: { 4: 1.05, 6: 1.10 } };
const figures = [];  // [name, value] for the closing block

function note(name, value, digits) { figures.push([name, value.toFixed(digits)]); }
function median(values) { return values.slice().sort((a, b) => a - b)[values.length >> 1]; }
function goalText(kind, rate) { return GOALS[kind][rate] ? ` (goal ${GOALS[kind][rate]})` : ''; }

function launch() {
  return chromium.launch({ executablePath: process.env.ICHIJI_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--font-render-hinting=none'] });
}

// A page of its own (a fresh context: no cache, no service worker) at
// `size`, its processor slowed `rate` times from before it navigates.
async function throttledPage(browser, size, rate) {
  const context = await browser.newContext({ viewport: { width: size.w, height: size.h },
    deviceScaleFactor: size.dpr });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return { context, page, cdp };
}

// Serves the served folder on a free port; resolves to its address and the
// server's process.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '../../web/serve.js'), folder, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.once('data', (d) => {
      const m = /(http:\/\/[^/]+\/)/.exec(String(d));
      if (m) resolve({ url: m[1], server }); else reject(new Error(`serve.js said: ${d}`));
    });
    server.once('error', reject);
  });
}

// --- start ---
// Navigation to the first screen shown and to the core's first wait for
// input, in ms of the page's clock (0 at navigation).
async function startOnce(browser, url, size, rate) {
  const { context, page } = await throttledPage(browser, size, rate);
  try {
    await page.goto(url);
    await page.waitForFunction(() => typeof PageWait !== 'undefined' && PageWait.stats.firstIdle > 0 &&
      PageWait.stats.firstShown > 0, null, { timeout: 60000, polling: 50 });
    return await page.evaluate(() => ({ title: PageWait.stats.firstShown, start: PageWait.stats.firstIdle }));
  } finally {
    await context.close();
  }
}
// A bare page's first paint: a file holding a canvas of the window's size,
// opened as the lesson's file is.
async function bareFirstPaint(browser, size, rate) {
  const file = path.join(os.tmpdir(), `ichiji-bare-${process.pid}.html`);
  fs.writeFileSync(file, `<!doctype html><html><body style="margin:0;background:#008000">
<canvas width="${size.w}" height="${size.h}"></canvas><script>
requestAnimationFrame(function () { window.bareShown = performance.now(); });
</script></body></html>`);
  const { context, page } = await throttledPage(browser, size, rate);
  try {
    await page.goto('file://' + file);
    await page.waitForFunction(() => window.bareShown > 0, null, { timeout: 60000, polling: 50 });
    return await page.evaluate(() => window.bareShown);
  } finally {
    await context.close();
    fs.rmSync(file, { force: true });
  }
}

async function startFigures(browser, served) {
  const size = SIZES[SIZES.length - 1];
  const sources = [['file', 'file://' + path.resolve(htmlFile)], ['served', served]];
  for (const rate of [1].concat(RATES)) {
    const bare = [];
    for (let i = 0; i < START_RUNS; ++i) bare.push(await bareFirstPaint(browser, size, rate));
    for (const [source, url] of sources) {
      const runs = [];
      for (let i = 0; i < START_RUNS; ++i) runs.push(await startOnce(browser, url, size, rate));
      const title = median(runs.map((r) => r.title));
      const start = median(runs.map((r) => r.start));
      const suffix = source === 'file' ? '' : '.served';
      console.log(`start at ${rate}x, ${source === 'file' ? 'the one file' : 'the served folder'}, ` +
        `${sizeName(size)}: title shown ${title.toFixed(0)} ms${goalText('title', rate)}, ` +
        `the core waiting for input ${start.toFixed(0)} ms${goalText('start', rate)} ` +
        `[floor: a bare page's first paint ${median(bare).toFixed(0)} ms] (median of ${START_RUNS}; load ${loadAverage()})`);
      note(`web.throttle${rate}.title_ms${suffix}`, title, 0);
      note(`web.throttle${rate}.start_ms${suffix}`, start, 0);
    }
    note(`web.throttle${rate}.floor.first_paint_ms`, median(bare), 0);
  }
}

// --- deals ---
// Self time per function of the renderer's main thread over `frames`
// frames, from a DevTools CPU profile.
function printProfile(profile, frames) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const f = byId.get(profile.samples[i]).callFrame;
    const key = f.functionName || (f.url ? '(anonymous)' : '(native)');
    self.set(key, (self.get(key) || 0) + profile.timeDeltas[i] / 1000);
  }
  console.log(`where a frame's time goes (CPU profile, self ms per frame over ${frames} frames):`);
  for (const [name, ms] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
    console.log(`  ${(ms / frames).toFixed(3).padStart(8)}  ${name}`);
  }
}

async function dealsAt(browser, size, rate, profile, slowToo) {
  const name = sizeName(size);
  const { context, page, cdp } = await throttledPage(browser, size, 1);
  const r = {};
  try {
    await page.goto('file://' + path.resolve(htmlFile));
    await page.waitForFunction(() => typeof PageWait !== 'undefined' && PageWait.stats.firstIdle > 0,
      null, { timeout: 60000, polling: 50 });
    await cdp.send('Performance.enable');
    await page.evaluate(record);
    const start = await centreOf(page, 'Command1');
    await page.mouse.click(...start);
    r.shape = await page.evaluate(sizesInPage);
    // The lesson is slowed from its first deal on; the clicks of the
    // driver are not.
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    r.one = [];
    await setSpeed(page, '1');
    for (const which of DEALS) {
      await page.mouse.click(...start);
      if (profile && which === 'five') {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
        await cdp.send('Profiler.start');
      }
      r.one.push(await deal(page, cdp, which));
      if (profile && which === 'five') {
        printProfile((await cdp.send('Profiler.stop')).profile, r.one[r.one.length - 1].pauses);
      }
    }
    if (slowToo) {
      await setSpeed(page, DEFAULT_SPEED);
      await page.mouse.click(...start);
      r.slow = await deal(page, cdp, 'three');
    }
  } finally {
    await context.close();
  }
  const floor = await throttledPage(browser, size, rate);
  try {
    r.floor = await measured(() => runFloor(floor.page,
      Object.assign({ mode: 'canvas', seconds: FLOOR_SECONDS, delay: 10 }, r.shape)));
    if (slowToo) {
      r.floorSlow = await measured(() => runFloor(floor.page,
        Object.assign({ mode: 'canvas', seconds: FLOOR_SECONDS * 2, delay: 100 }, r.shape)));
    }
  } finally {
    await floor.context.close();
  }
  const ratio = Math.max(...r.one.map((d) => d.ratio));
  const late = Math.max(...r.one.map((d) => d.lateWorst));
  const over = ratio / r.floor.ratio;
  const goal = GOALS.overFloor[rate] ? ` (goal ${GOALS.overFloor[rate]})` : '';
  console.log(`${rate}x, ${name}, ${DEALS.length > 1 ? 'both deals' : `the ${DEALS[0]}-each deal`} at "1": wall/ideal ${ratio.toFixed(4)} [floor ${r.floor.ratio.toFixed(4)}] = ` +
    `${over.toFixed(3)} x the floor's${goal}; worst frame ${late.toFixed(1)} ms late [floor ` +
    `${r.floor.lateWorst.toFixed(1)}; goal: at most one frame, 10 ms, more]; renderer ` +
    `${(r.one.reduce((s, d) => s + d.renderer * d.wall, 0) / r.one.reduce((s, d) => s + d.wall, 0)).toFixed(3)} s/s ` +
    `[floor ${r.floor.renderer.toFixed(3)}]; load ${r.one[0].load}`);
  const key = `web.throttle${rate}`;
  note(`${key}.ratio.${name}`, ratio, 4);
  note(`${key}.floor.ratio.${name}`, r.floor.ratio, 4);
  note(`${key}.wall_over_floor.${name}`, over, 3);
  note(`${key}.worst_late_ms.${name}`, late, 1);
  note(`${key}.floor.worst_late_ms.${name}`, r.floor.lateWorst, 1);
  if (!slowToo) return;
  const overSlow = r.slow.ratio / r.floorSlow.ratio;
  console.log(`${rate}x, ${name}, three-each at "${DEFAULT_SPEED}": wall/ideal ${r.slow.ratio.toFixed(4)} [floor ` +
    `${r.floorSlow.ratio.toFixed(4)}] = ${overSlow.toFixed(3)} x the floor's${goal}; worst frame ` +
    `${r.slow.lateWorst.toFixed(1)} ms late [floor ${r.floorSlow.lateWorst.toFixed(1)}; goal: at most one frame, ` +
    `100 ms, more]; load ${r.slow.load}`);
  note(`${key}.ratio.${name}.speed_${DEFAULT_SPEED}`, r.slow.ratio, 4);
  note(`${key}.floor.ratio.${name}.speed_${DEFAULT_SPEED}`, r.floorSlow.ratio, 4);
  note(`${key}.wall_over_floor.${name}.speed_${DEFAULT_SPEED}`, overSlow, 3);
  note(`${key}.worst_late_ms.${name}.speed_${DEFAULT_SPEED}`, r.slow.lateWorst, 1);
  note(`${key}.floor.worst_late_ms.${name}.speed_${DEFAULT_SPEED}`, r.floorSlow.lateWorst, 1);
}

async function main() {
  console.log(`CPU throttled ${RATES.join('x, ')}x by the DevTools protocol; load average ${loadAverage()}`);
  const { url, server } = await serve(servedFolder);
  const browser = await launch();
  try {
    await startFigures(browser, url);
    for (const rate of RATES) {
      for (const size of SIZES) {
        const last = rate === RATES[RATES.length - 1] && size === SIZES[SIZES.length - 1];
        await dealsAt(browser, size, rate, last && process.env.PROFILE === '1', SLOW_DEAL && size === SIZES[SIZES.length - 1]);
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }
  printFigureBlock(figures);
}

main().catch((e) => {
  console.log(`throttle_bench: ${e.stack || e}`);
  process.exit(1);
});
