// SPDX-License-Identifier: MIT
// The page around the lesson, in the system's Chromium: its strict policy
// holds while a lesson plays, it offers no translation, it has its icon, it
// says in words when it cannot run, the ended page grows with the window, the
// full-screen switch has a place on the green at every size, and the served
// edition installs as an app and plays offline after one visit.
// Usage: node page_test.js <ichiji.html> <served folder> <screenshot folder>
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { loadLayout, checks, settled, waitForEnabled } = require('./support');

const [htmlFile, appDir, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const layout = loadLayout(htmlFile);
const look = layout.data.look;
// '#rrggbb' as the browser's computed style writes it.
const cssRgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
const CHROMIUM = process.env.ICHIJI_CHROMIUM || '/usr/bin/chromium';
const ARGS = ['--no-sandbox', '--font-render-hinting=none'];
const fileUrl = 'file://' + path.resolve(htmlFile);

const { check, done } = checks('browser page and served edition');

// Records what the page reports as faults: errors, console errors and
// policy violations.
function watch(page) {
  const faults = [];
  page.on('pageerror', (e) => faults.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') faults.push(m.text()); });
  page.addInitScript(() => {
    // The ended page stays: the page never closes its own tab.
    window.close = () => console.error('the page tried to close its tab');
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  return faults;
}
const ready = (page) => page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 20000 });
// Clicks the centre of a control in a window `scale` times the tests' size.
const clickControl = (page, label, scale) => page.mouse.click(...layout.centre(label).map((v) => v * scale));
// Waits until a deal runs (Start takes no input).
const dealRuns = (page) => waitForEnabled(page, 'Command1', false);
// Waits until the page is or is not in full screen.
const fullScreen = (page, on) => page.waitForFunction((want) => !!document.fullscreenElement === want, on);
const boxOf = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
}, selector);
const overlaps = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

async function pageDetails(browser) {
  const page = await browser.newPage({ viewport: { width: 2048, height: 1374 } });
  const faults = watch(page);
  await page.goto(fileUrl);
  await ready(page);
  const head = await page.evaluate(() => {
    const meta = (selector) =>
      (/** @type {HTMLMetaElement | null} */ (document.querySelector(selector)) || { content: '' }).content;
    return {
    translate: document.documentElement.getAttribute('translate'),
    google: meta('meta[name="google"]'),
    policy: meta('meta[http-equiv="Content-Security-Policy"]'),
    icon: (/** @type {HTMLLinkElement | null} */ (document.querySelector('link[rel="icon"]')) || { href: '' }).href,
    theme: meta('meta[name="theme-color"]'),
    description: meta('meta[name="description"]'),
    inline: Array.from(document.querySelectorAll('*')).filter((e) =>
      Array.from(e.attributes).some((a) => a.name.startsWith('on'))).length,
    };
  });
  check(head.translate === 'no' && head.google === 'notranslate', 'the page offers no translation');
  check(/default-src 'none'/.test(head.policy) && !/unsafe-inline|'unsafe-eval'/.test(head.policy),
    `a strict policy: ${head.policy.slice(0, 80)}`);
  check(head.icon.startsWith('data:image/png;base64,'), 'the icon is inlined');
  check(head.theme === look.window, 'theme colour');
  // The markup's own colours, shown before the script runs and on the ended
  // page, are the look table's.
  const shown = await page.evaluate(() => [getComputedStyle(document.documentElement).backgroundColor,
    getComputedStyle(document.getElementById('ended')).backgroundColor]);
  check(shown.every((c) => c === cssRgb(look.window)), `the page's background ${shown} is the window's ${look.window}`);
  // The description a browser or an app store shows tells the problem as the
  // desktop entry does, never the pile's 63 as the problem's total.
  const comment = /^Comment\[ja\]=(.*)$/m.exec(
    fs.readFileSync(path.join(__dirname, '../../packaging/ichiji.desktop'), 'utf8'))[1];
  check(head.description.startsWith(comment) && !/63/.test(head.description),
    `the description "${head.description}" says what the desktop entry says: "${comment}"`);
  check(head.inline === 0, `${head.inline} elements with inline handlers`);
  // The script may set styles; the markup has no style attribute the policy would block.
  check(!/<[a-z]+ [^>]*style="/.test(fs.readFileSync(htmlFile, 'utf8').replace(/<script>[\s\S]*?<\/script>/g, '')),
    'no style attributes in the markup');

  // A short lesson under the policy, twice the design size, then Quit.
  await clickControl(page, 'Command1', 2);
  await settled(page);
  await clickControl(page, 'Command3', 2);
  await dealRuns(page);
  await clickControl(page, 'Command2', 2);
  await page.waitForSelector('#ended', { state: 'visible', timeout: 2000 });
  await page.screenshot({ path: path.join(shots, 'ended-2x.png') });
  const size = await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('#ended p')).fontSize));
  check(Math.abs(size - 48) < 0.5, `the ended page's text is ${size} px at twice the design size`);
  // Whatever the end might report late has had time to surface.
  await page.waitForTimeout(300);
  check(faults.length === 0, `faults under the policy: ${faults.join('; ')}`);
  await page.close();
}

