// The game's service worker: on install it keeps every file of this build (files.json lists them)
// in a cache named after the build, and it answers the site's requests from that cache, so the game
// plays offline after the first visit. A new build is a new sw.js (the build's hash below), so the
// browser installs it beside the old one; on activate the caches of older builds are deleted.
"use strict";

const CACHE_PREFIX = "frostella-";
const CACHE = CACHE_PREFIX + "@FROSTELLA_BUILD@";
// The site's own files, relative to this script (its folder is the site's root and scope).
const ROOT = new URL("./", self.location).href;

// files.json: the site's paths relative to its root, as a list (or an object with a "files" list).
async function siteFiles() {
  const response = await fetch(new URL("files.json", ROOT), { cache: "no-cache" });
  if (!response.ok) throw new Error(`files.json: HTTP ${response.status}`);
  const list = await response.json();
  const files = Array.isArray(list) ? list : list.files;
  if (!Array.isArray(files)) throw new Error("files.json: no list of files");
  return [...new Set(["./", "files.json", ...files])];
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // "no-cache" revalidates with the server: a file the page has just loaded comes from the HTTP
    // cache (not downloaded twice), a changed one is fetched anew. One failed file fails the
    // install, so a half-cached build never answers.
    const files = await siteFiles();
    await cache.addAll(files.map((f) => new Request(new URL(f, ROOT), { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith(CACHE_PREFIX) && n !== CACHE)
      .map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

// The page's query (?seed=, ?threads=, ?hold=) never changes a file: the cache is matched without
// it. Requests outside the site, and files this build does not list, go to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(ROOT)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const path = new URL(request.url).pathname;
    const key = path.endsWith("/") ? new URL("./", request.url).href : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
