// SPDX-License-Identifier: MIT
// web/serve.js, the local server for a try in a browser: it serves the
// folder's own files, refuses a link that leads out of the folder, answers a
// folder named like a file with 404 and keeps serving, and says in one plain
// line that a port is taken.
// Usage: node serve_test.js
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { checks } = require('./support');

const SERVE = path.join(__dirname, '../../web/serve.js');
const { check, done } = checks('serve.js');

// Starts serve.js on `folder` and `port`; resolves with the process and, once
// it serves, its address, or with its exit code and what it wrote.
function start(folder, port) {
  const server = spawn(process.execPath, [SERVE, folder, String(port)]);
  let out = '';
  let err = '';
  server.stderr.on('data', (c) => { err += c; });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.on('data', (c) => {
      out += c;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => resolve({ server, code, out, err }));
  });
}

function get(url) {
  return new Promise((resolve) => {
    http.get(url, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (c) => { body += c; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
    }).on('error', (e) => resolve({ status: 0, body: String(e) }));
  });
}

async function folderCases() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'ichiji-serve-'));
  const site = path.join(root, 'site');
  fs.mkdirSync(site);
  fs.writeFileSync(path.join(site, 'index.html'), '<p>index</p>');
  fs.writeFileSync(path.join(site, 'sw.js'), '// worker');
  fs.writeFileSync(path.join(root, 'outside.js'), '// outside');
  fs.symlinkSync('/etc/passwd', path.join(site, 'passwd.js'));
  fs.symlinkSync(path.join(root, 'outside.js'), path.join(site, 'outside.js'));
  fs.symlinkSync(path.join(site, 'sw.js'), path.join(site, 'inside.js'));
  fs.mkdirSync(path.join(site, 'dir.html'));
  fs.symlinkSync(root, path.join(site, 'up.html'));
  const { server, url } = await start(site, 0);
  try {
    // [address, status, body it must hold or '' for none]
    const cases = [
      ['', 200, 'index'],
      ['index.html', 200, 'index'],
      ['sw.js', 200, 'worker'],
      ['inside.js', 200, 'worker'],
      ['passwd.js', 404, ''],
      ['outside.js', 404, ''],
      ['..%2Foutside.js', 404, ''],
      ['dir.html', 404, ''],
      ['up.html', 404, ''],
      ['%E0%A4%A.js', 404, ''],
      ['missing.js', 404, ''],
      // Still serving after every refusal.
      ['index.html?again', 200, 'index'],
    ];
    for (const [name, status, body] of cases) {
      const r = await get(url + name);
      check(r.status === status && (!body || r.body.includes(body)),
        `/${name}: ${r.status} ${r.body.slice(0, 40)}, not ${status}`);
    }
  } finally {
    server.kill();
    fs.rmSync(root, { recursive: true, force: true });
  }
}

async function takenPort() {
  const holder = net.createServer();
  await new Promise((resolve) => holder.listen(0, '127.0.0.1', () => resolve(null)));
  const port = /** @type {import('net').AddressInfo} */ (holder.address()).port;
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'ichiji-serve-'));
  try {
    const r = await start(site, port);
    if (r.url) r.server.kill();
    const lines = (r.err || '').trim().split('\n');
    check(r.code === 1, `on a taken port it ends with status ${r.code}, not 1`);
    check(lines.length === 1 && lines[0].includes(String(port)) && /taken/.test(lines[0]),
      `on a taken port one plain line names it: ${JSON.stringify(r.err)}`);
  } finally {
    holder.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
}

async function main() {
  await folderCases();
  await takenPort();
  done();
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