// The id of the notice on top in the middle of the window ('' for none).
const noticeOnTop = (page) => page.evaluate(() => {
  const e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
  const notice = e && e.closest('.notice');
  return notice ? notice.id : '';
});

async function cannotRun(browser) {
  const noScript = await browser.newContext({ javaScriptEnabled: false });
  const page = await noScript.newPage();
  await page.goto(fileUrl);
  const words = await page.innerText('body');
  check(/この教材を表示できません/.test(words) && /JavaScript が無効/.test(words) && /iPadOS 16 以降/.test(words),
    `without JavaScript the page says so, and which browsers run it: ${JSON.stringify(words)}`);
  await noScript.close();

  // While the lesson starts (its WebAssembly held back here), a line in words.
  const slow = await browser.newPage();
  await slow.addInitScript(() => {
    const instantiate = WebAssembly.instantiate;
    /** @type {any} */ (WebAssembly).instantiate = (/** @type {any} */ bytes, /** @type {any} */ imports) =>
      new Promise((resolve) => setTimeout(resolve, 2000)).then(() => instantiate(bytes, imports));
  });
  await slow.goto(fileUrl);
  check(await noticeOnTop(slow) === 'loading' && /教材を読み込んでいます…/.test(await slow.innerText('#loading')),
    'a loading line while it starts');
  await ready(slow);
  check(!(await slow.isVisible('#loading')), 'no loading line once the lesson shows');
  await slow.close();

  const noWasm = await browser.newPage();
  await noWasm.addInitScript(() => { delete window.WebAssembly; });
  await noWasm.goto(fileUrl);
  await noWasm.waitForSelector('#turned-off', { state: 'visible', timeout: 5000 }).catch(() => {});
  check(await noticeOnTop(noWasm) === 'turned-off' && !(await noWasm.isVisible('#loading')) &&
    !(await noWasm.isVisible('#cannot')), 'without WebAssembly the page says it was turned off');
  await noWasm.close();
}

// The boxes of the window's controls and scene objects, shown or not, as the
// core places them in page pixels.
const objectBoxes = (page) => page.evaluate(() => {
  const boxes = [];
  for (let id = 0; id < PageBridge.count(); ++id) {
    if (PageBridge.kind(id) === PageBridge.Kind.Window || PageBridge.container(id) !== PageBridge.Container.Form) continue;
    const r = PageBridge.rect(id);
    boxes.push({ label: PageBridge.label(id), box: [r.left, r.top, r.width, r.height] });
  }
  return boxes;
});

// Taps the switch with a finger and waits until full screen is `on`.
async function tapSwitch(page, on) {
  const box = await boxOf(page, '#fullscreen');
  await page.touchscreen.tap(box[0] + box[2] / 2, box[1] + box[3] / 2);
  await fullScreen(page, on).catch(() => {});
  return page.evaluate(() => !!document.fullscreenElement);
}

