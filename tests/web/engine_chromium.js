// SPDX-License-Identifier: MIT
// Debian's Chromium through playwright-core, with touch from the DevTools
// protocol.
'use strict';
const { chromium } = require('playwright-core');
const { pagePrimitives } = require('./engine_page');

const CHROMIUM = process.env.ICHIJI_CHROMIUM || '/usr/bin/chromium';

async function launch(viewport, options) {
  const extra = process.env.ICHIJI_BROWSER_ARGS ? process.env.ICHIJI_BROWSER_ARGS.split(' ') : [];
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--font-render-hinting=none'].concat(extra),
  });
  const deviceScaleFactor = (options && options.deviceScaleFactor) || 1;
  const page = await browser.newPage({ viewport, deviceScaleFactor, hasTouch: true });
  let cdp = null;
  return Object.assign(pagePrimitives(page, (key) => (key === ' ' ? 'Space' : key)), {
    name: 'chromium',
    canTouch: true,
    raw: page,
    keysActivate: true,
    screenshot: () => page.screenshot(),
    touch: async (type, touchPoints) => {
      if (!cdp) cdp = await page.context().newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    },
    close: () => browser.close(),
  });
}

module.exports = { launch };
