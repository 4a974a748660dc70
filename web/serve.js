// SPDX-License-Identifier: MIT
// Serves one page on 127.0.0.1 for a try in a browser, nothing else.
// Usage: node serve.js <page.html> [port]
'use strict';
const fs = require('fs');
const http = require('http');

const [file, port = '8080'] = process.argv.slice(2);
http
  .createServer((request, response) => {
    if (request.url !== '/' && request.url !== '/ichiji.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
    response.end(fs.readFileSync(file));
  })
  .listen(Number(port), '127.0.0.1', () => console.log(`Serving on http://127.0.0.1:${port}/ (Ctrl+C ends)`));