async function fullScreenSwitch(browser) {
  // Beside the design, below it, and (an iPad in landscape, the design's
  // own size) on the green between the controls.
  const sizes = [[1280, 687], [1024, 768], [1366, 768], [820, 1180], [3840, 2160],
    [1180, 820], [1024, 720], [1060, 687], [1024, 687]];
  for (const [width, height] of sizes) {
    const page = await browser.newPage({ viewport: { width, height }, hasTouch: true });
    await page.goto(fileUrl);
    await ready(page);
    const at = `at ${width} x ${height}`;
    const visible = await page.isVisible('#fullscreen');
    check(visible, `${at} the full-screen switch is shown`);
    if (!visible) {
      await page.close();
      continue;
    }
    const box = await boxOf(page, '#fullscreen');
    const over = (await objectBoxes(page)).filter((o) => overlaps(box, o.box)).map((o) => o.label);
    check(over.length === 0, `${at} the switch ${box} keeps off every control and object: over ${over}`);
    check(box[2] >= 24 && box[3] >= 24 && box[0] >= 0 && box[1] >= 0 && box[0] + box[2] <= width &&
      box[1] + box[3] <= height, `${at} the switch ${box} is a touch target of 24 px or more within the page`);
    check(await tapSwitch(page, true), `${at} a tap on the switch enters full screen`);
    check(!(await tapSwitch(page, false)), `${at} a second tap leaves it`);
    if (width === 1280) {
      await page.screenshot({ path: path.join(shots, 'fullscreen-switch.png') });
      await page.click('#fullscreen');
      await fullScreen(page, true).catch(() => {});
      check(await page.evaluate(() => !!document.fullscreenElement), 'the switch enters full screen');
      await page.screenshot({ path: path.join(shots, 'fullscreen-on.png') });
      check(await page.evaluate(() => document.documentElement.classList.contains('full')), 'it then shows leave');
      await page.click('#fullscreen');
      await fullScreen(page, false).catch(() => {});
      check(await page.evaluate(() => !document.fullscreenElement), 'the switch leaves full screen');
      await tapSwitch(page, true);
      await page.keyboard.press('F11');
      await fullScreen(page, false).catch(() => {});
      check(await page.evaluate(() => !document.fullscreenElement), 'F11 leaves it');
    }
    if (width === 1180) await page.screenshot({ path: path.join(shots, 'fullscreen-switch-ipad.png') });
    await page.close();
  }
}

// A finger's swipe from `from` to `to` in window pixels, through DevTools.
async function swipe(cdp, from, to) {
  const STEPS = 20;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1] }] });
  for (let i = 1; i <= STEPS; ++i) {
    const x = from[0] + ((to[0] - from[0]) * i) / STEPS, y = from[1] + ((to[1] - from[1]) * i) / STEPS;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// No swipe, flick or pinch navigates, scrolls or zooms the page.
async function gestures(browser) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 687 }, hasTouch: true });
  const dialogs = [];
  page.on('dialog', (d) => { dialogs.push(d.type()); d.dismiss().catch(() => {}); });
  // A page before the lesson, for the back gesture to go to.
  await page.goto('data:text/html,<p>before</p>');
  await page.goto(fileUrl);
  await ready(page);
  await clickControl(page, 'Command1', 1);
  await settled(page);
  const cdp = await page.context().newCDPSession(page);
  const [left, top, right, bottom] = layout.boxPx('gamen');
  const margin = [Math.floor(right + (1024 - right) / 2), Math.floor(bottom + (687 - bottom) / 2)];
  /** @type {[string, () => Promise<any>][]} */
  const cases = [
    ['a sideways swipe across the top bar, 初期画面 to 終了', () => swipe(cdp, layout.centre('Command5'), layout.centre('Command2'))],
    ['a sideways swipe across the top bar, 終了 to 初期画面', () => swipe(cdp, layout.centre('Command2'), layout.centre('Command5'))],
    ['a fast flick along the green below the picture', () => cdp.send('Input.synthesizeScrollGesture',
      { x: left + 10, y: margin[1], xDistance: right - left - 20, yDistance: 0, gestureSourceType: 'touch', speed: 5000 })],
    ['a flick down the green beside the picture', () => cdp.send('Input.synthesizeScrollGesture',
      { x: margin[0], y: top + 10, xDistance: 0, yDistance: bottom - top - 20, gestureSourceType: 'touch', speed: 5000 })],
    ['a flick up over the picture', () => cdp.send('Input.synthesizeScrollGesture',
      { x: (left + right) / 2, y: bottom - 20, xDistance: 0, yDistance: top - bottom + 40, gestureSourceType: 'touch' })],
    ['a pinch on the top bar', () => cdp.send('Input.synthesizePinchGesture',
      { x: 512, y: 30, scaleFactor: 2, gestureSourceType: 'touch' })],
  ];
  for (const [what, gesture] of cases) {
    await gesture();
    // A navigation or a zoom the gesture started has had time to show.
    await page.waitForTimeout(700);
    const state = await page.evaluate(() => [location.protocol, scrollX, scrollY, visualViewport.scale,
      visualViewport.offsetLeft, visualViewport.offsetTop]).catch((e) => [String(e)]);
    check(page.url() === fileUrl && dialogs.length === 0 && state.join() === 'file:,0,0,1,0,0',
      `${what}: stays on the page, unscrolled and unzoomed (${page.url().slice(0, 30)}, ${state}, ${dialogs})`);
    if (page.url() !== fileUrl) {
      await page.goto(fileUrl);
      await ready(page);
    }
    dialogs.length = 0;
  }
  await page.close();
}

