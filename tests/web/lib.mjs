// What the browser tests and the web benchmark share: Debian's chromium through puppeteer-core,
// the site's own static server, the native runner's script language played by touch events on
// the page, and PNG comparison.
//
// Settings (environment): FROSTELLA_NODE_MODULES (where puppeteer-core is installed; tests/web/run
// sets it), FROSTELLA_CHROMIUM (the browser binary; default: chromium on PATH, Debian's wrapper
// resolved to /usr/lib/chromium/chromium), FROSTELLA_SITE (default build-web/site),
// FROSTELLA_BIN (the native game, default build/frostella).
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const siteDir = path.resolve(process.env.FROSTELLA_SITE || path.join(root, "build-web/site"));
export const nativeBin = path.resolve(process.env.FROSTELLA_BIN || path.join(root, "build/frostella"));
export const design = { width: 768, height: 1024 };

// One frame of game time, as the native runner counts it (a float 1/60 s; seconds are rounded to
// whole frames the same way).
const kFrameTime = Math.fround(1 / 60);
export const framesFor = (seconds) => Math.round(seconds / kFrameTime);

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `frostella-${prefix}-`));
}

function loadPuppeteer() {
  const modules = process.env.FROSTELLA_NODE_MODULES;
  if (!modules) throw new Error("FROSTELLA_NODE_MODULES is not set (run through tests/web/run)");
  return createRequire(path.join(modules, "noop.js"))("puppeteer-core");
}

// The browser binary: the setting, else chromium on PATH. Debian's /usr/bin/chromium is a shell
// wrapper that adds the flags of /etc/chromium.d; the tests want the real binary and their own flags.
export function findChromium() {
  if (process.env.FROSTELLA_CHROMIUM) return process.env.FROSTELLA_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir || ".", name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
      } catch {
        continue;
      }
      const head = fs.readFileSync(candidate).subarray(0, 2).toString();
      const real = "/usr/lib/chromium/chromium";
      return head === "#!" && fs.existsSync(real) ? real : candidate;
    }
  }
  throw new Error("no chromium on PATH (tools/install-deps.sh --test installs it; " +
                  "FROSTELLA_CHROMIUM names another)");
}

