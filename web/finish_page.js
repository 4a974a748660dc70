// SPDX-License-Identifier: MIT
// Build step after the link: gives the one-file page its icon and its
// Content-Security-Policy (hashes of its own inline script and style, so
// nothing else may run), then writes the served edition: the same page as
// index.html with its app links, a web app manifest, the icons and a
// service worker that keeps the folder for use offline.
// Usage: node finish_page.js <page.html> <icon folder> <worker template> <app folder>
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [pageFile, iconDir, workerTemplate, appDir] = process.argv.slice(2);
const GREEN = '#008000';
const SHORT_NAME = '１次方程式';
// The files the worker keeps; './' is the address a visit opens.
const ICONS = { 'icon-192.png': 192, 'icon-512.png': 512, 'apple-touch-icon.png': 180 };

function fail(message) {
  console.error(`finish_page: ${message}`);
  process.exit(1);
}
function fill(text, placeholder, value) {
  if (!text.includes(placeholder)) fail(`${pageFile} has no ${placeholder}`);
  return text.split(placeholder).join(value);
}
function sha256(data) { return crypto.createHash('sha256').update(data).digest('base64'); }
function inlineHashes(html, tag) {
  const found = [];
  const pattern = new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g');
  for (let m = pattern.exec(html); m; m = pattern.exec(html)) found.push(`'sha256-${sha256(m[1])}'`);
  if (found.length === 0) fail(`no inline ${tag} in ${pageFile}`);
  return found.join(' ');
}

let page = fs.readFileSync(pageFile, 'utf8');
if (page.includes('@ICHIJI_ICON@')) {
  const icon = fs.readFileSync(path.join(iconDir, 'icon-32.png')).toString('base64');
  page = fill(page, '@ICHIJI_ICON@', `data:image/png;base64,${icon}`);
  // The wasm is inlined as a data: address that the runtime fetches, and
  // compiling it needs wasm-unsafe-eval; nothing else is loaded but the
  // served edition's own manifest and worker.
  const policy = [
    "default-src 'none'",
    `script-src ${inlineHashes(page, 'script')} 'wasm-unsafe-eval'`,
    `style-src ${inlineHashes(page, 'style')}`,
    "img-src data: 'self'",
    'connect-src data:',
    "manifest-src 'self'",
    "worker-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
  page = fill(page, '@ICHIJI_POLICY@', policy);
  fs.writeFileSync(pageFile, page);
}

const title = (/<title>([^<]*)<\/title>/.exec(page) || fail('no title'))[1];
const description = (/<meta name="description" content="([^"]*)">/.exec(page) || fail('no description'))[1];
const anchor = `<meta name="theme-color" content="${GREEN}">`;
const appLinks = [
  '<link rel="manifest" href="manifest.webmanifest">',
  '<link rel="apple-touch-icon" sizes="180x180" href="apple-touch-icon.png">',
  '<meta name="apple-mobile-web-app-capable" content="yes">',
  '<meta name="mobile-web-app-capable" content="yes">',
  `<meta name="apple-mobile-web-app-title" content="${SHORT_NAME}">`,
].join('\n');
const index = fill(page, anchor, `${anchor}\n${appLinks}`);

const manifest = {
  name: title,
  short_name: SHORT_NAME,
  description,
  lang: 'ja',
  dir: 'ltr',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  background_color: GREEN,
  theme_color: GREEN,
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
  ],
};

fs.rmSync(appDir, { recursive: true, force: true });
fs.mkdirSync(appDir, { recursive: true });
const files = { 'index.html': index, 'manifest.webmanifest': `${JSON.stringify(manifest, null, 2)}\n` };
for (const name of Object.keys(ICONS)) files[name] = fs.readFileSync(path.join(iconDir, name));
// The worker's cache is named after what it keeps, so a new build replaces it.
const digest = crypto.createHash('sha256');
for (const name of Object.keys(files).sort()) digest.update(name).update(files[name]);
const worker = fill(fs.readFileSync(workerTemplate, 'utf8'), '@ICHIJI_DIGEST@', digest.digest('hex').slice(0, 16));
files['sw.js'] = fill(worker, '@ICHIJI_FILES@', JSON.stringify(['./'].concat(Object.keys(files))));
for (const [name, data] of Object.entries(files)) fs.writeFileSync(path.join(appDir, name), data);
