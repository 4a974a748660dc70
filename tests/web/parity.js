// SPDX-License-Identifier: MIT
// Plays the short lesson of desktop_shots.sh in the browser (the title screen,
// its problem form opened and closed, then the deals) and measures how
// far each screenshot lies from the desktop's of the same state: the share
// of pixels that differ, over the whole window and over its parts. Layout is
// meant to be identical; text rendering may differ. Fails when the whole
// window or the picture area differs by more than its limit, and also when
// the browser's screenshot moved by a couple of pixels would still pass (a
// check that cannot see a shifted picture proves nothing).
// Usage: node parity.js <ichiji.html> <desktop shots> <folder> <layout.json>
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./browser');
const { decode } = require('./png');
const { settled, waitForEnabled } = require('./support');

const [htmlFile, desktopDir, out, layoutFile] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

const layout = JSON.parse(fs.readFileSync(layoutFile, 'utf8'));
const PX = layout.twipsPerPixel;
const boxOf = (label) => {
  const o = layout.objects.find((e) => e.label === label);
  if (!o) throw new Error(`${label} is not in the layout`);
  return o.box;
};

// Parts of the window in pixels: left, top, width, height.
const REGIONS = (() => {
  const [cw, ch] = layout.clientTwips.map((t) => t / PX);
  const [gl, gt, gw, gh] = boxOf('gamen').map((t) => t / PX);
  const palette = layout.objects.filter((o) => o.name === 'Option1');
  const paletteBottom = Math.ceil(Math.max(...palette.map((o) => o.box[1] + o.box[3])) / PX);
  const below = gt + layout.gamenBorderPixels + paletteBottom;
  return {
    'whole window': [0, 0, cw, ch],
    'control strip': [0, 0, cw, gt],
    'picture area': [gl, gt, gw, gh],
    'picture without palette': [gl, below, gw, gt + gh - below],
  };
})();
// A channel further apart than this counts as a different pixel.
const TOLERANCE = 48;
// The most pixels that may differ, in per cent: about twice the figures
// measured when the limits were set (title: window 0.52, picture 0.08;
// lesson: window 1.06, picture 0.41; the problem form, open on the title
// screen, its text drawn by each toolkit: window 1.56, picture 1.21).
const LIMITS = {
  title: { 'whole window': 1.1, 'picture area': 0.2 },
  form: { 'whole window': 3.1, 'picture area': 2.4 },
  lesson: { 'whole window': 2.2, 'picture area': 0.9 },
};
// How far the self-check moves the browser's screenshot, right and down.
const SHIFT = 2;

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

// The image moved by dx, dy pixels; the edge it uncovers repeats its neighbour.
function shifted(image, dx, dy) {
  const rgb = Buffer.alloc(image.rgb.length);
  for (let y = 0; y < image.height; ++y) {
    const sy = Math.min(image.height - 1, Math.max(0, y - dy));
    for (let x = 0; x < image.width; ++x) {
      const sx = Math.min(image.width - 1, Math.max(0, x - dx));
      image.rgb.copy(rgb, (y * image.width + x) * 3, (sy * image.width + sx) * 3, (sy * image.width + sx) * 3 + 3);
    }
  }
  return { width: image.width, height: image.height, rgb };
}

// Each region's share of differing pixels in per cent, and the limits passed.
function judge(name, desktop, web) {
  const figures = {};
  for (const [region, box] of Object.entries(REGIONS)) {
    const [l, t, w, h] = box;
    figures[region] = 100 * compare(desktop, web, [l, t, w, h]);
  }
  const over = Object.entries(LIMITS[name]).filter(([region, limit]) => figures[region] > limit);
  return { figures, over };
}

const describe = (figures) => Object.entries(figures).map(([r, v]) => `${r} ${v.toFixed(2)} %`).join(', ');

async function playLesson() {
  const { browser, page } = await openPage(htmlFile, { width: REGIONS['whole window'][2], height: REGIONS['whole window'][3] });
  const click = async (label) => {
    const [l, t, w, h] = boxOf(label);
    await page.mouse.click(Math.floor((l + w / 2) / PX), Math.floor((t + h / 2) / PX));
    await settled(page);
  };
  const enabled = (name) => waitForEnabled(page, name, true, 60000);
  const shot = async (name) => {
    await page.mouse.move(REGIONS['whole window'][2] - 24, REGIONS['whole window'][3] - 7);
    await settled(page);
    await page.screenshot({ path: path.join(out, `${name}.png`) });
  };
  try {
    await shot('title');
    // The problem form, opened and closed again.
    const [ol, ot, ow, oh] = layout.problemOpener;
    const opener = [Math.floor((ol + ow / 2) / PX), Math.floor((ot + oh / 2) / PX)];
    await page.mouse.click(...opener);
    await settled(page);
    await shot('form');
    await page.mouse.click(...opener);
    await settled(page);
    await click('Command1');
    // The speed box's edit field, left of its arrow.
    const [sl, st, , sh] = boxOf('Combo1');
    await page.mouse.click(Math.floor(sl / PX) + 7, Math.floor((st + sh / 2) / PX));
    await page.keyboard.press('Control+A');
    await page.keyboard.type('0.1', { delay: 30 });
    await click('Check1');
    await click('Command3');
    await enabled('Command6');
    await click('Command6');
    await enabled('Command1');
    await click('Command1');
    await click('Command4');
    await enabled('Command1');
    await click('Command7');
    await shot('lesson');
  } finally {
    await browser.close();
  }
}

async function main() {
  await playLesson();
  let failed = false;
  for (const name of Object.keys(LIMITS)) {
    const desktopFile = path.join(desktopDir, `${name}.png`);
    if (!fs.existsSync(desktopFile)) {
      console.log(`parity ${name}: no desktop screenshot`);
      failed = true;
      continue;
    }
    const desktop = decode(fs.readFileSync(desktopFile));
    const web = decode(fs.readFileSync(path.join(out, `${name}.png`)));
    const as = judge(name, desktop, web);
    console.log(`parity ${name}: pixels differing: ${describe(as.figures)}`);
    for (const [region, limit] of as.over) {
      console.log(`parity ${name}: FAIL: ${region} differs by ${as.figures[region].toFixed(2)} %, more than ${limit} %`);
      failed = true;
    }
    const moved = judge(name, desktop, shifted(web, SHIFT, SHIFT));
    if (moved.over.length === 0) {
      console.log(`parity ${name}: FAIL: the screenshot moved by ${SHIFT} px still passes (${describe(moved.figures)})`);
      failed = true;
    } else {
      console.log(`parity ${name}: moved by ${SHIFT} px it fails, as it should: ` +
        moved.over.map(([region]) => `${region} ${moved.figures[region].toFixed(2)} %`).join(', '));
    }
  }
  if (failed) process.exit(1);
}

main().catch((e) => {
  console.log(`parity: ${e.stack || e}`);
  process.exit(1);
});
