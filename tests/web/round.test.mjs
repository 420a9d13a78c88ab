// The web build in Debian's headless chromium, served by tools/web/serve on 127.0.0.1:
// - a whole round (round.script) played by touch events gives the very shots, states and dump of
//   the native headless runner playing the same script, and its share downloads the saved look;
// - the AudioContext runs after the first touch and is suspended while the page is hidden;
// - nothing goes to the console as an error, no exception goes uncaught;
// - a reload keeps the store, a reload with the server gone plays from the service worker;
// - a plain server (no isolation headers) plays the single-thread variant, the isolated one the
//   threaded variant.
// Pixels are compared exactly: both sides run the same C++ on the same content with the same
// seed, and the PNG encoder is the game's own, so any difference is a fault.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  canvasPixels, decodePng, evaluate, goto, launchBrowser, openGame, parseScript, pixelDifference,
  play, playNative, reload, root, shot, siteDir, startServer, tempDir,
} from "./lib.mjs";

const roundFile = path.join(root, "tests/web/round.script");
const round = parseScript(fs.readFileSync(roundFile, "utf8"), "round.script");
const firstTap = round.findIndex((c) => c.cmd === "tap");
const kSharedLine = /^frostella: shared (Frostella-\d{8}-\d{6}\.png)$/;

let native;  // the native run's directory: its shots, states, dump and saved look
let keepNative = false;  // a shot differed: the web's is beside the native one, kept for a look
before(() => {
  native = tempDir("native");
  playNative(roundFile, native);
});
after(() => {
  if (keepNative) console.log(`the differing shots are in ${native}`);
  else fs.rmSync(native, { recursive: true, force: true });
});

const nativeFile = (name) => fs.readFileSync(path.join(native, name));

// Compares every shot, state and dump of a play with the native run's file of the same name, and
// each shot with the game's canvas.
function compareWithNative(game, results) {
  return async (c, value) => {
    const want = nativeFile(c.text);
    if (c.cmd === "shot") {
      // The canvas holds the frame too: the changed rectangles reached it, converted exactly.
      const seen = await canvasPixels(game), frame = decodePng(value);
      const onCanvas = seen.width === frame.width && seen.height === frame.height &&
                       Buffer.compare(seen.rgba, frame.rgba) === 0;
      const why = pixelDifference(value, want) ||
                  (onCanvas ? null : "the page's canvas differs from the frame");
      if (why) {
        fs.writeFileSync(path.join(native, `web-${c.text}`), value);
        keepNative = true;
      }
      results.push({ name: c.text, why });
    } else {
      assert.deepEqual(JSON.parse(value), JSON.parse(want.toString()),
                       `${c.where}: ${c.cmd} ${c.text} differs from the native run's`);
    }
  };
}

function assertNoShotDiffers(results, expected) {
  const bad = results.filter((r) => r.why).map((r) => `${r.name}: ${r.why}`);
  assert.deepEqual(bad, [], `shots unlike the native run's (the web's kept in ${native})`);
  assert.equal(results.length, expected);
}

const audio = (game) => evaluate(game, () => window.frostella.audio());
// Polls check() until it gives something true; a check may give {seen} to say what it saw.
async function waitFor(what, check, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value && value.seen === undefined) return value;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${what}${value ? ` (seen: ${value.seen})` : ""}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function consoleErrors(game) {
  return [...game.errors.map((e) => `uncaught: ${e}`),
          ...game.messages.filter((m) => m.type === "error" || m.type === "assert")
            .map((m) => `console.${m.type}: ${m.text}`)];
}

