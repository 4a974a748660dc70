// SPDX-License-Identifier: MIT
// The primitives an engine gives browser.js, on a driver's page with the
// mouse, keyboard and events that playwright-core and puppeteer-core share.
'use strict';

// The page's errors as the driver reports them, and its mouse, keys,
// navigation and evaluation; `keyName` turns a key of browser.js into the
// driver's name for it.
function pagePrimitives(page, keyName) {
  const errors = [];
  page.on('pageerror', (/** @type {any} */ e) => errors.push(String(e.message || e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return {
    errors,
    goto: (url) => page.goto(url),
    // An expression the driver evaluates, which the page's policy leaves alone.
    evaluate: (fn, arg) => page.evaluate(`(${fn})(${JSON.stringify(arg)})`),
    mouseMove: (x, y) => page.mouse.move(x, y),
    mouseDown: (button) => page.mouse.down({ button }),
    mouseUp: (button) => page.mouse.up({ button }),
    click: (x, y, button) => page.mouse.click(x, y, { button }),
    keyDown: (key) => page.keyboard.down(keyName(key)),
    keyUp: (key) => page.keyboard.up(keyName(key)),
  };
}

module.exports = { pagePrimitives };
