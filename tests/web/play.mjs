// The browser build played through its real page in headless Chromium, as a phone holds it: 390 x 844 CSS
// pixels, device scale 2, touch. Taps are real touch events at the places the game reports for its objects.
//
//   node tests/web/play.mjs BUILD_DIR [SCREENS_DIR]
//
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed.
import { chromium } from "playwright-core";
import { execSync } from "node:child_process";
import fs from "node:fs";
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
const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
const log = [];
page.on("console", (m) => log.push(m.text()));
page.on("pageerror", (e) => log.push("page error: " + e.message));

async function open() {
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.ready, null, { timeout: 120000 });
  return Date.now() - started;
}

// The screen point of a named object in the page's CSS pixels, or null when it is not showing.
async function pointOf(name) {
  return page.evaluate((name) => {
    const answer = UTF8ToString(Module.ccall("quiltra_web_point", "number", ["string"], [name]));
    if (!answer) return null;
    const [x, y] = answer.split(" ").map(Number);
    const rect = Module.canvas.getBoundingClientRect();
    const scale = Math.min(rect.width / 720, rect.height / 1280);
    return {
      x: rect.left + (rect.width - 720 * scale) / 2 + x * scale,
      y: rect.top + (rect.height - 1280 * scale) / 2 + y * scale,
    };
  }, name);
}

async function tap(name, settleMs = 350) {
  const p = await pointOf(name);
  if (!check(p !== null, `tap ${name}`, p ? "" : "not on screen")) return false;
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(settleMs);
  return true;
}

const pref = (key) =>
  page.evaluate((key) => UTF8ToString(Module.ccall("quiltra_web_pref", "number", ["string"], [key])), key);
const frameStats = () =>
  page.evaluate(() => UTF8ToString(Module.ccall("quiltra_web_frame_stats", "number", [], [])));
const dump = () => page.evaluate(() => UTF8ToString(Module.ccall("quiltra_web_dump", "number", [], [])));

// Distinct colours over a grid of the canvas's pixels: a blank or failed page has one or two.
async function colours() {
  return page.evaluate(() => {
    const c = Module.canvas;
    const probe = document.createElement("canvas");
    probe.width = c.width;
    probe.height = c.height;
    const g = probe.getContext("2d");
    g.drawImage(c, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let y = 0; y < c.height; y += 7) {
      for (let x = 0; x < c.width; x += 7) {
        const i = (y * c.width + x) * 4;
        seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    }
    return seen.size;
  });
}

async function shot(name) {
  const n = await colours();
  check(n >= 16, `screen ${name} is drawn`, `${n} colours`);
  if (screensDir) {
    fs.mkdirSync(screensDir, { recursive: true });
    await page.screenshot({ path: path.join(screensDir, `${name}.png`) });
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

try {
  const firstLoad = await open();
  console.log(`page load to the first frame: ${firstLoad} ms`);
  const firstFrame = await page.evaluate(() => Module.firstFrameMs);
  console.log(`navigation start to the first frame (page clock): ${Math.round(firstFrame)} ms`);
  await page.waitForTimeout(800);
  // A first start opens the how-to-play pages: read through to the last and play.
  check((await pointOf("RuleScreen")) !== null, "a first start opens the how-to-play pages");
  await shot("rules");
  for (let turns = 0; turns < 12 && !(await pointOf("PlayButton")); turns++) {
    const next = await pointOf("NextButton");
    if (next) await page.touchscreen.tap(next.x, next.y);
    await page.waitForTimeout(600);
  }
  await tap("PlayButton", 800);
  check((await pointOf("RuleScreen")) === null, "play closes the how-to-play pages");
  await shot("main");
  const coinsBefore = Number(await pref("Coins"));
  check(coinsBefore > 0, "a new player starts with coins", String(coinsBefore));

  // A Patterns level, solved with real taps.
  await tap("ColorFlipButton");
  await tap("PatternsButton");
  await shot("patterns_list");
  await tap("Content/1", 600);
  await shot("level");
  const taps = solution(await dump());
  check(taps.length > 0, "the level's board is on screen", `${taps.length} taps to solve`);
  const cost = [];
  for (const cell of taps) {
    const p = await pointOf(cell);
    if (!p) break;
    const t0 = Date.now();
    await page.touchscreen.tap(p.x, p.y);
    cost.push(Date.now() - t0);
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

  // Progress survives a reload of the page.
  await page.waitForTimeout(500);
  await open();
  check(Number(await pref("FlipLevel1_stars")) === stars, "stars kept across a reload");
  check(Number(await pref("Coins")) === coinsAfter, "coins kept across a reload");
  await page.waitForTimeout(500);
  await shot("main_after_reload");

  // The coin store opens from the balance on the main menu.
  await tap("CoinPill", 700);
  check((await pointOf("StoreCanvas")) !== null, "the coin balance opens the coin store");
  await shot("store");
  await open();

  // The quick-actions menu's language button opens the language screen over the menu; a language
  // chosen there is kept.
  const before = await pref("PlayerLanguage");
  await tap("QuickButton", 800);
  await tap("QuickLanguage", 800);
  await tap(before === "fr" ? "Language_de" : "Language_fr", 500);
  await tap("LanguageScreen/Hub/Card/CloseButton", 800);
  const after = await pref("PlayerLanguage");
  check(after !== "" && after !== before, "the language switches", `${before || "(none)"} -> ${after}`);
  await shot(`main_${after}`);
  await open();
  check((await pref("PlayerLanguage")) === after, "the language is kept across a reload");

  // What a 12 x 12 board costs a frame while its tiles flip, and what the page holds in memory.
  await tap("ColorFlipButton");
  await tap("NormalButton");
  await tap("Size12", 800);
  await frameStats();
  const cells = solution(await dump()).filter((c, i, all) => all.indexOf(c) === i).slice(0, 40);
  for (const cell of cells) {
    const p = await pointOf(cell);
    if (p) await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(400);
  const [frames, mean, most] = (await frameStats()).split(" ").map(Number);
  check(frames > 0, "a 12 x 12 board draws while its tiles flip",
    `${frames} frames, ${mean.toFixed(2)} ms a frame on average, ${most.toFixed(2)} ms at most`);
  const memory = await page.evaluate(() => ({
    wasm: HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  console.log(`memory: WebAssembly heap ${(memory.wasm / 1048576).toFixed(1)} MB, JavaScript heap ` +
    `${(memory.js / 1048576).toFixed(1)} MB`);
  await shot("level_12x12");

  // Hiding the page is the game's pause; showing it again resumes.
  await page.evaluate(() => Module._quiltra_web_pause(1));
  await page.evaluate(() => Module._quiltra_web_pause(0));
  check(log.some((l) => l.includes("Pause")), "hiding the page reaches the pause handler");
} catch (e) {
  check(false, "the page played through", e.message);
} finally {
  const errors = log.filter((l) => l.startsWith("page error"));
  check(errors.length === 0, "no script errors on the page", errors.join(" | "));
  if (failed) console.log(log.slice(-40).join("\n"));
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
