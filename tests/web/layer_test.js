// SPDX-License-Identifier: MIT
// On a large screen the gliding sweet moves as its own layer over the
// picture's canvas. Mid-glide, the picture area must look exactly as it
// does once the same frame is painted whole into the canvas (a resize
// repaints everything there and leaves the layer empty).
// Usage: node layer_test.js <ichiji.html>
'use strict';
const { openPage } = require('./browser');
const { decode } = require('./png');
const { checks, settled } = require('./support');

const [htmlFile] = process.argv.slice(2);
const { check, done } = checks('browser layer');

// At a projector's size and at an iPad's density, where half CSS pixels
// fall on whole device pixels.
async function at(width, height, deviceScaleFactor) {
  const size = `${width}x${height} at ${deviceScaleFactor}`;
  const { browser, page } = await openPage(htmlFile, { width, height }, { deviceScaleFactor });
  const centreOf = (name) => page.evaluate((n) => {
    const r = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, name);
  const layerShown = () => page.evaluate(() => {
    const c = /** @type {HTMLCanvasElement | null} */ (document.querySelector('.moving canvas'));
    return !!c && c.style.visibility !== 'hidden';
  });
  // Frames so far: every wait with a deadline that differs from the last.
  await page.evaluate(() => {
    const front = Module.front;
    const wait = front.wait;
    window.framesSeen = 0;
    let last = null;
    front.wait = function (wakeAt, wakeUp) {
      if (wakeAt >= 0 && wakeAt !== last) { ++window.framesSeen; last = wakeAt; }
      wait.call(front, wakeAt, wakeUp);
    };
  });
  try {
    await page.mouse.click(...await centreOf('Command1'));
    // Two seconds a frame, time enough for two screenshots of one frame.
    await page.mouse.click(...await centreOf('Combo1'));
    await page.keyboard.press('Control+A');
    await page.keyboard.type('200');
    await page.mouse.click(...await centreOf('Command4'));
    const clip = await page.evaluate(() => {
      const r = document.querySelector('.gamen').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    let compared = false;
    for (let attempt = 0; attempt < 6 && !compared; ++attempt) {
      await page.waitForFunction(() => {
        const c = /** @type {HTMLCanvasElement | null} */ (document.querySelector('.moving canvas'));
        return c && c.style.visibility !== 'hidden';
      }, null, { timeout: 20000, polling: 20 });
      const frame = await page.evaluate(() => window.framesSeen);
      const layered = decode(await page.screenshot({ clip }));
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      await settled(page);
      const inLayer = await layerShown();
      const painted = decode(await page.screenshot({ clip }));
      const frameAfter = await page.evaluate(() => window.framesSeen);
      if (frameAfter !== frame || inLayer) continue;
      compared = true;
      let differ = 0;
      let box = null;
      for (let i = 0; i < layered.rgb.length; ++i) {
        if (layered.rgb[i] === painted.rgb[i]) continue;
        ++differ;
        const x = Math.floor(i / 3) % layered.width, y = Math.floor(i / 3 / layered.width);
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
      }
      check(differ === 0, `${size}: mid-glide, the layered sweet and the painted one differ in ${differ} channel values` +
        (box ? ` within x ${box[0]}..${box[2]}, y ${box[1]}..${box[3]}` : ''));
    }
    check(compared, `${size}: a frame of a glide shows its sweet in its own layer long enough to compare`);
    const errors = await page.errors();
    check(errors.length === 0, `${size}: page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
}

async function main() {
  await at(1920, 1080, 2);
  await at(3840, 2160, 1);
  done();
}

main().catch((e) => {
  console.log(`layer_test: ${e.stack || e}`);
  process.exit(1);
});
