// What the browser build costs a phone: transfer, time to the first frame, main-thread share, file sizes.
// Headless Chromium through playwright-core at 390 x 844, device scale 3, mobile, touch.
//
//   node bench/web/measure.mjs [--runs N] [--figures local,slow,busy] [--before OLD_BUILD_DIR] BUILD_DIR...
//
// Each BUILD_DIR is a browser build (its site, build/web/site, is served as scripts/web serves it);
// several (builds of other settings) are measured in the same run, interleaved. With --before, an
// older build folder (quiltra.html and its files, no site) is measured too, served as it was then:
// every file with "no-cache", no validator, never compressed.
//
// Figures, medians over the runs with min-max:
// - transfer: the sum of encodedDataLength of every response the page received (CDP), first visit and a
//   second visit in the same browser; the server's own count of bytes sent (service worker fetches too);
// - first frame: navigation start to the first frame drawn on the canvas (after the main loop starts),
//   on localhost and at 9 Mbit/s down, 60 ms latency, 4x CPU slowdown, first and second visit. The
//   localhost visits are taken twice: in a browser that has just started (its GPU process is still
//   starting, which holds up any page's first WebGL frame), and in one that has been open 2 s on a
//   blank page, as a player's browser is when a link is opened. Beside them, the floor: a bare page
//   that makes a WebGL context of the same size and clears it in its first animation frame;
// - main-thread busy share: CDP Performance TaskDuration over 5 s, a 12 x 12 level at rest (with the
//   frames drawn and the animation frames the page asked for in that time: the level's clock turns),
//   the main menu at rest, and flipping the level's tiles (three taps a second) at 4x CPU slowdown,
//   beside an empty canvas page of the same size;
// - the .wasm and .data files, raw and brotli.
import { chromium } from "../../tests/web/node_modules/playwright-core/index.mjs";
import { execSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { serve } from "../../tests/web/serve.mjs";

const args = process.argv.slice(2);
let runs = 5;
let before = null;
const buildDirs = [];
// Which figures: "local" (first frames and transfer on localhost), "slow" (the slow profile), "busy"
// (main-thread shares); all by default.
let figures = new Set(["local", "slow", "busy"]);
for (let i = 0; i < args.length; i++) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else if (args[i] === "--before") before = args[++i];
  else if (args[i] === "--figures") figures = new Set(String(args[++i]).split(","));
  else buildDirs.push(args[i]);
}
if (!buildDirs.length || !(runs > 0) || [...figures].some((f) => !["local", "slow", "busy"].includes(f))) {
  console.error("usage: measure.mjs [--runs N] [--figures local,slow,busy] [--before OLD_BUILD_DIR] BUILD_DIR...");
  process.exit(2);
}
const executablePath = process.env.QUILTRA_CHROMIUM || execSync("command -v chromium").toString().trim();
const launchArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const slow = { offline: false, latency: 60, downloadThroughput: (9e6 / 8), uploadThroughput: (9e6 / 8) };

// The old way of serving: every file whole, "no-cache" with nothing to revalidate against.
function servePlain(root) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (name === "/") name = "/quiltra.html";
    const file = path.resolve(root, "." + name);
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    res.on("finish", () => { server.sent += body.length; });
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache" }).end(body);
  });
  server.sent = 0;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function serveSite(root) {
  const server = await serve(root, "127.0.0.1", 0);
  server.sent = 0;
  server.on("request", (req, res) => {
    const write = res.write.bind(res);
    const end = res.end.bind(res);
    res.write = (chunk, ...rest) => { if (chunk) server.sent += chunk.length; return write(chunk, ...rest); };
    res.end = (chunk, ...rest) => { if (chunk && typeof chunk !== "function") server.sent += chunk.length; return end(chunk, ...rest); };
  });
  return server;
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const span = (xs) => `${median(xs)} (${Math.min(...xs)}-${Math.max(...xs)})`;
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// One visit: navigation to the first frame; the bytes the page received.
async function visit(page, cdp, url) {
  let bytes = 0;
  const onFinished = (e) => { bytes += e.encodedDataLength; };
  cdp.on("Network.loadingFinished", onFinished);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && (Module.firstFrameMs || Module.ready), null, { timeout: 180000 });
  // The old page set its mark when the main loop started; the new one when the first frame is drawn.
  const firstFrame = await page.evaluate(() => Module.firstFrameMs || 0);
  await page.waitForTimeout(1500);  // what the page fetches after its first frame counts too
  cdp.off("Network.loadingFinished", onFinished);
  return { bytes, firstFrame: Math.round(firstFrame) };
}

