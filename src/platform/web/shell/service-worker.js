// Keeps the issue readable offline: at install every file the issue needs is fetched into a cache
// named after this build; later the files with a hash in their name come from the cache, and the
// page itself from the network while it answers, else from the cache. A new build brings a new
// worker, which drops the caches of the builds before it.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'korvane-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('korvane-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const immutable = /\.[0-9a-f]{12}\.(js|wasm|bin)$/.test(new URL(request.url).pathname);
  if (immutable) {
    event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
    return;
  }
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
