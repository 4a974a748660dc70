// SPDX-License-Identifier: MIT
// Serves the page, or the served edition's folder, on 127.0.0.1 for a try in
// a browser, nothing else. Port 0 takes any free port; the first line printed
// names the address.
// Usage: node serve.js <page.html | folder> [port]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const [target, port = '8080'] = process.argv.slice(2);
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const folder = fs.statSync(target).isDirectory() ? fs.realpathSync(target) : null;

// The file an address names, or null: a folder serves only its own plain
// files, each where it really lies (a link that leads out of the folder, or
// to a folder, serves nothing).
function fileFor(url) {
  const name = decodeURIComponent(url.split('?')[0]);
  if (!folder) return name === '/' || name === '/ichiji.html' ? target : null;
  const file = path.join(folder, name === '/' ? 'index.html' : name);
  if (path.dirname(file) !== folder || !TYPES[path.extname(file)] || !fs.existsSync(file)) return null;
  const real = fs.realpathSync(file);
  if (path.dirname(real) !== folder || !fs.statSync(real).isFile()) return null;
  return real;
}

const server = http.createServer((request, response) => {
  let data = null;
  let file = null;
  try {
    file = fileFor(request.url || '/');
    if (file) data = fs.readFileSync(file);
  } catch (e) { /* a malformed address, or a file that went away */ }
  if (!file || !data) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || TYPES['.html'], 'Cache-Control': 'no-cache' });
  response.end(data);
});
server.on('error', (/** @type {NodeJS.ErrnoException} */ e) => {
  const where = `127.0.0.1:${port}`;
  console.error(e.code === 'EADDRINUSE' ? `serve.js: port ${port} is taken: another program serves on ${where}; ` +
    'end it or choose another port' : `serve.js: cannot serve on ${where}: ${e.message}`);
  process.exit(1);
});
server.listen(Number(port), '127.0.0.1', () =>
  console.log(`Serving on http://127.0.0.1:${/** @type {import('net').AddressInfo} */ (server.address()).port}/ (Ctrl+C ends)`));
