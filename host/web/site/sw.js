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

// The game's two variants: the threaded one plays where the page is cross-origin isolated (as this
// worker is then too), the single-thread one elsewhere. Caching only the one that plays here keeps
// the first visit's download to one wasm.
const VARIANT = /^frostella-(st|mt)[.-]/;
function otherVariant() {
  if (self.crossOriginIsolated === undefined) return null;  // cannot tell: keep both
  return self.crossOriginIsolated ? "st" : "mt";
}

// A file of the other variant that the page loaded all the same (?threads=0, or a device where it
// chose otherwise) is in the HTTP cache: taken from there, never downloaded for the cache alone.
async function fromHttpCache(url) {
  try {
    const r = await fetch(url, { cache: "only-if-cached", mode: "same-origin" });
    return r.ok ? r : null;
  } catch {
    return null;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const other = otherVariant();
    const files = await siteFiles();
    const wanted = files.filter((f) => (VARIANT.exec(f) || [])[1] !== other || !other);
    // "no-cache" revalidates with the server: a file the page has just loaded comes from the HTTP
    // cache (not downloaded twice), a changed one is fetched anew. One failed file fails the
    // install, so a half-cached build never answers.
    await cache.addAll(wanted.map((f) => new Request(new URL(f, ROOT), { cache: "no-cache" })));
    for (const f of files.filter((f) => !wanted.includes(f))) {
      const url = new URL(f, ROOT);
      const response = await fromHttpCache(url);
      if (response) await cache.put(url, response);
    }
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
// it. Requests outside the site go to the network; so does a file of the build that is not cached
// yet (the other variant's), which is kept once it came whole.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(ROOT)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const url = new URL(request.url);
    const key = url.pathname.endsWith("/") ? new URL("./", url).href : url.origin + url.pathname;
    const hit = await cache.match(key, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.status === 200 && VARIANT.test(url.pathname.slice(new URL(ROOT).pathname.length)))
      await cache.put(key, response.clone());
    return response;
  })());
});
