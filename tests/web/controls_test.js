// SPDX-License-Identifier: MIT
// The controls in the browser. The keyboard model: controls take focus from
// Tab only, Space presses only a tabbed-to control and Enter none, a disabled
// focused control hands the focus to the picture area, a press outside the
// speed box takes the focus out of it, undo keys act on ink there too, the
// list marks the entry equal to the text, reload keys do nothing. And a
// finger's tap presses a button. Usage: node controls_test.js <ichiji.html>
'use strict';
const { openPage } = require('./browser');

const [htmlFile] = process.argv.slice(2);
let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) ++passed; else { ++failed; console.log(`FAIL: ${what}`); }
}

async function main() {
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 });
  const focused = () => page.evaluate(() => {
    const a = document.activeElement;
    if (!a || a === document.body) return 'body';
    const owner = a.closest('[data-name]');
    return owner ? owner.dataset.name : a.className;
  });
  const framed = () => page.evaluate(() => document.activeElement.classList.contains('tabbed'));
  const visible = (name) => page.isVisible(`[data-name="${name}"]`);
  const centre = (l, t, w, h) => [Math.floor((l + w / 2) / 15), Math.floor((t + h / 2) / 15)];
  try {
    check(await page.evaluate(() => document.querySelectorAll('[title]').length === 0), 'no tooltips');

    // Tab walks the layout's order over what is shown, with a focus frame.
    await page.keyboard.press('Tab');
    check(await focused() === 'Command1', `first Tab focuses Start, not ${await focused()}`);
    check(await framed(), 'a tabbed-to button shows its focus frame');
    await page.keyboard.press('Tab');
    check(await focused() === 'Command2', `second Tab focuses Quit, not ${await focused()}`);
    await page.keyboard.press('Shift+Tab');
    check(await focused() === 'Command1', 'Shift+Tab goes back');

    // Space presses the tabbed-to button (where the driver's keys can).
    await page.keyboard.press('Space');
    await page.waitForTimeout(200);
    if (page.keysActivate) check(await visible('Command3'), 'Space on the tabbed Start starts the lesson');
    else await page.mouse.click(...centre(5520, 120, 1335, 495));
    await page.waitForTimeout(200);

    // Every control lands where its twips put it at 1024 x 687 (the nearest
    // whole pixels, as on the desktop), within a pixel.
    const boxes = {
      Command5: [4200, 120, 1215, 495], Command1: [5520, 120, 1335, 495], Command3: [7320, 120, 1215, 495],
      Check1: [8640, 360, 855, 255], Command6: [9480, 200, 495, 420], Command4: [10320, 120, 1215, 495],
      Check2: [11640, 360, 855, 255], Command7: [12480, 200, 735, 420], Combo1: [13440, 320, 615, 300],
      Command2: [14280, 120, 855, 495],
      // the palette, inside the picture area's 2-pixel border
      'Option1(4)': [240 + 30 + 10680, 840 + 30 + 120, 615, 255],
      'Option1(3)': [240 + 30 + 13680, 840 + 30 + 360, 975, 255],
    };
    for (const [name, [l, t, w, h]] of Object.entries(boxes)) {
      const r = await page.evaluate((n) => {
        const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
        return [b.left, b.top, b.right, b.bottom];
      }, name);
      const want = [l / 15, t / 15, (l + w) / 15, (t + h) / 15].map(Math.round);
      check(r.every((v, i) => Math.abs(v - want[i]) <= 1), `${name} at ${r} instead of ${want}`);
    }

    // A click ticks and unticks a box, and moves the palette's choice.
    const box = centre(8640, 360, 855, 255);
    await page.mouse.click(...box);
    await page.waitForTimeout(100);
    check(await page.isChecked('[data-name="Check1"] input'), 'a click ticks the number-line box');
    await page.mouse.click(...box);
    await page.waitForTimeout(100);
    check(!(await page.isChecked('[data-name="Check1"] input')), 'a second click unticks it');
    await page.mouse.click(18 + Math.floor((11880 + 100) / 15), 58 + Math.floor((120 + 127) / 15));
    await page.waitForTimeout(100);
    check(await page.isChecked('[data-name="Option1(6)"] input') &&
      !(await page.isChecked('[data-name="Option1(0)"] input')), 'a click moves the palette to thick blue');

    // Space ticks a tabbed-to box; Enter never does.
    for (let i = 0; i < 20 && await focused() !== 'Check2'; ++i) await page.keyboard.press('Tab');
    check(await framed(), 'the tabbed-to box shows its focus frame');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(100);
    check(!(await page.isChecked('[data-name="Check2"] input')), 'Enter on the tabbed box leaves it');
    await page.keyboard.press('Space');
    await page.waitForTimeout(100);
    check(await page.isChecked('[data-name="Check2"] input'), 'Space on the tabbed box ticks it');
    await page.keyboard.press('Space');
    await page.waitForTimeout(100);
    check(!(await page.isChecked('[data-name="Check2"] input')), 'Space again unticks it');

    // A click presses a button without giving it the focus; a deal disables
    // the focused Re-deal, whose focus goes to the picture area.
    const [tx, ty] = centre(7320, 120, 1215, 495);
    await page.mouse.click(tx, ty);
    await page.waitForTimeout(300);
    check(await focused() === 'gamen', `focus after a click on three-each is ${await focused()}`);

    // The speed box: clicked into, it keeps Ctrl+Z for the ink and its text
    // stays; a press elsewhere takes the focus out.
    await page.mouse.click(903, 31);
    check(await focused() === 'Combo1', 'a click into the speed box focuses it');
    await page.keyboard.type('5');
    const typed = await page.inputValue('.speed');
    await page.keyboard.press('Control+Z');
    check(await page.inputValue('.speed') === typed, 'Ctrl+Z in the speed box leaves its text');
    await page.mouse.click(600, 400);
    check(await focused() !== 'Combo1', 'a press on the picture takes the focus out of the speed box');

    // The list marks the entry equal to the text.
    await page.mouse.click(903, 31);
    await page.keyboard.press('Control+A');
    await page.keyboard.type('20');
    await page.mouse.click(925, 31);
    const current = await page.evaluate(() =>
      Array.from(document.querySelectorAll('.entry.current')).map((e) => e.textContent));
    check(current.length === 1 && current[0] === '20', `current list entry is ${JSON.stringify(current)}`);
    await page.keyboard.press('Escape');

    // Space does nothing to a control that was not tabbed to.
    await page.mouse.click(600, 400);
    const beforeSpace = await page.isChecked('[data-name="Check2"] input');
    await page.keyboard.press('Space');
    check(await page.isChecked('[data-name="Check2"] input') === beforeSpace, 'Space without a focus frame');
    // A stray reload key keeps the lesson.
    await page.evaluate(() => { window.stillHere = true; });
    await page.keyboard.press('F5');
    await page.keyboard.press('Control+R');
    await page.waitForTimeout(300);
    check(await page.evaluate(() => window.stillHere === true), 'F5 and Ctrl+R keep the lesson');

    // A finger's tap on Initial screen presses it.
    if (page.canTouch) {
      const [ix, iy] = centre(4200, 120, 1215, 495);
      await page.touch('touchStart', [{ x: ix, y: iy, id: 1 }]);
      await page.touch('touchEnd', []);
      await page.waitForTimeout(200);
      check(!(await page.isChecked('[data-name="Check2"] input')), 'a tap on Initial screen unticks the box');
    }
    const errors = await page.errors();
    check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
  const engine = `${page.name}${page.canTouch ? ' with touch' : ''}`;
  console.log(`browser controls, ${engine}: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
