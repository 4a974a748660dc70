// SPDX-License-Identifier: MIT
// The served edition on a server that caches as common servers do: a new
// release reaches the teacher by the second visit after it is put up, the
// offline copy is whole again after any online visit once the browser's data
// was cleared, and the page then plays with no server; the app's links and
// the guides give the address with its final slash. Runs in the engine
// that ICHIJI_ENGINE names (Chromium or Firefox: WebKit's driver here keeps
// no service worker).
// Usage: node served_test.js <ichiji.html> <served folder> <icon folder>
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { openPage, engineName } = require('./browser');
const { loadLayout, checks, settled, waitForEnabled } = require('./support');

const [htmlFile, appDir, iconDir] = process.argv.slice(2);
const layout = loadLayout(htmlFile);
const engine = engineName();
const { check, done } = checks(`served edition, ${engine}`);
const DAY_MS = 24 * 3600 * 1000;
// The files the worker keeps, as the build lists them in it.
const KEPT = JSON.parse(/JSON\.parse\('(.*)'\)/.exec(fs.readFileSync(path.join(appDir, 'sw.js'), 'utf8'))[1]);

// A second release of the folder, made by the build's own last step from the
// page with a mark of its version; its files dated `age` days back.
function release(version, age) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `ichiji-release-${version}-`));
  const page = path.join(dir, 'page.html');
  fs.writeFileSync(page, fs.readFileSync(htmlFile, 'utf8').replace('<meta charset="utf-8">',
    `<meta charset="utf-8">\n<meta name="ichiji-test-version" content="${version}">`));
  const folder = path.join(dir, 'site');
  execFileSync(process.execPath, [path.join(__dirname, '../../web/finish_page.js'), page, iconDir,
    path.join(__dirname, '../../web/sw.js'), folder]);
  dated(folder, age);
  return { version, folder, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}
