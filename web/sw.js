// The page's service worker: keeps every file of one version of the page, so the game starts
// offline after the first visit. Files with a hash in their name never change and come from the
// cache; the page itself is asked of the network first (a new version), the cache when offline.
// web/package.py fills in the version and the list of files.
const VERSION = "__VERSION__";
const FILES = __FILES__;
const CACHE = "tarnwick-" + VERSION;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tarnwick-") && k !== CACHE).map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    if (request.mode === "navigate") {
        // The page: the network's newest, else this version's copy (the query, e.g. ?lang=zh, aside).
        event.respondWith(fetch(request).catch(() => caches.match("index.html", { cacheName: CACHE })));
        return;
    }
    event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
        .then((hit) => hit || fetch(request)));
});
