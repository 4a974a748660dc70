// SPDX-License-Identifier: MIT
// Plays the short lesson of desktop_shots.sh in the browser and measures how
// far each screenshot lies from the desktop's of the same state: the share
// of pixels that differ, over the whole window and over its parts. Layout is
// meant to be identical; text rendering may differ. Prints, never fails on
// the figures. Usage: node parity.js <ichiji.html> <desktop shots> <folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./browser');
const { decode } = require('./png');

const [htmlFile, desktopDir, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

// Parts of the window in pixels: left, top, width, height.
const REGIONS = {
  'whole window': [0, 0, 1024, 687],
  'control strip': [0, 0, 1024, 56],
  'picture area': [16, 56, 993, 617],
  'picture without palette': [16, 110, 993, 563],
};
// A channel further apart than this counts as a different pixel.
const TOLERANCE = 48;

function compare(a, b, [l, t, w, h]) {
  let differ = 0;
  for (let y = t; y < t + h; ++y) {
    for (let x = l; x < l + w; ++x) {
      const i = (y * a.width + x) * 3;
      for (let k = 0; k < 3; ++k) {
        if (Math.abs(a.rgb[i + k] - b.rgb[i + k]) > TOLERANCE) { ++differ; break; }
      }
    }
  }
  return differ / (w * h);
}

async function main() {
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 });
  const click = async (l, t, w, h) => {
    await page.mouse.click(Math.floor((l + w / 2) / 15), Math.floor((t + h / 2) / 15));
    await page.waitForTimeout(150);
  };
  const enabled = (name) => page.waitForFunction(
    (n) => !document.querySelector(`[data-name="${n}"]`).disabled, name, { timeout: 60000, polling: 50 });
  const shot = async (name) => {
    await page.mouse.move(1000, 680);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(out, `${name}.png`) });
  };
  try {
    await shot('title');
    await click(5520, 120, 1335, 495);
    await page.mouse.click(903, 31);
    await page.keyboard.press('Control+A');
    await page.keyboard.type('0.1', { delay: 30 });
    await click(8640, 360, 855, 255);
    await click(7320, 120, 1215, 495);
    await enabled('Command6');
    await click(9480, 200, 495, 420);
    await enabled('Command1');
    await click(5520, 120, 1335, 495);
    await click(10320, 120, 1215, 495);
    await enabled('Command1');
    await click(12480, 200, 735, 420);
    await shot('lesson');
  } finally {
    await browser.close();
  }
  for (const name of ['title', 'lesson']) {
    const desktopFile = path.join(desktopDir, `${name}.png`);
    if (!fs.existsSync(desktopFile)) {
      console.log(`parity ${name}: no desktop screenshot`);
      continue;
    }
    const desktop = decode(fs.readFileSync(desktopFile));
    const web = decode(fs.readFileSync(path.join(out, `${name}.png`)));
    const parts = Object.entries(REGIONS).map(
      ([region, box]) => `${region} ${(100 * compare(desktop, web, box)).toFixed(2)} %`);
    console.log(`parity ${name}: pixels differing: ${parts.join(', ')}`);
  }
}

main().catch((e) => {
  console.log(`parity: ${e.stack || e}`);
  process.exit(1);
});
