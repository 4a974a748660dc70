// SPDX-License-Identifier: MIT
// The served edition's service worker: after one visit the lesson's folder
// is kept in the browser, so the page opens and plays with no network. A new
// build brings a new cache name; the old cache goes once the new one is in.
'use strict';
// The cache belongs to this copy of the folder: another copy on the same
// site (another address) keeps its own.
const PREFIX = 'ichiji-';
const CACHE = `${PREFIX}@ICHIJI_DIGEST@ ${self.registration.scope}`;
// The list, filled in by finish_page.js as JSON.
const FILES = JSON.parse('@ICHIJI_FILES@');

// A file from the server itself, never from the browser's HTTP cache: after
// a new release the HTTP cache may still hold the old files as fresh.
function fromServer(name) {
  return fetch(new Request(name, { cache: 'reload' })).then((response) => {
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return response;
  });
}

// Keeps `names` in `cache`, all of them or, when one cannot be had, none.
function keep(cache, names) {
  return Promise.all(names.map(fromServer))
    .then((responses) => Promise.all(responses.map((response, i) => cache.put(names[i], response))));
}

// Puts back whatever the cache lacks (clearing the browser's data may have
// emptied it while the worker stayed), one run at a time.
let refilling = null;
function refill() {
  if (!refilling) {
    const done = () => { refilling = null; };
    refilling = caches.open(CACHE)
      .then((cache) => Promise.all(FILES.map((name) => cache.match(name))).then((kept) => {
        const missing = FILES.filter((name, i) => !kept[i]);
        return missing.length > 0 ? keep(cache, missing) : undefined;
      }))
      .then(done, done);
  }
  return refilling;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => keep(cache, FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name !== CACHE && name.startsWith(PREFIX) && name.endsWith(` ${self.registration.scope}`);
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept copy first, so a lesson never waits on a slow school network;
// every visit makes the kept copy whole again.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const answer = caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request));
  event.respondWith(answer);
  if (request.mode === 'navigate') event.waitUntil(answer.then(refill, refill));
});
