// SPDX-License-Identifier: MIT
// WebKitGTK, the engine of Safari: Debian's WebKitWebDriver starts its
// MiniBrowser on a virtual X display of our own, and a small client of the
// WebDriver protocol drives it. Through this driver a right button's release
// never arrives and screenshots hang, so right clicks go through xdotool and
// screenshots through ImageMagick's import, at the page's place on the display.
'use strict';
const { spawn, execFile } = require('child_process');
const http = require('http');
const net = require('net');

const MINIBROWSER = process.env.ICHIJI_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// WebDriver's codes for the keys that are not characters.
const KEYS = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D', Tab: '\uE004', Enter: '\uE007',
  Escape: '\uE00C', Backspace: '\uE003', F5: '\uE035', F11: '\uE03B',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};
const BUTTONS = { left: 0, middle: 1, right: 2 };
const X_BUTTONS = { left: 1, middle: 2, right: 3 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {import('net').AddressInfo} */ (server.address());
      server.close(() => resolve(port));
    });
  });
}

function run(command, args, env) {
  return new Promise((resolve, reject) => {
    execFile(command, args, { env, encoding: 'buffer', maxBuffer: 64 << 20 }, (error, stdout) => {
      if (error) reject(error); else resolve(stdout);
    });
  });
}

// Starts Xvfb on a free display and resolves with its number.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let text = '';
    x.on('error', reject);
    x.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ process: x, display: `:${text.trim()}` });
    });
  });
}

function request(port, method, path, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = data ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } : {};
    const r = http.request({ host: '127.0.0.1', port, method, path, headers }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (c) => { text += c; });
      response.on('end', () => {
        let value = null;
        try { value = JSON.parse(text).value; } catch (e) { reject(new Error(`${path}: ${text}`)); return; }
        if (response.statusCode >= 400) reject(new Error(`${path}: ${value && value.message}`));
        else resolve(value);
      });
    });
    r.on('error', reject);
    if (data) r.write(data);
    r.end();
  });
}

async function launch(viewport) {
  const x = await startDisplay();
  // On a virtual display WebKitGTK's web process crashes during the deals
  // with its default (DMA-BUF) renderer: a WebKitGTK fault, not the page's.
  const env = Object.assign({}, process.env, { DISPLAY: x.display, WEBKIT_DISABLE_DMABUF_RENDERER: '1' });
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  const stop = () => { driver.kill(); x.process.kill(); };
  let session = null;
  try {
    for (let i = 0; ; ++i) {
      try { await request(port, 'GET', '/status'); break; } catch (e) { if (i > 100) throw e; await sleep(100); }
    }
    session = (await request(port, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } },
    })).sessionId;
  } catch (e) {
    stop();
    throw e;
  }
  const call = (method, path, body) => request(port, method, `/session/${session}${path}`, body);
  const evaluate = (fn, arg) => call('POST', '/execute/sync',
    { script: `return (${fn})(arguments[0]);`, args: [arg === undefined ? null : arg] });
  const pointer = (actions) => call('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
  });
  const key = (type, value) => call('POST', '/actions', {
    actions: [{ type: 'key', id: 'keyboard', actions: [{ type, value: KEYS[value] || value }] }],
  });
  // The page's top-left corner on the display: below the browser's toolbar.
  let origin = [0, 0];
  const xdotool = (...args) => run('xdotool', args, env);
  const atScreen = (px, py) => [String(px + origin[0]), String(py + origin[1])];
  const engine = {
    name: 'webkit',
    canTouch: false,
    keysActivate: true,
    errors: [],
    goto: async (url) => {
      await call('POST', '/url', { url });
      // The window's size is the page's plus the browser's bars, which are
      // known only once the window is shown: measure until the page fits.
      let inner = [0, 0, 0];
      for (let i = 0; i < 20; ++i) {
        inner = await evaluate('() => [innerWidth, innerHeight, outerWidth - innerWidth, outerHeight - innerHeight]');
        if (inner[0] === viewport.width && inner[1] === viewport.height) break;
        const rect = { x: 0, y: 0, width: viewport.width + inner[2], height: viewport.height + inner[3] };
        await call('POST', '/window/rect', rect);
        await sleep(100);
      }
      if (inner[0] !== viewport.width || inner[1] !== viewport.height) {
        throw new Error(`webkit: the page is ${inner[0]} x ${inner[1]}, not ${viewport.width} x ${viewport.height}`);
      }
      origin = [0, inner[3]];
    },
    evaluate,
    mouseMove: (mx, my) => pointer([{ type: 'pointerMove', x: mx, y: my, origin: 'viewport', duration: 0 }]),
    mouseDown: (button) => (button === 'left' ? pointer([{ type: 'pointerDown', button: BUTTONS[button] }])
      : xdotool('mousedown', String(X_BUTTONS[button]))),
    mouseUp: (button) => (button === 'left' ? pointer([{ type: 'pointerUp', button: BUTTONS[button] }])
      : xdotool('mouseup', String(X_BUTTONS[button]))),
    click: async (cx, cy, button) => {
      if (button === 'left') {
        await pointer([{ type: 'pointerMove', x: cx, y: cy, origin: 'viewport', duration: 0 },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
      } else {
        await xdotool('mousemove', '--sync', ...atScreen(cx, cy), 'click', String(X_BUTTONS[button]));
      }
    },
    // A combination goes as one sequence: this driver lets held keys go
    // between requests.
    press: (keys) => call('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: keys.map((k) => ({ type: 'keyDown', value: KEYS[k] || k }))
        .concat(keys.slice().reverse().map((k) => ({ type: 'keyUp', value: KEYS[k] || k }))) }],
    }),
    keyDown: (k) => key('keyDown', k),
    keyUp: (k) => key('keyUp', k),
    screenshot: () => run('import', ['-display', x.display, '-window', 'root', '-crop',
      `${viewport.width}x${viewport.height}+${origin[0]}+${origin[1]}`, '+repage', 'png24:-'], env),
    touch: () => { throw new Error('webkit: no touch input'); },
    close: async () => {
      try { await call('DELETE', ''); } catch (e) { /* the browser may be gone already */ }
      stop();
    },
  };
  return engine;
}

module.exports = { launch };
