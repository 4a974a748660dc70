// SPDX-License-Identifier: MIT
// Plays a whole lesson in one of the system's browser engines (ICHIJI_ENGINE)
// with real pointer and key input, and touch where the engine's driver can
// send it, on the page loaded from file://, and checks pixels at the same
// window coordinates as the desktop's end-to-end test.
// Usage: node lesson_test.js <ichiji.html> <screenshot folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./browser');
const { decode, hexAt } = require('./png');

const [htmlFile, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });

const CAPTION = '１次方程式の利用   by Quillbrook';
// The picture area's interior starts inside its 2-pixel border.
const GX = 240 / 15 + 2;
const GY = 840 / 15 + 2;
const DISH_LEFTS = [600, 840, 1080, 1560, 1800, 2040, 4560, 4800, 5040, 5520, 5760, 6000, 6480, 6720,
  6960, 600, 840, 1080, 1320, 1560, 2100, 2340, 2580, 2820, 3060, 10320, 10560, 10800, 11040, 11280,
  11760, 12000, 12360, 12600, 12840, 13320, 13560, 13800, 14040, 14280];

let passed = 0;
let failed = 0;
let page;
let current = null;
let currentName = '';

function gamenPx(x, y) { return [GX + Math.floor(x / 15), GY + Math.floor(y / 15)]; }
function circleCentre(left, top) { return gamenPx(left + 187, top + 187); }
function dishCentre(i) { return circleCentre(DISH_LEFTS[i], i < 15 ? 2280 : 7200); }

function check(ok, what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAIL: ${what}${currentName ? ` (see ${currentName})` : ''}`);
  }
}

async function shot(name) {
  currentName = path.join(shots, `${name}.png`);
  const buffer = await page.screenshot({ path: currentName });
  current = decode(buffer);
}
function pixel(x, y) { return hexAt(current, x, y); }
function expectPixel(p, colour, what) {
  const got = pixel(p[0], p[1]);
  check(got === colour, `${what}: pixel (${p[0]}, ${p[1]}) is #${got}, expected #${colour}`);
}

async function clickAt(x, y, options) {
  await page.mouse.click(x, y, options);
  await page.waitForTimeout(100);
}
// Clicks the centre of a control: left, top, width, height in twips.
function clickControl(l, t, w, h) { return clickAt(Math.floor((l + w / 2) / 15), Math.floor((t + h / 2) / 15)); }
const start = () => clickControl(5520, 120, 1335, 495);
const quit = () => clickControl(14280, 120, 855, 495);
const threeEach = () => clickControl(7320, 120, 1215, 495);
const fiveEach = () => clickControl(10320, 120, 1215, 495);
const next = () => clickControl(9480, 200, 495, 420);
const correspondence = () => clickControl(12480, 200, 735, 420);
const initialScreen = () => clickControl(4200, 120, 1215, 495);
const numberLine3 = () => clickControl(8640, 360, 855, 255);

async function setSpeed(text) {
  await clickAt(903, 31);  // the speed box's edit, left of its arrow
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text, { delay: 30 });
}

async function waitForPixel(p, colour, what, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    await shot('waiting');
    if (pixel(p[0], p[1]) === colour) return true;
    await page.waitForTimeout(200);
  }
  check(false, `${what} never happened`);
  return false;
}

