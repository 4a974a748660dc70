// SPDX-License-Identifier: MIT
// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, with touch
// from BiDi's touch pointers.
'use strict';
const puppeteer = require('puppeteer-core');
const { pagePrimitives } = require('./engine_page');

const FIREFOX = process.env.ICHIJI_FIREFOX || '/usr/bin/firefox-esr';

async function launch(viewport) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    protocol: 'webDriverBiDi',
    headless: true,
    // Preferences a test sets, as JSON.
    extraPrefsFirefox: process.env.ICHIJI_FIREFOX_PREFS ? JSON.parse(process.env.ICHIJI_FIREFOX_PREFS) : {},
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width: viewport.width, height: viewport.height, deviceScaleFactor: 1 });
  const fingers = new Map();  // touch id -> puppeteer's touch handle
  return Object.assign(pagePrimitives(page, (key) => key), {
    name: 'firefox',
    canTouch: true,
    // Key events sent over BiDi reach the page but never fire a focused
    // button's own activation (a plain page's button neither).
    keysActivate: false,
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
  });
}

module.exports = { launch };