function dated(folder, age) {
  const when = new Date(Date.now() - age * DAY_MS);
  for (const name of fs.readdirSync(folder)) fs.utimesSync(path.join(folder, name), when, when);
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png' };
// The caching headers of common servers: `dated` as nginx and Python's
// http.server send them (the file's date and a tag, nothing said of
// freshness, so the browser takes a tenth of the file's age), `forever` a
// server told to let browsers keep everything for a year.
const HEADERS = {
  dated: () => ({}),
  forever: () => ({ 'Cache-Control': 'public, max-age=31536000' }),
};

// Serves `site.folder` (changeable between requests) under /lessons/ichiji/.
function serve(headers) {
  const site = { folder: '', requests: 0 };
  const server = http.createServer((request, response) => {
    ++site.requests;
    const name = decodeURIComponent((request.url || '').split('?')[0]).replace(/^\/lessons\/ichiji\//, '');
    const file = path.join(site.folder, name === '' ? 'index.html' : name);
    if (!site.folder || name.includes('/') || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const stat = fs.statSync(file);
    const tag = `"${stat.mtimeMs.toString(16)}-${stat.size.toString(16)}"`;
    const head = Object.assign({ 'Content-Type': TYPES[path.extname(file)], 'Last-Modified': stat.mtime.toUTCString(),
      ETag: tag }, HEADERS[headers]());
    const since = request.headers['if-modified-since'];
    if (request.headers['if-none-match'] === tag ||
        (!request.headers['if-none-match'] && since && Date.parse(since) >= Math.floor(stat.mtimeMs / 1000) * 1000)) {
      response.writeHead(304, head).end();
      return;
    }
    response.writeHead(200, head).end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    const { port } = /** @type {import('net').AddressInfo} */ (server.address());
    resolve(Object.assign(site, {
      url: `http://127.0.0.1:${port}/lessons/ichiji/`,
      stop: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
    }));
  }));
}

const ready = (page) => page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 20000 });
// A visit: the address opened anew, until the lesson shows.
async function visit(page, url) {
  await page.goto(url);
  await ready(page);
}
const versionShown = (page) => page.evaluate(() => {
  const mark = /** @type {HTMLMetaElement | null} */ (document.querySelector('meta[name="ichiji-test-version"]'));
  return mark ? mark.content : 'A';
});
// The lesson's caches on this site, and whether each holds every file the
// worker keeps.
const lessonCaches = (page) => page.evaluate(async (files) => {
  const names = (await caches.keys()).filter((n) => n.startsWith('ichiji-'));
  const whole = [];
  for (const name of names) {
    const cache = await caches.open(name);
    whole.push((await Promise.all(files.map((f) => cache.match(f)))).every(Boolean));
  }
  return { names, whole };
}, KEPT);
async function waitFor(what, test, timeout) {
  const deadline = Date.now() + (timeout || 20000);
  for (;;) {
    const value = await test();
    if (value) return true;
    if (Date.now() > deadline) {
      check(false, `timed out waiting until ${what}`);
      return false;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}
// The worker controls the page and keeps one whole copy.
const keptWhole = (page) => waitFor('the worker keeps one whole copy', async () => {
  const c = await lessonCaches(page);
  return c.names.length === 1 && c.whole[0] && (await page.evaluate(() => !!navigator.serviceWorker.controller));
});

// Plays a short deal with the server gone.
async function playsOffline(page, site, what) {
  await site.stop();
  await visit(page, site.url);
  await page.mouse.click(...layout.centre('Command1'));
  await settled(page);
  await page.mouse.click(...layout.centre('Command3'));
  const runs = await waitForEnabled(page, 'Command3', false, 5000).then(() => true, () => false);
  check(runs, `${what}: offline, a reload plays the lesson`);
}

// Version A, then B put up in its place: the visit after the change may
// still show A (the kept copy opens at once), the next shows B.
async function update(headers) {
  const a = release('A', 60);
  const b = release('B', 1);
  const site = await serve(headers);
  site.folder = a.folder;
  const { browser, page } = await openPage(site.url, { width: 1024, height: 687 });
  try {
    await keptWhole(page);
    const before = (await lessonCaches(page)).names[0];
    // Another site's cache on the same origin stays.
    await page.evaluate(() => caches.open('another-lesson').then((c) => c.put('x', new Response('x'))));
    await visit(page, site.url);
    site.folder = b.folder;
    await visit(page, site.url);
    const first = await versionShown(page);
    await waitFor(`${headers}: the new release's worker keeps its copy`, async () => {
      const c = await lessonCaches(page);
      return c.names.length === 1 && c.names[0] !== before && c.whole[0];
    });
    await visit(page, site.url);
    const second = await versionShown(page);
    check(second === 'B', `${headers}: the second visit after the release shows ${second} (the first ${first}), not B`);
    check(await page.evaluate(() => caches.has('another-lesson')), `${headers}: another cache of the site stays`);
    await playsOffline(page, site, `${headers}, the new release`);
  } finally {
    await site.stop();
    await browser.close();
    a.remove();
    b.remove();
  }
}

// Serves release A with the files' dates and opens it; runs `test` with the
// page and the site.
async function withRelease(test) {
  const a = release('A', 60);
  const site = await serve('dated');
  site.folder = a.folder;
  const { browser, page } = await openPage(site.url, { width: 1024, height: 687 });
  try {
    await test(page, site);
  } finally {
    await site.stop();
    await browser.close();
    a.remove();
  }
}

// The browser's data cleared while the page is open: one online visit makes
// the offline copy whole again.
function clearedCache() {
  return withRelease(async (page, site) => {
    await keptWhole(page);
    await page.evaluate(async () => { for (const n of await caches.keys()) await caches.delete(n); });
    await visit(page, site.url);
    await keptWhole(page);
    await playsOffline(page, site, 'after the cache was cleared');
  });
}

// The page's own links and both guides give the address that works
// offline: the folder's, with its final slash (without it the address lies
// outside what the worker keeps).
async function addresses() {
  await withRelease(async (page, site) => {
    const href = await page.evaluate(() =>
      /** @type {HTMLLinkElement} */ (document.querySelector('link[rel="manifest"]')).href);
    const app = await (await fetch(href)).json();
    const links = [new URL(app.start_url, href).href, new URL(app.scope, href).href];
    check(links.every((l) => l === site.url), `the app starts at and keeps ${links}, the folder's ${site.url}`);
  });
  /** @type {[string, RegExp][]} */
  const guides = [['README.md', /final slash/], ['README.ja.md', /最後の「\/」/]];
  for (const [name, says] of guides) {
    const text = fs.readFileSync(path.join(__dirname, '../..', name), 'utf8');
    const examples = text.match(/`https:\/\/[^`\s]*`/g) || [];
    check(examples.length > 0 && examples.every((e) => e.endsWith('/`')) && says.test(text),
      `${name} gives the served address with its final slash and says why: ${examples}`);
  }
}

async function main() {
  await addresses();
  await update('dated');
  await update('forever');
  await clearedCache();
  done();
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