// The store's file as the page keeps it in IndexedDB: the text of the one record whose key names
// "store.json", found in whatever database and object store the platform layer uses.
function storeText(game) {
  return evaluate(game, async () => {
    const request = (r) => new Promise((ok, fail) => {
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    for (const { name } of await indexedDB.databases()) {
      const db = await request(indexedDB.open(name));
      try {
        for (const storeName of db.objectStoreNames) {
          const os = db.transaction(storeName).objectStore(storeName);
          for (const key of await request(os.getAllKeys())) {
            if (!/store\.json$/.test(String(key))) continue;
            let v = await request(os.get(key));
            v = v && v.contents !== undefined ? v.contents : v;
            return typeof v === "string" ? v : new TextDecoder().decode(v);
          }
        }
      } finally {
        db.close();
      }
    }
    return null;
  });
}
const adCounter = (text) => Number((/"adCounter"\s*:\s*(-?\d+)/.exec(text || "") || [])[1]);

describe("on a server with the isolation headers", () => {
  let server, chromium, game, downloads;
  before(async () => {
    server = await startServer({ isolated: true });
    chromium = await launchBrowser();
    downloads = tempDir("downloads");
    const cdp = await chromium.browser.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    game = await openGame(chromium.browser, server.url);
  });
  after(async () => {
    await chromium?.close();
    await server?.stop();
    if (downloads) fs.rmSync(downloads, { recursive: true, force: true });
  });

  test("the threaded variant plays, with the clock held at start", async () => {
    const info = await evaluate(game, () => ({
      isolated: crossOriginIsolated, variant: frostella.variant, threads: frostella.threads,
      frames: frostella.frames(), storage: frostella.storage,
      cores: navigator.hardwareConcurrency,
    }));
    assert.deepEqual(info, { isolated: true, variant: "mt", threads: info.threads, frames: 0,
                             storage: "indexeddb", cores: info.cores });
    // With two cores or more the frame is drawn in bands, never in more than the pool's workers.
    const pool = Math.min(4, info.cores);
    assert.ok(info.threads >= Math.min(2, pool) && info.threads <= pool,
              `threads ${info.threads} on ${info.cores} cores`);
  });

  let audioAtStart, audioAfterFirstTouch;
  test("a whole round by touch equals the native run, its share downloads the look", async () => {
    const results = [];
    const compare = compareWithNative(game, results);
    audioAtStart = await audio(game);
    await play(game, round.slice(0, firstTap + 1), compare);
    audioAfterFirstTouch = await waitFor("the AudioContext to run after the first touch",
                                         async () => (await audio(game)) === "running" && "running",
                                         2000).catch(async () => audio(game));
    await play(game, round.slice(firstTap + 1), compare);
    assertNoShotDiffers(results, round.filter((c) => c.cmd === "shot").length);

    // The share: one download named like the desktop's saved looks, with the native look's pixels.
    const shared = await waitFor("the share's download", () => {
      const done = fs.readdirSync(downloads).filter((f) => !f.endsWith(".crdownload"));
      return done.length ? done : null;
    });
    assert.equal(shared.length, 1, `downloads: ${shared}`);
    const lines = game.messages.map((m) => kSharedLine.exec(m.text)).filter(Boolean);
    assert.deepEqual(lines.map((m) => m[1]), shared, "the console's share line names the download");
    const [look] = fs.readdirSync(path.join(native, "data/Pictures/Frostella"));
    const web = fs.readFileSync(path.join(downloads, shared[0]));
    assert.equal(decodePng(web).width, 768);
    assert.equal(pixelDifference(web, nativeFile(`data/Pictures/Frostella/${look}`)), null);

    assert.deepEqual(consoleErrors(game), []);
  });

  // The autoplay rule: no sound before the player's first touch, sound from its end on (a touch's
  // start is no user activation in the browsers, its end is).
  test("the AudioContext waits for the first touch and runs after it", () => {
    assert.equal(audioAtStart, "suspended");
    assert.equal(audioAfterFirstTouch, "running");
  });

  test("a hidden page suspends the audio, shown again it resumes", async () => {
    // A key is a user activation in every browser, whatever the touches did.
    if ((await audio(game)) !== "running") await game.page.keyboard.press("KeyA");
    await waitFor("the AudioContext to run", async () => (await audio(game)) === "running");
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    await waitFor("the AudioContext to suspend while hidden", async () =>
      (await evaluate(game, () => document.visibilityState)) === "hidden" &&
      (await audio(game)) === "suspended");
    await game.page.bringToFront();
    await other.close();
    await waitFor("the AudioContext to run when shown", async () => (await audio(game)) === "running");
  });

  test("a reload keeps the store's values", async () => {
    // Every hub visit of the round counted in the store, as in the native run's.
    const before = adCounter(nativeFile("data/store.json").toString());
    assert.ok(before > 0, "the native run counted no hub visit");
    await waitFor(`adCounter ${before} in IndexedDB`,
                  async () => adCounter(await storeText(game)) === before);
    await reload(game);
    await play(game, parseScript("wait 4.5\ntap 386 300\nwait 3"));
    await waitFor(`adCounter ${before + 1} after the reload's hub visit`,
                  async () => adCounter(await storeText(game)) === before + 1);
    assert.deepEqual(consoleErrors(game), []);
  });

  test("a reload with the server gone plays from the service worker", async () => {
    const state = await evaluate(game, () => Promise.race([
      navigator.serviceWorker.ready.then((r) => r.active && r.active.state),
      new Promise((r) => setTimeout(() => r("no service worker after 20 s"), 20000)),
    ]));
    assert.equal(state, "activated");
    const url = server.url;
    await server.stop();
    await goto(game, url);
    await play(game, parseScript("wait 4.5"));
    assert.equal(pixelDifference(await shot(game), nativeFile("title.png")), null);
    assert.equal(await evaluate(game, () => frostella.variant), "mt",
                 "the cache keeps the isolation headers");
  });
});

describe("on a plain static server", () => {
  let server, chromium;
  before(async () => {
    server = await startServer({ isolated: false });
    chromium = await launchBrowser();
  });
  after(async () => {
    await chromium?.close();
    await server?.stop();
  });

  test("the single-thread variant plays the round's start like the native run", async () => {
    const game = await openGame(chromium.browser, server.url);
    const info = await evaluate(game, () => ({
      isolated: crossOriginIsolated, variant: frostella.variant, threads: frostella.threads,
    }));
    assert.deepEqual(info, { isolated: false, variant: "st", threads: 1 });
    const hub = round.findIndex((c) => c.cmd === "shot" && c.text === "hub.png");
    const results = [];
    await play(game, round.slice(0, hub + 1), compareWithNative(game, results));
    assertNoShotDiffers(results, 2);
    assert.deepEqual(consoleErrors(game), []);
  });
});

describe("a new build published over the old", () => {
  let site, server, chromium;
  before(async () => {
    site = tempDir("site");
    fs.cpSync(siteDir, site, { recursive: true });
    server = await startServer({ dir: site });
    chromium = await launchBrowser();
  });
  after(async () => {
    await chromium?.close();
    await server?.stop();
    if (site) fs.rmSync(site, { recursive: true, force: true });
  });

  test("replaces the old build's cache and serves the new files", async () => {
    const page = await chromium.browser.newPage();
    const caches = () => page.evaluate(async () => (await self.caches.keys()).sort());
    await page.goto(server.url, { waitUntil: "load" });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const [old] = await waitFor("the first build's cache", async () => {
      const keys = await caches();
      return keys.length === 1 ? keys : null;
    });

    // The next build: another hash in sw.js, a changed page.
    const next = `${old}-next`;
    const sw = fs.readFileSync(path.join(site, "sw.js"), "utf8");
    assert.ok(sw.includes(old.replace(/^frostella-/, "")), "sw.js names its cache by the build");
    fs.writeFileSync(path.join(site, "sw.js"), sw.replaceAll(old.replace(/^frostella-/, ""),
                                                            next.replace(/^frostella-/, "")));
    fs.appendFileSync(path.join(site, "index.html"), "<!-- the next build -->\n");
    // Newer by more than the server's one-second Last-Modified, as a later build would be.
    const later = new Date(Date.now() + 5000);
    for (const f of ["sw.js", "index.html"]) fs.utimesSync(path.join(site, f), later, later);

    // A load checks for a new worker when the browser sees fit; update() checks now.
    await page.reload({ waitUntil: "load" });
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await waitFor(`the caches to be just ${next}`, async () => {
      const keys = await caches();
      return JSON.stringify(keys) === JSON.stringify([next]) ||
             { seen: `${keys}; workers ${await page.evaluate(async () => {
               const r = await navigator.serviceWorker.getRegistration();
               return ["active", "waiting", "installing"].map((k) => r && r[k] && r[k].state);
             })}` };
    }, 30000);
    await page.reload({ waitUntil: "load" });
    assert.match(await page.content(), /the next build/);
  });
});
