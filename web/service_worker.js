// The page's service worker, registered only when the page is served over
// http(s): it keeps the page's files, so that the page opens and counts with
// no network at all. It asks the network first and keeps each answer, so
// that a page that was updated on its server is never served stale while
// the server is there.
'use strict';

const CACHE = 'letterfreq-page';
const PAGE_FILES = ['./', 'index.html', 'style.css', 'app.js', 'worker-bundle.js',
                    'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(PAGE_FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  try {
    // Asked of the server each time (a 304 is cheap): the browser's own
    // cache would otherwise take an old file for a fresh one.
    const response = await fetch(request, { cache: 'no-cache' });
    if (response.ok) {
      await cache.put(request, response.clone());
    }
    return response;
  } catch (offline) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) {
      return kept;
    }
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  if (event.request.method === 'GET' && new URL(event.request.url).origin === self.location.origin) {
    event.respondWith(answer(event.request));
  }
});
