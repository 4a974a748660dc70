// SPDX-License-Identifier: MIT
// While a slow server is still sending the page, WebKit (the engine of
// Safari on the iPad) shows the lesson's green with its loading line, not a
// white page or the page before: the server here sends the page up to its
// script and holds the rest until the green has shown.
// Usage: node loading_test.js <ichiji.html>
'use strict';
const fs = require('fs');
const http = require('http');
const { launch } = require('./engine_webkit');
const { decode, hexAt } = require('./png');
const { loadLayout, checks } = require('./support');

const [htmlFile] = process.argv.slice(2);
// The window's green as the screenshots' pixels read: 'RRGGBB'.
const green = loadLayout(htmlFile).data.look.window.slice(1).toUpperCase();
const { check, done } = checks('loading line while the page arrives');
const BEFORE = '#808080';
const page = fs.readFileSync(htmlFile);
const held = page.indexOf('<script>');

async function main() {
  let release = () => {};
  let sent = 0;
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    if (request.url !== '/') {
      response.end(`<body style="background:${BEFORE}"></body>`);
      return;
    }
    response.write(page.subarray(0, held));
    ++sent;
    release = () => response.end(page.subarray(held));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(null)));
  const url = `http://127.0.0.1:${/** @type {import('net').AddressInfo} */ (server.address()).port}/`;
  const engine = await launch({ width: 1024, height: 687 });
  try {
    await engine.goto(url + 'before');
    // Opened from the page before, without waiting for the load to end.
    engine.evaluate(`() => { location.href = ${JSON.stringify(url)}; }`).catch(() => {});
    const deadline = Date.now() + 15000;
    let seen = [];
    while (Date.now() < deadline) {
      const image = decode(await engine.screenshot());
      // The green around the loading line, in the corners and beside it.
      seen = [[4, 4], [1019, 4], [4, 682], [1019, 682], [20, 343], [1004, 343]].map(([x, y]) => hexAt(image, x, y));
      if (sent > 0 && seen.every((c) => c === green)) break;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    check(sent > 0 && seen.every((c) => c === green),
      `with the page's start sent and its script held back, the window shows ${seen}, not the green ${green}`);
    release();
    const ready = Date.now() + 20000;
    while (!(await engine.evaluate('() => document.body.dataset.ready === "1"').catch(() => false))) {
      if (Date.now() > ready) throw new Error('the lesson never showed');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    check(await engine.evaluate('() => getComputedStyle(document.getElementById("loading")).display === "none"'),
      'the loading line goes once the lesson shows');
  } finally {
    release();
    await engine.close();
    server.close();
  }
  done('webkit');
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
