// The web build's figures against their targets (run by bench/web, on the cores it was given):
// - each screen's frame in chromium against the native build's (bench/web_screens_bench) for the
//   same lines of screens.script: at most 2.5 times native; the title's at most 5 ms;
// - from the page's navigation to the title's first frame presented, on loopback: at most 3 s;
// - the first visit's download (everything the server sent the page and its service worker): at
//   most 12 MB; the wasm gzip-compressed (level 9, the larger variant): at most 4 MB.
// Usage: node bench/web/web.mjs NATIVE-BENCH-JSON (bench/web makes it).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import {
  evaluate, launchBrowser, openGame, parseScript, play, reload, root, siteDir, startServer,
} from "../../tests/web/lib.mjs";

const MB = 1e6;
const scriptFile = path.join(root, "bench/web/screens.script");

// [{name, before: commands, block: commands, frames}] from the "#@ time NAME" ... "#@ end" marks.
function blocks() {
  const lines = fs.readFileSync(scriptFile, "utf8").split("\n");
  const out = [];
  lines.forEach((line, i) => {
    const m = /^#@ time (\S+)/.exec(line);
    if (!m) return;
    const end = lines.findIndex((l, j) => j > i && l.startsWith("#@ end"));
    const block = parseScript(lines.slice(i + 1, end).join("\n"), m[1]);
    const frames = block.reduce((n, c) => n + (c.cmd === "tap" ? 1 : c.n || 0), 0);
    out.push({ name: m[1], before: parseScript(lines.slice(0, i).join("\n")), block, frames });
  });
  return out;
}

function nativeFigures(file) {
  const figures = {};
  for (const b of JSON.parse(fs.readFileSync(file, "utf8")).benchmarks) {
    const m = /^BM_WebScreen\/([^/]+)/.exec(b.name);
    if (m && b.ms_per_frame !== undefined) figures[m[1]] = b.ms_per_frame;
  }
  return figures;
}

const rows = [];
const row = (what, value, unit, max) => rows.push({ what, value, unit, max });

async function main() {
  const native = nativeFigures(process.argv[2]);
  const server = await startServer({ isolated: true });
  const chromium = await launchBrowser();
  try {
    // A first visit: an empty profile, the clock running as a player's does.
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(() => {
      const hook = () => {
        if (window.frostella && window.frostella.ready)
          window.frostella.ready.then(() => (window.readyAt = performance.now()));
        else setTimeout(hook, 1);
      };
      hook();
    });
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.readyAt !== undefined, { timeout: 60000 });
    const loaded = await page.evaluate(() => ({
      readyAt: window.readyAt, variant: frostella.variant, threads: frostella.threads,
    }));
    await page.evaluate(() => Promise.race([navigator.serviceWorker.ready,
                                            new Promise((r) => setTimeout(r, 20000))]));
    await new Promise((r) => setTimeout(r, 500));  // the worker's last responses
    const sent = server.requests().reduce((n, r) => n + r.bytes, 0);
    await page.close();

    // The canvas's own part of a frame: the time in putImageData, summed in the page.
    const game = await openGame(chromium.browser, server.url);
    await game.page.evaluateOnNewDocument(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      window.putImageDataMs = 0;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const start = performance.now();
        put.apply(this, args);
        window.putImageDataMs += performance.now() - start;
      };
    });
    await reload(game);
    const putMs = () => evaluate(game, () => window.putImageDataMs);
    let walked = 0;
    for (const b of blocks()) {
      await play(game, b.before.slice(walked));
      walked = b.before.length;
      game.stepMs = 0;
      const put0 = await putMs();
      await play(game, b.block);
      walked += b.block.length;
      const ms = game.stepMs / b.frames;
      row(`${b.name}: chromium ms a frame`, ms, "ms", b.name === "title" ? 5 : undefined);
      row(`${b.name}: of which putImageData`, ((await putMs()) - put0) / b.frames, "ms");
      if (native[b.name] !== undefined) {
        row(`${b.name}: native ms a frame`, native[b.name], "ms");
        row(`${b.name}: chromium / native`, ms / native[b.name], "x", 2.5);
      }
    }

    row(`load to the title's first frame (${loaded.variant}, ${loaded.threads} threads)`,
        loaded.readyAt / 1000, "s", 3);
    row("first visit's download", sent / MB, "MB", 12);
    const wasm = fs.readdirSync(siteDir).filter((f) => f.endsWith(".wasm"));
    let largest = 0;
    for (const f of wasm) {
      const gz = zlib.gzipSync(fs.readFileSync(path.join(siteDir, f)), { level: 9 }).length;
      row(`${f} gzip`, gz / MB, "MB");
      largest = Math.max(largest, gz);
    }
    row("wasm gzip, the larger", largest / MB, "MB", 4);
  } finally {
    await chromium.close();
    await server.stop();
  }

  let met = 0, missed = 0;
  console.log(`${"figure".padEnd(58)} ${"value".padStart(10)} ${"target".padStart(10)} met`);
  for (const r of rows) {
    const ok = r.max === undefined ? "" : r.value <= r.max ? "yes" : "NO";
    if (ok === "yes") ++met;
    if (ok === "NO") ++missed;
    console.log(`${r.what.padEnd(58)} ${r.value.toPrecision(4).padStart(10)} ` +
                `${(r.max === undefined ? "" : `<= ${r.max}`).padStart(10)} ${ok}`);
  }
  console.log(`\ntargets met: ${met}, missed: ${missed}`);
}

await main();