async function browserFor(profile) {
  return chromium.launchPersistentContext(profile, { executablePath, ...phone, args: launchArgs });
}

// How long a settled browser has been open on a blank page before the first visit.
const settleMs = 2000;

// First and second visit in one browser, on a given network and CPU; settle: the browser waits on a
// blank page first.
async function visits(url, server, conditions, settle = false) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quiltra-measure-"));
  const context = await browserFor(profile);
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  if (conditions) {
    await cdp.send("Network.emulateNetworkConditions", slow);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  if (settle) await page.waitForTimeout(settleMs);
  server.sent = 0;
  const first = await visit(page, cdp, url);
  first.served = server.sent;
  // The service worker settles before the second visit, as it would between two visits of a player.
  await page.evaluate(() => Promise.race([navigator.serviceWorker ? navigator.serviceWorker.ready : null,
    new Promise((resolve) => setTimeout(resolve, 5000))])).catch(() => {});
  await page.waitForTimeout(1000);
  server.sent = 0;
  const second = await visit(page, cdp, url);
  second.served = server.sent;
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
  return { first, second };
}

// The floor of a first WebGL frame: a page that makes a context of the game's size and attributes and
// clears it in its first animation frame, marking the time as the game's page does.
const barePage = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
</head><body style="margin:0"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
var c = document.getElementById("c");
c.width = Math.round(innerWidth * devicePixelRatio); c.height = Math.round(innerHeight * devicePixelRatio);
var gl = c.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: false });
requestAnimationFrame(function () {
  gl.clearColor(0.96, 0.94, 0.9, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  window.Module = { firstFrameMs: performance.now(), ready: true };
});
</script></body></html>`;
function serveBare() {
  const server = http.createServer((req, res) => {
    res.writeHead(200, { "Content-Type": "text/html", "Cache-Control": "no-cache" }).end(barePage);
  });
  server.sent = 0;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The point of a named object in CSS pixels (the new page knows its safe area; the old one had none).
async function pointOf(page, name) {
  return page.evaluate((name) => {
    const answer = UTF8ToString(Module.ccall("quiltra_web_point", "number", ["string"], [name]));
    if (!answer) return null;
    const [x, y] = answer.split(" ").map(Number);
    const rect = Module.canvas.getBoundingClientRect();
    const frame = Module.quiltraGameFrame ? Module.quiltraGameFrame() : { x: 0, y: 0, width: rect.width, height: rect.height };
    const scale = Math.min(frame.width / 720, frame.height / 1280);
    return { x: rect.left + frame.x + (frame.width - 720 * scale) / 2 + x * scale,
      y: rect.top + frame.y + (frame.height - 1280 * scale) / 2 + y * scale };
  }, name);
}
async function tap(page, name, settle = 700) {
  const p = await pointOf(page, name);
  if (!p) throw new Error(`${name} is not on screen`);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(settle);
}

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
}

// Main-thread share of a 12 x 12 level at rest and while its tiles flip at 4x CPU; an empty canvas page
// when url is null.
async function busyShare(url, server) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quiltra-measure-"));
  const context = await browserFor(profile);
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  // Every animation frame the page asks for is counted.
  await page.addInitScript(() => {
    window.quiltraFramesAsked = 0;
    const ask = window.requestAnimationFrame;
    window.requestAnimationFrame = function (callback) {
      window.quiltraFramesAsked++;
      return ask.call(window, callback);
    };
  });
  const cells = [];
  let lastFrames = null;
  // What a page did in a 5 s share: frames drawn by the game (0 for a page without it) and animation
  // frames asked for, a second each.
  const framesDone = () => page.evaluate(() => ({
    drawn: window.Module && Module._quiltra_web_frame_stats
      ? Number(UTF8ToString(Module._quiltra_web_frame_stats()).split(" ")[0]) : 0,
    asked: window.quiltraFramesAsked || 0,
  }));
  let menu = NaN;
  if (url) {
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.ready, null, { timeout: 120000 });
    await page.waitForTimeout(1000);
    for (let turns = 0; turns < 20 && !(await pointOf(page, "PlayButton")); turns++) {
      const next = await pointOf(page, "NextButton");
      if (next) await page.touchscreen.tap(next.x, next.y);
      await page.waitForTimeout(700);
    }
    await page.waitForTimeout(1500);  // the last page's fade
    menu = await share(() => page.waitForTimeout(5000));
    await tap(page, "PlayButton", 1000);
    await tap(page, "ColorFlipButton");
    await tap(page, "NormalButton");
    await tap(page, "Size12", 1500);
    for (let c = 0; c < 12; c++) cells.push(await pointOf(page, `Cell[${c},${(c * 5) % 12}]`));
  } else {
    await page.setContent('<body style="margin:0"><canvas style="width:100vw;height:100vh;display:block"></canvas></body>');
  }
  async function share(action) {
    await framesDone();
    await page.evaluate(() => { window.quiltraFramesAsked = 0; });
    const t0 = await taskSeconds(cdp);
    const started = Date.now();
    await action();
    const wall = (Date.now() - started) / 1000;
    const busy = (await taskSeconds(cdp) - t0) / wall;
    const frames = await framesDone();
    lastFrames = { drawn: frames.drawn / wall, asked: frames.asked / wall };
    return busy;
  }
  const rest = await share(() => page.waitForTimeout(5000));
  const restFrames = lastFrames;
  // The same with the page's sound stopped (SDL mixes the music on the main thread, in its audio
  // callback): what the frames alone cost.
  const audio = () => (window.Module && Module.SDL2 && Module.SDL2.audioContext) || null;
  let silent = NaN;
  if (url && await page.evaluate(`(${audio})() !== null`)) {
    await page.evaluate(`(${audio})().suspend()`);
    silent = await share(() => page.waitForTimeout(5000));
    await page.evaluate(`(${audio})().resume()`);
  }
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const flipping = await share(async () => {
    for (let i = 0; i < 15; i++) {  // three taps a second for five seconds
      const p = cells[i % cells.length] || { x: 195, y: 422 };
      await page.touchscreen.tap(p.x, p.y);
      await page.waitForTimeout(333);
    }
  });
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
  return { rest, flipping, menu, restFrames, silent };
}

function sizes(dir, files) {
  const out = {};
  for (const [label, file] of Object.entries(files)) {
    const bytes = fs.readFileSync(path.join(dir, file));
    out[label] = { raw: bytes.length, brotli: zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length };
  }
  return out;
}

const builds = [];
for (const dir of buildDirs) builds.push({ name: dir, site: path.join(dir, "site"), server: await serveSite(path.join(dir, "site")) });
if (before) builds.unshift({ name: "before", server: await servePlain(before) });
const bare = await serveBare();
const results = {};
const fresh = () => ({ local: [], settled: [], slow: [], rest: [], restFrames: [], silent: [], menu: [], flipping: [] });
for (const b of builds) results[b.name] = fresh();
results.bare = fresh();
results.empty = fresh();
const notMeasured = (what) => (e) => {
  console.error(`${what}: not measured: ${e.message}`);
  return null;
};
for (let run = 0; run < runs; run++) {
  for (const b of builds) {
    const url = `http://127.0.0.1:${b.server.address().port}/`;
    const r = results[b.name];
    if (figures.has("local")) {
      r.local.push(await visits(url, b.server, false));
      r.settled.push(await visits(url, b.server, false, true));
    }
    if (figures.has("slow")) r.slow.push(await visits(url, b.server, true));
    if (figures.has("busy")) {
      const busy = await busyShare(url, b.server).catch(notMeasured(`${b.name}: main-thread share`));
      r.rest.push(busy ? busy.rest : NaN);
      r.menu.push(busy ? busy.menu : NaN);
      r.silent.push(busy ? busy.silent : NaN);
      r.flipping.push(busy ? busy.flipping : NaN);
      if (busy && busy.restFrames) r.restFrames.push(busy.restFrames);
    }
  }
  if (figures.has("local")) {
    const url = `http://127.0.0.1:${bare.address().port}/`;
    results.bare.local.push(await visits(url, bare, false));
    results.bare.settled.push(await visits(url, bare, false, true));
  }
  if (figures.has("busy")) {
    const empty = await busyShare(null, null);
    results.empty.rest.push(empty.rest);
    results.empty.flipping.push(empty.flipping);
  }
  console.error(`run ${run + 1} of ${runs} done`);
}