// Whether a reload asks first (the browser's "leave this page?"); the
// answer is to stay.
function reloadAsks(page) {
  return new Promise((resolve) => {
    const onDialog = (d) => {
      d.dismiss().catch(() => {});
      resolve(true);
    };
    page.once('dialog', onDialog);
    page.reload().then(() => {
      page.off('dialog', onDialog);
      resolve(false);
    }, () => {});
  });
}

// Leaving asks only while ink would be lost.
async function leaving(browser) {
  /** @type {[string, (page: any) => Promise<void>, boolean][]} */
  const cases = [
    ['on the title screen', async () => {}, false],
    ['in a lesson without ink', async (page) => {
      await clickControl(page, 'Command1', 1);
      await settled(page);
      await clickControl(page, 'Command3', 1);
      await dealRuns(page);
    }, false],
    ['with ink on the board', drawInk, true],
    ['with ink wiped by a right click', async (page) => {
      await drawInk(page);
      await page.mouse.click(...layout.centre('gamen'), { button: 'right' });
      await settled(page);
    }, false],
    ['after 終了', async (page) => {
      await drawInk(page);
      await clickControl(page, 'Command2', 1);
      await page.waitForSelector('#ended', { state: 'visible', timeout: 2000 });
    }, false],
  ];
  for (const [what, act, asks] of cases) {
    const page = await browser.newPage({ viewport: { width: 1024, height: 687 } });
    await page.goto(fileUrl);
    await ready(page);
    // A click gives the page the user's activation, without which no browser asks.
    await page.mouse.click(5, 5);
    await act(page);
    const asked = await reloadAsks(page);
    check(asked === asks, `${what}: leaving ${asked ? 'asks' : 'does not ask'}`);
    await page.close();
  }
}
async function drawInk(page) {
  await clickControl(page, 'Command1', 1);
  await settled(page);
  const [x, y] = layout.centre('gamen');
  await page.mouse.move(x - 60, y);
  await page.mouse.down();
  await page.mouse.move(x, y + 30, { steps: 5 });
  await page.mouse.up();
  await settled(page);
}

// Starts the folder's server and resolves with its address.
function serve() {
  const server = spawn(process.execPath, [path.join(__dirname, '../../web/serve.js'), appDir, '0']);
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (m) resolve({ server, url: m[0] });
    });
  });
}

async function servedEdition() {
  const index = fs.readFileSync(path.join(appDir, 'index.html'), 'utf8');
  const page1 = fs.readFileSync(htmlFile, 'utf8');
  const links = /<link rel="manifest"[\s\S]*?<meta name="apple-mobile-web-app-title"[^>]*>\n/.exec(index);
  check(links && index.replace(links[0], '') === page1, 'the served page is the one-file page with its app links');

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ichiji-app-'));
  // Not incognito, so that the page can be installed.
  const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, args: ARGS,
    viewport: { width: 1024, height: 687 } });
  const { server, url } = await serve();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const faults = watch(page);
    await page.goto(url);
    await ready(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).length === 1, null, { timeout: 10000 });
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `installability: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0 && /"display": "fullscreen"/.test(manifest.data), 'the manifest, full screen');
    const app = JSON.parse(manifest.data);
    check(app.theme_color === look.window && app.background_color === look.window,
      `the manifest's colours ${app.theme_color}, ${app.background_color} are the window's ${look.window}`);
    check(faults.length === 0, `faults on the served page: ${faults.join('; ')}`);

    // Offline: the server is gone, a reload still plays the lesson.
    server.kill();
    await new Promise((resolve) => server.on('exit', resolve));
    await page.reload();
    await ready(page);
    await clickControl(page, 'Command1', 1);
    await settled(page);
    await clickControl(page, 'Command3', 1);
    await dealRuns(page).catch(() => {});
    await page.screenshot({ path: path.join(shots, 'offline.png') });
    check(await page.isVisible('[data-name="Command3"]') &&
      await page.evaluate(() => /** @type {HTMLButtonElement} */ (document.querySelector('[data-name="Command3"]')).disabled),
    'offline, a reload plays the lesson (a deal is running)');
    // Offline, an address with the teacher's own problem opens that problem.
    await page.evaluate(() => history.replaceState(null, '', '#problem=4,23,6,3'));
    await page.reload();
    await ready(page);
    check(await page.evaluate(() => PageBridge.problemAddress()) === 'problem=4,23,6,3',
      'offline, a reload keeps the problem of the address');
  } finally {
    server.kill();
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
  try {
    await pageDetails(browser);
    await cannotRun(browser);
    await fullScreenSwitch(browser);
    await gestures(browser);
    await leaving(browser);
  } finally {
    await browser.close();
  }
  await servedEdition();
  done('chromium');
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
