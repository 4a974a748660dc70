// SPDX-License-Identifier: MIT
// Debian's Chromium through playwright-core, with touch from the DevTools
// protocol.
'use strict';
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.ICHIJI_CHROMIUM || '/usr/bin/chromium';

async function launch(viewport, options) {
  const extra = process.env.ICHIJI_BROWSER_ARGS ? process.env.ICHIJI_BROWSER_ARGS.split(' ') : [];
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--font-render-hinting=none'].concat(extra),
  });
  const deviceScaleFactor = (options && options.deviceScaleFactor) || 1;
  const page = await browser.newPage({ viewport, deviceScaleFactor, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  let cdp = null;
  return {
    name: 'chromium',
    canTouch: true,
    raw: page,
    keysActivate: true,
    errors,
    goto: (url) => page.goto(url),
    // An expression the driver evaluates, which the page's policy leaves alone.
    evaluate: (fn, arg) => page.evaluate(`(${fn})(${JSON.stringify(arg)})`),
    mouseMove: (x, y) => page.mouse.move(x, y),
    mouseDown: (button) => page.mouse.down({ button }),
    mouseUp: (button) => page.mouse.up({ button }),
    click: (x, y, button) => page.mouse.click(x, y, { button }),
    keyDown: (key) => page.keyboard.down(key === ' ' ? 'Space' : key),
    keyUp: (key) => page.keyboard.up(key === ' ' ? 'Space' : key),
    screenshot: () => page.screenshot(),
    touch: async (type, touchPoints) => {
      if (!cdp) cdp = await page.context().newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    },
    close: () => browser.close(),
  };
}

module.exports = { launch };
