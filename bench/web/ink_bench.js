// SPDX-License-Identifier: MIT
// The ink's undo and redo in the browser edition, in headless Chromium,
// printed, never judged: with 10 000 strokes on the board, the time from a
// Ctrl+Z (Ctrl+Y) key press to the frame that shows its result, each step
// timed alone, at each window size, at full speed and with the CPU slowed
// down 6 times (DevTools' Emulation.setCPUThrottlingRate, as on a cheap
// classroom Chromebook); and the memory the ink's snapshots take in the
// page against their budget.
//
// Beside it, in the same browser and at the same throttling, the floor: a
// bare page with one canvas of the ink canvas's size that, on the same key,
// writes one whole snapshot into it (putImageData) and waits for the frame
// the same way. The run ends with `name = value` lines for scripts.
//
//   node ink_bench.js <ichiji.html>
// SIZES=1920x1080,3840x2160,1920x1080x2 chooses the window sizes (WxH or
// WxHxDPR); STEPS=20 the undos and redos timed at each.
'use strict';
const { openPage } = require('../../tests/web/browser');
const { loadAverage } = require('./proc_cpu');
const { printFigureBlock } = require('./figures');

const [htmlFile] = process.argv.slice(2);
const SIZES = (process.env.SIZES || '1920x1080,3840x2160,1920x1080x2').split(',');
const STEPS = Number(process.env.STEPS || 20);
const STROKES = 10000;
const THROTTLES = [1, 6];
const GOAL_MS = { 1: 16, 6: 50 };
const figures = [];

function note(name, value, digits) { figures.push([name, value.toFixed(digits)]); }

function parseSize(text) {
  const [w, h, dpr] = text.split('x').map(Number);
  return { w, h, dpr: dpr || 1 };
}
function sizeName(s) { return s.dpr === 1 ? `${s.w}x${s.h}` : `${s.w}x${s.h}x${s.dpr}`; }

// Runs in a page: notes, for each key press, the time from the key event to
// the end of the frame painted once `settled()` holds after it (the next
// animation frame, then a task after its paint).
function watchKeys(settledName) {
  const times = [];
  const handled = [];  // the key to its handler's end, before the frame
  const settled = settledName === 'ink' ? () => PageWait.idle() : () => true;
  window.addEventListener('keydown', (ev) => {
    if (!ev.ctrlKey) return;
    const start = ev.timeStamp;
    // Polled from message tasks (timers are clamped to 4 ms when nested),
    // so that the page's own key handler and the core have had their turn.
    const channel = new MessageChannel();
    let painted = false;
    channel.port1.onmessage = () => {
      if (painted) {
        times.push(performance.now() - start);
      } else if (settled()) {
        handled.push(performance.now() - start);
        painted = true;
        requestAnimationFrame(() => channel.port2.postMessage(0));
      } else {
        channel.port2.postMessage(0);
      }
    };
    channel.port2.postMessage(0);
  }, true);
  (/** @type {any} */ (window)).benchKeyTimes = times;
  (/** @type {any} */ (window)).benchHandled = handled;
}

// Runs in the page: 10 000 strokes of three segments over the whole board,
// in every colour and width of the palette, in batches.
async function drawStrokes(count) {
  const E = PageBridge.EventType;
  const canvas = /** @type {HTMLCanvasElement} */ (document.querySelector('canvas.ink'));
  const w = canvas.getBoundingClientRect().width, h = canvas.getBoundingClientRect().height;
  const idOf = (label) => {
    for (let id = 0; id < PageBridge.count(); ++id) if (PageBridge.label(id) === label) return id;
    return -1;
  };
  const entries = [0, 1, 2, 4, 5, 6, 8, 9, 10, 11].map((k) => idOf(`Option1(${k})`));
  const idle = () => new Promise((resolve) => {
    const poll = () => (PageWait.idle() ? resolve(undefined) : setTimeout(poll, 1));
    poll();
  });
  let seed = 12345;
  const random = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return seed / 4294967296;
  };
  for (let n = 0; n < count; ++n) {
    if (n % 100 === 0) PageWait.post(E.Click, { target: entries[(n / 100) % entries.length] });
    let x = 10 + random() * (w - 20), y = 10 + random() * (h - 20);
    PageWait.post(E.MouseDown, { button: 1, x, y });
    for (let k = 0; k < 3; ++k) {
      x = Math.min(w - 2, Math.max(2, x + random() * 80 - 40));
      y = Math.min(h - 2, Math.max(2, y + random() * 80 - 40));
      PageWait.post(E.MouseMove, { button: 1, x, y });
    }
    PageWait.post(E.MouseUp, { button: 1, x, y });
    if (n % 250 === 249) await idle();
  }
  await idle();
  return { width: canvas.width, height: canvas.height };
}

// Median and worst of `times`.
function summary(times) {
  const sorted = times.slice().sort((a, b) => a - b);
  return { median: sorted[sorted.length >> 1], worst: sorted[sorted.length - 1] };
}

// Presses `key` `count` times, one at a time, each after the last one's
// frame; returns their times.
async function press(page, key, count) {
  const before = await page.evaluate(() => (/** @type {any} */ (window)).benchKeyTimes.length);
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(key);
    await page.waitForFunction((n) => (/** @type {any} */ (window)).benchKeyTimes.length >= n, before + i + 1, { timeout: 60000 });
  }
  return page.evaluate((n) => (/** @type {any} */ (window)).benchKeyTimes.slice(n), before);
}

