// SPDX-License-Identifier: MIT
// With WebAssembly turned off by a browser setting (Chromium's
// --js-flags=--jitless, Firefox's javascript.options.wasm), the page says
// that a setting or the school's policy may have turned off what the lesson
// needs and which browsers run it, not that the browser is too old.
// Runs in the engine that ICHIJI_ENGINE names (chromium or firefox).
// Usage: node notice_test.js <ichiji.html>
'use strict';
const path = require('path');
const { engineName } = require('./browser');
const { checks } = require('./support');

const [htmlFile] = process.argv.slice(2);
const engine = engineName();
const { check, done } = checks('words without WebAssembly');
// Each engine's own setting that turns WebAssembly off.
const SETTINGS = {
  chromium: () => { process.env.ICHIJI_BROWSER_ARGS = '--js-flags=--jitless'; },
  firefox: () => { process.env.ICHIJI_FIREFOX_PREFS = JSON.stringify({ 'javascript.options.wasm': false }); },
};

async function main() {
  if (!SETTINGS[engine]) throw new Error(`no setting that turns WebAssembly off in ${engine}`);
  SETTINGS[engine]();
  const browser = await require(`./engine_${engine}`).launch({ width: 1024, height: 687 });
  try {
    await browser.goto('file://' + path.resolve(htmlFile));
    // The notice on top in the middle of the window, and its words.
    const onTop = `() => { const e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
      const n = e && e.closest('.notice'); return n ? [n.id, n.innerText] : ['', '']; }`;
    let top = ['', ''];
    for (let i = 0; i < 100 && top[0] !== 'turned-off'; ++i) {
      top = await browser.evaluate(onTop);
      if (top[0] !== 'turned-off') await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const words = top[1];
    check(await browser.evaluate('() => typeof WebAssembly') === 'undefined', 'the setting turned WebAssembly off');
    check(top[0] === 'turned-off' && /設定/.test(words) && /ポリシー/.test(words) && /WebAssembly/.test(words),
      `it says a setting or a policy turned WebAssembly off: ${top[0]} ${JSON.stringify(words)}`);
    check(/Microsoft Edge、Google Chrome、Firefox、Safari（iPad は iPadOS 16 以降）/.test(words),
      'it names the browsers that run the lesson');
    check(await browser.evaluate(`() => ['loading', 'cannot'].every((id) => document.getElementById(id).hidden)`),
      'neither "too old" nor the loading line shows');
  } finally {
    await browser.close();
  }
  done(engine);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
