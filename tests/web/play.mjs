// The browser build played through its real page in headless Chromium, as a phone holds it: 390 x 844 CSS
// pixels, device scale 3, touch. Taps are real touch events at the places the game reports for its objects.
// Beyond playing: the page installs (manifest, service worker), plays offline, takes nothing from the
// network on a second visit, follows the phone as it turns, keeps every change through a full store, takes
// two thumbs at once, is never frozen by the back button, runs the game in one tab at a time, starts sound
// only at the first touch, draws the same frame through WebGL as through the software renderer, and starts
// on the software renderer in a browser that gives no WebGL at all.
//
//   node tests/web/play.mjs BUILD_DIR [SCREENS_DIR]
//
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed.
import fs from "node:fs";
import path from "node:path";
import { GamePage, launchPhone, report, serveSite } from "./page.mjs";

const [buildDir, screensDir] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: play.mjs BUILD_DIR [SCREENS_DIR]");
  process.exit(2);
}
const checks = report();
const check = checks.check;
const site = await serveSite(buildDir);
const { requests, url } = site;
// A profile of this run's own, so that two runs never share a service worker or a store.
const browser = await launchPhone();
const { context } = browser;
const game = new GamePage(context.pages()[0] || (await context.newPage()), checks);
const page = game.page;
const cdp = await context.newCDPSession(page);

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

async function backingMatchesPage(what) {
  const s = await page.evaluate(() => ({
    w: Module.canvas.width, h: Module.canvas.height, dpr: devicePixelRatio,
    cssW: Module.canvas.getBoundingClientRect().width, cssH: Module.canvas.getBoundingClientRect().height,
  }));
  const wantW = Math.round(s.cssW * s.dpr);
  const wantH = Math.round(s.cssH * s.dpr);
  return check(s.w === wantW && s.h === wantH, `canvas backing = CSS size x pixel ratio ${what}`,
    `${s.w} x ${s.h} for ${s.cssW} x ${s.cssH} CSS at ${s.dpr}x (want ${wantW} x ${wantH})`);
}

