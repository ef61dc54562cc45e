// What the browser tests share: the built site served on a port of its own, headless Chromium held as a
// phone (390 x 844 CSS pixels, touch) with a profile of its own, a game page's helpers (open it, find an
// object on screen, tap it, read a stored value, dump the scene) and the check report.
//
// Every run takes a free port and a fresh profile folder, so two runs on one machine never share a
// server, a service worker or a store.
import { chromium } from "playwright-core";
import { execSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve } from "./serve.mjs";

// --- the report ------------------------------------------------------------------------------------
// One line per check; finish() prints the totals and gives the exit code.
export function report() {
  const counts = { passed: 0, failed: 0 };
  return {
    check(ok, what, detail = "") {
      if (ok) counts.passed++;
      else counts.failed++;
      console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
      return ok;
    },
    get failed() {
      return counts.failed;
    },
    finish() {
      console.log(`${counts.passed} passed, ${counts.failed} failed`);
      return counts.failed ? 1 : 0;
    },
  };
}

// --- the site --------------------------------------------------------------------------------------
// The site the build made (BUILD_DIR/site: the page, its worker and the hashed files); an older build
// folder is served as it stands. requests holds every path asked for, in order; while offline is set,
// the server refuses everything, as a network that is down.
export async function serveSite(buildDir) {
  const site = path.join(buildDir, "site");
  const root = fs.existsSync(path.join(site, "index.html")) ? site : buildDir;
  const state = { offline: false, requests: [] };
  const server = await serve(root, "127.0.0.1", 0, {
    offline: () => state.offline,
    onRequest: (name) => state.requests.push(name),
  });
  state.url = `http://127.0.0.1:${server.address().port}/`;
  state.close = () => server.close();
  return state;
}