// Headless chromium with a new empty profile in a temporary directory, removed by close().
export async function launchBrowser() {
  const puppeteer = loadPuppeteer();
  const profile = tempDir("chromium");
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-dev-shm-usage",
                // a desktop browser's autoplay rule (headless would let audio start at once)
                "--autoplay-policy=document-user-activation-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root has no sandbox
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: false, userDataDir: profile, args,
    defaultViewport: null, protocolTimeout: 120000,
  });
  return {
    browser,
    profile,
    async close() {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// tools/web/serve on a free port of 127.0.0.1; stop() ends it. requests() reads its log:
// [{method, path, status, bytes}].
export async function startServer({ dir = siteDir, isolated = false } = {}) {
  const logDir = tempDir("serve");
  const log = path.join(logDir, "requests.log");
  const args = [path.join(root, "tools/web/serve"), "--port", "0", "--log", log];
  if (isolated) args.push("--isolated");
  args.push(dir);
  const child = spawn("python3", args, { stdio: ["ignore", "pipe", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const url = await new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    lines.once("line", resolve);
    child.once("exit", (code) => reject(new Error(`tools/web/serve exited ${code}: ${stderr}`)));
  });
  let stopped = false;
  return {
    url,
    requests() {
      if (!fs.existsSync(log)) return [];
      return fs.readFileSync(log, "utf8").trim().split("\n").filter(Boolean).map((l) => {
        const [method, p, status, bytes] = l.split(" ");
        return { method, path: p, status: Number(status), bytes: Number(bytes) };
      });
    },
    async stop() {
      if (stopped) return;
      stopped = true;
      const exited = new Promise((r) => child.once("exit", r));
      child.kill("SIGTERM");
      await exited;
      fs.rmSync(logDir, { recursive: true, force: true });
    },
  };
}

// A page of the game at 768 x 1024 CSS pixels and device pixel ratio 1 (design points 1:1), with
// touch. Every console message and page error is kept in `messages` / `errors`.
export async function openGame(browser, url, { seed = 1, hold = true, threads } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: design.width, height: design.height, deviceScaleFactor: 1,
                           hasTouch: true, isMobile: false });
  const game = { page, cdp: await page.createCDPSession(), messages: [], errors: [] };
  page.on("console", (m) => game.messages.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => game.errors.push(String(e && e.stack || e)));
  await goto(game, url, { seed, hold, threads });
  return game;
}

export function gameUrl(url, { seed = 1, hold = true, threads } = {}) {
  const u = new URL(url);
  u.searchParams.set("seed", String(seed));
  if (hold) u.searchParams.set("hold", "1");
  if (threads !== undefined) u.searchParams.set("threads", String(threads));
  return u.href;
}

// Loads (or reloads) the game and waits for window.frostella.ready.
export async function goto(game, url, options = {}) {
  await game.page.goto(gameUrl(url, options), { waitUntil: "load", timeout: 60000 });
  await ready(game);
}

export async function reload(game) {
  await game.page.reload({ waitUntil: "load", timeout: 60000 });
  await ready(game);
}

// Runs fn(...args) in the page and gives its (awaited) result. Unlike puppeteer's evaluate, which
// runs every call as a user gesture, this one does not: only the touches the tests send count as
// the player's, so the browser's autoplay rule is tested as a player meets it.
export async function evaluate(game, fn, ...args) {
  const r = await game.cdp.send("Runtime.evaluate", {
    expression: `(${fn.toString()})(...${JSON.stringify(args)})`,
    awaitPromise: true, returnByValue: true, userGesture: false,
  });
  if (r.exceptionDetails) {
    const e = r.exceptionDetails;
    throw new Error(`in the page: ${e.exception ? e.exception.description : e.text}`);
  }
  return r.result.value;
}

async function ready(game) {
  const end = Date.now() + 60000;
  while (!(await evaluate(game, () => Boolean(window.frostella && window.frostella.ready)))) {
    if (Date.now() > end) throw new Error("no window.frostella 60 s after the page loaded");
    await new Promise((r) => setTimeout(r, 50));
  }
  await evaluate(game, () => window.frostella.ready.then(() => true));
  game.canvas = await evaluate(game, () => {
    const r = document.querySelector("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// ---- The native runner's script language, played on the page ----

// [{line, cmd, args: [numbers] | text}] as the native runner reads it: one command a line, "#"
// starts a comment.
export function parseScript(text, name = "script") {
  const out = [];
  text.split("\n").forEach((raw, i) => {
    const line = raw.replace(/#.*/, "").trim();
    if (!line) return;
    const [cmd, ...rest] = line.split(/\s+/);
    const where = `${name}:${i + 1}`;
    const nums = (n) => {
      const v = rest.map(Number);
      if (v.length !== n || v.some((x) => !Number.isFinite(x)))
        throw new Error(`${where}: ${cmd} takes ${n} numbers`);
      return v;
    };
    switch (cmd) {
      case "wait": out.push({ where, cmd: "frames", n: framesFor(nums(1)[0]) }); break;
      case "frames": out.push({ where, cmd, n: nums(1)[0] }); break;
      case "tap": case "down": case "move": case "up": out.push({ where, cmd, at: nums(2) }); break;
      case "drag": {
        const [x1, y1, x2, y2, s] = nums(5);
        out.push({ where, cmd, at: [x1, y1, x2, y2], n: Math.max(framesFor(s), 1) });
        break;
      }
      case "shot": case "dump": case "state": case "echo":
        out.push({ where, cmd, text: rest.join(" ") });
        break;
      default: throw new Error(`${where}: unknown command: ${cmd}`);
    }
  });
  return out;
}

// Plays parsed commands on a held game: every touch a real touch event through the DevTools
// protocol at the canvas point of the design point, every frame a frostella.step (their time in
// the page adds up in game.stepMs). The result
// commands (shot, dump, state) call onResult(command, value): a PNG Buffer for shot, the JSON text
// for dump and state.
export async function play(game, commands, onResult = () => {}) {
  const cdp = game.cdp;
  // game.finger: where the touch is (null: none), kept from one play to the next
  // Each step's time in the page (performance.now() around it) adds to game.stepMs.
  const step = async (n) => {
    game.stepMs = (game.stepMs || 0) + await evaluate(game, (k) => {
      const start = performance.now();
      window.frostella.step(k);
      return performance.now() - start;
    }, n);
  };
  const point = (x, y) => ({
    x: game.canvas.left + (x * game.canvas.width) / design.width,
    y: game.canvas.top + ((design.height - y) * game.canvas.height) / design.height,
  });
  const touch = async (type, at) => {
    if (type === "touchEnd") {
      if (!game.finger) throw new Error("a touch ends that never began");
      await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [] });
      game.finger = null;
      return;
    }
    game.finger = at;
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [point(...at)] });
  };
  const endAt = async (c, at) => {
    if (!game.finger || game.finger[0] !== at[0] || game.finger[1] !== at[1])
      throw new Error(`${c.where}: up ${at} is not where the touch is (${game.finger}): a browser's ` +
                      "touch ends where its last move went");
    await touch("touchEnd");
  };
  for (const c of commands) {
    switch (c.cmd) {
      case "frames": await step(c.n); break;
      case "tap":
        await touch("touchStart", c.at);
        await step(1);
        await endAt(c, c.at);
        await step(0);
        break;
      case "down": await touch("touchStart", c.at); await step(0); break;
      case "move": await touch("touchMove", c.at); await step(0); break;
      case "up": await endAt(c, c.at); await step(0); break;
      case "drag": {
        const [x1, y1, x2, y2] = c.at;
        await touch("touchStart", [x1, y1]);
        await step(0);
        let at = [x1, y1];
        for (let i = 1; i <= c.n; ++i) {
          await step(1);
          at = [x1 + ((x2 - x1) * i) / c.n, y1 + ((y2 - y1) * i) / c.n];
          await touch("touchMove", at);
          await step(0);
        }
        await touch("touchEnd");
        await step(0);
        break;
      }
      case "shot":
        await onResult(c, await shot(game));
        break;
      case "dump": await onResult(c, await evaluate(game, () => window.frostella.dump())); break;
      case "state": await onResult(c, await evaluate(game, () => window.frostella.state())); break;
      case "echo": break;
    }
  }
}

// frostella.shot()'s PNG as a Buffer (base64 across the protocol: a megabyte as a JSON array of
// numbers would be four).
export async function shot(game) {
  const b64 = await evaluate(game, () => {
    const png = window.frostella.shot();
    let s = "";
    for (let i = 0; i < png.length; i += 0x8000)
      s += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, "base64");
}

// Runs a script with the native headless runner in `dir` (its relative shot, dump and state
// names land there), with a data directory of its own. Returns the runner's output.
export function playNative(scriptFile, dir, { seed = 1 } = {}) {
  const r = spawnSync(nativeBin, ["--headless", "--script", scriptFile, "--seed", String(seed),
                                  "--data-dir", path.join(dir, "data")],
                      { cwd: dir, encoding: "utf8", timeout: 300000 });
  if (r.status !== 0)
    throw new Error(`${nativeBin} --script ${scriptFile} exited ${r.status}: ${r.stderr}`);
  return r.stdout + r.stderr;
}

// The page's canvas as {width, height, rgba}: what the player sees.
export async function canvasPixels(game) {
  const { width, height, b64 } = await evaluate(game, () => {
    const c = document.querySelector("canvas");
    const px = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < px.length; i += 0x8000)
      s += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, b64: btoa(s) };
  });
  return { width, height, rgba: Buffer.from(b64, "base64") };
}

// ---- PNG ----

// {width, height, rgba} of an 8-bit RGB or RGBA, non-interlaced PNG (what the game writes).
export function decodePng(buf) {
  if (buf.length < 8 || buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos + 8 <= buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("latin1", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], color = data[9], interlace = data[12];
      channels = { 2: 3, 6: 4 }[color];
      if (depth !== 8 || !channels || interlace) throw new Error("PNG: not 8-bit RGB(A)");
    } else if (type === "IDAT") {
      idat.push(data);
    } else if (type === "IEND") {
      break;
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = line[i];
      if (f === 1) p += a;
      else if (f === 2) p += b;
      else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = p & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k)
        rgba[(y * width + x) * 4 + k] = k < channels ? cur[x * channels + k] : 255;
    [prev, cur] = [cur, prev];
  }
  return { width, height, rgba };
}

// null when the two PNGs hold the same pixels, else what differs ("N of M pixels differ, in
// x0..x1, y0..y1, most by D").
export function pixelDifference(a, b) {
  if (Buffer.compare(a, b) === 0) return null;
  const pa = decodePng(a), pb = decodePng(b);
  if (pa.width !== pb.width || pa.height !== pb.height)
    return `sizes differ: ${pa.width} x ${pa.height} against ${pb.width} x ${pb.height}`;
  let n = 0, most = 0, x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let i = 0; i < pa.rgba.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 4; ++k) d = Math.max(d, Math.abs(pa.rgba[i + k] - pb.rgba[i + k]));
    if (!d) continue;
    ++n;
    most = Math.max(most, d);
    const x = (i / 4) % pa.width, y = Math.floor(i / 4 / pa.width);
    x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
  }
  if (!n) return null;  // the same pixels, encoded differently
  return `${n} of ${pa.width * pa.height} pixels differ, in x ${x0}..${x1}, y ${y0}..${y1}, ` +
         `most by ${most}`;
}
