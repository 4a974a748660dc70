// SPDX-License-Identifier: MIT
// The served edition's service worker: after one visit the lesson's folder
// is kept in the browser, so the page opens and plays with no network. A new
// build brings a new cache name; the old cache goes once the new one is in.
'use strict';
const CACHE = '@ICHIJI_CACHE@';
// The list, filled in by finish_page.js as JSON.
const FILES = JSON.parse('@ICHIJI_FILES@');

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The kept copy first, so a lesson never waits on a slow school network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
