// SPDX-License-Identifier: MIT
// What the browser benchmarks do in a page: note the core's pauses while
// the lesson deals (record), press its buttons and set its speed, time a
// whole deal against the delays it asked for, read the picture area's and a
// sweet's size, and run the floor, a minimal page that moves one box of a
// sweet's size with the page's own wait.
'use strict';
const fs = require('fs');
const path = require('path');
const { measured } = require('./proc_cpu');

// The page's own wait, which the floor's page uses as the lesson does.
const WAIT_JS = fs.readFileSync(path.join(__dirname, '../../web/precise_wait.js'), 'utf8');

// Runs in the page: wraps the core's wait to note every pause, and its
// picture layer to note whether a glide moved a picture as its own layer.
function record() {
  const front = Module.front;
  const wait = front.wait;
  const float = front.float;
  const log = { pauses: [], stretches: [], floated: false };
  front.float = function (id) {
    if (id >= 0) log.floated = true;
    float.call(front, id);
  };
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

// The centre of a control, in CSS pixels of the page.
function centreOf(page, name) {
  return page.evaluate((n) => {
    const r = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, name);
}
// Waits until the control takes input, asking every 50 ms (a driver that
// asked every frame would load a slowed page's every frame).
async function enabled(page, name) {
  const deadline = Date.now() + 180000;
  const ask = (n) => !(/** @type {HTMLButtonElement} */ (document.querySelector(`[data-name="${n}"]`)).disabled);
  while (!(await page.evaluate(ask, name))) {
    if (Date.now() > deadline) throw new Error(`${name} never took input`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function setSpeed(page, speed) {
  const box = await page.evaluate(() => {
    const r = document.querySelector('[data-name="Combo1"] input').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.mouse.click(...box);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(speed);
}

async function deal(page, cdp, which) {
  const metrics = async () => {
    const m = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(m.metrics.map((x) => [x.name, x.value]));
  };
  await page.evaluate(() => {
    window.benchLog.pauses = [];
    window.benchLog.stretches = [];
    window.benchLog.floated = false;
  });
  const button = await centreOf(page, which === 'three' ? 'Command3' : 'Command4');
  const next = await centreOf(page, 'Command6');
  return measured(async () => {
    const before = await metrics();
    const wallStart = Date.now();
    await page.mouse.click(...button);
    if (which === 'three') {
      await enabled(page, 'Command6');
      await page.mouse.click(...next);
    }
    await enabled(page, 'Command1');
    const after = await metrics();
    const wall = (Date.now() - wallStart) / 1000;
    const log = await page.evaluate(() => { window.benchClose(); return window.benchLog; });
    const walls = log.stretches.reduce((s, x) => s + (x.end - x.start), 0);
    const asked = log.stretches.reduce((s, x) => s + x.asked, 0);
    const late = log.pauses.map((p) => p.end - (Math.floor(p.start) + p.asked)).sort((a, b) => a - b);
    return {
      pauses: log.pauses.length,
      floated: log.floated,
      walls: walls / 1000,
      askedS: asked / 1000,
      ratio: walls / asked,
      busy: (after.TaskDuration - before.TaskDuration) / wall,
      lateMedian: late[Math.floor(late.length / 2)],
      late99: late[Math.floor(late.length * 0.99)],
      lateWorst: late[late.length - 1],
    };
  });
}

// The picture area's canvas and a sweet, in device pixels, for the floor.
function sizesInPage() {
  const pic = /** @type {HTMLCanvasElement} */ (document.querySelector('canvas.picture'));
  const r = pic.getBoundingClientRect();
  let sweet = [0, 0];
  for (let id = 0; id < PageBridge.count(); ++id) {
    if (PageBridge.label(id) !== 'Image3(0)') continue;
    const g = PageBridge.imageGeometry(id);
    sweet = [g.width, g.height];
  }
  return { canvas: [pic.width, pic.height], css: [r.left, r.top, r.width, r.height], sweet };
}

function sizeName(s) { return s.dpr === 1 ? `${s.w}x${s.h}` : `${s.w}x${s.h}x${s.dpr}`; }
function parseSize(text) {
  const [w, h, dpr = 1] = text.split('x').map(Number);
  return { w, h, dpr };
}

// Runs in the page: `mode` is 'timer' (a plain 10 ms timer loop), 'wait'
// (the precise wait alone), 'canvas' (a box redrawn in the canvas every
// frame) or 'layer' (a box moved as its own layer by a transform).
function floorRun(args) {
  const { mode, seconds, canvas, css, sweet } = args;
  const delay = args.delay || 10;
  return new Promise((finish) => {
    document.body.style.cssText = 'margin:0;background:#008000;overflow:hidden';
    const dpr = window.devicePixelRatio || 1;
    const pic = document.createElement('canvas');
    pic.width = canvas[0];
    pic.height = canvas[1];
    pic.style.cssText = `position:absolute;left:${css[0]}px;top:${css[1]}px;width:${css[2]}px;height:${css[3]}px`;
    document.body.appendChild(pic);
    const ctx = pic.getContext('2d', { alpha: false, desynchronized: true });
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, pic.width, pic.height);
    const box = document.createElement('canvas');
    box.width = Math.max(1, Math.round(sweet[0]));
    box.height = Math.max(1, Math.round(sweet[1]));
    const bx = box.getContext('2d');
    bx.fillStyle = '#c04040';
    bx.fillRect(0, 0, box.width, box.height);
    if (mode === 'layer') {
      box.style.cssText = `position:absolute;left:${css[0]}px;top:${css[1]}px;` +
        `width:${box.width / dpr}px;height:${box.height / dpr}px;will-change:transform`;
      document.body.appendChild(box);
    }
    // A glide: eleven frames from the right of the canvas to its left.
    let frame = 0;
    let last = null;
    const step = () => {
      const k = frame++ % 11;
      const x = Math.round((pic.width - box.width) * (1 - k / 10));
      const y = Math.round((pic.height - box.height) * (0.3 + 0.04 * k));
      if (mode === 'canvas') {
        if (last) ctx.fillRect(last[0] - 2, last[1] - 2, box.width + 4, box.height + 4);
        ctx.drawImage(box, x, y);
        last = [x, y];
      } else if (mode === 'layer') {
        box.style.transform = `translate(${x / dpr}px, ${y / dpr}px)`;
      }
    };
    const first = performance.now();
    const end = first + seconds * 1000;
    const late = [];
    let asked = 0;
    let due = 0;
    const loop = () => {
      const now = performance.now();
      if (due) late.push(now - due);
      if (now >= end) {
        late.sort((a, b) => a - b);
        finish({ frames: frame, ratio: (now - first) / asked, lateWorst: late[late.length - 1],
          lateMedian: late[late.length >> 1] });
        return;
      }
      step();
      // The core's Pause: `delay` milliseconds from the counter's reading.
      const start = Math.floor(performance.now());
      due = start + delay;
      asked += delay;
      if (mode === 'timer') setTimeout(loop, delay); else ICHIJI_PRECISE_WAIT.at(due, loop);
    };
    ctx.fillStyle = '#fff';
    loop();
  });
}

// Runs the floor in `page` (made anew as a bare page with the page's wait)
// with floorRun's `args`.
async function runFloor(page, args) {
  await page.setContent(`<!doctype html><html><body><script>${WAIT_JS}</script></body></html>`);
  await page.waitForTimeout(300);
  return page.evaluate(floorRun, args);
}

module.exports = { WAIT_JS, record, centreOf, enabled, setSpeed, deal, sizesInPage, sizeName, parseSize, runFloor };
