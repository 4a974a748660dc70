// SPDX-License-Identifier: MIT
// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, with touch
// from BiDi's touch pointers.
'use strict';
const puppeteer = require('puppeteer-core');

const FIREFOX = process.env.ICHIJI_FIREFOX || '/usr/bin/firefox-esr';

async function launch(viewport) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    protocol: 'webDriverBiDi',
    headless: true,
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width: viewport.width, height: viewport.height, deviceScaleFactor: 1 });
  const errors = [];
  page.on('pageerror', (/** @type {any} */ e) => errors.push(String(e.message || e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  const fingers = new Map();  // touch id -> puppeteer's touch handle
  return {
    name: 'firefox',
    canTouch: true,
    // Key events sent over BiDi reach the page but never fire a focused
    // button's own activation (a plain page's button neither).
    keysActivate: false,
    errors,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(`(${fn})(${JSON.stringify(arg)})`),
    mouseMove: (x, y) => page.mouse.move(x, y),
    mouseDown: (button) => page.mouse.down({ button }),
    mouseUp: (button) => page.mouse.up({ button }),
    click: (x, y, button) => page.mouse.click(x, y, { button }),
    keyDown: (key) => page.keyboard.down(key),
    keyUp: (key) => page.keyboard.up(key),
    screenshot: async () => Buffer.from(await page.screenshot({ type: 'png' })),
    // Points as the DevTools protocol lists them: every finger still down.
    touch: async (type, points) => {
      for (const p of points) {
        const finger = fingers.get(p.id);
        if (!finger) fingers.set(p.id, await page.touchscreen.touchStart(p.x, p.y));
        else if (type === 'touchMove') await finger.move(p.x, p.y);
      }
      for (const [id, finger] of fingers) {
        if (points.some((p) => p.id === id)) continue;
        fingers.delete(id);
        await finger.end();
      }
    },
    close: () => browser.close(),
  };
}

module.exports = { launch };