async function main() {
  const opened = await openPage(htmlFile, { width: 1024, height: 687 });
  page = opened.page;
  try {
    // --- 1. The title screen ---
    check((await page.title()).replace(/\u00a0/g, ' ') === CAPTION, `caption is '${await page.title()}'`);
    await shot('title');
    expectPixel([2, 2], '008000', "the form's dark green");
    expectPixel([18, 10], '00FFFF', "the title label's cyan");

    // --- 2. Start, a fast speed, the number line, the three-each deal ---
    await start();
    await setSpeed('0.1');
    await numberLine3();
    await threeEach();
    const marker = circleCentre(7440 + 240 * 19, 2280);
    const deadline = Date.now() + 60000;
    for (;;) {
      await next();
      await shot('after-next');
      if (pixel(marker[0], marker[1]) === 'FF0000') break;
      if (Date.now() > deadline) { check(false, 'the leftovers never arrived'); break; }
      await page.waitForTimeout(300);
    }
    await page.waitForTimeout(1000);
    await shot('three-each');
    for (let i = 0; i < 15; ++i) expectPixel(dishCentre(i), 'FF0000', `dish ${i} after the three-each deal`);
    for (let k = 0; k < 20; ++k)
      expectPixel(circleCentre(7440 + 240 * k, 2280), 'FF0000', `leftover marker ${k}`);

    // --- 3. Re-deal keeps the ticked result; the five-each deal ---
    await start();
    await fiveEach();
    await waitForPixel(dishCentre(31), 'FF0000', 'dish 31 filling', 60);
    await page.waitForTimeout(1000);
    await shot('five-each');
    for (let i = 15; i < 32; ++i) expectPixel(dishCentre(i), 'FF0000', `dish ${i} after the five-each deal`);
    for (let i = 32; i < 40; ++i) expectPixel(dishCentre(i), 'FFFFFF', `empty dish ${i}`);

    // --- 4. Correspondence shows the arrows (a point on the shaft of arrow 2) ---
    await correspondence();
    await page.waitForTimeout(300);
    await shot('arrows');
    expectPixel(gamenPx(7680, 6300), '000000', 'the correspondence arrow');

    // --- 5. A pen stroke in red, a right-click wipe, Ctrl+Z brings it back ---
    const [x1, y1] = gamenPx(8000, 9000);
    await page.mouse.move(x1, y1);
    await page.mouse.down();
    for (let step = 1; step <= 10; ++step) await page.mouse.move(x1 + step * 10, y1);
    await page.mouse.up();
    await page.waitForTimeout(200);
    await shot('stroke');
    expectPixel([x1 + 50, y1], 'FF0000', 'the pen stroke');
    await clickAt(x1 + 200, y1 - 100, { button: 'right' });
    await shot('wiped');
    expectPixel([x1 + 50, y1], 'FFFFFF', 'the wiped stroke');
    await page.keyboard.press('Control+Z');
    await page.waitForTimeout(200);
    await shot('undone');
    expectPixel([x1 + 50, y1], 'FF0000', 'the stroke back after Ctrl+Z');

    // --- 6. Touch: one finger writes, a two-finger tap wipes, Ctrl+Z undoes it ---
    const y2 = y1 - 60;
    const touch = (type, points) => page.touch(type, points);
    if (page.canTouch) {
      await touch('touchStart', [{ x: x1, y: y2, id: 1 }]);
      for (let step = 1; step <= 10; ++step) await touch('touchMove', [{ x: x1 + step * 10, y: y2, id: 1 }]);
      await touch('touchEnd', []);
      await page.waitForTimeout(200);
      await shot('touch-stroke');
      expectPixel([x1 + 50, y2], 'FF0000', 'the touch stroke');
      await touch('touchStart', [{ x: x1 + 300, y: y2, id: 2 }]);
      await touch('touchStart', [{ x: x1 + 300, y: y2, id: 2 }, { x: x1 + 400, y: y2, id: 3 }]);
      await touch('touchEnd', [{ x: x1 + 400, y: y2, id: 3 }]);
      await touch('touchEnd', []);
      await page.waitForTimeout(200);
      await shot('two-finger-tap');
      expectPixel([x1 + 50, y2], 'FFFFFF', 'the touch stroke after a two-finger tap');
      expectPixel([x1 + 50, y1], 'FFFFFF', 'the mouse stroke after a two-finger tap');
      await page.keyboard.press('Control+Z');
      await page.waitForTimeout(200);
      await shot('tap-undone');
      expectPixel([x1 + 50, y2], 'FF0000', 'the touch stroke back after Ctrl+Z');
    }

    // --- 6b. The eraser's ring shows above the ink only while the button is held ---
    await page.getByText('消しゴム').first().click();
    const [ex, ey] = [x1 + 50, y1];
    await page.mouse.move(ex + 40, ey);
    await page.mouse.down();
    await page.mouse.move(ex, ey);
    await page.waitForTimeout(200);
    await shot('eraser-held');
    const dark = (x, y) => parseInt(pixel(x, y).slice(0, 2), 16) < 0x80;
    let ring = false;
    for (let dx = -9; dx <= -5; ++dx) ring = ring || dark(ex + dx, ey);
    check(ring, 'the eraser ring left of the pen point while the button is held');
    await page.mouse.up();
    await page.waitForTimeout(200);
    await shot('eraser-released');
    let left = false;
    for (let dx = -9; dx <= -5; ++dx) left = left || dark(ex + dx, ey);
    check(!left, 'no eraser ring once the button is released');
    await page.getByText('赤').first().click();

    // --- 7. Initial screen in the middle of a deal clears the dishes ---
    await start();
    await setSpeed('10');
    await threeEach();
    await page.waitForTimeout(1500);
    await initialScreen();
    await page.waitForTimeout(50);
    await shot('initial-screen');
    expectPixel(dishCentre(0), 'FFFFFF', 'dish 0 after Initial screen');
    check(!(await page.isChecked('[data-name="Check1"] input')), 'the number-line box unticked');

    // --- 8. Quit in the middle of a deal ends the lesson at once ---
    await start();
    await threeEach();
    await page.waitForTimeout(1000);
    const since = Date.now();
    await quit();
    await page.waitForSelector('#ended', { state: 'visible', timeout: 1000 });
    const elapsed = Date.now() - since;
    check(elapsed < 1000, `Quit took ${elapsed} ms`);
    await shot('ended');
    check(await page.isHidden('#form'), 'the lesson is gone after Quit');
    await page.waitForTimeout(500);
    const errors = await page.errors();
    check(errors.length === 0, `page errors: ${errors.join('; ')}`);

    // --- 9. The ended page starts the lesson again ---
    // The ended page is still "ready" until the new one replaces it: wait
    // for a page without the mark set here.
    await page.evaluate(() => { window.__ended = true; });
    await page.click('#ended button');
    await page.waitForFunction(() => !window.__ended && document.body.dataset.ready === '1', null, { timeout: 10000 });
    await shot('again');
    expectPixel([18, 10], '00FFFF', 'the title label after starting again');
    check(await page.isVisible('[data-name="Command1"]'), 'Start is back after starting again');
  } finally {
    await opened.browser.close();
  }
  console.log(`browser lesson, ${page.name}${page.canTouch ? ' with touch' : ''}: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
