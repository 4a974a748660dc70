// SPDX-License-Identifier: MIT
// The controls in the browser. The keyboard model: controls take focus from
// Tab only, Space presses only a tabbed-to control and Enter none, a disabled
// focused control hands the focus to the picture area, a press outside the
// speed box takes the focus out of it, undo keys act on ink there too, the
// list marks the entry equal to the text, reload keys do nothing. And a
// finger's tap presses a button. Every position comes from the layout
// catalogue. Usage: node controls_test.js <ichiji.html>
'use strict';
const { openPage } = require('./browser');
const { loadLayout, checks, settled, waitForEnabled, focused: focusOf } = require('./support');

// A finger held this long on a button is a firm press, not a tap.
const FIRM_PRESS_MS = 500;

const [htmlFile] = process.argv.slice(2);
const layout = loadLayout(htmlFile);
const { check, done } = checks('browser controls');

async function main() {
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 });
  const focused = () => focusOf(page);
  const framed = () => page.evaluate(() => document.activeElement.classList.contains('tabbed'));
  const visible = (name) => page.isVisible(`[data-name="${name}"]`);
  const click = async (x, y) => { await page.mouse.click(x, y); await settled(page); };
  const press = async (keys) => { await page.keyboard.press(keys); await settled(page); };
  const centre = layout.centre;
  // The speed box's edit, left of its arrow, and its arrow.
  const combo = layout.boxPx('Combo1');
  const speedEdit = [combo[0] + 5, Math.floor((combo[1] + combo[3]) / 2)];
  const speedArrow = [combo[2] - 5, speedEdit[1]];
  // A point of the picture area clear of the palette.
  const picture = centre('gamen');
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
    await press('Space');
    if (page.keysActivate) check(await visible('Command3'), 'Space on the tabbed Start starts the lesson');
    else await click(...centre('Command1'));

    // Every control of the lesson screen lands where its twips put it at
    // 1024 x 687 (the nearest whole pixels, as on the desktop), within a pixel.
    const controls = layout.data.objects.filter((o) => ['button', 'checkBox', 'comboBox', 'radio'].includes(o.kind));
    for (const { label } of controls) {
      const r = await page.evaluate((n) => {
        const e = document.querySelector(`[data-name="${n}"]`);
        if (!e || e.getClientRects().length === 0) return null;
        const b = e.getBoundingClientRect();
        return [b.left, b.top, b.right, b.bottom];
      }, label);
      if (!r) continue;  // not on the lesson screen
      const want = layout.boxPx(label);
      check(r.every((v, i) => Math.abs(v - want[i]) <= 1), `${label} at ${r} instead of ${want}`);
    }

    // A click ticks and unticks a box, and moves the palette's choice.
    await click(...centre('Check1'));
    check(await page.isChecked('[data-name="Check1"] input'), 'a click ticks the number-line box');
    await click(...centre('Check1'));
    check(!(await page.isChecked('[data-name="Check1"] input')), 'a second click unticks it');
    await click(...centre('Option1(6)'));
    check(await page.isChecked('[data-name="Option1(6)"] input') &&
      !(await page.isChecked('[data-name="Option1(0)"] input')), 'a click moves the palette to thick blue');

    // Space ticks a tabbed-to box; Enter never does.
    for (let i = 0; i < 20 && await focused() !== 'Check2'; ++i) await page.keyboard.press('Tab');
    check(await framed(), 'the tabbed-to box shows its focus frame');
    await press('Enter');
    check(!(await page.isChecked('[data-name="Check2"] input')), 'Enter on the tabbed box leaves it');
    await press('Space');
    check(await page.isChecked('[data-name="Check2"] input'), 'Space on the tabbed box ticks it');
    await press('Space');
    check(!(await page.isChecked('[data-name="Check2"] input')), 'Space again unticks it');

    // A click presses a button without giving it the focus; a deal disables
    // the focused Re-deal, whose focus goes to the picture area.
    await click(...centre('Command3'));
    check(await focused() === 'gamen', `focus after a click on three-each is ${await focused()}`);

    // The speed box: clicked into, it keeps Ctrl+Z for the ink and its text
    // stays; a press elsewhere takes the focus out.
    await click(...speedEdit);
    check(await focused() === 'Combo1', 'a click into the speed box focuses it');
    await page.keyboard.type('5');
    const typed = await page.inputValue('.speed');
    await page.keyboard.press('Control+Z');
    check(await page.inputValue('.speed') === typed, 'Ctrl+Z in the speed box leaves its text');
    await click(...picture);
    check(await focused() !== 'Combo1', 'a press on the picture takes the focus out of the speed box');

    // The list marks the entry equal to the text.
    await click(...speedEdit);
    await page.keyboard.press('Control+A');
    await page.keyboard.type('20');
    await click(...speedArrow);
    const current = await page.evaluate(() =>
      Array.from(document.querySelectorAll('.entry.current')).map((e) => e.textContent));
    check(current.length === 1 && current[0] === '20', `current list entry is ${JSON.stringify(current)}`);
    await page.keyboard.press('Escape');

    // Space does nothing to a control that was not tabbed to.
    await click(...picture);
    const beforeSpace = await page.isChecked('[data-name="Check2"] input');
    await press('Space');
    check(await page.isChecked('[data-name="Check2"] input') === beforeSpace, 'Space without a focus frame');
    // A stray reload key keeps the lesson.
    await page.evaluate(() => { window.stillHere = true; });
    await page.keyboard.press('F5');
    await page.keyboard.press('Control+R');
    // No state of the page tells of a reload still to come: give it time.
    await page.waitForTimeout(300);
    check(await page.evaluate(() => window.stillHere === true), 'F5 and Ctrl+R keep the lesson');

    // A finger's tap on Initial screen presses it.
    if (page.canTouch) {
      const [ix, iy] = centre('Command5');
      await page.touch('touchStart', [{ x: ix, y: iy, id: 1 }]);
      await page.touch('touchEnd', []);
      await settled(page);
      check(!(await page.isChecked('[data-name="Check2"] input')), 'a tap on Initial screen unticks the box');
      // A firm press, held well past a tap (Firefox makes no click of it),
      // presses Next too.
      await click(...speedEdit);
      await page.keyboard.press('Control+A');
      await page.keyboard.type('0.1');
      await click(...centre('Command3'));
      await waitForEnabled(page, 'Command6', true, 60000);
      const [nx, ny] = centre('Command6');
      await page.touch('touchStart', [{ x: nx, y: ny, id: 1 }]);
      await page.waitForTimeout(FIRM_PRESS_MS);
      await page.touch('touchEnd', []);
      await settled(page);
      check(await page.evaluate(() =>
        /** @type {HTMLButtonElement} */ (document.querySelector('[data-name="Command6"]')).disabled),
        `a finger held ${FIRM_PRESS_MS} ms on Next presses it`);
    }
    const errors = await page.errors();
    check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
  done(`${page.name}${page.canTouch ? ' with touch' : ''}`);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