async function touch(type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// Turns the how-to-play pages of a first start to the last, runs then(), and plays.
async function readHowToPlay(tab, then = async () => {}) {
  for (let turns = 0; turns < 12 && !(await tab.active("PlayButton")); turns++) {
    const next = await tab.pointOf("NextButton");
    if (next) await tab.page.touchscreen.tap(next.x, next.y);
    await tab.wait(600);
  }
  await then();
  await tab.tap("PlayButton", 800);
  check(!(await tab.active("RuleScreen")), "play closes the how-to-play pages");
}

const tabs = [game];  // every tab opened, for the script errors at the end
async function newTab(address) {
  const tab = await GamePage.open(context, checks, address);
  tabs.push(tab);
  return tab;
}

try {
  // --- first visit: sound waits for the first touch, the pictures of levels are not in the download ---
  const firstLoad = await game.open(url);
  console.log(`page load to the first frame: ${firstLoad} ms`);
  await game.wait(800);
  const audioBefore = await game.audioState();
  check(audioBefore !== "running", "no sound before the first touch", audioBefore);
  check(!requests.some((r) => r.startsWith("/pictures/")), "the first screen fetches no level picture");
  // A first start opens the how-to-play pages: read through to the last and play.
  check(await game.active("RuleScreen"), "a first start opens the how-to-play pages");
  await game.shot("rules", screensDir);
  await readHowToPlay(game, () => game.audioState().then((audioAfter) =>
    check(audioAfter === "running", "sound starts at the first touch", audioAfter)));
  await game.shot("main", screensDir);
  const coinsBefore = Number(await game.pref("Coins"));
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
  // Each icon the manifest names is a picture of the size it says (the browser needs only one to install).
  const icons = await page.evaluate(async ([base, icons]) => Promise.all(icons.map(async (icon) => {
    const image = new Image();
    image.src = new URL(icon.src, base).href;
    const size = await image.decode().then(() => `${image.naturalWidth}x${image.naturalHeight}`, () => "unreadable");
    return size === icon.sizes ? "" : `${icon.src} is ${size}, not ${icon.sizes}`;
  })), [manifest.url, parsed.icons || []]);
  check((parsed.icons || []).length > 0 && icons.every((i) => !i), "every icon of the manifest is a picture of its size",
    icons.filter((i) => i).join("; "));
  const worker = await page.evaluate(async () => {
    const reg = await Promise.race([navigator.serviceWorker.ready,
      new Promise((resolve) => setTimeout(() => resolve(null), 20000))]);
    return reg && reg.active ? reg.active.state : "none";
  });
  check(worker === "activated", "the service worker is active", worker);
  const installable = await cdp.send("Page.getInstallabilityErrors");
  check(installable.installabilityErrors.length === 0, "the browser finds the page installable",
    installable.installabilityErrors.map((e) => e.errorId).join(", "));

  // --- what a phone reads of the page itself: its description, its colours, its home-screen icon ---
  const head = await page.evaluate(async () => {
    const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content || "";
    const apple = document.querySelector('link[rel="apple-touch-icon"]');
    const icon = new Image();
    icon.src = apple ? apple.href : "";
    const opaque = await icon.decode().then(() => {
      const c = document.createElement("canvas");
      [c.width, c.height] = [icon.naturalWidth, icon.naturalHeight];
      const g = c.getContext("2d");
      g.drawImage(icon, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      for (let i = 3; i < px.length; i += 4) if (px[i] !== 255) return `see-through at pixel ${(i - 3) / 4}`;
      return `${c.width}x${c.height}`;
    }, () => "unreadable");
    const rgb = getComputedStyle(document.body).backgroundColor.match(/\d+/g).slice(0, 3).map(Number);
    const background = "#" + rgb.map((v) => v.toString(16).padStart(2, "0")).join("").toUpperCase();
    return { description: meta("description"), theme: meta("theme-color").toUpperCase(), background, opaque,
      fitsNotch: /viewport-fit=cover/.test(meta("viewport")) };
  });
  check(head.description.length > 20, "the page has a description", head.description);
  check(head.theme === parsed.theme_color.toUpperCase() && head.background === parsed.background_color.toUpperCase(),
    "the page's theme and background colours are the manifest's", `${head.theme} / ${head.background}`);
  check(head.opaque === "180x180", "the home-screen icon is opaque, at 180 x 180", head.opaque);
  check(head.fitsNotch, "the page draws under the notch (viewport-fit=cover)");

  // --- a Patterns level, solved with real taps; its picture is fetched as it opens ---
  await game.tap("ColorFlipButton");
  await game.tap("PatternsButton");
  await game.shot("patterns_list", screensDir);
  await game.tap("Content/1", 600);
  const levelPicture = (r) => /^\/pictures\/1-[0-9a-f]{12}\.png$/.test(r);
  check(await game.waitFor(() => requests.some(levelPicture)), "the level's picture is fetched as it opens");
  await game.wait(500);
  await game.shot("level", screensDir);
  const taps = solution(await game.dump());
  check(taps.length > 0, "the level's board is on screen", `${taps.length} taps to solve`);
  for (const cell of taps) {
    const p = await game.pointOf(cell);
    if (!p) break;
    await page.touchscreen.tap(p.x, p.y);
    await game.wait(150);  // a quick finger: six or seven taps a second
  }
  // The result may bring an interstitial advert (the game's own house adverts): closed as a player would.
  await game.tapWhenShown("CloseAdvert");
  await game.wait(4000);  // the stars come one a second
  await game.shot("solved", screensDir);
  const stars = Number(await game.pref("FlipLevel1_stars"));
  check(stars >= 1 && stars <= 3, "solving the level stores its stars", String(stars));
  check((await game.pref("FlipLevel2")) === "1", "solving the level unlocks the next one");
  await game.tap("PatternFlipGameOver/Card/HomeButton", 800);
  const coinsAfter = Number(await game.pref("Coins"));
  check(coinsAfter > coinsBefore, "the level's coins are paid", `${coinsBefore} -> ${coinsAfter}`);
  const syncs = await page.evaluate(() => ({ count: Module.syncCount || 0, ms: Module.lastSyncMs }));
  check(syncs.count > 0, "committed changes are copied into IndexedDB",
    `${syncs.count} copies, the last ${syncs.ms?.toFixed(1)} ms`);

  // --- the invitation card: the first win brings it to the menu once; "Remind me" asks the browser ---
  const askedMark = game.log.length;
  check(await game.waitFor(() => game.active("InvitationScreen/Card/RemindMeButton"), 4000),
    "the first win brings the invitation card to the menu");
  await game.wait(400);  // risen in
  await game.shot("invitation", screensDir);
  await game.tap("InvitationScreen/Card/RemindMeButton", 800);
  check(game.logged("notifications: the system is asked", askedMark), "remind me asks the browser",
    await page.evaluate(() => Notification.permission));
  check((await game.pref("InvitationCardSeen")) === "1" && (await game.pref("IsNotificationOn")) === "1",
    "the answer is stored with the card's mark");
  check(!(await game.active("InvitationScreen")), "the card is gone");

  // --- the server's caching: a hashed file never changes, the page is revalidated, both go compressed ---
  const answer = async (file, headers = {}) => {
    const r = await fetch(new URL(file, url), { headers });
    await r.arrayBuffer();
    return { status: r.status, cache: r.headers.get("cache-control") || "", etag: r.headers.get("etag"),
      encoding: r.headers.get("content-encoding") };
  };
  const wasmFile = await page.evaluate(() => quiltraFiles.files["quiltra.wasm"]);
  const wasm = await answer(wasmFile, { "Accept-Encoding": "br, gzip" });
  const front = await answer("./", { "Accept-Encoding": "br, gzip" });
  const unchanged = await answer("./", { "If-None-Match": front.etag || "none" });
  check(/immutable/.test(wasm.cache) && /no-cache/.test(front.cache) && !!front.etag && unchanged.status === 304,
    "hashed files are sent immutable, the page with a validator",
    `${wasmFile}: ${wasm.cache}; page: ${front.cache}, ETag ${front.etag}, again ${unchanged.status}`);
  check(wasm.encoding === "br" && front.encoding === "br", "the game's files go compressed when the browser takes brotli",
    `${wasm.encoding} / ${front.encoding}`);

  // --- a second visit takes no game file from the network; progress is kept ---
  await game.wait(500);
  const before = requests.length;
  await game.open(url);
  const fetched = requests.slice(before).filter((r) => r !== "/sw.js");
  check(fetched.length === 0, "a second visit fetches no game file", fetched.join(" ") || "all from the cache");
  check(Number(await game.pref("FlipLevel1_stars")) === stars, "stars kept across a reload");
  check(Number(await game.pref("Coins")) === coinsAfter, "coins kept across a reload");
  await game.wait(500);
  await game.shot("main_after_reload", screensDir);

  // --- offline: the page starts and plays with the network gone ---
  // The browser's own cache may have let the files go by the next time: only the worker's copy counts.
  await cdp.send("Network.clearBrowserCache");
  site.offline = true;
  const startedOffline = await game.open(url).then(() => "", (e) => e.message.split("\n")[0]);
  check(!startedOffline, "the page starts offline", startedOffline);
  await game.tap("ColorFlipButton");
  await game.tap("PatternsButton");
  await game.tap("Content/1", 800);
  check(solution(await game.dump()).length > 0, "a level opens offline");
  await game.shot("level_offline", screensDir);
  site.offline = false;
  await game.open(url);

  // --- the phone turns: the canvas follows, taps still land ---
  await backingMatchesPage("upright");
  await page.setViewportSize({ width: 844, height: 390 });
  await game.wait(400);
  await backingMatchesPage("turned to landscape");
  await game.shot("main_landscape", screensDir);
  await page.setViewportSize({ width: 390, height: 844 });
  await game.wait(400);
  await backingMatchesPage("turned upright again");
  await cdp.send("Emulation.setDeviceMetricsOverride",
    { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await game.wait(400);
  await backingMatchesPage("at a new pixel ratio");
  await cdp.send("Emulation.setDeviceMetricsOverride",
    { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await game.wait(400);
  await backingMatchesPage("back at 3x");
  await game.tap("SettingsButton", 700);
  check(await game.active("SettingScreen"), "a tap lands after the turns");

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
  await game.waitFor(() => game.active("SettingScreen/Card/SoundButton"));
  if (screensDir) fs.writeFileSync(path.join(screensDir, "settings.txt"), await game.dump());
  const sound = await game.pref("IsSoundOn");
  const music = await game.pref("IsMusicOn");
  const failingMark = game.log.length;
  await game.tap("SoundButton", 500);
  check(await game.waitFor(() => game.logged("cannot keep the game's progress", failingMark)),
    "a store that cannot keep a change says so");
  check((await game.dump()).includes("Progress can't be saved right now"), "the player sees the notice");
  await game.tap("MusicButton", 500);
  const soundNow = await game.pref("IsSoundOn");
  const musicNow = await game.pref("IsMusicOn");
  check(soundNow !== sound && musicNow !== music, "the game plays on with the changes",
    `sound ${sound} -> ${soundNow}, music ${music} -> ${musicNow}`);
  await page.evaluate(() => { window.storeFull = false; });
  check(await game.waitFor(() => game.logged("keeps the game's progress again", failingMark), 15000),
    "once space is back the store is kept again");
  await game.open(url);
  const [soundKept, musicKept] = [await game.pref("IsSoundOn"), await game.pref("IsMusicOn")];
  check(soundNow !== "" && soundKept === soundNow && musicKept === musicNow,
    "every change made while the store was full is kept", `sound ${soundKept}, music ${musicKept}`);
  check(Number(await game.pref("Coins")) === coinsAfter, "and nothing stored before is lost");

  // --- two thumbs: a second touch that starts while the first is down counts too ---
  await game.tap("ColorFlipButton");
  await game.tap("NormalButton");
  await game.tap("Size12", 800);
  const board = await game.dump();
  const a = await game.pointOf("Cell[2,2]");
  const b = await game.pointOf("Cell[9,9]");
  const [a0, b0] = [colourOf(board, "Cell[2,2]"), colourOf(board, "Cell[9,9]")];
  await touch("touchStart", [{ ...a, id: 1 }]);
  await game.wait(60);
  await touch("touchStart", [{ ...a, id: 1 }, { ...b, id: 2 }]);
  await game.wait(60);
  await touch("touchEnd", [{ ...a, id: 1 }]);
  await game.wait(60);
  await touch("touchEnd", []);
  await game.wait(600);
  const after = await game.dump();
  check(colourOf(after, "Cell[2,2]") !== a0 && colourOf(after, "Cell[9,9]") !== b0, "two overlapping touches both count",
    `Cell[2,2] ${a0} -> ${colourOf(after, "Cell[2,2]")}, Cell[9,9] ${b0} -> ${colourOf(after, "Cell[9,9]")}`);

  // What a 12 x 12 board costs a frame while its tiles flip, and what the page holds in memory.
  await game.frameStats();
  const cells = solution(after).filter((c, i, all) => all.indexOf(c) === i).slice(0, 40);
  for (const cell of cells) {
    const p = await game.pointOf(cell);
    if (p) await page.touchscreen.tap(p.x, p.y);
    await game.wait(30);
  }
  await game.wait(400);
  const [frames, mean, most] = (await game.frameStats()).split(" ").map(Number);
  check(frames > 0, "a 12 x 12 board draws while its tiles flip",
    `${frames} frames, ${mean.toFixed(2)} ms a frame on average, ${most.toFixed(2)} ms at most`);
  await game.shot("level_12x12", screensDir);

  // --- back: in a level it goes home; on the menu the page goes back as any page, never frozen ---
  await page.goBack();
  await game.wait(1500);
  check(await game.active("ColorFlipButton"), "back in a level goes to the main menu");
  // A tab opened on the game, as from a link: back on the menu returns to where the player came from.
  // (The game runs in one tab at a time: the first one leaves it meanwhile.)
  await page.goto("about:blank");
  const tab = await newTab(url);
  await tab.wait(800);
  await tab.page.goBack();
  await tab.wait(1500);
  check(tab.page.url() === "about:blank", "back on the menu leaves the page, with no exit dialog", tab.page.url());
  await tab.page.goForward();
  await tab.page.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
  await tab.wait(800);
  await tab.tap("SettingsButton", 700);
  check(await tab.active("SettingScreen"), "the page plays on after coming back to it");
  await tab.page.close();

  // --- two tabs: the game runs in one at a time, so neither copies its folder over the other's progress ---
  await game.open(url);
  const second = new GamePage(await context.newPage(), checks);
  tabs.push(second);
  // Every IndexedDB database the second tab opens is counted.
  await second.page.addInitScript(() => {
    window.storeOpens = 0;
    const open = indexedDB.open.bind(indexedDB);
    indexedDB.open = (...args) => { window.storeOpens++; return open(...args); };
  });
  const cardShown = () => second.page.waitForFunction(
    () => getComputedStyle(document.getElementById("failed")).display !== "none", null, { timeout: 20000 })
    .then(() => second.page.evaluate(() => document.getElementById("failed").innerText.trim()), () => "");
  const notStarted = () => second.page.evaluate(() =>
    window.storeOpens === 0 && typeof FS === "undefined" && !(window.Module && Module.ready));
  await second.page.goto(url);
  const elsewhere = await cardShown();
  await second.wait(1500);
  check(elsewhere.includes("another tab") && second.logged("the game is open in another tab") && (await notStarted()),
    "a second tab says the game is open elsewhere and opens no store", elsewhere.replace(/\s+/g, " "));
  await second.shot("open_elsewhere", screensDir);
  const tryAgain = async () => {
    const box = await second.page.locator("#failed-retry").boundingBox();
    await second.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  const triedMark = second.log.length;
  await tryAgain();
  await second.wait(800);
  check(second.logged("the game is open in another tab", triedMark) && (await notStarted()) &&
    (await second.page.isVisible("#failed")), "trying again while the first tab plays keeps the card");
  // The first tab plays on and keeps its change.
  await game.tap("SettingsButton", 700);
  const soundBefore = await game.pref("IsSoundOn");
  const copies = await page.evaluate(() => Module.syncCount || 0);
  await game.tap("SoundButton", 500);
  const soundChanged = await game.pref("IsSoundOn");
  check(soundChanged !== soundBefore && (await game.waitFor(() => page.evaluate((n) => (Module.syncCount || 0) > n, copies))),
    "the first tab plays on and stores its change", `sound ${soundBefore} -> ${soundChanged}`);
  // The first tab closes; trying again in the second starts the game there, with that change.
  await page.goto("about:blank");
  await tryAgain();
  const startedHere = await second.ready(60000).then(() => "", (e) => e.message.split("\n")[0]);
  check(!startedHere && !(await second.page.isVisible("#failed")) && (await second.pref("IsSoundOn")) === soundChanged,
    "once the first tab is closed, trying again starts the game with its change",
    startedHere || `sound ${await second.pref("IsSoundOn")}`);
  await second.page.close();

  // A stray error while the game starts (its script has run, its start is not done) puts the failed-start
  // card up; the start that succeeds takes it down.
  const stray = new GamePage(await context.newPage(), checks);
  await stray.page.addInitScript(() => {
    const starting = setInterval(() => {
      if (typeof FS === "undefined") return;
      clearInterval(starting);
      if (!Module.ready) throw new Error("a stray error");
    }, 5);
  });
  const strayStarted = await stray.open(url, 60000).then(() => "", (e) => e.message.split("\n")[0]);
  await stray.wait(300);
  check(!strayStarted && stray.logged("start: the game could not start: Uncaught Error: a stray error") &&
    !(await stray.page.isVisible("#failed")), "a start that succeeds never leaves the failed-start card up",
    strayStarted);
  await stray.page.close();
  await game.open(url);
  await game.wait(2000);  // the menu's banner advert comes in

  // Hiding the page is the game's pause; showing it again resumes.
  // Hiding the page is the game's pause, and its loop goes over to timed frames (a hidden page gets no
  // animation frames); showing it again resumes both. (SDL pauses the game on its own too; the loop's
  // frames are the page's doing.)
  const loop = () => page.evaluate(() => (Browser.mainLoop.timingMode === 0 ? "timed" : "animation frames"));
  const pauseMark = game.log.length;
  await game.setHidden(true);
  const paused = await game.waitFor(() => game.logged("Register the local retention notification", pauseMark), 3000);
  const hiddenLoop = await loop();
  const resumeMark = game.log.length;
  await game.setHidden(false);
  const resumed = await game.waitFor(() => game.logged("Pause", resumeMark), 3000);
  const shownLoop = await loop();
  check(paused && resumed && hiddenLoop === "timed" && shownLoop === "animation frames",
    "hiding the page pauses the game on timed frames and showing it resumes",
    `${paused ? "paused" : "not paused"} on ${hiddenLoop}, ${resumed ? "resumed" : "not resumed"} on ${shownLoop}`);

  // --- WebGL draws the frame the software renderer draws ---
  check(game.logged("renderer opengles2"), "the page draws through WebGL");
  const gpu = await game.shot("main_webgl", screensDir);
  await page.goto("about:blank");
  const soft = await newTab(url + "?renderer=software");
  await soft.wait(1200);
  check(soft.logged("renderer software"), "the software renderer is there as the fallback");
  const cpu = await soft.shot("main_software", screensDir);
  // The two differ by rounding only (at most 6 levels of 255 here); a tint of 1/16 or a picture one
  // device pixel off is far more than a thousandth of the screen beyond 12.
  const diff = await game.compare(gpu, cpu, 12);
  check(diff.sameSize && diff.share < 0.001, "the WebGL frame equals the software frame",
    `${(diff.share * 100).toFixed(3)} % of pixels differ by more than 12 levels (most ${diff.most})`);
  await soft.page.close();

  // --- no WebGL at all (a GPU the browser will not use): the game starts on the software renderer ---
  const noGpu = await launchPhone({ args: ["--disable-3d-apis"] });
  try {
    const plain = new GamePage(noGpu.context.pages()[0] || (await noGpu.context.newPage()), checks);
    tabs.push(plain);
    const refused = await plain.open(url, 60000).then(() => "", (e) => e.message.split("\n")[0]);
    check(!refused && plain.logged("drawing with the software renderer instead"),
      "without WebGL the game starts on the software renderer",
      refused || plain.log.filter((l) => l.includes("renderer")).join(" | "));
    await readHowToPlay(plain);
    await plain.shot("main_without_webgl", screensDir);
    await plain.tap("SettingsButton", 700);
    check(await plain.active("SettingScreen"), "a tap lands on the software renderer");
  } finally {
    await noGpu.close();
  }

  // --- the start as a player sees it: a file that never comes says so, and loading shows the linen ---
  // A first visit in a profile of its own (no worker yet, so the game's file can be held or refused).
  // Its page errors are the refused download's own and are not counted.
  const firstVisit = await launchPhone();
  try {
    const { context: fresh } = firstVisit;
    const starting = new GamePage(fresh.pages()[0] || (await fresh.newPage()), checks);
    await fresh.route(/\.wasm$/, (route) => route.abort("connectionreset"));
    await starting.page.goto(url);
    const told = await starting.page.waitForFunction(
      () => getComputedStyle(document.getElementById("failed")).display !== "none", null, { timeout: 20000 })
      .then(() => starting.page.evaluate(() => document.getElementById("failed").innerText.trim()), () => "");
    check(told.includes("connection") && starting.logged("start: the game could not start"),
      "a start whose file does not come tells the player", told.replace(/\s+/g, " "));
    await starting.shot("start_failed", screensDir);
    // Trying again, with the file held back for a while: the page waits on its linen, not on black.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await fresh.unroute(/\.wasm$/);
    await fresh.route(/\.wasm$/, async (route) => { await held; await route.continue(); });
    const retry = await starting.page.locator("#failed-retry").boundingBox();
    await starting.page.touchscreen.tap(retry.x + retry.width / 2, retry.y + retry.height / 2);
    await starting.page.waitForFunction(() => document.getElementById("loading").offsetParent !== null);
    await starting.wait(300);
    const loading = await starting.page.evaluate(async (b64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + b64;
      await image.decode();
      const c = document.createElement("canvas");
      [c.width, c.height] = [image.width, image.height];
      const g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      // Away from the title and the bar: the corners and a quarter of the way down.
      return [[4, 4], [c.width - 5, c.height - 5], [c.width >> 1, c.height >> 2]].map(([x, y]) => {
        const p = g.getImageData(x, y, 1, 1).data;
        return "#" + [p[0], p[1], p[2]].map((v) => v.toString(16).padStart(2, "0")).join("").toUpperCase();
      });
    }, (await starting.screen()).toString("base64"));
    check(loading.every((c) => c === "#F4EFE6"), "while the game loads the page shows its linen", loading.join(" "));
    release();
    const started = await starting.ready(60000).then(() => "", (e) => e.message.split("\n")[0]);
    check(!started && !(await starting.page.isVisible("#failed")), "trying again starts the game", started);
  } finally {
    await firstVisit.close();
  }
} catch (e) {
  check(false, "the page played through", e.message);
} finally {
  const errors = tabs.flatMap((t) => t.scriptErrors());
  check(errors.length === 0, "no script errors on the page", errors.join(" | "));
  if (checks.failed) console.log(game.log.slice(-40).join("\n"));
  await browser.close();
  site.close();
}
process.exit(checks.finish());
