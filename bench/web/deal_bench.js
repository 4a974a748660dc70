// SPDX-License-Identifier: MIT
// Figures of the browser edition in headless Chromium, printed, never
// judged: page open to the first painted title screen, the file's size, and
// for whole deals at each speed their wall time against the sum of the frame
// delays they asked for, and the renderer's busy seconds per wall second.
//
// Every wait of the core is noted: a new deadline starts a new pause, whose
// delay is the deadline minus the counter when it began; a wait without a
// deadline (for Next) splits a deal into stretches, whose wall times add up.
//
//   node deal_bench.js <ichiji.html> [speeds, default 1,10]
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const { openPage } = require('../../tests/web/browser');
const { waitForEnabled, placedCentre } = require('../../tests/web/support');

const [htmlFile, speedList = '1,10'] = process.argv.slice(2);
const GOALS = { ratio: { 1: 1.02, 10: 1.005 }, busy: { 1: 0.15, 10: 0.05 }, firstPaintMs: 300 };


// Runs in the page: wraps the core's wait to note every pause.
function record() {
  const front = Module.front;
  const wait = front.wait;
  const log = { pauses: [], stretches: [] };
  let open = null;
  let stretch = null;
  const closeStretch = () => {
    if (stretch && open) stretch.end = open.end;
    if (stretch) log.stretches.push(stretch);
    stretch = null;
  };
  front.wait = function (wakeAt, wakeUp) {
    const now = performance.now();
    if (wakeAt < 0) {
      closeStretch();
      open = null;
    } else if (!open || open.deadline !== wakeAt) {
      const asked = (wakeAt - (Math.floor(now) >>> 0)) | 0;
      open = { deadline: wakeAt, asked, start: now, end: now };
      log.pauses.push(open);
      if (!stretch) stretch = { start: now, end: now, asked: 0 };
      stretch.asked += asked;
    }
    const pause = open;
    wait.call(front, wakeAt, function (v) {
      if (pause) pause.end = performance.now();
      wakeUp(v);
    });
  };
  window.benchLog = log;
  window.benchClose = closeStretch;
}

async function deal(page, cdp, which) {
  const metrics = async () => {
    const m = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(m.metrics.map((x) => [x.name, x.value]));
  };
  await page.evaluate(() => { window.benchLog.pauses = []; window.benchLog.stretches = []; });
  const before = await metrics();
  const wallStart = Date.now();
  await page.mouse.click(...(await placedCentre(page, which === 'three' ? 'Command3' : 'Command4')));
  if (which === 'three') {
    await waitForEnabled(page, 'Command6', true, 120000);
    await page.mouse.click(...(await placedCentre(page, 'Command6')));
  }
  await waitForEnabled(page, 'Command1', true, 120000);
  const after = await metrics();
  const wall = (Date.now() - wallStart) / 1000;
  const log = await page.evaluate(() => { window.benchClose(); return window.benchLog; });
  const walls = log.stretches.reduce((s, x) => s + (x.end - x.start), 0);
  const asked = log.stretches.reduce((s, x) => s + x.asked, 0);
  const late = log.pauses.map((p) => p.end - (Math.floor(p.start) + p.asked)).sort((a, b) => a - b);
  return {
    pauses: log.pauses.length,
    ratio: walls / asked,
    askedS: asked / 1000,
    busy: (after.TaskDuration - before.TaskDuration) / wall,
    lateMedian: late[Math.floor(late.length / 2)],
    late99: late[Math.floor(late.length * 0.99)],
  };
}

async function main() {
  const raw = fs.readFileSync(htmlFile);
  console.log(`file: ${raw.length} bytes, ${zlib.gzipSync(raw, { level: 9 }).length} gzipped (goal 150 KB)`);
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 });
  try {
    const firstPaint = await page.evaluate(() => Module.front.stats.firstPaint);
    console.log(`page open to first painted title screen: ${firstPaint.toFixed(0)} ms (goal ${GOALS.firstPaintMs})`);
    const cdp = await page.engine.raw.context().newCDPSession(page.engine.raw);
    await cdp.send('Performance.enable');
    await page.evaluate(record);
    await page.mouse.click(...(await placedCentre(page, 'Command1')));
    for (const speed of speedList.split(',')) {
      await page.mouse.click(...(await placedCentre(page, 'Combo1')));  // the speed box's edit
      await page.keyboard.press('Control+A');
      await page.keyboard.type(speed);
      await page.mouse.click(600, 640);
      for (const which of ['three', 'five']) {
        await page.mouse.click(...(await placedCentre(page, 'Command1')));
        const r = await deal(page, cdp, which);
        const ratioGoal = GOALS.ratio[speed] ? ` (goal ${GOALS.ratio[speed]})` : '';
        const busyGoal = GOALS.busy[speed] ? ` (goal ${GOALS.busy[speed]})` : '';
        console.log(`speed "${speed}" ${which}-each: ${r.pauses} pauses, ${r.askedS.toFixed(2)} s asked, ` +
          `wall/ideal ${r.ratio.toFixed(4)}${ratioGoal}, busy ${r.busy.toFixed(3)} s/s${busyGoal}, ` +
          `late median ${r.lateMedian.toFixed(2)} ms, 99% ${r.late99.toFixed(2)} ms`);
      }
    }
    // Input during a slow deal ("50": half a second a frame) reaches its
    // handler as soon as it is queued, not at the next frame.
    await page.mouse.click(...(await placedCentre(page, 'Combo1')));
    await page.keyboard.press('Control+A');
    await page.keyboard.type('50');
    await page.mouse.click(600, 640);
    await page.mouse.click(...(await placedCentre(page, 'Command1')));
    await page.mouse.click(...(await placedCentre(page, 'Command3')));
    await page.waitForTimeout(500);
    await page.evaluate(() => { Module.front.stats.eventWaits = []; });
    for (let i = 0; i < 40; ++i) {
      await page.mouse.move(400 + i * 5, 600);
      await page.waitForTimeout(37);
    }
    const waits = (await page.evaluate(() => Module.front.stats.eventWaits)).sort((a, b) => a - b);
    console.log(`input queued to its handler during a deal at "50": median ${waits[waits.length >> 1].toFixed(1)} ms, ` +
      `worst ${waits[waits.length - 1].toFixed(1)} ms (${waits.length} events)`);
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.log(`deal_bench: ${e.stack || e}`);
  process.exit(1);
});
