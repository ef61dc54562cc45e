// The game's service worker: it keeps one whole version of the game's files and serves them from its
// cache first, so the game starts without a network after one visit. The site step (scripts/web-site)
// fills in the version and the file lists.
//
// A new version is fetched whole in the background (install fails unless every file arrives) and then
// waits: the page takes it at its next start, before reading any game file ("take-over"), so a
// running page never mixes files of two versions. Pictures fetched on first use are kept in a cache of
// their own across versions, as long as the new version still names them.
const VERSION = "__VERSION__";
const PRECACHE = __PRECACHE__;
const LAZY = __LAZY__;
const CACHE = "quiltra-" + VERSION;
const LAZY_CACHE = "quiltra-on-first-use";

const scoped = (file) => new URL(file, self.registration.scope).href;
const lazyUrls = new Set(LAZY.map(scoped));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PRECACHE)));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("quiltra-") && name !== CACHE && name !== LAZY_CACHE) await caches.delete(name);
    }
    const lazy = await caches.open(LAZY_CACHE);
    for (const request of await lazy.keys()) {
      if (!lazyUrls.has(request.url)) await lazy.delete(request);
    }
    await self.clients.claim();
  })());
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  if (request.mode === "navigate") {
    // The page of this version, whatever the address's query or hash.
    const page = await cache.match(scoped("./"));
    if (page) return page;
    return fetch(request);
  }
  const hit = await cache.match(request);
  if (hit) return hit;
  const url = request.url.split("#")[0];
  if (lazyUrls.has(url)) {
    const lazy = await caches.open(LAZY_CACHE);
    const kept = await lazy.match(url);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await lazy.put(url, response.clone());
    return response;
  }
  return fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

// A tap on a come-back invitation brings the game's page forward, or opens it.
self.addEventListener("notificationclick", (event) => {
  event.notification.close();
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
    if (pages.length) return pages[0].focus();
    return self.clients.openWindow(self.registration.scope);
  })());
});
