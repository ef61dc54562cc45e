// The game's service worker: it keeps one whole version of the game's files and serves them from its
// cache first, so the game starts without a network after one visit. The site step (scripts/web-site)
// fills in the version and the file lists.
//
// A new version is fetched whole in the background (install fails unless every file arrives) and takes
// over as soon as it is in, so the next start is the new version's. It does not wait for the pages of the
// old version to close: the browser only hands a waiting worker over once the old one has had no request
// to answer, and the browser's own requests at a page's start (its manifest, icons, favicon) can keep
// restarting the old one, so a new version waited a start or more. A page already running keeps the
// files it has read; every game file's name carries its content hash, so whatever it still asks for is
// the old version's own, answered from the old version's cache, which is kept until the version after.
// Pictures fetched on first use are kept in a cache of their own across versions, as long as the new
// version still names them. (A page opened while an older worker of this site still waits tells it to
// take over: "take-over".)
const VERSION = "__VERSION__";
const PRECACHE = __PRECACHE__;
const LAZY = __LAZY__;
const CACHE = "quiltra-" + VERSION;
const LAZY_CACHE = "quiltra-on-first-use";

const scoped = (file) => new URL(file, self.registration.scope).href;
const lazyUrls = new Set(LAZY.map(scoped));

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(PRECACHE);
    await self.skipWaiting();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    // The versions before, oldest first (the order the caches were made in); the newest of them stays for
    // a page of it that may still be running.
    const older = (await caches.keys()).filter((name) =>
      name.startsWith("quiltra-") && name !== CACHE && name !== LAZY_CACHE);
    for (const name of older.slice(0, -1)) await caches.delete(name);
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
  const hit = (await cache.match(request)) || (await caches.match(request));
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
