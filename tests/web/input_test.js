// SPDX-License-Identifier: MIT
// Touch, pen, the palette and the speed box in Chromium, as a class uses
// them: one pointer draws at a time, a palm never draws, a pen keeps the
// hand that rests beside it from drawing; palette entries answer inside
// their own boxes and a click gives them no focus; the speed list opens
// under a finger and hands the focus to the picture area after a pick;
// Space presses and Enter never does; any length of speed text reaches the
// core; the page keeps only the pictures its current size uses.
// Usage: node input_test.js <ichiji.html> <screenshot folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./browser');
const { decode, hexAt } = require('./png');
const { loadLayout, checks, settled, focused: focusOf } = require('./support');

const [htmlFile, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const layout = loadLayout(htmlFile);

const { check, done } = checks('browser input');

// Contact radii in CSS px: a fingertip, and a palm (its width, twice the
// radius, well past a fingertip's).
const FINGER = 8;
const PALM = 45;
// The palm limit: a contact this wide (72 CSS px, 3/4 inch) still writes,
// one a pixel wider does not.
const PALM_LIMIT = 72;
// Longer than a landing contact takes to settle (100 ms), shorter than the
// pen's grace (1 s).
const SETTLED_MS = 250;
const WITHIN_GRACE_MS = 500;
// A white stretch of the lesson screen at 1024 x 687, below the children.
const INK_Y = [590, 610, 630, 650];
const INK_X = [300, 420];

async function main() {
  // Touch radii and pen contacts go through the DevTools protocol: Chromium only.
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 });
  const raw = page.engine.raw;
  const cdp = await raw.context().newCDPSession(raw);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const finger = (id, x, y, r) => ({ id, x, y, radiusX: r || FINGER, radiusY: r || FINGER });
  const pen = (type, x, y, buttons) => cdp.send('Input.dispatchMouseEvent', {
    type, x, y, pointerType: 'pen', button: type === 'mouseMoved' && !buttons ? 'none' : 'left',
    buttons: buttons || 0, clickCount: type === 'mouseMoved' ? 0 : 1,
  });
  // Until the page has handled what was sent.
  const settle = () => settled(page);
  let image = null;
  const shot = async (name) => {
    image = decode(await page.screenshot({ path: path.join(shots, `${name}.png`) }));
  };
  const red = (x, y) => hexAt(image, x, y) === 'FF0000';
  const focused = () => focusOf(page);
  const checked = (name) => page.isChecked(`[data-name="${name}"] input`);
  const box = (name) => page.evaluate((n) => {
    const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
    return { left: b.left, top: b.top, right: b.right, bottom: b.bottom };
  }, name);
  const idOf = (name) => page.evaluate((n) => {
    for (let id = 0; id < PageBridge.count(); ++id)
      if (PageBridge.label(id) === n) return id;
    return -1;
  }, name);
  const wipe = async () => { await page.mouse.click(500, 500, { button: 'right' }); await settle(); };
  try {
    // The title band ends at its caption: the cyan runs at most a few pixels
    // past the last stroke of the text.
    await shot('input-title');
    let textRight = 0;
    let bandRight = 0;
    for (let y = 8; y < 42; ++y) {
      for (let x = 10; x < 300; ++x) {
        const c = hexAt(image, x, y);
        if (c === '00FFFF') bandRight = Math.max(bandRight, x);
        else if (c !== '008000' && parseInt(c.slice(4), 16) > 0x80 && parseInt(c.slice(0, 2), 16) < 0x80)
          textRight = Math.max(textRight, x);
      }
    }
    check(textRight > 200 && bandRight >= textRight && bandRight - textRight <= 4,
      `the title's band ends at ${bandRight}, its text at ${textRight}`);

    await page.mouse.click(...layout.centre('Command1'));  // Start
    await settle();

    // --- Palette entries: a finger's tap anywhere inside an entry's own box
    // chooses that entry, also next to its neighbours' edges. ---
    for (let i = 0; i < 12; ++i) {
      const name = `Option1(${i})`;
      const b = await box(name);
      const cy = (b.top + b.bottom) / 2;
      for (const [where, x, y] of [['centre', (b.left + b.right) / 2, cy], ['right edge', b.right - 2, cy],
        ['top left', b.left + 2, b.top + 2], ['bottom', (b.left + b.right) / 2, b.bottom - 2]]) {
        // Start from another entry, so that each tap must move the choice.
        const other = `Option1(${(i + 6) % 12})`;
        const o = await box(other);
        await page.mouse.click((o.left + o.right) / 2, (o.top + o.bottom) / 2);
        await settle();
        await touch('touchStart', [finger(1, x, y, 10)]);
        await touch('touchEnd', []);
        await settle();
        check(await checked(name), `a tap at ${name}'s ${where} (${x}, ${y}) chooses it`);
      }
    }

    // A mouse click on an entry, on its caption or its circle, or on a
    // number-line box gives it no focus: arrow keys then change nothing.
    for (const [name, dx] of [['Option1(4)', 20], ['Option1(5)', 6], ['Check1', 25]]) {
      const b = await box(name);
      await page.mouse.click(b.left + dx, (b.top + b.bottom) / 2);
      await settle();
      check(await focused() !== name, `a click on ${name} leaves the focus at ${await focused()}`);
    }
    await page.mouse.click(...layout.centre('Check1'));  // untick Check1
    await page.mouse.click(...(await (async () => { const b = await box('Option1(4)'); return [b.left + 20, b.top + 8]; })()));
    await settle();
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowRight');
    await settle();
    check(await checked('Option1(4)'), 'arrow keys after a click keep thick red');
    // Nor do they once Tab has reached an entry and a click took its frame.
    for (let i = 0; i < 40 && await focused() !== 'Option1(4)'; ++i) await page.keyboard.press('Tab');
    for (const { how, before } of [{ how: 'tabbed', before: async () => {} },
      { how: 'after a click', before: () => page.mouse.click(600, 150) }]) {
      await before();
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowDown');
      await settle();
      check(await checked('Option1(4)'), `arrow keys on the ${how} palette keep thick red`);
    }

    // A palm's tap presses nothing: neither Initial screen (which would
    // untick the number-line box) nor a palette entry.
    await page.mouse.click(...layout.centre('Check1'));
    await settle();
    for (const name of ['Command5', 'Option1(9)']) {
      const b = await box(name);
      await touch('touchStart', [finger(1, (b.left + b.right) / 2, (b.top + b.bottom) / 2, PALM)]);
      await touch('touchEnd', []);
      await settle();
    }
    check(await checked('Check1'), "a palm's tap on Initial screen presses nothing");
    check(await checked('Option1(4)'), "a palm's tap on purple leaves thick red chosen");
    // Nor does a contact that lands small and spreads to a palm soon after:
    // moving as it spreads, or where it stands (Chromium then sends no move;
    // the touch's release tells its size).
    const centreOf = async (name) => {
      const b = await box(name);
      return [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
    };
    const spreadingTap = async (name, inPlace) => {
      const [x, y] = await centreOf(name);
      await touch('touchStart', [finger(1, x, y, 6)]);
      if (!inPlace) await touch('touchMove', [finger(1, x + 1, y, 6)]);
      await touch('touchMove', [finger(1, inPlace ? x : x + 2, y, PALM)]);
      await touch('touchEnd', inPlace ? [finger(1, x, y, PALM)] : []);
      await settle();
    };
    const ended = () => page.evaluate(() => PageWait.ended());
    for (const inPlace of [false, true]) {
      const how = inPlace ? 'where it stands' : 'as it moves';
      for (const name of ['Option1(9)', 'Check1', 'Command5', 'Command2']) await spreadingTap(name, inPlace);
      check(await checked('Option1(4)'), `a contact spreading ${how} on purple leaves thick red chosen`);
      check(await checked('Check1'), `a contact spreading ${how} on the number-line box or Initial screen leaves it`);
      check(!(await ended()), `a contact spreading ${how} on Quit leaves the lesson running`);
    }
    // A palm on the speed box opens no list.
    const speedBox = await box('Combo1');
    await touch('touchStart', [finger(1, (speedBox.left + speedBox.right) / 2, (speedBox.top + speedBox.bottom) / 2, PALM)]);
    await touch('touchEnd', []);
    await settle();
    check(!(await page.evaluate(() => document.querySelector('.combo .list').classList.contains('open'))),
      "a palm's tap on the speed box opens no list");
    check(await focused() !== 'Combo1', "a palm's tap on the speed box gives its text no focus");
    // A fingertip's tap at the limit's size still presses.
    await touch('touchStart', [finger(1, ...(await centreOf('Option1(9)')), PALM_LIMIT / 2)]);
    await touch('touchEnd', []);
    await settle();
    check(await checked('Option1(9)'), 'a tap as wide as the palm limit chooses purple');
    await page.mouse.click(...(await centreOf('Option1(4)')));
    await page.mouse.click(...layout.centre('Check1'));

    // --- One pointer draws at a time; a palm never draws; while a pen is in
    // use, touches do not. Each row: what lands, and which of the stretches
    // at INK_Y must carry ink (row 0 is the first contact's path, 1 the
    // second's, 2 midway between them, 3 below all). ---
    // One finger writes 120 px to the right along y.
    const fingerStroke = async (y, radius) => {
      await touch('touchStart', [finger(1, INK_X[0], y, radius)]);
      for (let s = 1; s <= 10; ++s) await touch('touchMove', [finger(1, INK_X[0] + 12 * s, y, radius)]);
      await touch('touchEnd', []);
    };
    // A pen writes along INK_Y[1] while a contact of `radius` moves along
    // INK_Y[0], landing before the pen or just after it.
    const penBesideTouch = async (touchFirst, radius) => {
      const hand = (s) => finger(1, INK_X[0] + 12 * s, INK_Y[0], radius);
      if (touchFirst) await touch('touchStart', [hand(0)]);
      await pen('mouseMoved', INK_X[0], INK_Y[1]);
      await pen('mousePressed', INK_X[0], INK_Y[1], 1);
      if (!touchFirst) await touch('touchStart', [hand(0)]);
      for (let s = 1; s <= 10; ++s) {
        await touch('touchMove', [hand(s)]);
        await pen('mouseMoved', INK_X[0] + 12 * s, INK_Y[1], 1);
      }
      await pen('mouseReleased', INK_X[0] + 120, INK_Y[1]);
      await touch('touchEnd', []);
    };
    // Two fingertips tapped on the free stretch below, the second sliding `slide` px.
    const tapBelow = async (slide) => {
      await touch('touchStart', [finger(2, INK_X[1], INK_Y[3])]);
      await touch('touchStart', [finger(2, INK_X[1], INK_Y[3]), finger(3, INK_X[1] + 80, INK_Y[3])]);
      if (slide) await touch('touchMove', [finger(2, INK_X[1], INK_Y[3]), finger(3, INK_X[1] + 80 + slide, INK_Y[3])]);
      await touch('touchEnd', [finger(3, INK_X[1] + 80 + slide, INK_Y[3])]);
      await touch('touchEnd', []);
    };
    const penStroke = async (y) => {
      await pen('mouseMoved', INK_X[0], y);
      await pen('mousePressed', INK_X[0], y, 1);
      for (let s = 1; s <= 10; ++s) await pen('mouseMoved', INK_X[0] + 12 * s, y, 1);
      await pen('mouseReleased', INK_X[0] + 120, y);
    };
    const rows = [
      {
        what: 'a palm that lands first leaves the finger to write',
        inked: [false, true, false, false],
        async act() {
          await touch('touchStart', [finger(1, INK_X[0], INK_Y[0], PALM)]);
          await touch('touchStart', [finger(1, INK_X[0], INK_Y[0], PALM), finger(2, INK_X[0], INK_Y[1])]);
          for (let s = 1; s <= 10; ++s) {
            await touch('touchMove', [finger(1, INK_X[0] + 12 * s, INK_Y[0], PALM),
              finger(2, INK_X[0] + 12 * s, INK_Y[1])]);
          }
          await touch('touchEnd', []);
        },
      },
      {
        what: 'a contact that spreads to a palm stops drawing there',
        inked: [true, false, false, false],
        async act() {
          await touch('touchStart', [finger(1, INK_X[0], INK_Y[0])]);
          for (let s = 1; s <= 4; ++s) await touch('touchMove', [finger(1, INK_X[0] + 10 * s, INK_Y[0])]);
          // Written for longer than a contact takes to settle.
          await page.waitForTimeout(SETTLED_MS);
          for (let s = 5; s <= 10; ++s) await touch('touchMove', [finger(1, INK_X[0] + 20 * s, INK_Y[0], PALM)]);
          await touch('touchEnd', []);
        },
        // ink where it was a fingertip, none once it spread
        extra: (ok) => ok(!red(INK_X[0] + 150, INK_Y[0]), 'no ink past the point where the contact spread'),
      },
      {
        what: 'a second finger that lands while one writes draws nothing',
        inked: [true, false, false, false],
        async act() {
          await touch('touchStart', [finger(1, INK_X[0], INK_Y[0])]);
          for (let s = 1; s <= 4; ++s) await touch('touchMove', [finger(1, INK_X[0] + 12 * s, INK_Y[0])]);
          // Past the two-finger tap's landing window.
          await page.waitForTimeout(300);
          await touch('touchStart', [finger(1, INK_X[0] + 48, INK_Y[0]), finger(2, INK_X[0], INK_Y[1])]);
          for (let s = 5; s <= 10; ++s) {
            await touch('touchMove', [finger(1, INK_X[0] + 12 * s, INK_Y[0]),
              finger(2, INK_X[0] + 12 * (s - 5), INK_Y[1])]);
          }
          await touch('touchEnd', []);
        },
      },
      {
        what: 'a quick two-finger tap with real fingertips still wipes',
        inked: [false, false, false, false],
        async act() {
          await fingerStroke(INK_Y[0]);
          await settle();
          await touch('touchStart', [finger(2, INK_X[1], INK_Y[3])]);
          await touch('touchStart', [finger(2, INK_X[1], INK_Y[3]), finger(3, INK_X[1] + 80, INK_Y[3])]);
          await touch('touchEnd', [finger(3, INK_X[1] + 80, INK_Y[3])]);
          await touch('touchEnd', []);
        },
      },
      {
        what: 'a hand that lands while a pen writes draws nothing',
        inked: [false, true, false, false],
        act: () => penBesideTouch(false, 20),
      },
      {
        what: 'a pen takes over from a touch that was drawing',
        inked: [false, true, false, false],
        act: () => penBesideTouch(true, FINGER),
      },
      {
        what: 'a finger right after the pen lifts draws nothing',
        inked: [true, false, false, false],
        async act() {
          await penStroke(INK_Y[0]);
          await fingerStroke(INK_Y[1]);
        },
      },
      {
        what: 'a finger writes again once the pen has been away a while',
        inked: [false, true, false, false],
        async act() {
          // Past the pen's grace after its last report.
          await page.waitForTimeout(1600);
          await fingerStroke(INK_Y[1]);
        },
      },
    ];
    rows.push(
      {
        what: 'a contact as wide as the palm limit writes',
        inked: [true, false, false, false],
        act: () => fingerStroke(INK_Y[0], PALM_LIMIT / 2),
      },
      {
        what: 'a contact a pixel wider does not',
        inked: [false, false, false, false],
        act: () => fingerStroke(INK_Y[0], (PALM_LIMIT + 1) / 2),
      },
      {
        what: 'a small contact that moves twice and then spreads leaves no mark',
        inked: [false, false, false, false],
        async act() {
          await touch('touchStart', [finger(1, INK_X[0], INK_Y[0], 6)]);
          await touch('touchMove', [finger(1, INK_X[0] + 30, INK_Y[0], 6)]);
          await touch('touchMove', [finger(1, INK_X[0] + 60, INK_Y[0], 6)]);
          await touch('touchMove', [finger(1, INK_X[0] + 62, INK_Y[0], PALM)]);
          await touch('touchEnd', []);
        },
      },
      {
        what: 'a finger half a second after the pen lifts draws nothing',
        inked: [false, true, false, false],
        async act() {
          await penStroke(INK_Y[1]);
          await page.waitForTimeout(WITHIN_GRACE_MS);
          await fingerStroke(INK_Y[0]);
        },
      },
      {
        what: 'two fingers where one slides past the slop make no wipe',
        inked: [true, false, false, false],
        async act() {
          await page.waitForTimeout(1600);
          await fingerStroke(INK_Y[0]);
          await settle();
          await tapBelow(20);
        },
      },
      {
        what: 'a two-finger tap while the pen writes wipes nothing',
        inked: [false, true, false, false],
        async act() {
          await pen('mouseMoved', INK_X[0], INK_Y[1]);
          await pen('mousePressed', INK_X[0], INK_Y[1], 1);
          for (let s = 1; s <= 10; ++s) await pen('mouseMoved', INK_X[0] + 12 * s, INK_Y[1], 1);
          await tapBelow(0);
          await pen('mouseReleased', INK_X[0] + 120, INK_Y[1]);
        },
      },
      {
        what: 'a two-finger tap while the pen hovers wipes nothing',
        inked: [false, true, false, false],
        async act() {
          await penStroke(INK_Y[1]);
          await page.waitForTimeout(1600);
          await pen('mouseMoved', INK_X[1], INK_Y[2]);
          await tapBelow(0);
        },
      },
      {
        what: 'a two-finger tap within the pen\'s grace wipes nothing',
        inked: [false, true, false, false],
        async act() {
          await penStroke(INK_Y[1]);
          await page.waitForTimeout(WITHIN_GRACE_MS);
          await tapBelow(0);
        },
      },
      {
        what: 'a two-finger tap once the pen has been away a while wipes',
        inked: [false, false, false, false],
        async act() {
          await penStroke(INK_Y[1]);
          await page.waitForTimeout(1600);
          await tapBelow(0);
        },
      },
    );
    const midway = (INK_Y[0] + INK_Y[1]) / 2;
    const probes = [INK_Y[0], INK_Y[1], midway, INK_Y[3]];
    for (let r = 0; r < rows.length; ++r) {
      const row = rows[r];
      await wipe();
      await row.act();
      await settle();
      await shot(`input-ink-${r}`);
      for (let k = 0; k < probes.length; ++k) {
        const inked = red(INK_X[0] + 30, probes[k]);
        check(inked === row.inked[k], `${row.what}: ink at (${INK_X[0] + 30}, ${probes[k]}) is ${inked}`);
      }
      // Lines fanning out between two contacts would cross the middle row.
      let fan = false;
      for (let x = INK_X[0] + 10; x < INK_X[0] + 120; x += 5) fan = fan || red(x, midway);
      check(!fan, `${row.what}: no line between the contacts`);
      if (row.extra) row.extra(check);
    }
    await wipe();

    // --- The speed box ---
    // A finger's tap anywhere on it opens the list and leaves its text
    // unfocused (no on-screen keyboard); a pick hands the focus on.
    const speed = await box('Combo1');
    const listOpen = () => page.evaluate(() => document.querySelector('.combo .list').classList.contains('open'));
    for (const [where, x] of [['text', speed.left + 6], ['middle', (speed.left + speed.right) / 2],
      ['arrow', speed.right - 3]]) {
      await touch('touchStart', [finger(1, x, (speed.top + speed.bottom) / 2, 10)]);
      await touch('touchEnd', []);
      await settle();
      check(await listOpen(), `a tap on the speed box's ${where} opens its list`);
      check(await focused() !== 'Combo1', `a tap on the speed box's ${where} gives its text no focus`);
      await touch('touchStart', [finger(1, 600, 150)]);
      await touch('touchEnd', []);
      await settle();
      check(!(await listOpen()), 'a tap on the picture closes the list');
    }
    // A tap on the text of the open list edits the text.
    const tapSpeedText = async () => {
      await touch('touchStart', [finger(1, speed.left + 6, (speed.top + speed.bottom) / 2)]);
      await touch('touchEnd', []);
      await settle();
    };
    await tapSpeedText();
    await tapSpeedText();
    check(!(await listOpen()) && await focused() === 'Combo1', 'a second tap on the text closes the list to edit it');
    await page.mouse.click(600, 150);
    for (const { how, pick } of [{ how: 'mouse', pick: (x, y) => page.mouse.click(x, y) },
      { how: 'finger', pick: async (x, y) => { await touch('touchStart', [finger(1, x, y)]); await touch('touchEnd', []); } }]) {
      if (how === 'mouse') await page.mouse.click(speed.right - 4, (speed.top + speed.bottom) / 2);
      else await tapSpeedText();
      await settle();
      const entry = await page.evaluate(() => {
        const e = Array.from(document.querySelectorAll('.combo .entry')).find((x) => x.textContent === ' 5');
        const b = e.getBoundingClientRect();
        return [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
      });
      await pick(...entry);
      await settle();
      check(await page.inputValue('.speed') === ' 5', `a ${how} pick sets the speed`);
      check(await focused() === 'gamen', `after a ${how} pick the focus is on ${await focused()}`);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.type('9');
      await settle();
      check(await page.inputValue('.speed') === ' 5', `keys after a ${how} pick leave the speed`);
    }

    // Enter on an entry of the list opened from the keyboard picks it too.
    await page.mouse.click(speed.left + 6, (speed.top + speed.bottom) / 2);
    await page.keyboard.press('Alt+ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await settle();
    check(!(await listOpen()) && await page.inputValue('.speed') === '10',
      `Enter picks the list's entry (${await page.inputValue('.speed')})`);
    check(await focused() === 'gamen', `after Enter in the list the focus is on ${await focused()}`);

    // Tab shows the speed box's focus frame, dotted like the other
    // controls', and selects none of its text.
    for (let i = 0; i < 30 && await focused() !== 'Combo1'; ++i) await page.keyboard.press('Tab');
    const frame = await page.evaluate(() => {
      const a = /** @type {HTMLInputElement} */ (document.activeElement);
      const s = getComputedStyle(a);
      return { style: s.outlineStyle, width: parseFloat(s.outlineWidth), from: a.selectionStart, to: a.selectionEnd,
        length: a.value.length };
    });
    check(frame.style === 'dotted' && frame.width >= 1, `the tabbed speed box's frame is ${JSON.stringify(frame)}`);
    check(frame.from === frame.length && frame.to === frame.length, 'Tab selects none of the speed text');

    // Any length of speed text reaches the core whole.
    const comboId = await idOf('Combo1');
    const long = ' '.repeat(300) + '5';
    await raw.fill('.speed', long);
    await settle();
    const inCore = await page.evaluate((id) => PageBridge.text(id), comboId);
    check(inCore === long, `the core holds ${inCore.length} characters of a ${long.length}-character speed`);
    check(await page.inputValue('.speed') === long, 'the speed box keeps the long text');
    // Up and Down step from the entry the text names, and from none when it names none.
    for (const row of [{ text: '10', key: 'ArrowDown', after: '20' }, { text: '10', key: 'ArrowUp', after: ' 5' },
      { text: '7', key: 'ArrowDown', after: '7' }, { text: '7', key: 'ArrowUp', after: '7' }]) {
      await raw.fill('.speed', row.text);
      await page.keyboard.press(row.key);
      await settle();
      const after = await page.inputValue('.speed');
      check(after === row.after, `${row.key} on "${row.text}" gives "${after}", not "${row.after}"`);
    }
    await raw.fill('.speed', '10');
    await page.mouse.click(600, 150);

    // --- Space presses the tabbed-to control; Enter never presses anything ---
    const tabTo = async (name) => {
      // A click leaves the focus where it was, without its frame: Tab away
      // and round again.
      await page.mouse.click(600, 150);
      for (let i = 0; i < 40; ++i) {
        await page.keyboard.press('Tab');
        if (await focused() === name) return true;
      }
      return false;
    };
    const keyRows = [
      { name: 'Check2', key: 'Enter', pressed: false },
      { name: 'Check2', key: 'Space', pressed: true },
      { name: 'Option1(1)', key: 'Enter', pressed: false },
      { name: 'Option1(1)', key: 'Space', pressed: true },
      { name: 'Command5', key: 'Enter', pressed: false },
      { name: 'Command5', key: 'Space', pressed: true },
    ];
    for (const row of keyRows) {
      // Initial screen unticks the three-each box: that shows its press.
      const watched = row.name === 'Command5' ? 'Check1' : row.name;
      if (row.name === 'Command5' && !(await checked('Check1'))) {
        await page.mouse.click(...layout.centre('Check1'));
      }
      if (row.name === 'Option1(1)') await page.mouse.click(...(await (async () => {
        const b = await box('Option1(0)'); return [b.left + 20, b.top + 8];
      })()));
      await settle();
      const before = await checked(watched);
      check(await tabTo(row.name), `Tab reaches ${row.name}`);
      await page.keyboard.press(row.key);
      await settle();
      const pressed = (await checked(watched)) !== before;
      check(pressed === row.pressed, `${row.key} on the tabbed ${row.name} ${pressed ? 'pressed' : 'left'} it`);
    }

    // --- The page keeps only the pictures the current size uses ---
    await page.mouse.click(600, 150);
    const images = await page.evaluate(() => {
      let n = 0;
      for (let id = 0; id < PageBridge.count(); ++id) if (PageBridge.kind(id) === PageBridge.Kind.Image) ++n;
      return n;
    });
    const cached = () => page.evaluate(() => (Module.front.cachedPictures ? Module.front.cachedPictures() : 1e9));
    const first = await cached();
    let most = first;
    for (let i = 0; i < 60; ++i) {
      await raw.setViewportSize({ width: 500 + 23 * i, height: 340 + 15 * i });
      await settle();
      most = Math.max(most, await cached());
    }
    // On a 4K screen no pen entry's caption covers its right neighbour's
    // circle: the circle's every edge shows its own entry.
    await raw.setViewportSize({ width: 3840, height: 2160 });
    await settle();
    const covered = await page.evaluate(() => {
      const out = [];
      for (const label of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('label.radio'))) {
        const r = /** @type {HTMLElement} */ (label.firstChild).getBoundingClientRect();
        for (const [x, y] of [[r.left + 0.5, r.top + r.height / 2], [r.left + r.width / 2, r.top + 0.5]]) {
          const hit = document.elementFromPoint(x, y);
          if (!hit || !label.contains(hit)) out.push(`${label.dataset.name} at (${x}, ${y})`);
        }
      }
      return out;
    });
    check(covered.length === 0, `pen entries' circles covered by a neighbour: ${covered.join(', ')}`);
    await raw.setViewportSize({ width: 1024, height: 687 });
    await settle();
    check(most <= images, `${most} pictures held at once for ${images} picture objects`);
    check(await cached() <= first, `back at the first size the page holds ${await cached()} pictures, not ${first}`);
    const errors = await page.errors();
    check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
  const ring = await ringAtRatio2();
  check(ring.ok, `at device pixel ratio 2 the eraser's ring is ${ring.ring} device px across, its band ${ring.cleared}`);
  done();
}

// At device pixel ratio 2 the eraser's ring is as wide as the band the
// eraser clears, in device pixels: its outer edge is where it clears.
async function ringAtRatio2() {
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 }, { deviceScaleFactor: 2 });
  const settle = () => settled(page);
  const centreOf = (name) => page.evaluate((n) => {
    const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
    return [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
  }, name);
  try {
    await page.mouse.click(...layout.centre('Command1'));
    await settle();
    // A red patch, thick strokes 4 px apart, then the thin eraser through it,
    // held down at its end.
    await page.mouse.click(...(await centreOf('Option1(4)')));
    for (let y = INK_Y[0]; y <= INK_Y[2]; y += 4) {
      await page.mouse.move(INK_X[0], y);
      await page.mouse.down();
      for (let s = 1; s <= 4; ++s) await page.mouse.move(INK_X[0] + (INK_X[1] - INK_X[0]) * s / 4, y);
      await page.mouse.up();
    }
    await page.mouse.click(...(await centreOf('Option1(3)')));
    const y = INK_Y[1];
    await page.mouse.move(INK_X[0] + 10, y);
    await page.mouse.down();
    for (let s = 1; s <= 6; ++s) await page.mouse.move(INK_X[0] + 10 + (INK_X[1] - 50 - INK_X[0]) * s / 6, y);
    await settle();
    const image = decode(await page.screenshot({ path: path.join(shots, 'input-ring-dpr2.png') }));
    await page.mouse.up();
    const dark = await page.evaluate(() => PageBridge.look().ringDark);
    const near = (hex, rgb) => [16, 8, 0].every((sh, k) =>
      Math.abs(parseInt(hex.slice(2 * k, 2 * k + 2), 16) - ((rgb >> sh) & 255)) <= 0x30);
    // Device rows at the ring's column that show its dark band, and rows at a
    // column well behind it that the eraser cleared.
    const ringX = 2 * (INK_X[1] - 40);
    const clearedX = 2 * (INK_X[0] + 60);
    let ringTop = Infinity, ringBottom = -1;
    for (let dy = 2 * (y - 30); dy < 2 * (y + 30); ++dy) {
      if (near(hexAt(image, ringX, dy), dark)) { ringTop = Math.min(ringTop, dy); ringBottom = dy; }
    }
    // The white run through the stroke's middle, inside the red patch.
    let clearTop = 2 * y, clearBottom = 2 * y;
    while (hexAt(image, clearedX, clearTop - 1) === 'FFFFFF') --clearTop;
    while (hexAt(image, clearedX, clearBottom + 1) === 'FFFFFF') ++clearBottom;
    const ring = ringBottom - ringTop + 1;
    const cleared = clearBottom - clearTop + 1;
    return { ok: cleared > 10 && Math.abs(ring - cleared) <= 2, ring, cleared };
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
