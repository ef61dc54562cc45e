// The browser build played through its real page in headless Chromium, as a phone holds it: 390 x 844 CSS
// pixels, device scale 3, touch. Taps are real touch events at the places the game reports for its objects.
// Beyond playing: the page installs (manifest, service worker), plays offline, takes nothing from the
// network on a second visit, follows the phone as it turns, keeps every change through a full store, takes
// two thumbs at once, is never frozen by the back button, starts sound only at the first touch, and draws
// the same frame through WebGL as through the software renderer.
//
//   node tests/web/play.mjs BUILD_DIR [SCREENS_DIR]
//
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed.
import { chromium } from "playwright-core";
import { execSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve } from "./serve.mjs";

const [buildDir, screensDir] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: play.mjs BUILD_DIR [SCREENS_DIR]");
  process.exit(2);
}
let passed = 0;
let failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
  return ok;
}

// Chromium from PATH (a player's may live elsewhere: QUILTRA_CHROMIUM names it).
const executablePath = process.env.QUILTRA_CHROMIUM || execSync("command -v chromium").toString().trim();
// The site the build made (the page, its worker and the hashed files); an older build folder is served
// as it stands.
const siteDir = fs.existsSync(path.join(buildDir, "site", "index.html")) ? path.join(buildDir, "site") : buildDir;
let offline = false;
const requests = [];  // every path the server was asked for, in order
const server = await serve(siteDir, "127.0.0.1", 0, {
  offline: () => offline,
  onRequest: (name) => requests.push(name),
});
const origin = `http://127.0.0.1:${server.address().port}`;
const url = `${origin}/`;
// A profile of this run's own, so that two runs never share a service worker or a store.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quiltra-web-test-"));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// No autoplay flag: sound must wait for the player's first touch, as on a phone.
const context = await chromium.launchPersistentContext(profile, {
  executablePath,
  ...phone,
  // WebGL drawn by SwiftShader on the CPU: this machine has no GPU, and Chromium allows the software
  // fallback only when asked.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
const page = context.pages()[0] || (await context.newPage());
const log = [];
function listen(p) {
  p.on("console", (m) => log.push(m.text()));
  p.on("pageerror", (e) => log.push("page error: " + e.message));
}
listen(page);
const cdp = await context.newCDPSession(page);

async function open(address = url, on = page) {
  const started = Date.now();
  await on.goto(address);
  await on.waitForFunction(() => window.Module && Module.ready && Module.firstFrameMs, null, { timeout: 120000 });
  return Date.now() - started;
}

// The screen point of a named object in the page's CSS pixels, or null when it is not showing.
async function pointOf(name, on = page) {
  return on.evaluate((name) => {
    const answer = UTF8ToString(Module.ccall("quiltra_web_point", "number", ["string"], [name]));
    if (!answer) return null;
    const [x, y] = answer.split(" ").map(Number);
    const rect = Module.canvas.getBoundingClientRect();
    // The game's frame as the page placed it (inside the safe area), in CSS pixels.
    const frame = Module.quiltraGameFrame();
    const scale = Math.min(frame.width / 720, frame.height / 1280);
    return {
      x: rect.left + frame.x + (frame.width - 720 * scale) / 2 + x * scale,
      y: rect.top + frame.y + (frame.height - 1280 * scale) / 2 + y * scale,
    };
  }, name);
}

async function tap(name, settleMs = 350, on = page) {
  const p = await pointOf(name, on);
  if (!check(p !== null, `tap ${name}`, p ? "" : "not on screen")) return false;
  await on.touchscreen.tap(p.x, p.y);
  await on.waitForTimeout(settleMs);
  return true;
}

const pref = (key, on = page) =>
  on.evaluate((key) => UTF8ToString(Module.ccall("quiltra_web_pref", "number", ["string"], [key])), key);
const frameStats = () =>
  page.evaluate(() => UTF8ToString(Module.ccall("quiltra_web_frame_stats", "number", [], [])));
const dump = (on = page) => on.evaluate(() => UTF8ToString(Module.ccall("quiltra_web_dump", "number", [], [])));
const active = async (name, on = page) => (await pointOf(name, on)) !== null;

// The page as the player sees it (a WebGL canvas keeps no pixels to read back, so the screen is what is
// compared), decoded in the page: RGBA bytes of the canvas's area in device pixels.
async function screenPixels(on = page) {
  const png = await on.screenshot({ type: "png", scale: "device" });
  return on.evaluate(async (b64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png.toString("base64"));
}

// Distinct colours over a grid of the screen's pixels: a blank or failed page has one or two.
function colourCount(shot) {
  const seen = new Set();
  for (let y = 0; y < shot.height; y += 7) {
    for (let x = 0; x < shot.width; x += 7) {
      const i = (y * shot.width + x) * 4;
      seen.add((shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2]);
    }
  }
  return seen.size;
}

async function shot(name, on = page) {
  const n = colourCount(await screenPixels(on));
  check(n >= 16, `screen ${name} is drawn`, `${n} colours`);
  if (screensDir) {
    fs.mkdirSync(screensDir, { recursive: true });
    await on.screenshot({ path: path.join(screensDir, `${name}.png`) });
  }
}

// The taps that solve the colour-flip board on screen: each tile goes round the seven-colour cycle from its
// current colour to its target.
function solution(text) {
  const taps = [];
  for (const line of text.split("\n")) {
    const m = line.match(/\/(Cell\[\d+,\d+\]) active .*currentcolor=(\d+) targetcolor=(\d+)/);
    if (!m) continue;
    const n = (Number(m[3]) - Number(m[2]) + 7) % 7;
    for (let i = 0; i < n; i++) taps.push(m[1]);
  }
  return taps;
}
function colourOf(text, cell) {
  const line = text.split("\n").find((l) => l.includes(`/${cell} active`));
  const m = line && line.match(/currentcolor=(\d+)/);
  return m ? Number(m[1]) : null;
}

async function backingMatchesPage(what, on = page) {
  const s = await on.evaluate(() => ({
    w: Module.canvas.width, h: Module.canvas.height, dpr: devicePixelRatio,
    cssW: Module.canvas.getBoundingClientRect().width, cssH: Module.canvas.getBoundingClientRect().height,
  }));
  const wantW = Math.round(s.cssW * s.dpr);
  const wantH = Math.round(s.cssH * s.dpr);
  return check(s.w === wantW && s.h === wantH, `canvas backing = CSS size x pixel ratio ${what}`,
    `${s.w} x ${s.h} for ${s.cssW} x ${s.cssH} CSS at ${s.dpr}x (want ${wantW} x ${wantH})`);
}

async function waitFor(fn, ms = 8000, step = 100) {
  for (let waited = 0; waited < ms; waited += step) {
    if (await fn()) return true;
    await page.waitForTimeout(step);
  }
  return fn();
}

async function touch(type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

try {
  // --- first visit: sound waits for the first touch, the pictures of levels are not in the download ---
  const firstLoad = await open();
  console.log(`page load to the first frame: ${firstLoad} ms`);
  await page.waitForTimeout(800);
  const audioBefore = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
    Module.SDL2.audioContext.state : "none"));
  check(audioBefore !== "running", "no sound before the first touch", audioBefore);
  check(!requests.some((r) => r.startsWith("/pictures/")), "the first screen fetches no level picture");
  // A first start opens the how-to-play pages: read through to the last and play.
  check(await active("RuleScreen"), "a first start opens the how-to-play pages");
  await shot("rules");
  for (let turns = 0; turns < 12 && !(await pointOf("PlayButton")); turns++) {
    const next = await pointOf("NextButton");
    if (next) await page.touchscreen.tap(next.x, next.y);
    await page.waitForTimeout(600);
  }
  const audioAfter = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
    Module.SDL2.audioContext.state : "none"));
  check(audioAfter === "running", "sound starts at the first touch", audioAfter);
  await tap("PlayButton", 800);
  check(!(await active("RuleScreen")), "play closes the how-to-play pages");
  await shot("main");
  const coinsBefore = Number(await pref("Coins"));
  check(coinsBefore > 0, "a new player starts with coins", String(coinsBefore));

  // --- install criteria: the manifest is read and the service worker is active ---
  const manifest = await cdp.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && manifest.data, "the manifest is read without errors",
    manifest.errors.map((e) => e.message).join("; "));
  const parsed = JSON.parse(manifest.data || "{}");
  check(parsed.name === "Quiltra" && parsed.short_name === "Quiltra" && parsed.orientation === "portrait" &&
    parsed.display === "standalone", "the manifest names the game, portrait and standalone");
  const sizes = (parsed.icons || []).map((i) => `${i.sizes}/${i.purpose}`);
  check(["192x192/any", "512x512/any", "512x512/maskable"].every((s) => sizes.includes(s)),
    "the manifest has icons of 192 and 512 and a maskable one", sizes.join(" "));
  const worker = await page.evaluate(async () => {
    const reg = await Promise.race([navigator.serviceWorker.ready,
      new Promise((resolve) => setTimeout(() => resolve(null), 20000))]);
    return reg && reg.active ? reg.active.state : "none";
  });
  check(worker === "activated", "the service worker is active", worker);
  const installable = await cdp.send("Page.getInstallabilityErrors");
  check(installable.installabilityErrors.length === 0, "the browser finds the page installable",
    installable.installabilityErrors.map((e) => e.errorId).join(", "));

  // --- a Patterns level, solved with real taps; its picture is fetched as it opens ---
  await tap("ColorFlipButton");
  await tap("PatternsButton");
  await shot("patterns_list");
  await tap("Content/1", 600);
  const levelPicture = (r) => /^\/pictures\/1-[0-9a-f]{12}\.png$/.test(r);
  check(await waitFor(() => requests.some(levelPicture)), "the level's picture is fetched as it opens");
  await page.waitForTimeout(500);
  await shot("level");
  const taps = solution(await dump());
  check(taps.length > 0, "the level's board is on screen", `${taps.length} taps to solve`);
  for (const cell of taps) {
    const p = await pointOf(cell);
    if (!p) break;
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(150);  // a quick finger: six or seven taps a second
  }
  // The result may bring an interstitial advert (the game's own house adverts): closed as a player would.
  for (let waited = 0; waited < 8000; waited += 250) {
    if (await pointOf("CloseAdvert")) {
      await tap("CloseAdvert");
      break;
    }
    await page.waitForTimeout(250);
  }
  await page.waitForTimeout(4000);  // the stars come one a second
  await shot("solved");
  const stars = Number(await pref("FlipLevel1_stars"));
  check(stars >= 1 && stars <= 3, "solving the level stores its stars", String(stars));
  check((await pref("FlipLevel2")) === "1", "solving the level unlocks the next one");
  await tap("PatternFlipGameOver/Card/HomeButton", 800);
  const coinsAfter = Number(await pref("Coins"));
  check(coinsAfter > coinsBefore, "the level's coins are paid", `${coinsBefore} -> ${coinsAfter}`);
  const syncs = await page.evaluate(() => ({ count: Module.syncCount || 0, ms: Module.lastSyncMs }));
  check(syncs.count > 0, "committed changes are copied into IndexedDB",
    `${syncs.count} copies, the last ${syncs.ms?.toFixed(1)} ms`);

  // --- a second visit takes no game file from the network; progress is kept ---
  await page.waitForTimeout(500);
  const before = requests.length;
  await open();
  const fetched = requests.slice(before).filter((r) => r !== "/sw.js");
  check(fetched.length === 0, "a second visit fetches no game file", fetched.join(" ") || "all from the cache");
  check(Number(await pref("FlipLevel1_stars")) === stars, "stars kept across a reload");
  check(Number(await pref("Coins")) === coinsAfter, "coins kept across a reload");
  await page.waitForTimeout(500);
  await shot("main_after_reload");

  // --- offline: the page starts and plays with the network gone ---
  offline = true;
  await open();
  check(true, "the page starts offline");
  await tap("ColorFlipButton");
  await tap("PatternsButton");
  await tap("Content/1", 800);
  check(solution(await dump()).length > 0, "a level opens offline");
  await shot("level_offline");
  offline = false;
  await open();

  // --- the phone turns: the canvas follows, taps still land ---
  await backingMatchesPage("upright");
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(400);
  await backingMatchesPage("turned to landscape");
  await shot("main_landscape");
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(400);
  await backingMatchesPage("turned upright again");
  await cdp.send("Emulation.setDeviceMetricsOverride",
    { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await page.waitForTimeout(400);
  await backingMatchesPage("at a new pixel ratio");
  await cdp.send("Emulation.setDeviceMetricsOverride",
    { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await page.waitForTimeout(400);
  await backingMatchesPage("back at 3x");
  await tap("SettingsButton", 700);
  check(await active("SettingScreen"), "a tap lands after the turns");

  // --- the store fills up: the player is told, plays on, and nothing is lost once space is back ---
  // A full store takes each write and then refuses the commit: the transaction aborts with nothing else
  // said. (Chromium's quota override does not make IndexedDB refuse anything, so the page's IndexedDB does
  // that here while storeFull is set.) The settings stay open: closing them may bring an advert.
  await page.evaluate(() => {
    window.storeFull = true;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      const tx = this.transaction;
      tx.pendingPuts = (tx.pendingPuts || 0) + 1;
      request.addEventListener("success", () => {
        if (--tx.pendingPuts === 0 && window.storeFull) tx.abort();
      });
      return request;
    };
  });
  await waitFor(() => active("SettingScreen/Card/SoundButton"));
  if (screensDir) fs.writeFileSync(path.join(screensDir, "settings.txt"), await dump());
  const sound = await pref("IsSoundOn");
  const music = await pref("IsMusicOn");
  const failingMark = log.length;
  await tap("SoundButton", 500);
  check(await waitFor(() => log.slice(failingMark).some((l) => l.includes("cannot keep the game's progress"))),
    "a store that cannot keep a change says so");
  check((await dump()).includes("Progress can't be saved right now"), "the player sees the notice");
  await tap("MusicButton", 500);
  const soundNow = await pref("IsSoundOn");
  const musicNow = await pref("IsMusicOn");
  check(soundNow !== sound && musicNow !== music, "the game plays on with the changes",
    `sound ${sound} -> ${soundNow}, music ${music} -> ${musicNow}`);
  await page.evaluate(() => { window.storeFull = false; });
  check(await waitFor(() => log.slice(failingMark).some((l) => l.includes("keeps the game's progress again")), 15000),
    "once space is back the store is kept again");
  await open();
  check(soundNow !== "" && (await pref("IsSoundOn")) === soundNow && (await pref("IsMusicOn")) === musicNow,
    "every change made while the store was full is kept", `sound ${await pref("IsSoundOn")}, music ${await pref("IsMusicOn")}`);
  check(Number(await pref("Coins")) === coinsAfter, "and nothing stored before is lost");

  // --- two thumbs: a second touch that starts while the first is down counts too ---
  await tap("ColorFlipButton");
  await tap("NormalButton");
  await tap("Size12", 800);
  const board = await dump();
  const a = await pointOf("Cell[2,2]");
  const b = await pointOf("Cell[9,9]");
  const [a0, b0] = [colourOf(board, "Cell[2,2]"), colourOf(board, "Cell[9,9]")];
  await touch("touchStart", [{ ...a, id: 1 }]);
  await page.waitForTimeout(60);
  await touch("touchStart", [{ ...a, id: 1 }, { ...b, id: 2 }]);
  await page.waitForTimeout(60);
  await touch("touchEnd", [{ ...a, id: 1 }]);
  await page.waitForTimeout(60);
  await touch("touchEnd", []);
  await page.waitForTimeout(600);
  const after = await dump();
  check(colourOf(after, "Cell[2,2]") !== a0 && colourOf(after, "Cell[9,9]") !== b0, "two overlapping touches both count",
    `Cell[2,2] ${a0} -> ${colourOf(after, "Cell[2,2]")}, Cell[9,9] ${b0} -> ${colourOf(after, "Cell[9,9]")}`);

  // What a 12 x 12 board costs a frame while its tiles flip, and what the page holds in memory.
  await frameStats();
  const cells = solution(after).filter((c, i, all) => all.indexOf(c) === i).slice(0, 40);
  for (const cell of cells) {
    const p = await pointOf(cell);
    if (p) await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(400);
  const [frames, mean, most] = (await frameStats()).split(" ").map(Number);
  check(frames > 0, "a 12 x 12 board draws while its tiles flip",
    `${frames} frames, ${mean.toFixed(2)} ms a frame on average, ${most.toFixed(2)} ms at most`);
  await shot("level_12x12");

  // --- back: in a level it goes home; on the menu the page goes back as any page, never frozen ---
  await page.goBack();
  await page.waitForTimeout(1500);
  check(await active("ColorFlipButton"), "back in a level goes to the main menu");
  // A tab opened on the game, as from a link: back on the menu returns to where the player came from.
  const tab = await context.newPage();
  listen(tab);
  await open(url, tab);
  await tab.waitForTimeout(800);
  await tab.goBack();
  await tab.waitForTimeout(1500);
  check(tab.url() === "about:blank", "back on the menu leaves the page, with no exit dialog", tab.url());
  await tab.goForward();
  await tab.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
  await tab.waitForTimeout(800);
  await tap("SettingsButton", 700, tab);
  check(await active("SettingScreen", tab), "the page plays on after coming back to it");
  await tab.close();

  // Hiding the page is the game's pause; showing it again resumes.
  await page.evaluate(() => Module._quiltra_web_pause(1));
  await page.evaluate(() => Module._quiltra_web_pause(0));
  check(log.some((l) => l.includes("Pause")), "hiding the page reaches the pause handler");

  // --- WebGL draws the frame the software renderer draws ---
  check(log.some((l) => l.includes("renderer opengles2")), "the page draws through WebGL");
  await shot("main_webgl");
  const gpu = await screenPixels();
  const soft = await context.newPage();
  listen(soft);
  await open(url + "?renderer=software", soft);
  await soft.waitForTimeout(1200);
  check(log.some((l) => l.includes("renderer software")), "the software renderer is there as the fallback");
  await shot("main_software", soft);
  const cpu = await screenPixels(soft);
  let differing = 0;
  let most2 = 0;
  for (let i = 0; i < gpu.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(gpu.data[i + c] - cpu.data[i + c]));
    most2 = Math.max(most2, d);
    if (d > 24) differing++;
  }
  const share = differing / (gpu.data.length / 4);
  check(gpu.width === cpu.width && share < 0.01, "the WebGL frame equals the software frame",
    `${(share * 100).toFixed(3)} % of pixels differ by more than 24 levels (most ${most2})`);
  await soft.close();
} catch (e) {
  check(false, "the page played through", e.message);
} finally {
  const errors = log.filter((l) => l.startsWith("page error"));
  check(errors.length === 0, "no script errors on the page", errors.join(" | "));
  if (failed) console.log(log.slice(-40).join("\n"));
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