// The bare page in a new tab of the same browser: a canvas of `ink`'s size
// that writes one whole raster on the key, or (`write` false) does nothing
// but wait for the frame.
async function floorPage(raw, ink, size, write) {
  const page = await raw.context().browser().newPage({ viewport: { width: size.w, height: size.h },
    deviceScaleFactor: size.dpr });
  await page.setContent('<!doctype html><body style="margin:0"><canvas></canvas></body>');
  await page.evaluate(({ width, height, ratio, writes }) => {
    const canvas = document.querySelector('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    const snapshot = new ImageData(width, height);
    for (let i = 0; i < snapshot.data.length; i += 4096) snapshot.data[i + 3] = 255;
    if (writes) window.addEventListener('keydown', () => ctx.putImageData(snapshot, 0, 0), true);
  }, { width: ink.width, height: ink.height, ratio: size.dpr, writes: write });
  await page.evaluate(watchKeys, 'bare');
  return page;
}

async function atSize(size) {
  const name = sizeName(size);
  const { browser, page } = await openPage(htmlFile, { width: size.w, height: size.h },
    { deviceScaleFactor: size.dpr });
  const raw = page.engine.raw;  // Playwright's own page: the DevTools protocol and new tabs
  try {
    const t0 = Date.now();
    const ink = await page.evaluate(drawStrokes, STROKES);
    console.log(`${name}: ink canvas ${ink.width}x${ink.height} device pixels, ${STROKES} strokes drawn in ` +
      `${((Date.now() - t0) / 1000).toFixed(1)} s`);
    await page.evaluate(watchKeys, 'ink');
    const floor = await floorPage(raw, ink, size, true);
    const keyFloor = await floorPage(raw, ink, size, false);
    const mib = (bytes) => bytes / 1048576;
    const memory = await page.evaluate(() => ({
      snapshots: PageBridge.inkSnapshotBytes(), budget: PageBridge.inkBudgetBytes(), heap: HEAPU8.length,
    }));
    console.log(`${name}: snapshots ${mib(memory.snapshots).toFixed(2)} MiB of a budget of ` +
      `${mib(memory.budget).toFixed(2)} MiB; the page's whole memory for the core ${mib(memory.heap).toFixed(1)} MiB`);
    note(`web.ink_snapshot_mib.${name}`, mib(memory.snapshots), 2);
    note(`web.ink_budget_mib.${name}`, mib(memory.budget), 2);
    note(`web.wasm_heap_mib.${name}`, mib(memory.heap), 1);
    for (const rate of THROTTLES) {
      const prefix = rate === 1 ? 'web' : `web.throttle${rate}`;
      for (const p of [raw, floor, keyFloor]) {
        const cdp = await p.context().newCDPSession(p);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      }
      const undo = [], redo = [];
      // Runs of undos then as many redos, over the newest strokes.
      for (let run = 0; run < 2; ++run) {
        undo.push(...await press(page, 'Control+Z', STEPS / 2));
        redo.push(...await press(page, 'Control+Y', STEPS / 2));
      }
      const bareTimes = async (p) => {
        for (let i = 0; i < STEPS; ++i) {
          await p.keyboard.press('Control+Z');
          await p.waitForFunction((n) => (/** @type {any} */ (window)).benchKeyTimes.length >= n, i + 1, { timeout: 60000 });
        }
        return p.evaluate(() => (/** @type {any} */ (window)).benchKeyTimes.splice(0));
      };
      const bare = await bareTimes(floor);
      const k = summary(await bareTimes(keyFloor));
      const u = summary(undo), r = summary(redo), b = summary(bare);
      const h = summary(await page.evaluate(() => (/** @type {any} */ (window)).benchHandled.splice(0)));
      console.log(`${name} CPU ${rate}x: the key to the core's step done (before the frame): ` +
        `${h.median.toFixed(1)} ms (worst ${h.worst.toFixed(1)})`);
      note(`${prefix}.ink.handled_ms.${name}`, h.median, 2);
      console.log(`${name} CPU ${rate}x: key to painted undo ${u.median.toFixed(1)} ms (worst ${u.worst.toFixed(1)}), ` +
        `redo ${r.median.toFixed(1)} ms (worst ${r.worst.toFixed(1)}), goal ${GOAL_MS[rate]} ms; bare page writing ` +
        `one snapshot ${b.median.toFixed(1)} ms (worst ${b.worst.toFixed(1)}), bare page doing nothing ` +
        `${k.median.toFixed(1)} ms (worst ${k.worst.toFixed(1)})`);
      note(`${prefix}.ink.undo_ms.${name}`, u.median, 2);
      note(`${prefix}.ink.undo_worst_ms.${name}`, u.worst, 2);
      note(`${prefix}.ink.redo_ms.${name}`, r.median, 2);
      note(`${prefix}.ink.redo_worst_ms.${name}`, r.worst, 2);
      note(`${prefix}.floor.restore_ms.${name}`, b.median, 2);
      note(`${prefix}.floor.restore_worst_ms.${name}`, b.worst, 2);
      note(`${prefix}.floor.key_frame_ms.${name}`, k.median, 2);
    }
    const errors = await page.errors();
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
}

async function main() {
  console.log(`load average ${loadAverage()}; ${STEPS} undos and ${STEPS} redos at each size and CPU speed`);
  for (const s of SIZES) await atSize(parseSize(s));
  printFigureBlock(figures);
}

main().catch((e) => {
  console.log(`ink_bench: ${e.stack || e}`);
  process.exit(1);
});
