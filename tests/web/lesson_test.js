// SPDX-License-Identifier: MIT
// Plays a whole lesson in one of the system's browser engines (ICHIJI_ENGINE)
// with real pointer and key input, and touch where the engine's driver can
// send it, on the page loaded from file://, and checks pixels at the same
// window coordinates as the desktop's end-to-end test, both taken from the
// layout catalogue.
// Usage: node lesson_test.js <ichiji.html> <screenshot folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./browser');
const { loadLayout, checks, screenshot, settled, enabled, waitForEnabled } = require('./support');

const [htmlFile, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const layout = loadLayout(htmlFile);

const CAPTION = '１次方程式の利用   by Quillbrook';
const { threeEach: threeEachDeal, fiveEach: fiveEachDeal } = layout.deals;
const dishCentre = (i) => layout.centre(`Shape1(${i})`);
const markerCentre = (k) => layout.centre(`Shape2(${k})`);

let page;
let current = null;
let currentName = '';
const { check, done } = checks('browser lesson', () => currentName);

async function shot(name) {
  currentName = path.join(shots, `${name}.png`);
  current = await screenshot(page, currentName);
}
function pixel(x, y) { return current.at(x, y); }
function expectPixel(p, colour, what) {
  const got = pixel(p[0], p[1]);
  check(got === colour, `${what}: pixel (${p[0]}, ${p[1]}) is #${got}, expected #${colour}`);
}

async function clickAt(x, y, options) {
  await page.mouse.click(x, y, options);
  await settled(page);
}
// Clicks the centre of a control.
function clickControl(label) { return clickAt(...layout.centre(label)); }
const start = () => clickControl('Command1');
const quit = () => page.mouse.click(...layout.centre('Command2'));
const threeEach = () => clickControl('Command3');
const fiveEach = () => clickControl('Command4');
const next = () => clickControl('Command6');
const correspondence = () => clickControl('Command7');
const initialScreen = () => clickControl('Command5');
const numberLine3 = () => clickControl('Check1');
// Start takes no input while a deal runs.
const startEnabled = () => enabled(page, 'Command1');
const waitForDealEnd = () => waitForEnabled(page, 'Command1', true, 60000);

async function setSpeed(text) {
  // The speed box's edit, left of its arrow.
  const [l, t, , b] = layout.boxPx('Combo1');
  await clickAt(l + 5, Math.floor((t + b) / 2));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text, { delay: 30 });
}

