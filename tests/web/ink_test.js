// SPDX-License-Identifier: MIT
// The ink's undo and redo in the page, through the core's snapshots: after
// each step the ink canvas holds exactly the pixels it held when the ink
// was at that step, and a full redraw (a resize) gives them again. Strokes
// of both widths and colours, eraser passes and a right-click wipe, past the
// level where snapshots begin, at device pixel ratios 1 and 2.
// Usage: node ink_test.js <ichiji.html>
'use strict';
const { openPage } = require('./browser');
const { checks } = require('./support');

const [htmlFile] = process.argv.slice(2);
const { check, done } = checks('browser ink history');

// Runs in the page: draws `early` actions at once, then `late` ones one by
// one, noting a digest of the ink canvas after each; then undoes the late
// ones and redoes them, comparing each step with its digest, and finally
// redraws everything from the sheet.
function play(arg) {
  const E = PageBridge.EventType;
  const canvas = /** @type {HTMLCanvasElement} */ (document.querySelector('canvas.ink'));
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  const idOf = (label) => {
    for (let id = 0; id < PageBridge.count(); ++id) if (PageBridge.label(id) === label) return id;
    return -1;
  };
  const idle = () => new Promise((resolve) => {
    const poll = () => (PageWait.idle() ? resolve(undefined) : setTimeout(poll, 0));
    poll();
  });
  // A digest of every pixel, 32-bit FNV-1a over the RGBA words.
  const digest = () => {
    const words = new Uint32Array(ctx.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    let h = 0x811c9dc5;
    for (let i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 16777619) >>> 0;
    return h;
  };
  // The n-th action: mostly strokes, every ninth an eraser pass, one wipe.
  const act = (n) => {
    if (n === arg.wipeAt) {
      PageWait.post(E.MouseDown, { button: 2, x: 10, y: 10 });
      PageWait.post(E.MouseUp, { button: 2, x: 10, y: 10 });
      return;
    }
    // An eraser pass goes over the stroke before it, so that it erases ink
    // and counts as a step.
    const eraser = n % 9 === 8;
    const entry = eraser ? (n % 2 ? 3 : 7) : [0, 1, 2, 4, 5, 6, 8, 10][n % 8];
    PageWait.post(E.Click, { target: idOf(`Option1(${entry})`) });
    const m = eraser ? n - 1 : n;
    const x = 20 + (m * 37) % (arg.width - 120), y = 20 + (m * 53) % (arg.height - 80);
    PageWait.post(E.MouseDown, { button: 1, x, y });
    PageWait.post(E.MouseMove, { button: 1, x: x + 30, y: y + 10 });
    PageWait.post(E.MouseMove, { button: 1, x: x + 70, y: y + 45 });
    PageWait.post(E.MouseMove, { button: 1, x: x + 90, y: y + 20 });
    PageWait.post(E.MouseUp, { button: 1, x: x + 90, y: y + 20 });
  };
  return (async () => {
    for (let n = 0; n < arg.early; ++n) act(n);
    await idle();
    const steps = [digest()];
    for (let n = arg.early; n < arg.early + arg.late; ++n) {
      act(n);
      await idle();
      steps.push(digest());
    }
    const snapshotBytes = PageBridge.inkSnapshotBytes();
    const wrong = [];
    for (let k = arg.late - 1; k >= 0; --k) {
      PageWait.post(E.Undo);
      await idle();
      if (digest() !== steps[k]) wrong.push(`undo to ${arg.early + k}`);
    }
    for (let k = 1; k <= arg.late; ++k) {
      PageWait.post(E.Redo);
      await idle();
      if (digest() !== steps[k]) wrong.push(`redo to ${arg.early + k}`);
    }
    for (let k = arg.late - 1; k >= arg.late - 12; --k) {
      PageWait.post(E.Undo);
      await idle();
    }
    const beforeRedraw = digest();
    PageWait.post(E.Resize);
    await idle();
    return {
      wrong, redrawn: digest() === beforeRedraw, matchesStep: beforeRedraw === steps[arg.late - 12],
      snapshotBytes, afterRedraw: PageBridge.inkSnapshotBytes(), budgetBytes: PageBridge.inkBudgetBytes(),
      inked: steps[arg.late] !== steps[0]
    };
  })();
}

// Snapshots from the 384th action on, every 32: 440 actions cross two.
const CASES = [
  { width: 1024, height: 687, dpr: 1 },
  { width: 900, height: 620, dpr: 2 },
];

(async () => {
  for (const c of CASES) {
    const where = `${c.width}x${c.height} at ${c.dpr}`;
    const { browser, page } = await openPage(htmlFile, { width: c.width, height: c.height },
      { deviceScaleFactor: c.dpr });
    try {
      const r = await page.evaluate(play, { early: 380, late: 70, wipeAt: 425, width: c.width - 300, height: c.height - 200 });
      check(r.inked, `${where}: the strokes drew ink`);
      check(r.wrong.length === 0, `${where}: each undo and redo gives its step's pixels (wrong: ${r.wrong.join(', ')})`);
      check(r.matchesStep && r.redrawn, `${where}: a full redraw gives the pixels undo left`);
      check(r.snapshotBytes > 0 && r.snapshotBytes <= r.budgetBytes && r.afterRedraw <= r.budgetBytes,
        `${where}: the snapshots take ${r.snapshotBytes} bytes, ${r.afterRedraw} after a redraw, within their ` +
        `budget of ${r.budgetBytes}`);
      const errors = await page.errors();
      check(errors.length === 0, `${where}: page errors: ${errors.join('; ')}`);
    } finally {
      await browser.close();
    }
  }
  done();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
