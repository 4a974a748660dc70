// SPDX-License-Identifier: MIT
// Opens the page in Debian's Chromium (never a downloaded browser) and waits
// until the lesson's first screen is painted.
'use strict';
const path = require('path');
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.ICHIJI_CHROMIUM || '/usr/bin/chromium';

async function openPage(htmlFile, viewport, options) {
  const deviceScaleFactor = (options && options.deviceScaleFactor) || 1;
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--font-render-hinting=none'].concat(process.env.ICHIJI_BROWSER_ARGS ? process.env.ICHIJI_BROWSER_ARGS.split(' ') : []),
  });
  const page = await browser.newPage({ viewport, deviceScaleFactor, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto('file://' + path.resolve(htmlFile));
  await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 10000 });
  return { browser, page, errors };
}

module.exports = { openPage };
