// SPDX-License-Identifier: MIT
// What the browser tests share: the layout catalogue as the build wrote it
// (tests/layout.json beside the page), in the window pixels of the tests'
// 1024 x 687 window, one pixel per 15 twips; checks that count and report;
// screenshots read as pixels; and waits for the page's states.
'use strict';
const fs = require('fs');
const path = require('path');
const { decode, hexAt } = require('./png');

// The catalogue of the build that made `htmlFile`.
function loadLayout(htmlFile) {
  const file = path.join(path.dirname(path.resolve(htmlFile)), 'tests', 'layout.json');
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: build with the tests (scripts/web.sh --test)`);
  const data = JSON.parse(fs.readFileSync(file, 'utf8'));
  const px = data.twipsPerPixel;
  const byLabel = new Map(data.objects.map((o) => [o.label, o]));
  const object = (label) => {
    const o = byLabel.get(label);
    if (!o) throw new Error(`${label} is not in the layout`);
    return o;
  };
  const gamen = object('gamen').box;
  const border = data.gamenBorderPixels;
  // A point in twips of the picture area's interior, in window pixels.
  const gamenPx = (x, y) => [gamen[0] / px + border + Math.floor(x / px), gamen[1] / px + border + Math.floor(y / px)];
  // An object's box in window pixels: left, top, right, bottom.
  const boxPx = (label) => {
    const o = object(label);
    const [l, t, w, h] = o.box;
    const [dx, dy] = o.container === 'gamen' ? [gamen[0] + border * px, gamen[1] + border * px] : [0, 0];
    return [l + dx, t + dy, l + dx + w, t + dy + h].map((v) => Math.round(v / px));
  };
  // The centre of an object's box in window pixels.
  const centre = (label) => {
    const o = object(label);
    const [l, t, w, h] = o.box;
    if (o.container === 'gamen') return gamenPx(l + Math.floor(w / 2), t + Math.floor(h / 2));
    return [Math.floor((l + w / 2) / px), Math.floor((t + h / 2) / px)];
  };
  // The middle of a line segment in window pixels.
  const lineMiddle = (label) => {
    const [x1, y1, x2, y2] = object(label).line;
    return gamenPx(Math.floor((x1 + x2) / 2), Math.floor((y1 + y2) / 2));
  };
  // The labels of a control array's elements from `first` to `last`.
  const range = (name, [first, last]) => {
    const labels = [];
    for (let i = first; i <= last; ++i) labels.push(`${name}(${i})`);
    return labels;
  };
  return { data, px, object, gamenPx, boxPx, centre, lineMiddle, range, deals: data.deals };
}

// Checks that count; `where()` may name what to look at for a failure.
function checks(title, where) {
  let passed = 0;
  let failed = 0;
  return {
    check(ok, what) {
      if (ok) { ++passed; return; }
      ++failed;
      const at = where ? where() : '';
      console.log(`FAIL: ${what}${at ? ` (see ${at})` : ''}`);
    },
    // Prints the closing line, the title with `detail` (the engine, say),
    // and ends with the status.
    done(detail) {
      console.log(`${title}${detail ? `, ${detail}` : ''}: ${passed} passed, ${failed} failed`);
      process.exit(failed === 0 ? 0 : 1);
    },
  };
}

// A screenshot of `page`, saved as `file` and read as pixels.
async function screenshot(page, file) {
  const image = decode(await page.screenshot({ path: file }));
  return { image, at: (x, y) => hexAt(image, x, y) };
}

// Waits until the core has taken every queued event and sleeps: what the
// handlers changed is then on the page and painted.
// Two frames pass first: some drivers return before the page has had the input.
function settled(page) {
  return page.waitForFunction(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(typeof PageWait !== 'undefined' && PageWait.idle())));
  }), null, { timeout: 10000 });
}

// Whether the control `label` takes input (false while the lesson disables it).
function enabled(page, label) {
  return page.evaluate((n) => {
    const e = /** @type {HTMLButtonElement} */ (document.querySelector(`[data-name="${n}"]`));
    return !e.disabled;
  }, label);
}
// Waits until the control `label` takes input, or (`on` false) does not.
function waitForEnabled(page, label, on, timeout) {
  return page.waitForFunction(([n, want]) => {
    const e = /** @type {HTMLButtonElement} */ (document.querySelector(`[data-name="${n}"]`));
    return e.disabled !== want;
  }, [label, on !== false], { timeout: timeout || 10000 });
}

// The centre of the control `label` where the page placed it, in window
// pixels (for runs without the build's catalogue, such as the benchmarks).
function placedCentre(page, label) {
  return page.evaluate((n) => {
    const r = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
    return [Math.floor(r.left + r.width / 2), Math.floor(r.top + r.height / 2)];
  }, label);
}

// The name of the control that has the focus ('body' when none has).
function focused(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    if (!a || a === document.body) return 'body';
    const owner = a.closest('[data-name]');
    return owner ? /** @type {HTMLElement} */ (owner).dataset.name : a.className;
  });
}

module.exports = { loadLayout, checks, screenshot, settled, enabled, waitForEnabled, placedCentre, focused };
