// The service worker: keeps one build of the game for offline play. Every file but the page is
// named by its content, and each build has a cache of its own, so a page never mixes two builds.
// A new build waits until the player takes it (the page's "new version" notice) or until every
// window of the old one has closed, then drops the old cache.
'use strict';
const BUILD = "@BUILD@";
const PAGE = "@PAGE@";  // this build's page, under its hashed name
const FILES = ["@FILES@"];
const CACHE = 'bubblecomb-' + BUILD;

self.addEventListener('install', (event) => {
  // The hashed files come from the browser's HTTP cache when the page has just loaded them.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('bubblecomb-') && name !== CACHE) await caches.delete(name);
    // The first visit's page starts being served from here without a reload.
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-new-version') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Any page of the game's folder opens this build's page, online or not.
    if (request.mode === 'navigate') {
      const page = await cache.match(PAGE);
      if (page) return page;
    }
    const hit = await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
