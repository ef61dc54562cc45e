// A shared board's link opens the browser game straight onto its board, in headless Chromium at a
// phone's size; a damaged link leaves the menu with one message.
//
//   node tests/web/share.mjs BUILD_DIR CODE
//
// CODE is a light-out level's board code (quiltra --level-code Resources/TextFiles/Invert/N.txt).
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed.
import { chromium } from "playwright-core";
import { execSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { serve } from "./serve.mjs";

const [buildDir, code] = process.argv.slice(2);
if (!buildDir || !code) {
  console.error("usage: share.mjs BUILD_DIR CODE");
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

const executablePath = process.env.QUILTRA_CHROMIUM || execSync("command -v chromium").toString().trim();
// The site the build made (build/web/site), as players get it.
const site = path.join(buildDir, "site");
const server = await serve(fs.existsSync(path.join(site, "index.html")) ? site : buildDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});

// Opens the page at a link in a fresh context (its own storage) and returns what the game logged.
async function openAt(hash) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  await page.goto(url + hash);
  await page.waitForFunction(() => window.Module && Module.ready, null, { timeout: 120000 });
  await page.waitForTimeout(1500);
  await context.close();
  return log.join("\n");
}

try {
  const shared = await openAt("#play=" + code);
  check(shared.includes("opening a shared Invert board"), "#play=CODE opens its board",
    shared.split("\n").slice(-5).join(" | "));
  const damaged = code.slice(0, 8) + (code[8] === "A" ? "B" : "A") + code.slice(9);
  const refused = await openAt("#play=" + damaged);
  check(refused.includes("refused (checksum"), "a damaged link is refused with its reason");
  check(refused.includes("toast: This board code is damaged or incomplete."), "and one message");
  check(!refused.includes(damaged), "the link's text is not logged");
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
