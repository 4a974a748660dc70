// SPDX-License-Identifier: MIT
// The page's ways to wait for a frame's deadline side by side, in a minimal
// page of headless Chromium: each runs frames of 10 ms from the counter's
// reading, as a deal at "1" does, with a little work after each wake-up,
// and prints the renderer's CPU seconds per wall second (from /proc), how
// late frames ended, and wall time against the delays asked for. Printed,
// never judged; ends with `name = value` lines.
//   node wait_bench.js [seconds per way, default 4]
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require(path.join(__dirname, '../../tests/web/node_modules/playwright-core'));
const { measured, loadAverage } = require('./proc_cpu');
const { printFigureBlock } = require('./figures');

const SECONDS = Number(process.argv[2] || 4);
const WORK_MS = 0.3;  // a frame's own work after its wake-up
const PAGE_WAIT = fs.readFileSync(path.join(__dirname, '../../web/precise_wait.js'), 'utf8');

// A timer while `far` holds for r, the ms left, with a delay of `delay`;
// then message turns.
function timerThenTurns(far, delay) {
  return `(() => {
    const ch = new MessageChannel(); let next = null;
    ch.port1.onmessage = () => { const f = next; next = null; if (f) f(); };
    return (due, done) => {
      const check = () => {
        const r = due - performance.now();
        if (r <= 0) { done(); return; }
        if (${far}) setTimeout(check, ${delay}); else { next = check; ch.port2.postMessage(0); }
      };
      check(); }; })()`;
}

// Each way: (due, done) => void, in the page. The page's own is last.
const WAYS = {
  'plain timer, whole ms rounded up': `(due, done) => {
    const check = () => { const t = performance.now(); if (t >= due) done(); else setTimeout(check, Math.ceil(due - t)); };
    check(); }`,
  'timer 0.5 ms early, then message turns': timerThenTurns('r > 1.5', 'r - 0.5'),
  'timer to the last ms, then message turns': timerThenTurns('r >= 2', 'Math.floor(r) - 1'),
  "requestAnimationFrame, then the page's wait": `(due, done) => {
    const check = () => { if (due - performance.now() > 17) requestAnimationFrame(check); else ICHIJI_PRECISE_WAIT.at(due, done); };
    check(); }`,
  "the page's wait (precise_wait.js)": '(due, done) => { ICHIJI_PRECISE_WAIT.at(due, done); }',
};

// The key of the figures of way number `i`: its number, `page` for the page's own.
function wayKey(i) { return i === Object.keys(WAYS).length - 1 ? 'page' : String(i); }

// Runs in the page: frames of 10 ms for `seconds`.
function frames(args) {
  const wait = eval(args.way);  // eslint-disable-line no-eval
  return new Promise((finish) => {
    const late = [];
    let asked = 0;
    const first = performance.now();
    const end = first + args.seconds * 1000;
    const frame = () => {
      const start = performance.now();
      if (start >= end) {
        late.sort((a, b) => a - b);
        finish({ ratio: (start - first) / asked, median: late[late.length >> 1],
          p99: late[Math.floor(late.length * 0.99)], worst: late[late.length - 1], frames: late.length });
        return;
      }
      const due = Math.floor(start) + 10;
      asked += due - Math.floor(start);
      wait(due, () => {
        const t = performance.now();
        late.push(t - due);
        while (performance.now() - t < args.work) { /* the frame's work */ }
        frame();
      });
    };
    frame();
  });
}

async function main() {
  const browser = await chromium.launch({ executablePath: process.env.ICHIJI_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'] });
  const figures = [];
  try {
    const page = await browser.newPage();
    console.log(`ways to wait for 10 ms frames with ${WORK_MS} ms of work each, ${SECONDS} s each; ` +
      `load average ${loadAverage()}`);
    let i = 0;
    for (const [name, way] of Object.entries(WAYS)) {
      await page.setContent(`<!doctype html><html><body><script>${PAGE_WAIT}</script></body></html>`);
      await page.waitForTimeout(200);
      const r = await measured(() => page.evaluate(frames, { way, seconds: SECONDS, work: WORK_MS }));
      console.log(`${name}: renderer ${r.renderer.toFixed(3)} s/s, wall/ideal ${r.ratio.toFixed(4)}, late median ` +
        `${r.median.toFixed(2)} ms, 99% ${r.p99.toFixed(2)} ms, worst ${r.worst.toFixed(1)} ms (load ${r.load})`);
      const key = wayKey(i);
      figures.push([`web.wait.${key}.renderer_s_per_s`, r.renderer.toFixed(3)], [`web.wait.${key}.ratio`, r.ratio.toFixed(4)],
        [`web.wait.${key}.worst_late_ms`, r.worst.toFixed(1)]);
      ++i;
    }
  } finally {
    await browser.close();
  }
  console.log('');
  Object.keys(WAYS).forEach((name, k) => console.log(`# web.wait.${wayKey(k)}: ${name}`));
  printFigureBlock(figures);
}

main().catch((e) => {
  console.log(`wait_bench: ${e.stack || e}`);
  process.exit(1);
});