// --- the browser -----------------------------------------------------------------------------------
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Chromium from PATH (a player's may live elsewhere: QUILTRA_CHROMIUM names it). No autoplay flag: sound
// must wait for the player's first touch, as on a phone. WebGL is drawn by SwiftShader on the CPU: this
// machine has no GPU, and Chromium allows the software fallback only when asked. The rest keeps Chromium
// from calling out of this closed network.
export function chromiumArgs(extra = []) {
  return ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", ...extra];
}

// A phone's browser with a profile of its own in a scratch folder, removed by close(). options.args adds
// launch flags; options.scale sets the pixel ratio.
export async function launchPhone(options = {}) {
  const executablePath = process.env.QUILTRA_CHROMIUM || execSync("command -v chromium").toString().trim();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quiltra-web-test-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    ...phone,
    deviceScaleFactor: options.scale ?? phone.deviceScaleFactor,
    args: chromiumArgs(options.args),
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Gives the page quiltraTestDecode(base64 PNG) -> { width, height, data (RGBA bytes) }.
function installDecoder() {
  window.quiltraTestDecode = async (b64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: g.getImageData(0, 0, c.width, c.height).data };
  };
}

// --- a game page -----------------------------------------------------------------------------------
// A tab of the game with what the tests ask of it. log holds every console line and script error of the
// tab; logSince(mark) reads what came after log.length was mark.
export class GamePage {
  constructor(page, checks) {
    this.page = page;
    this.checks = checks;
    this.log = [];
    page.on("console", (m) => this.log.push(m.text()));
    page.on("pageerror", (e) => this.log.push("page error: " + e.message));
  }

  static async open(context, checks, address) {
    const game = new GamePage(await context.newPage(), checks);
    if (address) await game.open(address);
    return game;
  }

  // Loads address and waits for the game's first frame; the time that took, in ms.
  async open(address, timeout = 120000) {
    const started = Date.now();
    await this.page.goto(address);
    await this.ready(timeout);
    return Date.now() - started;
  }

  ready(timeout = 120000) {
    return this.page.waitForFunction(() => window.Module && Module.ready && Module.firstFrameMs, null, { timeout });
  }

  wait(ms) {
    return this.page.waitForTimeout(ms);
  }

  logged(fragment, since = 0) {
    return this.log.slice(since).some((l) => l.includes(fragment));
  }

  // The screen point of a named object in the page's CSS pixels, or null when it is not showing.
  pointOf(name) {
    return this.page.evaluate((name) => {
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

  async active(name) {
    return (await this.pointOf(name)) !== null;
  }

  // A real touch on a named object; a check that fails when it is not on screen.
  async tap(name, settleMs = 350) {
    const p = await this.pointOf(name);
    if (!this.checks.check(p !== null, `tap ${name}`, p ? "" : "not on screen")) return false;
    await this.page.touchscreen.tap(p.x, p.y);
    await this.wait(settleMs);
    return true;
  }

  // Taps a named object as soon as it shows, within ms; whether it showed.
  async tapWhenShown(name, ms = 8000) {
    for (let waited = 0; waited < ms; waited += 250) {
      if (await this.pointOf(name)) return this.tap(name);
      await this.wait(250);
    }
    return false;
  }

  // The page hidden or shown as the browser tells it (another tab or app in front): document.hidden and
  // its visibilitychange event, which the page turns into the game's pause.
  setHidden(hidden) {
    return this.page.evaluate((hidden) => {
      if (hidden) Object.defineProperty(document, "hidden", { value: true, configurable: true });
      else delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  pref(key) {
    return this.page.evaluate((key) => UTF8ToString(Module.ccall("quiltra_web_pref", "number", ["string"], [key])), key);
  }

  dump() {
    return this.page.evaluate(() => UTF8ToString(Module.ccall("quiltra_web_dump", "number", [], [])));
  }

  frameStats() {
    return this.page.evaluate(() => UTF8ToString(Module.ccall("quiltra_web_frame_stats", "number", [], [])));
  }

  audioState() {
    return this.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  }

  // Waits until fn() holds, looking every step ms for at most ms; whether it held.
  async waitFor(fn, ms = 8000, step = 100) {
    for (let waited = 0; waited < ms; waited += step) {
      if (await fn()) return true;
      await this.wait(step);
    }
    return fn();
  }

  // The page as the player sees it, as a PNG in device pixels (a WebGL canvas keeps no pixels to read
  // back, so the screen is what is looked at).
  screen() {
    return this.page.screenshot({ type: "png", scale: "device" });
  }

  // Distinct colours over a grid of a screen's pixels (a blank or failed page has one or two), counted in
  // the page: a screen at 3x is 12 million bytes, too many to carry out of it.
  async colours(png) {
    await this.page.evaluate(installDecoder);
    return this.page.evaluate(async (b64) => {
      const { data, width, height } = await quiltraTestDecode(b64);
      const seen = new Set();
      for (let y = 0; y < height; y += 7) {
        for (let x = 0; x < width; x += 7) {
          const i = (y * width + x) * 4;
          seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        }
      }
      return seen.size;
    }, png.toString("base64"));
  }

  // How two screens differ, pixel by pixel: the share of pixels whose largest channel difference is more
  // than tolerance, and the largest difference. Screens of different sizes differ everywhere.
  async compare(pngA, pngB, tolerance) {
    await this.page.evaluate(installDecoder);
    return this.page.evaluate(async ([a, b, tolerance]) => {
      const [x, y] = [await quiltraTestDecode(a), await quiltraTestDecode(b)];
      if (x.width !== y.width || x.height !== y.height) return { share: 1, most: 255, sameSize: false };
      let differing = 0;
      let most = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let d = 0;
        for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(x.data[i + c] - y.data[i + c]));
        most = Math.max(most, d);
        if (d > tolerance) differing++;
      }
      return { share: differing / (x.data.length / 4), most, sameSize: true };
    }, [pngA.toString("base64"), pngB.toString("base64"), tolerance]);
  }

  // A check that the screen is drawn, saved as NAME.png when screensDir is given. Returns the PNG.
  async shot(name, screensDir) {
    const png = await this.screen();
    const n = await this.colours(png);
    this.checks.check(n >= 16, `screen ${name} is drawn`, `${n} colours`);
    if (screensDir) {
      fs.mkdirSync(screensDir, { recursive: true });
      fs.writeFileSync(path.join(screensDir, `${name}.png`), png);
    }
    return png;
  }

  scriptErrors() {
    return this.log.filter((l) => l.startsWith("page error"));
  }
}
