// SPDX-License-Identifier: MIT
// Opens the page in one of Debian's browser engines (never a downloaded
// browser) and waits until the lesson's first screen is painted. The tests
// see one page interface whatever the engine: the small part of a browser
// driver they use (mouse, keys, touch, screenshots, evaluating in the page),
// built here on a few primitives each engine's driver provides.
// The engine comes from ICHIJI_ENGINE: chromium (the default), firefox, webkit.
'use strict';
const fs = require('fs');
const path = require('path');

const ENGINES = {
  chromium: () => require('./engine_chromium'),
  firefox: () => require('./engine_firefox'),
  webkit: () => require('./engine_webkit'),
};

function engineName() {
  const name = process.env.ICHIJI_ENGINE || 'chromium';
  if (!ENGINES[name]) throw new Error(`unknown engine '${name}' (chromium, firefox or webkit)`);
  return name;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the page records of its own faults, for engines whose driver reports
// none: uncaught errors, unhandled rejections and policy violations.
const ERROR_TRAP = `(() => {
  if (window.__ichijiErrors) return;
  const list = window.__ichijiErrors = [];
  window.addEventListener('error', (e) => list.push(String(e.message || e.error)));
  window.addEventListener('unhandledrejection', (e) => list.push('unhandled rejection: ' + String(e.reason)));
  document.addEventListener('securitypolicyviolation', (e) => list.push('policy: ' + e.violatedDirective));
})()`;

// Splits 'Control+Shift+Z' into its keys; 'Space' is the space bar.
function keysOf(combo) {
  return combo.split('+').map((k) => (k === 'Space' ? ' ' : k));
}

class Page {
  constructor(engine) {
    this.engine = engine;
    this.name = engine.name;
    this.canTouch = engine.canTouch;
    // Whether Space on a focused button presses it through this driver.
    this.keysActivate = engine.keysActivate;
    const e = engine;
    this.mouse = {
      move: (x, y) => e.mouseMove(Math.round(x), Math.round(y)),
      down: (o) => e.mouseDown((o && o.button) || 'left'),
      up: (o) => e.mouseUp((o && o.button) || 'left'),
      click: async (x, y, o) => {
        const button = (o && o.button) || 'left';
        if (e.click) return e.click(Math.round(x), Math.round(y), button);
        await e.mouseMove(Math.round(x), Math.round(y));
        await e.mouseDown(button);
        await e.mouseUp(button);
      },
    };
    this.keyboard = {
      press: async (combo) => {
        const keys = keysOf(combo);
        if (e.press) return e.press(keys);
        for (const k of keys) await e.keyDown(k);
        for (const k of keys.reverse()) await e.keyUp(k);
      },
      type: async (text, o) => {
        for (const ch of text) {
          await e.keyDown(ch);
          await e.keyUp(ch);
          if (o && o.delay) await sleep(o.delay);
        }
      },
    };
    // Chromium's benchmarks may use the rest of its driver's page as well.
    const raw = engine.raw;
    if (raw) {
      // It passes for the driver's own page too, where the driver asks for one.
      return new Proxy(this, {
        get: (t, p) => (p in t ? t[p] : typeof raw[p] === 'function' ? raw[p].bind(raw) : raw[p]),
        getPrototypeOf: () => Object.getPrototypeOf(raw),
      });
    }
  }

  async goto(url) {
    await this.engine.goto(url);
    await this.engine.evaluate(`() => ${ERROR_TRAP}`);
  }
  // Runs fn(arg) in the page and returns its result.
  evaluate(fn, arg) { return this.engine.evaluate(fn.toString(), arg); }
  async waitForFunction(fn, arg, options) {
    const deadline = Date.now() + ((options && options.timeout) || 10000);
    for (;;) {
      // A page that is just loading has nowhere to evaluate yet: try again.
      if (await this.evaluate(fn, arg).catch(() => false)) return;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${fn}`);
      await sleep(50);
    }
  }
  waitForTimeout(ms) { return sleep(ms); }
  title() { return this.evaluate(() => document.title); }
  async screenshot(options) {
    const png = await this.engine.screenshot();
    if (options && options.path) fs.writeFileSync(options.path, png);
    return png;
  }
  // One touch event in the DevTools protocol's form: type touchStart,
  // touchMove or touchEnd, and every touch point still down.
  touch(type, points) {
    if (!this.canTouch) throw new Error(`${this.name}: no touch input`);
    return this.engine.touch(type, points);
  }
  // The page's faults so far: those its driver reported and those it trapped.
  async errors() {
    const trapped = await this.evaluate(() => window.__ichijiErrors || []);
    return this.engine.errors.concat(trapped.filter((t) => !this.engine.errors.some((r) => r.includes(t))));
  }

  // --- element queries on CSS selectors ---
  isChecked(selector) { return this.evaluate((s) => document.querySelector(s).checked, selector); }
  inputValue(selector) { return this.evaluate((s) => document.querySelector(s).value, selector); }
  isVisible(selector) {
    return this.evaluate((s) => {
      const el = document.querySelector(s);
      return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    }, selector);
  }
  async isHidden(selector) { return !(await this.isVisible(selector)); }
  async waitForSelector(selector, options) {
    const deadline = Date.now() + ((options && options.timeout) || 10000);
    while (!(await this.isVisible(selector))) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${selector}`);
      await sleep(20);
    }
  }
  async clickCentre(box) {
    if (!box) throw new Error('no such element');
    await this.mouse.click(box[0], box[1]);
  }
  async click(selector) {
    await this.clickCentre(await this.evaluate((s) => {
      const el = document.querySelector(s);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, selector));
  }
  // The first shown element whose own text is `text`, clicked in its centre.
  getByText(text) {
    const first = () => ({
      click: async () => this.clickCentre(await this.evaluate((t) => {
        for (const el of document.querySelectorAll('body *')) {
          const own = Array.from(el.childNodes).filter((n) => n.nodeType === 3).map((n) => n.textContent).join('');
          if (own.trim() !== t || el.getClientRects().length === 0) continue;
          const r = el.getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2];
        }
        return null;
      }, text)),
    });
    return { first };
  }
}

// Opens `target` (a file, or an http address) at `viewport` (CSS pixels;
// options.deviceScaleFactor, Chromium only, 1 by default) and waits for the
// lesson's first paint.
async function openPage(target, viewport, options) {
  const name = engineName();
  const engine = await ENGINES[name]().launch(viewport, options || {});
  const page = new Page(engine);
  const url = /^https?:/.test(target) ? target : 'file://' + path.resolve(target);
  try {
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 20000 });
  } catch (e) {
    await engine.close();
    throw e;
  }
  return { browser: { close: () => engine.close() }, page };
}

module.exports = { openPage, engineName };