// Polls screenshots until the pixel at `p` has `colour`.
async function waitForPixel(p, colour, what, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    await shot('waiting');
    if (pixel(p[0], p[1]) === colour) return true;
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
    // Next is enabled once the dealt sweets are in; press it until leftovers show.
    const marker = markerCentre(threeEachDeal.leftoverMarkers[1]);
    const deadline = Date.now() + 60000;
    for (;;) {
      await next();
      await shot('after-next');
      if (pixel(marker[0], marker[1]) === 'FF0000') break;
      if (Date.now() > deadline) { check(false, 'the leftovers never arrived'); break; }
    }
    await waitForDealEnd();
    await shot('three-each');
    for (let i = threeEachDeal.dishes[0]; i <= threeEachDeal.dishes[1]; ++i)
      expectPixel(dishCentre(i), 'FF0000', `dish ${i} after the three-each deal`);
    for (let k = threeEachDeal.leftoverMarkers[0]; k <= threeEachDeal.leftoverMarkers[1]; ++k)
      expectPixel(markerCentre(k), 'FF0000', `leftover marker ${k}`);

    // --- 3. Re-deal keeps the ticked result; the five-each deal ---
    await start();
    await fiveEach();
    const lastDish = fiveEachDeal.dishes[1];
    await waitForPixel(dishCentre(lastDish), 'FF0000', `dish ${lastDish} filling`, 60);
    await waitForDealEnd();
    await shot('five-each');
    for (let i = fiveEachDeal.dishes[0]; i <= lastDish; ++i)
      expectPixel(dishCentre(i), 'FF0000', `dish ${i} after the five-each deal`);
    const dishes = layout.data.objects.filter((o) => o.name === 'Shape1').length;
    for (let i = lastDish + 1; i < dishes; ++i) expectPixel(dishCentre(i), 'FFFFFF', `empty dish ${i}`);

    // --- 4. Correspondence shows the arrows (the middle of arrow 2's shaft) ---
    await correspondence();
    await shot('arrows');
    expectPixel(layout.lineMiddle('Line3(6)'), '000000', 'the correspondence arrow');

    // --- 5. A pen stroke in red, a right-click wipe, Ctrl+Z brings it back ---
    // Below the dishes of the five-each deal, where nothing is drawn.
    const [x1, y1] = layout.gamenPx(8000, 9000);
    await page.mouse.move(x1, y1);
    await page.mouse.down();
    for (let step = 1; step <= 10; ++step) await page.mouse.move(x1 + step * 10, y1);
    await page.mouse.up();
    await settled(page);
    await shot('stroke');
    expectPixel([x1 + 50, y1], 'FF0000', 'the pen stroke');
    await clickAt(x1 + 200, y1 - 100, { button: 'right' });
    await shot('wiped');
    expectPixel([x1 + 50, y1], 'FFFFFF', 'the wiped stroke');
    await page.keyboard.press('Control+Z');
    await settled(page);
    await shot('undone');
    expectPixel([x1 + 50, y1], 'FF0000', 'the stroke back after Ctrl+Z');

    // --- 6. Touch: one finger writes, a two-finger tap wipes, Ctrl+Z undoes it ---
    const y2 = y1 - 60;
    const touch = (type, points) => page.touch(type, points);
    if (page.canTouch) {
      await touch('touchStart', [{ x: x1, y: y2, id: 1 }]);
      for (let step = 1; step <= 10; ++step) await touch('touchMove', [{ x: x1 + step * 10, y: y2, id: 1 }]);
      await touch('touchEnd', []);
      await settled(page);
      await shot('touch-stroke');
      expectPixel([x1 + 50, y2], 'FF0000', 'the touch stroke');
      await touch('touchStart', [{ x: x1 + 300, y: y2, id: 2 }]);
      await touch('touchStart', [{ x: x1 + 300, y: y2, id: 2 }, { x: x1 + 400, y: y2, id: 3 }]);
      await touch('touchEnd', [{ x: x1 + 400, y: y2, id: 3 }]);
      await touch('touchEnd', []);
      await settled(page);
      await shot('two-finger-tap');
      expectPixel([x1 + 50, y2], 'FFFFFF', 'the touch stroke after a two-finger tap');
      expectPixel([x1 + 50, y1], 'FFFFFF', 'the mouse stroke after a two-finger tap');
      await page.keyboard.press('Control+Z');
      await settled(page);
      await shot('tap-undone');
      expectPixel([x1 + 50, y2], 'FF0000', 'the touch stroke back after Ctrl+Z');
    }

    // --- 6b. The eraser's ring shows above the ink only while the button is held ---
    await page.getByText('消しゴム').first().click();
    const [ex, ey] = [x1 + 50, y1];
    await page.mouse.move(ex + 40, ey);
    await page.mouse.down();
    await page.mouse.move(ex, ey);
    await settled(page);
    await shot('eraser-held');
    const dark = (x, y) => parseInt(pixel(x, y).slice(0, 2), 16) < 0x80;
    let ring = false;
    for (let dx = -9; dx <= -5; ++dx) ring = ring || dark(ex + dx, ey);
    check(ring, 'the eraser ring left of the pen point while the button is held');
    await page.mouse.up();
    await settled(page);
    await shot('eraser-released');
    let left = false;
    for (let dx = -9; dx <= -5; ++dx) left = left || dark(ex + dx, ey);
    check(!left, 'no eraser ring once the button is released');
    await page.getByText('赤').first().click();

    // --- 7. Initial screen in the middle of a deal clears the dishes ---
    await start();
    await setSpeed('10');
    await threeEach();
    await waitForPixel(dishCentre(0), 'FF0000', 'dish 0 filling', 20);
    await initialScreen();
    await shot('initial-screen');
    expectPixel(dishCentre(0), 'FFFFFF', 'dish 0 after Initial screen');
    check(!(await page.isChecked('[data-name="Check1"] input')), 'the number-line box unticked');

    // --- 8. Quit in the middle of a deal ends the lesson at once ---
    await start();
    await threeEach();
    check(!(await startEnabled()), 'a deal runs');
    const since = Date.now();
    await quit();
    await page.waitForSelector('#ended', { state: 'visible', timeout: 1000 });
    const elapsed = Date.now() - since;
    check(elapsed < 1000, `Quit took ${elapsed} ms`);
    await shot('ended');
    check(await page.isHidden('#form'), 'the lesson is gone after Quit');
    // Whatever the end might throw late has had time to surface.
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
  done(`${page.name}${page.canTouch ? ' with touch' : ''}`);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
