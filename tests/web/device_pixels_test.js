// SPDX-License-Identifier: MIT
// The page's placements come out in device pixels: at device pixel ratio 2
// every value of every designed object's placement is twice the one at
// ratio 1 (at the design size, where both land on whole pixels), and the
// eraser's ring and cursor, placed where the pointer is, within the pixel
// or two that snapping to the finer grid may move them; so that a
// value left in CSS pixels fails here. The sweets start-up scatters are left
// out: their places differ from one start to the next.
// Usage: node device_pixels_test.js <ichiji.html>
'use strict';
const { openPage } = require('./browser');
const { loadLayout, checks, settled } = require('./support');

const [htmlFile] = process.argv.slice(2);
const layout = loadLayout(htmlFile);
const { check, done } = checks('browser device pixels');

// Every object's placement record by its label, and the eraser's ring while
// the eraser is held on the picture area, at `ratio`.
async function placements(ratio) {
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 }, { deviceScaleFactor: ratio });
  try {
    await page.mouse.click(...layout.centre('Command1'));
    await settled(page);
    await page.mouse.click(...layout.centre('Option1(3)'));
    await settled(page);
    const [x, y] = layout.gamenPx(9000, 8400);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 20, y + 10);
    await settled(page);
    const found = await page.evaluate(() => {
      const B = PageBridge, K = B.Kind;
      const read = { [K.Image]: B.imageGeometry, [K.Circle]: B.circleGeometry, [K.Line]: B.lineGeometry,
        [K.Label]: B.labelGeometry };
      const out = {};
      for (let id = 0; id < B.count(); ++id) {
        const f = read[B.kind(id)];
        if (f) out[B.label(id)] = f(id);
      }
      out.eraserRing = B.eraserRing();
      return out;
    });
    await page.mouse.up();
    const errors = await page.errors();
    check(errors.length === 0, `at ${ratio}: page errors: ${errors.join('; ')}`);
    return found;
  } finally {
    await browser.close();
  }
}

async function main() {
  const one = await placements(1);
  const two = await placements(2);
  check(!!one.eraserRing && !!two.eraserRing, 'the eraser ring shows while the eraser is held');
  const designed = new Set(layout.data.objects.map((o) => o.label));
  const atPointer = new Set(['Shape3', 'eraserRing']);
  let compared = 0;
  for (const name of Object.keys(one)) {
    const a = one[name], b = two[name];
    if (!a || !b || !(designed.has(name) || atPointer.has(name))) continue;
    for (const field of Object.keys(a)) {
      // Where the pointer put it: its place within two device pixels, the
      // cursor's circle within one in size; the ring's sizes are exact.
      const place = ['x', 'y', 'left', 'top'].includes(field);
      const slack = !atPointer.has(name) ? 1e-6 : place ? 2 : name === 'Shape3' ? 1 : 1e-6;
      ++compared;
      check(Math.abs(b[field] - 2 * a[field]) <= slack,
        `${name}.${field} at ratio 2 is ${b[field]}, not twice ${a[field]}`);
    }
  }
  check(compared > 100, `${compared} values compared`);
  done('chromium at ratios 1 and 2');
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