const pct = (xs) => { const ok = xs.filter((x) => Number.isFinite(x)); return ok.length ? span(ok.map((x) => Math.round(x * 1000) / 10)) + ` % (${ok.length} runs)` : "not measured"; };
const perSecond = (xs) => span(xs.map((x) => Math.round(x * 10) / 10));
const firstFrames = (vs) => `first visit ${span(vs.map((v) => v.first.firstFrame))} ms, second ${span(vs.map((v) => v.second.firstFrame))} ms`;
console.log(`# bench/web/measure.mjs --runs ${runs}${figures.size < 3 ? " --figures " + [...figures].join(",") : ""}${before ? " --before " + before : ""} ${buildDirs.join(" ")}`);
console.log(`# ${new Date().toISOString()}, Chromium ${execSync(`${executablePath} --version`).toString().trim()}`);
for (const b of builds) {
  const r = results[b.name];
  console.log(`\n## ${b.name}`);
  if (figures.has("local")) {
    console.log(`first visit transfer (CDP): ${span(r.local.map((v) => v.first.bytes))} bytes; server sent ${span(r.local.map((v) => v.first.served))}`);
    console.log(`second visit transfer (CDP): ${span(r.local.map((v) => v.second.bytes))} bytes; server sent ${span(r.local.map((v) => v.second.served))}`);
    console.log(`first frame, localhost, browser just started: ${firstFrames(r.local)}`);
    console.log(`first frame, localhost, browser open ${settleMs / 1000} s: ${firstFrames(r.settled)}`);
  }
  if (figures.has("slow")) console.log(`first frame, 9 Mbit/s + 60 ms + 4x CPU: ${firstFrames(r.slow)}`);
  if (figures.has("busy")) {
    console.log(`main thread busy, 12 x 12 at rest: ${pct(r.rest)}; flipping at 4x CPU: ${pct(r.flipping)}; main menu at rest: ${pct(r.menu)}`);
    console.log(`main thread busy, 12 x 12 at rest with the page's sound stopped: ${pct(r.silent)}`);
    if (r.restFrames.length) {
      console.log(`12 x 12 at rest, a second: ${perSecond(r.restFrames.map((f) => f.drawn))} frames drawn, ` +
        `${perSecond(r.restFrames.map((f) => f.asked))} animation frames asked for`);
    }
  }
}
if (figures.has("local")) {
  console.log(`\n## bare WebGL page (the floor of a first frame)`);
  console.log(`first frame, localhost, browser just started: ${firstFrames(results.bare.local)}`);
  console.log(`first frame, localhost, browser open ${settleMs / 1000} s: ${firstFrames(results.bare.settled)}`);
}
if (figures.has("busy")) {
  console.log(`\n## empty canvas page\nmain thread busy at rest: ${pct(results.empty.rest)}; with the same taps at 4x CPU: ${pct(results.empty.flipping)}`);
}
console.log("\n## files (brotli quality 11)");
const old = before ? sizes(before, { "quiltra.wasm": "quiltra.wasm", "quiltra.data": "quiltra.data", "quiltra.js": "quiltra.js" }) : {};
for (const b of builds.filter((b) => b.site)) {
  const now = sizes(b.site, Object.fromEntries(fs.readdirSync(b.site).filter((f) => /^quiltra-.*\.(wasm|data|js)$/.test(f))
    .map((f) => [f.replace(/-[0-9a-f]{12}/, ""), f])));
  for (const name of ["quiltra.wasm", "quiltra.data", "quiltra.js"]) {
    const was = old[name] ? `before ${mb(old[name].raw)} MB raw, ${mb(old[name].brotli)} MB brotli; ` : "";
    console.log(`${b.name} ${name}: ${was}now ${mb(now[name].raw)} MB raw, ${mb(now[name].brotli)} MB brotli`);
  }
}
for (const b of builds) b.server.close();
bare.close();
