// SPDX-License-Identifier: MIT
// The table of keys in the browser: every row, read from the page's bridge
// and pressed as it says, does its command in the page, so that a key added
// to the table and not bound in the page fails here. Full screen is watched
// at the page's own switch (engines differ in whether a test may enter it);
// the rest by what the class sees: ink, the focus, the speed box's text.
// Usage: node keys_test.js <ichiji.html>
'use strict';
const { openPage } = require('./browser');
const { decode, hexAt } = require('./png');
const { loadLayout, checks, settled, focused: focusOf } = require('./support');

const [htmlFile] = process.argv.slice(2);
const layout = loadLayout(htmlFile);
const { check, done } = checks('browser keys');

// The driver's name of a row's keys: "Control+Shift+Z", "Shift+Tab", "ArrowUp".
function driverKeys(row, Key) {
  const named = { [Key.F11]: 'F11', [Key.Escape]: 'Escape', [Key.Tab]: 'Tab', [Key.Up]: 'ArrowUp',
    [Key.Down]: 'ArrowDown' };
  const base = row.key === Key.Letter ? String.fromCharCode(row.letter) : named[row.key];
  if (!base) throw new Error(`key ${row.key} has no name here`);
  return (row.ctrl ? 'Control+' : '') + (row.shift ? 'Shift+' : '') + base;
}

async function main() {
  const { browser, page } = await openPage(htmlFile, { width: 1024, height: 687 });
  const press = async (keys) => { await page.keyboard.press(keys); await settled(page); };
  const focused = () => focusOf(page);
  const pixel = async (x, y) => hexAt(decode(await page.screenshot()), x, y);
  try {
    await page.mouse.click(...layout.centre('Command1'));
    await settled(page);
    const { rows, Command, Key } = await page.evaluate(() => ({
      rows: PageBridge.keyBindings(), Command: PageBridge.Command, Key: PageBridge.Key,
    }));
    check(rows.length > 0, 'the page has the table of keys');
    // The full-screen switch's calls, counted instead of made.
    await page.evaluate(() => {
      const calls = { toggleFullScreen: 0, leaveFullScreen: 0 };
      Object.keys(calls).forEach((name) => { PageShell[name] = () => { calls[name] += 1; }; });
      window.fullScreenCalls = calls;
    });
    const fullScreenCalls = (name) => page.evaluate((n) => window.fullScreenCalls[n], name);
    const undoKeys = driverKeys(rows.find((r) => r.command === Command.Undo), Key);
    const speedEdit = (() => {
      const b = layout.boxPx('Combo1');
      return [b[0] + 5, Math.floor((b[1] + b[3]) / 2)];
    })();
    // Each stroke on its own line of the picture area, below the dishes.
    let strokes = 0;
    const stroke = async () => {
      const [x, y] = layout.gamenPx(8000, 7800 + 300 * strokes++);
      await page.mouse.move(x, y);
      await page.mouse.down();
      for (let step = 1; step <= 10; ++step) await page.mouse.move(x + step * 10, y);
      await page.mouse.up();
      await settled(page);
      check(await pixel(x + 50, y) === 'FF0000', `stroke ${strokes} drawn`);
      return [x + 50, y];
    };

    for (const row of rows) {
      const keys = driverKeys(row, Key);
      await page.mouse.click(...layout.gamenPx(12000, 8600));
      await settled(page);
      switch (row.command) {
        case Command.Undo: {
          const at = await stroke();
          await press(keys);
          check(await pixel(...at) === 'FFFFFF', `${keys} takes the stroke back`);
          break;
        }
        case Command.Redo: {
          const at = await stroke();
          await press(undoKeys);
          await press(keys);
          check(await pixel(...at) === 'FF0000', `${keys} brings the stroke back`);
          break;
        }
        case Command.ToggleFullScreen:
        case Command.LeaveFullScreen: {
          const name = row.command === Command.ToggleFullScreen ? 'toggleFullScreen' : 'leaveFullScreen';
          const before = await fullScreenCalls(name);
          await press(keys);
          check(await fullScreenCalls(name) === before + 1, `${keys} works the full screen (${name})`);
          break;
        }
        case Command.FocusNext:
        case Command.FocusPrevious: {
          const back = row.command === Command.FocusPrevious;
          const stops = await page.evaluate(() => PageBridge.tabOrder()
            .filter((id) => PageBridge.shown(id) && PageBridge.enabled(id)).map((id) => PageBridge.label(id)));
          for (let n = 0; n < 2; ++n) {
            const from = await focused();
            const at = stops.indexOf(from);
            const want = at < 0 ? stops[back ? stops.length - 1 : 0]
              : stops[(at + (back ? stops.length - 1 : 1)) % stops.length];
            await press(keys);
            check(await focused() === want, `${keys} from ${from} focuses ${want}, not ${await focused()}`);
          }
          break;
        }
        case Command.StepUp:
        case Command.StepDown: {
          await page.mouse.click(...speedEdit);
          await page.keyboard.press('Control+A');
          await page.keyboard.type('10');
          await settled(page);
          await press(keys);
          const want = row.command === Command.StepUp ? ' 5' : '20';
          const core = await page.evaluate(() => {
            for (let id = 0; id < PageBridge.count(); ++id)
              if (PageBridge.label(id) === 'Combo1') return PageBridge.text(id);
            return null;
          });
          check(await page.inputValue('.speed') === want && core === want,
            `${keys} in the speed box steps "10" to "${want}" (box "${await page.inputValue('.speed')}", core "${core}")`);
          break;
        }
        default:
          check(false, `${keys}: command ${row.command} is not checked here`);
      }
    }
    const errors = await page.errors();
    check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
  done(page.name);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
